// The file-system browsing controls of the page "Несколько файлов": a drive
// selector, a directory list and a file list, linked to each other.
//
//   auto* drives = new DriveComboBox(page);
//   auto* dirs = new DirectoryListBox(page);   // starts in the current directory
//   auto* files = new FileListBox(page);
//   drives->setDirList(dirs);
//   dirs->setFileList(files);
//   connect(dirs, &DirectoryListBox::changed, ...);  // after a directory was opened
//
// The controls work on the names' bytes, as the file system holds them: each
// entry keeps its name's bytes behind the text shown (FileNames.h), so that a
// name in Windows-1251 is listed, opened and queued like any other.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace sorvinta {

// A path given as text (typed, or from Qt's dialogs) as the file system's bytes:
// UTF-8 on this platform.
std::string LocalPath(const QString& path);
// A path's bytes as a person sees them (ShownPath): not every path comes back
// from this through LocalPath, so bytes that matter are kept, not this text.
QString FromLocalPath(const std::string& path);

class FileListBox;

// The plain, non-hidden files of a folder as the file list shows them (by the
// name shown, case ignored), each as its name's bytes.
std::vector<std::string> PlainFilesOf(const std::string& folder);

// The index of the volume root that holds path, the longest one when several do
// ("/home/a" lies on "/home" rather than "/"); -1 when none does. Roots other
// than "/" have no trailing separator, and "/home" does not hold "/homework".
int LongestRootHolding(const QString& path, const QStringList& roots);

// The directory list: the path from the root down to its directory, one entry
// per folder ("/", "home", "user"), then that directory's subdirectories, sorted
// by name, hidden ones left out. A double-click opens an entry, and so does Enter
// while enterOpensDirectory() allows it; otherwise Enter is left to the window.
class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    // Starts in the process's current directory, without a changed() signal.
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // The root with its separator ("/"), any other directory without one ("/home"):
    // the bytes, and as shown.
    const std::string& directory() const { return directory_; }
    QString shownDirectory() const;

    // The file list that shows this list's directory; it is pointed there at once.
    void setFileList(FileListBox* files);

    // Asked when Enter is pressed on an entry: true opens it (the default),
    // false leaves the key to the window's default button.
    void setEnterOpensDirectory(std::function<bool()> rule) { enterOpens_ = std::move(rule); }

    // Opens a directory: it becomes the process's current directory, the file
    // list is refilled, then changed() is emitted. The directory already shown
    // changes nothing. Throws sorvinta::Error "Cannot open directory <path>"
    // when it cannot be entered, and then leaves everything as it was.
    void openDirectory(const std::string& path);

    // The directory an entry stands for.
    static std::string entryPath(const QListWidgetItem* item);

signals:
    void changed();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();

    std::string directory_;
    FileListBox* files_ = nullptr;
    std::function<bool()> enterOpens_;
};

// The file list: the names of the plain, non-hidden files of one directory,
// sorted by name; one selectable at a time; refilled only when its directory changes.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    const std::string& directory() const { return directory_; }
    void setDirectory(const std::string& directory);

    // The names' bytes in list order, and the selected one's (empty for none).
    std::vector<std::string> fileNames() const;
    std::string selectedFileName() const;

private:
    std::string directory_;
};

// The drive selector: the roots of the mounted volumes, "/" first. Choosing one
// other than the shown one moves the directory list to that root; it follows the
// directory list to the volume holding its directory.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    void setDirList(DirectoryListBox* dirs);

    // The mounted volumes' roots, "/" first, then the others by name.
    static QStringList volumeRoots();

private:
    void driveChosen(int index);
    void followDirectory();

    DirectoryListBox* dirs_ = nullptr;
    int shown_ = -1;
};

} // namespace sorvinta
