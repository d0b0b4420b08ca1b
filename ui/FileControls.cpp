#include "FileControls.h"

#include "Error.h"
#include "ErrorReport.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyledItemDelegate>

#include <algorithm>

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

// Names sorted as a list box sorts them: by name, case ignored.
constexpr QDir::SortFlags ByName = QDir::Name | QDir::IgnoreCase;

QString CleanAbsolute(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

// The ancestors of an absolute, clean directory, root first: "/home/user" gives
// ("/", "/home", "/home/user").
QStringList PathFromRoot(const QString& directory) {
    QStringList paths{directory};
    for (QString path = directory;;) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        paths.prepend(parent);
        path = parent;
    }
    return paths;
}

QString EntryName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name; // the root has no name of its own
}

bool IsPathInside(const QString& path, const QString& root) {
    if (root == QDir::rootPath())
        return true;
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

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
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// ---- DirectoryListBox ----

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent), directory_(CleanAbsolute(QDir::currentPath())) {
    setFocusPolicy(Qt::ClickFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentedDelegate(this));
    fill();
}

QString DirectoryListBox::entryPath(const QListWidgetItem* item) {
    return item->data(PathRole).toString();
}

void DirectoryListBox::setFileList(FileListBox* files) {
    files_ = files;
    if (files_ != nullptr)
        files_->setDirectory(directory_);
}

void DirectoryListBox::openDirectory(const QString& path) {
    const QString target = CleanAbsolute(path);
    if (target == directory_)
        return;
    if (!QFileInfo(target).isDir() || !QDir::setCurrent(target))
        throw Error("Cannot open directory " + LocalPath(target));
    directory_ = target;
    fill();
    if (files_ != nullptr)
        files_->setDirectory(directory_);
    emit changed();
}

void DirectoryListBox::fill() {
    clear();
    const QIcon open = PictureIcon(Picture::FolderOpen);
    const QIcon closed = PictureIcon(Picture::FolderClosed);
    const QStringList ancestors = PathFromRoot(directory_);
    for (int depth = 0; depth < ancestors.size(); ++depth) {
        auto* item = new QListWidgetItem(open, EntryName(ancestors[depth]), this);
        item->setData(PathRole, ancestors[depth]);
        item->setData(DepthRole, depth);
    }
    setCurrentRow(count() - 1);
    const QDir dir(directory_);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, ByName)) {
        auto* item = new QListWidgetItem(closed, name, this);
        item->setData(PathRole, dir.filePath(name));
        item->setData(DepthRole, static_cast<int>(ancestors.size()));
    }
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

void FileListBox::setDirectory(const QString& directory) {
    if (directory == directory_)
        return;
    directory_ = directory;
    clear();
    addItems(QDir(directory_).entryList(QDir::Files, ByName));
}

QStringList FileListBox::fileNames() const {
    QStringList names;
    for (int row = 0; row < count(); ++row)
        names << item(row)->text();
    return names;
}

QString FileListBox::selectedFileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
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
        dirs_->openDirectory(itemText(index));
    } catch (...) {
        setCurrentIndex(shown_); // the drive stays the one the directory list is on
        throw;
    }
}

void DriveComboBox::followDirectory() {
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots << itemText(i);
    shown_ = LongestRootHolding(dirs_->directory(), roots);
    setCurrentIndex(shown_);
}

} // namespace sorvinta
