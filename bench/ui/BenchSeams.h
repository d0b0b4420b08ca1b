// The desktop for the window benchmarks: every dialog answered with a fixed path,
// every message box with OK.
#pragma once

#include "Memo.h"
#include "Seams.h"
#include "Unit1.h"

#include <limits>

namespace sorvinta::bench {

// The editors take texts of any size: the benchmarks measure texts past the
// capacity the window gives them (Memo::Capacity).
inline void LiftEditorCapacity(TForm1& form) {
    for (Memo* editor : {form.Source, form.Dest})
        editor->setCapacity(std::numeric_limits<std::size_t>::max());
}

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
