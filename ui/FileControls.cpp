#include "FileControls.h"

#include "Error.h"
#include "ErrorReport.h"
#include "FileNames.h"
#include "Pictures.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyledItemDelegate>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace sorvinta {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1; // steps from the root
constexpr int IndentPerStep = 10;

// Draws each entry of the directory list indented by its depth, so that the
// path from the root reads as steps down and the subfolders as one step further.
class IndentedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(indentOf(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indentOf(index), 0);
    }

private:
    static int indentOf(const QModelIndex& index) {
        return index.data(DepthRole).toInt() * IndentPerStep;
    }
};

// The kinds of entries a folder is listed for.
enum class Listed { Folders, Files };

// A folder's entries as bytes: the subfolders, or the plain files (links
// followed); hidden ones, whose names start with ".", left out. A folder that
// cannot be read lists nothing.
std::vector<std::string> ListFolder(const std::string& folder, Listed kind) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        std::error_code unknown;
        const bool wanted = kind == Listed::Folders ? entry->is_directory(unknown)
                                                    : entry->is_regular_file(unknown);
        if (wanted && !name.starts_with('.'))
            names.push_back(std::move(name));
    }
    return names;
}

// Names sorted as a list box sorts them: by the name shown, case ignored; names
// shown alike keep an order of their own, by their bytes.
void SortByShownName(std::vector<std::string>& names) {
    std::vector<std::pair<QString, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(ShownPath(name), std::move(name));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int order = QString::compare(a.first, b.first, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    names.clear();
    for (auto& [shown, name] : keyed)
        names.push_back(std::move(name));
}

std::vector<std::string> SortedEntries(const std::string& folder, Listed kind) {
    std::vector<std::string> names = ListFolder(folder, kind);
    SortByShownName(names);
    return names;
}

// The path made absolute and clean, without "." and ".." parts, doubled "/"
// or a "/" at the end (but for the root itself); symbolic links are kept.
// Empty when there is no current directory to make it absolute with.
std::string CleanAbsolute(const std::string& path) {
    std::error_code error;
    std::string clean = std::filesystem::absolute(path, error).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return clean;
}

// The process's current directory; the root when it has none (it was removed).
std::string CurrentDirectory() {
    const std::string current = CleanAbsolute(".");
    return current.empty() ? std::string("/") : current;
}

// The parent of an absolute, clean directory; the root is its own.
std::string ParentOf(const std::string& directory) {
    const std::size_t slash = directory.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : directory.substr(0, slash);
}

// The ancestors of an absolute, clean directory, root first: "/home/user" gives
// ("/", "/home", "/home/user").
std::vector<std::string> PathFromRoot(const std::string& directory) {
    std::vector<std::string> paths{directory};
    while (paths.front() != "/")
        paths.insert(paths.begin(), ParentOf(paths.front()));
    return paths;
}

std::string EntryName(const std::string& path) {
    const std::string name = ExtractFileName(path);
    return name.empty() ? path : name; // the root has no name of its own
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

bool IsPathInside(const QString& path, const QString& root) {
    if (root == QDir::rootPath())
        return true;
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

std::vector<std::string> PlainFilesOf(const std::string& folder) {
    return SortedEntries(folder, Listed::Files);
}

int LongestRootHolding(const QString& path, const QStringList& roots) {
    int best = -1;
    for (int i = 0; i < roots.size(); ++i) {
        if (IsPathInside(path, roots[i]) && (best < 0 || roots[i].size() > roots[best].size()))
            best = i;
    }
    return best;
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromLocalPath(const std::string& path) {
    return ShownPath(path);
}

// ---- DirectoryListBox ----

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent), directory_(CurrentDirectory()) {
    setFocusPolicy(Qt::ClickFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentedDelegate(this));
    fill();
}

QString DirectoryListBox::shownDirectory() const {
    return ShownPath(directory_);
}

std::string DirectoryListBox::entryPath(const QListWidgetItem* item) {
    return item->data(PathRole).toByteArray().toStdString();
}

void DirectoryListBox::setFileList(FileListBox* files) {
    files_ = files;
    if (files_ != nullptr)
        files_->setDirectory(directory_);
}

void DirectoryListBox::openDirectory(const std::string& path) {
    const std::string target = CleanAbsolute(path);
    if (target == directory_)
        return;
    std::error_code error;
    if (!std::filesystem::is_directory(target, error) || ::chdir(target.c_str()) != 0)
        throw Error("Cannot open directory " + target);
    directory_ = target;
    fill();
    if (files_ != nullptr)
        files_->setDirectory(directory_);
    emit changed();
}

// Each entry shows the last part of its path and keeps the whole path's bytes.
void DirectoryListBox::fill() {
    clear();
    const QIcon open = PictureIcon(Picture::FolderOpen);
    const QIcon closed = PictureIcon(Picture::FolderClosed);
    const auto add = [this](const QIcon& icon, const std::string& path, std::size_t depth) {
        auto* item = new QListWidgetItem(icon, QString(), this);
        ShowPathOn(item, EntryName(path), font());
        item->setData(PathRole, QByteArray::fromStdString(path));
        item->setData(DepthRole, static_cast<int>(depth));
    };
    const std::vector<std::string> ancestors = PathFromRoot(directory_);
    for (std::size_t depth = 0; depth < ancestors.size(); ++depth)
        add(open, ancestors[depth], depth);
    setCurrentRow(count() - 1);
    for (const std::string& name : SortedEntries(directory_, Listed::Folders))
        add(closed, PathInFolder(directory_, name), ancestors.size());
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (const QListWidgetItem* item = itemAt(event->position().toPoint()))
        openDirectory(entryPath(item));
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool opens = !enterOpens_ || enterOpens_();
    if (enter && opens && currentItem() != nullptr) {
        event->accept();
        openDirectory(entryPath(currentItem()));
        return;
    }
    // The base class leaves Enter unhandled, so it travels on to the window.
    QListWidget::keyPressEvent(event);
}

// ---- FileListBox ----

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setDirectory(const std::string& directory) {
    if (directory == directory_)
        return;
    directory_ = directory;
    clear();
    for (const std::string& name : SortedEntries(directory_, Listed::Files))
        ShowPathOn(new QListWidgetItem(this), name, font());
}

std::vector<std::string> FileListBox::fileNames() const {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count()));
    for (int row = 0; row < count(); ++row)
        names.push_back(PathOn(item(row)));
    return names;
}

std::string FileListBox::selectedFileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? std::string() : PathOn(selected.first());
}

// ---- DriveComboBox ----

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setFocusPolicy(Qt::ClickFocus);
    addItems(volumeRoots());
    // A drive that cannot be opened is reported like any handler's error.
    connect(this, &QComboBox::activated, this,
            [this](int index) { RunGuarded([&] { driveChosen(index); }); });
}

QStringList DriveComboBox::volumeRoots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Kernel interfaces report no size; bind-mounted files are no folders.
        if (!volume.isValid() || !volume.isReady() || volume.bytesTotal() <= 0)
            continue;
        if (!QFileInfo(volume.rootPath()).isDir())
            continue;
        roots << volume.rootPath();
    }
    roots.removeDuplicates();
    roots.removeAll(QDir::rootPath());
    roots.sort();
    roots.prepend(QDir::rootPath());
    return roots;
}

void DriveComboBox::setDirList(DirectoryListBox* dirs) {
    dirs_ = dirs;
    if (dirs_ == nullptr)
        return;
    connect(dirs_, &DirectoryListBox::changed, this, &DriveComboBox::followDirectory);
    followDirectory();
}

void DriveComboBox::driveChosen(int index) {
    if (index == shown_ || dirs_ == nullptr)
        return;
    try {
        dirs_->openDirectory(LocalPath(itemText(index)));
    } catch (...) {
        setCurrentIndex(shown_); // the drive stays the one the directory list is on
        throw;
    }
}

void DriveComboBox::followDirectory() {
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots << itemText(i);
    shown_ = LongestRootHolding(dirs_->shownDirectory(), roots);
    setCurrentIndex(shown_);
}

} // namespace sorvinta
