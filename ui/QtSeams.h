// The real desktop behind WindowSeams: QMessageBox, QFileDialog and QProcess.
#pragma once

#include "Seams.h"

class QFileDialog;
class QWidget;

namespace sorvinta {

// The filters of both file dialogs, the first one chosen at start.
inline const QStringList FileDialogFilters = {QStringLiteral("Файлы WML (*.wml)"),
                                              QStringLiteral("Все файлы (*)")};

class QtSeams : public WindowSeams {
public:
    // The dialogs are children of owner ("OpenDialog", "SaveDialog") and keep
    // the chosen filter and folder from one showing to the next.
    explicit QtSeams(QWidget* owner);

    QMessageBox::StandardButton messageBox(const QString& text, const QString& caption,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override;
    std::optional<QString> openFile() override;
    std::optional<QString> saveFile(const QString& presetName) override;
    std::optional<QString> browseFolder(const QString& prompt) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

private:
    QWidget* owner_;
    QFileDialog* openDialog_;
    QFileDialog* saveDialog_;
    QString lastOpened_;
};

} // namespace sorvinta
