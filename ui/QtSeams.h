// The real desktop behind WindowSeams: QMessageBox, QFileDialog and QProcess.
#pragma once

#include "Seams.h"

#include <memory>

class QDialog;
class QFileDialog;
class QWidget;

namespace sorvinta {

// The filters of both file dialogs, the first one chosen at start.
inline const QStringList FileDialogFilters = {QStringLiteral("Файлы WML (*.wml)"),
                                              QStringLiteral("Все файлы (*)")};

// The message box messageBox shows; an empty caption leaves the title bar empty.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const QString& text,
                                            const QString& caption, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons);

// The folder browser: the prompt stands inside the dialog, above a browser of
// folders only, so that it can be read without a window manager's title bar.
// Its folderChosen() gives the folder once it was accepted.
class FolderBrowser;
std::unique_ptr<FolderBrowser> MakeFolderBrowser(QWidget* owner, const QString& prompt);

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
