// The folder browser of the page "Несколько файлов": a dialog with its prompt
// in a label at the top and a browser of the file system's folders below.
#pragma once

#include <QDialog>

class QFileDialog;
class QLabel;

namespace sorvinta {

class FolderBrowser : public QDialog {
public:
    FolderBrowser(QWidget* owner, const QString& prompt);

    QLabel* prompt() const { return prompt_; }
    QFileDialog* folders() const { return folders_; }

    // The folder accepted, or an empty text.
    QString folderChosen() const;

private:
    QLabel* prompt_;
    QFileDialog* folders_;
};

} // namespace sorvinta
