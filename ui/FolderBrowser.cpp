/*
 * Wraps Qt's file dialog as a child widget under a prompt, and ends with the result that the inner
 * dialog ends with.
 */
#include "FolderBrowser.h"

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace sorvinta {

FolderBrowser::FolderBrowser(QWidget* owner, const QString& prompt)
    : QDialog(owner), prompt_(new QLabel(prompt, this)), folders_(new QFileDialog(this)) {
    setObjectName("FolderBrowser");
    setWindowTitle(QStringLiteral("Обзор папок"));
    prompt_->setObjectName("FolderBrowserPrompt");
    prompt_->setWordWrap(true);
    // Qt's own dialog, shown inside this one: only folders, the whole file system.
    folders_->setWindowFlags(Qt::Widget);
    // A native dialog would be a window of the system's own and could not sit in this layout.
    folders_->setOption(QFileDialog::DontUseNativeDialog);
    folders_->setOption(QFileDialog::ShowDirsOnly);
    folders_->setFileMode(QFileDialog::Directory);
    folders_->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(folders_, 1);
    // Passes the inner result code on, which folderChosen checks later.
    connect(folders_, &QDialog::finished, this, &QDialog::done);
    resize(560, 420);
}

QString FolderBrowser::folderChosen() const {
    // The inner dialog may have a selection even after a cancel, so the result is checked first.
    if (result() != QDialog::Accepted || folders_->selectedFiles().isEmpty())
        return {};
    return folders_->selectedFiles().front();
}

} // namespace sorvinta
