// The desktop for the window benchmarks: every dialog answered with a fixed path,
// every message box with OK.
#pragma once

#include "Seams.h"

namespace sorvinta::bench {

// Answers the dialogs with fixed paths.
class BenchSeams : public WindowSeams {
public:
    QString input, output;
    QMessageBox::StandardButton messageBox(const QString&, const QString&, QMessageBox::Icon,
                                           QMessageBox::StandardButtons) override {
        return QMessageBox::Ok;
    }
    std::optional<QString> openFile() override { return input; }
    std::optional<QString> saveFile(const QString&) override { return output; }
    std::optional<QString> browseFolder(const QString&) override { return std::nullopt; }
    bool startProgram(const QString&, const QStringList&) override { return true; }
};

} // namespace sorvinta::bench
