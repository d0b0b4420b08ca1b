/*
 * Answers the window's requests with modal Qt dialogs and a detached process. The two file dialogs
 * are built once, in the constructor, and shown again at each request, while message boxes and
 * folder browsers live for a single call. A file or folder request that ends without a choice
 * gives nullopt, so callers test the optional and never an empty path.
 */
#include "QtSeams.h"

#include "FolderBrowser.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QProcess>

namespace sorvinta {

namespace {

// The owner deletes the dialog as its parent. The titles are translated here, once, so Qt's
// Russian catalogue has to be installed before the window is built.
QFileDialog* makeFileDialog(QWidget* owner, const QString& name, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(owner);
    dialog->setObjectName(name);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog->setNameFilters(FileDialogFilters);
    dialog->selectNameFilter(FileDialogFilters.front());
    // The titles the desktop gives its own dialogs, from Qt's catalogue.
    dialog->setWindowTitle(mode == QFileDialog::AcceptOpen
                               ? QCoreApplication::translate("QFileDialog", "Open")
                               : QCoreApplication::translate("QFileDialog", "Save As"));
    return dialog;
}

// Blocks until the dialog is closed. The test for an empty selection guards front(), which is
// undefined on an empty list.
std::optional<QString> chosenFile(QFileDialog* dialog) {
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front();
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const QString& text,
                                            const QString& caption, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons) {
    // An empty title would show the program's name instead; a blank keeps the bar empty.
    return std::make_unique<QMessageBox>(icon, caption.isEmpty() ? QStringLiteral(" ") : caption,
                                         text, buttons, owner);
}

std::unique_ptr<FolderBrowser> MakeFolderBrowser(QWidget* owner, const QString& prompt) {
    return std::make_unique<FolderBrowser>(owner, prompt);
}

QtSeams::QtSeams(QWidget* owner)
    : owner_(owner), openDialog_(makeFileDialog(owner, "OpenDialog", QFileDialog::AcceptOpen)),
      saveDialog_(makeFileDialog(owner, "SaveDialog", QFileDialog::AcceptSave)) {}

QMessageBox::StandardButton QtSeams::messageBox(const QString& text, const QString& caption,
                                                QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons) {
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(owner_, text, caption, icon, buttons);
    // The box holds standard buttons only, so the number exec() gives is one of them and the cast
    // holds.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

std::optional<QString> QtSeams::openFile() {
    // Puts the last accepted file back into the reused dialog; a cancelled showing leaves
    // lastOpened_ as it was.
    openDialog_->selectFile(lastOpened_);
    auto chosen = chosenFile(openDialog_);
    if (chosen)
        lastOpened_ = *chosen;
    return chosen;
}

std::optional<QString> QtSeams::saveFile(const QString& presetName) {
    saveDialog_->selectFile(presetName);
    return chosenFile(saveDialog_);
}

std::optional<QString> QtSeams::browseFolder(const QString& prompt) {
    // Rooted nowhere and with no folder chosen at the start: the whole file system.
    const std::unique_ptr<FolderBrowser> browser = MakeFolderBrowser(owner_, prompt);
    browser->exec();
    // The result of exec() is not needed: an empty folder is what tells that nothing was chosen.
    const QString folder = browser->folderChosen();
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool QtSeams::startProgram(const QString& program, const QStringList& arguments) {
    // Each argument is passed on its own, so a path with blanks needs no quotes.
    return QProcess::startDetached(program, arguments);
}

} // namespace sorvinta
