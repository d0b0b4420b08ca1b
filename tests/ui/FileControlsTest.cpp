// The browsing controls over a small folder tree, on the offscreen platform.
#include "FileControls.h"

#include "Error.h"
#include "FakeSeams.h"
#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace sorvinta;

// Drives the directory list, file list and drive selector over one real folder tree, and checks
// the plain functions that pick a drive and spell a path. The tree is built once in initTestCase
// and shared, so a test that adds to it also removes what it added. Opening a directory changes
// the process's current directory, which is why init enters the tree before each test and cleanup
// leaves it again. Most widget tests link the controls first, then act and compare the lists, the
// current directory and the count of changed signals.
class FileControlsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir tree;
    QString savedCurrent;

    QString path(const QString& name) const { return tree.filePath(name); }

    static QStringList texts(const QListWidget& list) {
        QStringList result;
        for (int row = 0; row < list.count(); ++row)
            result << list.item(row)->text();
        return result;
    }

    // The entries after the path from the root down to the tree.
    QStringList subdirectories(const DirectoryListBox& dirs) const {
        const QStringList all = texts(dirs);
        // The path takes one entry per component plus the root: "/tmp/x" has two slashes and three
        // entries, "/", "tmp" and "x". The root itself has one slash but a single entry, hence the
        // special case below.
        const int ancestors = dirs.shownDirectory().count(QLatin1Char('/')) + 1;
        return all.mid(dirs.shownDirectory() == QDir::rootPath() ? 1 : ancestors);
    }

    static void doubleClick(QListWidget& list, const QString& text) {
        // The last match is clicked because a folder higher up the path may have the same name as
        // the one meant, and the path entries come first.
        const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget.
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                           list.visualItemRect(found.last()).center());
    }

    static void touch(const QString& file) {
        // The file is created empty, or emptied if it exists, and closed when f goes out of scope.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase() {
        QVERIFY(tree.isValid());
        // The mixed case shows that sorting ignores case, and the dotted names must not appear in
        // the lists.
        for (const char* sub : {"alpha", "Beta", ".hidden", "docs/sub"})
            QVERIFY(QDir(tree.path()).mkpath(sub));
        for (const char* file :
             {"top.txt", "docs/b.txt", "docs/A.txt", "docs/.secret", "docs/c.wml"})
            touch(path(file));
        savedCurrent = QDir::currentPath();
    }
    void init() { QVERIFY(QDir::setCurrent(tree.path())); }
    void cleanup() { QDir::setCurrent(savedCurrent); }

    void startsInTheCurrentDirectoryWithoutSignal() {
        DirectoryListBox dirs;
        FileListBox files;
        QSignalSpy changed(&dirs, &DirectoryListBox::changed);
        dirs.setFileList(&files);
        // The temporary path may contain symbolic links, while the list shows the resolved one.
        const QString top = QDir(tree.path()).canonicalPath();
        QCOMPARE(dirs.shownDirectory(), top);
        QCOMPARE(texts(dirs).first(), QStringLiteral("/"));
        // Skips the entries above the tree: for "/tmp/x" the count is 2, which drops "/" and "tmp"
        // and leaves "x" followed by its subfolders.
        QCOMPARE(texts(dirs).mid(top.count(QLatin1Char('/'))),
                 QStringList({QDir(top).dirName(), "alpha", "Beta", "docs"}));
        QCOMPARE(texts(files), QStringList({"top.txt"}));
        QCOMPARE(changed.count(), 0);
    }

    void openingADirectoryMovesEverythingThere() {
        DirectoryListBox dirs;
        FileListBox files;
        dirs.setFileList(&files);
        QStringList filesAtSignal;
        // Takes the file list's contents at the moment of the signal, which proves the files are
        // refilled before listeners are told.
        connect(&dirs, &DirectoryListBox::changed, this, [&] { filesAtSignal = texts(files); });
        QSignalSpy changed(&dirs, &DirectoryListBox::changed);

        doubleClick(dirs, "docs");
        const QString docs = QDir(path("docs")).canonicalPath();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(dirs.shownDirectory(), docs);
        QCOMPARE(QDir::currentPath(), docs);
        QCOMPARE(subdirectories(dirs), QStringList({"sub"}));
        QCOMPARE(filesAtSignal, QStringList({"A.txt", "b.txt", "c.wml"}));

        // The directory already shown: no refill, no signal.
        touch(path("docs/d.txt"));
        doubleClick(dirs, "docs");
        // A trailing slash names the same directory, so it must not count as a change.
        dirs.openDirectory(LocalPath(docs + "/"));
        QCOMPARE(changed.count(), 1);
        // d.txt exists on disk by now; its absence here shows that the list was not read again.
        QCOMPARE(texts(files), QStringList({"A.txt", "b.txt", "c.wml"}));
        QFile::remove(path("docs/d.txt"));

        // An ancestor entry opens that ancestor.
        doubleClick(dirs, QDir(tree.path()).dirName());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(texts(files), QStringList({"top.txt"}));
    }

    void enterOpensOnlyWhenTheWindowAllows() {
        DirectoryListBox dirs;
        bool opens = false;
        // The callback is asked at each key press, so flipping opens between the two presses
        // changes the outcome without setting it again.
        dirs.setEnterOpensDirectory([&] { return opens; });
        QSignalSpy changed(&dirs, &DirectoryListBox::changed);
        dirs.setCurrentItem(dirs.findItems("alpha", Qt::MatchExactly).first());
        QTest::keyClick(&dirs, Qt::Key_Return);
        QCOMPARE(changed.count(), 0);
        opens = true;
        QTest::keyClick(&dirs, Qt::Key_Return);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QDir(dirs.shownDirectory()).dirName(), QStringLiteral("alpha"));
    }

    void theRootKeepsItsSeparator() {
        DirectoryListBox dirs;
        dirs.openDirectory("/");
        QCOMPARE(dirs.directory(), "/");
        QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
        QCOMPARE(texts(dirs).first(), QStringLiteral("/"));
        QVERIFY(texts(dirs).count(QStringLiteral("/")) == 1);
    }

    void aVanishedDirectoryLeavesEverythingAsItWas() {
        // Made before the list is constructed so that it gets an entry, then removed below while
        // that entry is still shown.
        QVERIFY(QDir(tree.path()).mkpath("brief"));
        DirectoryListBox dirs;
        FileListBox files;
        dirs.setFileList(&files);
        const QStringList before = texts(dirs);
        QSignalSpy changed(&dirs, &DirectoryListBox::changed);
        QVERIFY(QDir(path("brief")).removeRecursively());
        const std::string gone =
            DirectoryListBox::entryPath(dirs.findItems("brief", Qt::MatchExactly).first());
        try {
            dirs.openDirectory(gone);
            QFAIL("no error");
        } catch (const Error& error) {
            QCOMPARE(error.what(), "Cannot open directory " + LocalPath(path("brief")));
        }
        QCOMPARE(texts(dirs), before);
        QCOMPARE(QDir::currentPath(), QDir(tree.path()).canonicalPath());
        QCOMPARE(texts(files), QStringList({"top.txt"}));
        QCOMPARE(changed.count(), 0);
    }

    void drivesAreTheVolumeRootsRootFirst() {
        DirectoryListBox dirs;
        DriveComboBox drives;
        drives.setDirList(&dirs);
        const QStringList roots = DriveComboBox::volumeRoots();
        QCOMPARE(roots.first(), QStringLiteral("/"));
        QCOMPARE(roots.count(roots.first()), 1);
        QCOMPARE(drives.count(), roots.size());
        QVERIFY(dirs.shownDirectory().startsWith(drives.currentText()));
        QVERIFY(!drives.isEditable());
    }

    void theDriveShownIsTheLongestRootHoldingTheDirectory_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<int>("shown");
        const QStringList roots{"/", "/home", "/home/user/usb", "/mnt"};
        QTest::newRow("nominal: the root alone") << "/etc" << roots << 0;
        QTest::newRow("nominal: a volume's own root") << "/home" << roots << 1;
        // "/home/user" is only the beginning of the root "/home/user/usb" and not inside it, so
        // "/home" at index 1 is chosen.
        QTest::newRow("nominal: inside a volume") << "/home/user" << roots << 1;
        // Three roots hold this path: "/", "/home" and "/home/user/usb". The longest wins, index
        // 2.
        QTest::newRow("nominal: the deepest of nested volumes")
            << "/home/user/usb/texts" << roots << 2;
        QTest::newRow("nominal: a later volume") << "/mnt/disk" << roots << 3;
        // "/homework" begins with the characters of "/home" but no slash follows them, so only "/"
        // holds it.
        QTest::newRow("edge: a name that only starts like a root") << "/homework" << roots << 0;
        QTest::newRow("edge: the root itself") << "/" << roots << 0;
        QTest::newRow("robustness: no root holds it")
            << "/home/x" << QStringList{"/mnt", "/media"} << -1;
    }
    void theDriveShownIsTheLongestRootHoldingTheDirectory() {
        QFETCH(QString, path);
        QFETCH(QStringList, roots);
        QFETCH(int, shown);
        QCOMPARE(LongestRootHolding(path, roots), shown);
    }

    // The selector follows the directory list onto another volume: the longest
    // volume root, which no other root lies inside.
    void theSelectorFollowsTheDirectoryOntoAnotherVolume() {
        QStringList roots = DriveComboBox::volumeRoots();
        roots.removeAll(QDir::rootPath());
        const auto longest = std::max_element(roots.begin(), roots.end(),
                                              [](auto& a, auto& b) { return a.size() < b.size(); });
        // The end check comes first: with no volume besides the root there is nothing to
        // dereference.
        if (longest == roots.end() || !QDir(*longest).isReadable())
            QSKIP("this machine has no readable volume but the root");
        DirectoryListBox dirs;
        DriveComboBox drives;
        drives.setDirList(&dirs);
        dirs.openDirectory(LocalPath(*longest));
        QCOMPARE(drives.currentText(), *longest);
        dirs.openDirectory("/");
        QCOMPARE(drives.currentText(), QDir::rootPath());
    }

    // What a person reads of a name's bytes, and the bytes the hint spells out.
    void namesAreShownAsTheyRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("nominal: ASCII") << QByteArray("/t/a.wml") << "/t/a.wml"
                                        << "/t/a.wml";
        QTest::newRow("nominal: UTF-8") << QByteArray("/t/\xd0\xb0.wml") << "/t/а.wml"
                                        << "/t/а.wml";
        QTest::newRow("nominal: Windows-1251")
            << QByteArray("/t/\xe3\xeb\xe0\xe2\xed\xe0\xff.wml") << "/t/главная.wml"
            << "/t/\\xE3\\xEB\\xE0\\xE2\\xED\\xE0\\xFF.wml";
        // The path is judged between slashes: D0 B4 and D0 B2 are valid UTF-8, while E0 E1 is not
        // and is read as Windows-1251, so only the middle part is escaped.
        QTest::newRow("nominal: each part read for itself")
            << QByteArray("/\xd0\xb4/\xe0\xe1/\xd0\xb2") << "/д/аб/в"
            << "/д/\\xE0\\xE1/в";
        // Windows-1251 assigns no character to 0x98, so the shown name gets the replacement
        // character and only the escaped form still tells the byte.
        QTest::newRow("edge: 0x98, read by neither") << QByteArray("x\x98.wml") << "x\uFFFD.wml"
                                                     << "x\\x98.wml";
        // Left as it is, the backslash could be mistaken for the start of an escape, so it becomes
        // \x5C.
        QTest::newRow("edge: a backslash beside such bytes is spelt out too")
            << QByteArray("a\\\xe0 b") << "a\\а b"
            << "a\\x5C\\xE0 b";
        // ED A0 80 would decode to the surrogate U+D800, which UTF-8 forbids, so the three bytes
        // are read as three Windows-1251 characters.
        QTest::newRow("robustness: an encoded surrogate is no UTF-8")
            << QByteArray("\xed\xa0\x80") << "н\u00A0Ђ"
            << "\\xED\\xA0\\x80";
        // C0 AF would be a two-byte spelling of the slash, which strict UTF-8 rejects.
        QTest::newRow("robustness: an overlong form is no UTF-8") << QByteArray("\xc0\xaf") << "АЇ"
                                                                  << "\\xC0\\xAF";
        QTest::newRow("robustness: a cut sequence is no UTF-8") << QByteArray("\xd0") << "Р"
                                                                << "\\xD0";
    }
    void namesAreShownAsTheyRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(QString, escaped);
        QCOMPARE(ShownPath(bytes.toStdString()), shown);
        QCOMPARE(EscapedPath(bytes.toStdString()), escaped);
        // Escapes appear just where the bytes are not UTF-8, so the two expected texts are equal
        // exactly in the UTF-8 rows and no further column is needed. A new row has to keep to
        // this.
        QCOMPARE(IsUtf8(bytes.toStdString()), shown == escaped);
    }

    // A drive that cannot be opened is reported, and the selector goes back to
    // the drive the directory list is on.
    void aDriveThatCannotBeOpenedIsReportedAndTheOldOneStays() {
        test::RecordedErrors errors;
        DirectoryListBox dirs;
        DriveComboBox drives;
        drives.setDirList(&dirs);
        const int before = drives.currentIndex();
        drives.addItem(path("gone"));
        drives.setCurrentIndex(drives.count() - 1);
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice, so the test emits it itself.
        emit drives.activated(drives.count() - 1);
        // The recorder keeps the text as the report would show it, here with a closing full stop
        // that the Error caught in the vanished directory test does not have.
        QCOMPARE(errors.messages,
                 std::vector<QString>{"Cannot open directory " + path("gone") + "."});
        QCOMPARE(drives.currentIndex(), before);
        QCOMPARE(dirs.shownDirectory(), tree.path());
    }
};

QTEST_MAIN(FileControlsTest)
#include "FileControlsTest.moc"
