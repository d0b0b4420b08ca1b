// The page "Несколько файлов" on the offscreen platform: browsing, the queue in
// ListBox1, the default button, the output folder and the batch run.
#include "FakeSeams.h"

#include "ConvTable.h"
#include "Convert.h"
#include "FileControls.h"
#include "Memo.h"
#include "ScrollWidthList.h"
#include "StatusStrip.h"
#include "TextFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace sorvinta;
using namespace sorvinta::test;

namespace {

// Binary mode keeps "\r\n" in the outputs visible to the comparison. A file that cannot be opened
// reads as an empty string, so a missing output fails the comparison instead of throwing.
std::string readFile(const QString& path) {
    std::ifstream in(LocalPath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Binary mode writes a lone "\n" or "\r" exactly as given, which the line-end tests depend on. The
// stream closes on return, so the bytes are on disk before the form looks for them.
void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream out(LocalPath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string sampleTable() {
    std::ifstream in(SAMPLE_TABLE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the run must write for each of the files that makeFiles writes.
std::string expectedOutput(const char* name) {
    // c.txt is 5000 bytes of 0xFF, which is U+044F in Windows-1251. Each byte becomes an
    // eight-character reference, so 5000 bytes in give 40000 bytes out.
    std::string ya;
    for (int i = 0; i < 5000; ++i)
        ya += "&#x044F;";
    // The lone "\n" of a.txt and the lone "\r" of b.txt are both expected as "\r\n", while the
    // markup "<p>" passes through unchanged.
    const std::map<std::string, std::string> outputs = {
        {"a.txt", "&#x0430;&#x0431;&#x0432;\r\n<p>"},
        {"b.txt", "&#x0410;&#x0411;\r\n&#x0412;"},
        {"c.txt", ya},
    };
    // at() throws for a name that has no entry, so a mistyped name cannot pass as an empty
    // expectation.
    return outputs.at(name);
}

// Files by their bytes, whatever they read as.
void writeBytes(const std::string& path, const std::string& bytes) {
    // The path is used as raw bytes with no QString in between, because a name that is not valid
    // UTF-8 would not survive the trip through one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The names in a folder, by their bytes.
std::vector<std::string> namesIn(const std::string& folder) {
    // directory_iterator gives no particular order, hence the sort. std::string compares bytes as
    // unsigned, so a name starting with "x" (0x78) comes before one starting with 0xD0, and that
    // before 0xE3. Subfolders would be listed too.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

QStringList texts(const QListWidget* list) {
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->item(row)->text();
    return shown;
}

// One flag per row, in row order. The lists set in italics the names whose bytes are not valid
// UTF-8, so this shows which rows carry that mark.
std::vector<bool> italics(const QListWidget* list) {
    std::vector<bool> marked;
    for (int row = 0; row < list->count(); ++row)
        marked.push_back(list->item(row)->font().italic());
    return marked;
}

// The folder "site" of a page brought from Windows: "новости.wml" in UTF-8,
// "главная.wml" in Windows-1251, "x\x98.wml" with a byte neither encoding
// reads, and a folder "архив" in Windows-1251 holding "старая.wml", also in
// Windows-1251. Each file holds one letter of its own.
const std::string News = "\xd0\xbd\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8.wml";
const std::string Home = "\xe3\xeb\xe0\xe2\xed\xe0\xff.wml";
// 0x98 is unassigned in Windows-1251, and in UTF-8 it is a continuation byte that cannot follow
// "x". The full stop also ends the hex escape, which would otherwise take in further hex digits.
const std::string Odd = "x\x98.wml";
const std::string Archive = "\xe0\xf0\xf5\xe8\xe2";
const std::string Old = "\xf1\xf2\xe0\xf0\xe0\xff.wml";

// One create_directories call makes both the site folder and the archive folder. The single-byte
// contents are Windows-1251 letters that convert to U+043D, U+0433, U+044F and U+0441, so an
// output's text tells which source it came from.
void makeSite(const std::string& site) {
    std::filesystem::create_directories(site + "/" + Archive);
    writeBytes(site + "/" + News, "\xed");
    writeBytes(site + "/" + Home, "\xe3");
    writeBytes(site + "/" + Odd, "\xff");
    writeBytes(site + "/" + Archive + "/" + Old, "\xf1");
}

// The match is against the text shown, not the bytes of the name. With several equal texts the
// first found is returned, and with none the result is null, which callers must not pass on to
// doubleClick.
QListWidgetItem* itemNamed(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// A drop from a file manager: the drag entering, then the drop, at the middle.
void dropOn(QWidget* target, const QList<QUrl>& urls) {
    // The events hold a pointer to this local object. That works because sendEvent delivers at
    // once, so both events are finished before data goes out of scope.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(target->width() / 2, target->height() / 2);
    // The enter event has to come first: Qt passes a drop to the widget that accepted the drag, so
    // a drop sent alone would reach nobody.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// The click goes to the viewport because item views receive their mouse events there, and
// visualItemRect gives its rectangle in the viewport's coordinates.
void doubleClick(QListWidget* list, QListWidgetItem* item) {
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

// Each test gets a fresh temporary folder, error recorder, fake seams and sample files from
// init(), and builds the window itself with start(). A test then drives the real controls and
// checks the lists, the files on disk, errors->messages and what seams recorded. Extra files a
// test needs in the starting folder are written before start(), so that the file list shows them.
class MultiPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CurrentTempDir> dir;
    std::unique_ptr<RecordedErrors> errors;
    // The form works through this object and the tests read back from it, for instance the boxes
    // shown, so it has to outlive the form.
    std::unique_ptr<FakeSeams> seams;
    std::unique_ptr<TForm1> form;

    // a.txt, b.txt, c.txt (Cyrillic texts), the table and a subfolder "sub".
    void makeFiles() {
        // The table is an ordinary file of the folder as well, so it appears in the file list and
        // is queued along with the texts.
        writeFile(dir->file("convtable.txt"), sampleTable());
        writeFile(dir->file("a.txt"), "\xe0\xe1\xe2\n<p>");
        writeFile(dir->file("b.txt"), "\xc0\xc1\r\xc2");
        writeFile(dir->file("c.txt"), std::string(5000, '\xff'));
        QVERIFY(QDir(dir->path()).mkdir("sub"));
    }
    void start() {
        // The window is built here and not in init(), so a test can first add files. Called when a
        // form already exists, this replaces it: the new one is constructed before the old one is
        // destroyed.
        form = std::make_unique<TForm1>(*seams);
        form->show();
        form->activateWindow();
        // Focus takes effect only in an active window, so the tests of the default button and of
        // Enter would be unreliable without this wait.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    QString path(const QString& name) const { return dir->path() + "/" + name; }
    // The queue as ListBox1 shows it, checked against the queue itself.
    QStringList queued() const {
        // The shown rows and the queue's own entries are read separately and must agree in text
        // and order. If they differ, the result is a one-line marker that equals no expected
        // queue, so the caller's comparison fails with a readable reason.
        QStringList shown;
        for (int row = 0; row < form->ListBox1->count(); ++row)
            shown << form->ListBox1->item(row)->text();
        QStringList entries;
        for (const std::string& entry : form->fileQueue().entries())
            entries << FromLocalPath(entry);
        return shown == entries ? shown : QStringList{"ListBox1 differs from the queue"};
    }
    // BitBtn3 queues the files of the shown folder. The subfolder "sub" is not among them, which
    // leaves four.
    void queueAll() {
        form->BitBtn3->click();
        QCOMPARE(queued().size(), 4); // a, b, c and the table
    }
    void selectFile(const QString& name) {
        QListWidgetItem* item = itemNamed(form->FileListBox1, name);
        QVERIFY(item != nullptr);
        item->setSelected(true);
        form->FileListBox1->setCurrentItem(item);
    }
    // isHidden() asks about the widget's own state. Testing for !isVisible() would prove less,
    // since that also holds when merely a parent, such as a tab page not in front, is hidden.
    bool indicatorsHidden() const {
        return form->L1->isHidden() && form->L2->isHidden() && form->L3->isHidden() &&
               form->L4->isHidden() && form->ProgressBar1->isHidden();
    }
    // A run that ends in any way, success or error, must come back to this state: indicators and
    // both progress bars hidden and the button showing its usual caption.
    bool atRest() const {
        return indicatorsHidden() && form->ProgressBar->isHidden() &&
               form->Convert->text() == QString("Преобразовать!");
    }

private slots:
    // Runs before each test and each data row. The folder comes first because makeFiles() writes
    // into it, and the seams must exist before a test calls start().
    void init() {
        dir = std::make_unique<CurrentTempDir>();
        errors = std::make_unique<RecordedErrors>();
        seams = std::make_unique<FakeSeams>();
        makeFiles();
    }
    // Qt Test uses one object for the whole run, so the members would otherwise carry over to the
    // next test. They go in reverse order of creation: the form before the seams it uses, and the
    // folder last.
    void cleanup() {
        form.reset();
        seams.reset();
        errors.reset();
        dir.reset();
    }

    // Browsing and the output folder ------------------------------------------------

    void startsInTheCurrentDirectoryWithAnEmptyFolder() {
        start();
        QCOMPARE(form->DirectoryListBox1->shownDirectory(), dir->path());
        // The subfolder "sub" is missing from the expected names because the file list holds files
        // alone. The output folder next to it stays empty until a directory is opened or a path is
        // entered.
        QCOMPARE(form->FileListBox1->fileNames(),
                 (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "convtable.txt"}));
        QCOMPARE(form->Folder->text(), QString());
        // The casts give the list a single element type, which the braces need as the two controls
        // are of different classes. Both must be out of the Tab order.
        for (QWidget* control : {static_cast<QWidget*>(form->DriveComboBox1),
                                 static_cast<QWidget*>(form->DirectoryListBox1)})
            QVERIFY(!(control->focusPolicy() & Qt::TabFocus));
    }

    void browsingSetsFolderAndCurrentDirectory_data() {
        QTest::addColumn<bool>("toRoot");
        QTest::newRow("a subfolder") << false;
        QTest::newRow("the root") << true;
    }
    void browsingSetsFolderAndCurrentDirectory() {
        QFETCH(bool, toRoot);
        start();
        // Text already in the field must be replaced by browsing, so it starts out filled.
        form->Folder->setText("typed");
        // The path from the root down comes first, the subfolders after it.
        QListWidgetItem* entry =
            toRoot ? form->DirectoryListBox1->item(0) : itemNamed(form->DirectoryListBox1, "sub");
        doubleClick(form->DirectoryListBox1, entry);
        const QString expected = toRoot ? QString("/") : path("sub");
        QCOMPARE(form->DirectoryListBox1->shownDirectory(), expected);
        QCOMPARE(QDir::currentPath(), expected);
        // The root is the edge case for joining paths: the result is "/Ready" and not "//Ready".
        QCOMPARE(form->Folder->text(), toRoot ? QString("/Ready") : path("sub/Ready"));
        QVERIFY(errors->messages.empty());
    }

    void openingTheShownDirectoryChangesNothing() {
        start();
        form->Folder->setText("typed");
        QSignalSpy changed(form->DirectoryListBox1, &DirectoryListBox::changed);
        // Opening the directory already shown must emit no signal. If it did, the typed output
        // folder could be overwritten with the default one.
        form->DirectoryListBox1->openDirectory(LocalPath(dir->path()));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(form->Folder->text(), QString("typed"));
    }

    void browseButtonTakesTheChosenFolderAsItIs_data() {
        QTest::addColumn<QString>("chosen"); // empty: cancelled
        QTest::addColumn<QString>("folder");
        // Unlike browsing, the dialog's choice gets no "/Ready" added: "/out" stays "/out" and "/"
        // stays "/".
        QTest::newRow("chosen") << "/out"
                                << "/out";
        QTest::newRow("the root") << "/"
                                  << "/";
        QTest::newRow("cancelled") << ""
                                   << "typed";
    }
    void browseButtonTakesTheChosenFolderAsItIs() {
        QFETCH(QString, chosen);
        QFETCH(QString, folder);
        start();
        form->Folder->setText("typed");
        // For the cancelled row the seam is left as it was made, which stands for a dialog closed
        // without a choice; the field must then keep "typed".
        if (!chosen.isEmpty())
            seams->folderToChoose = chosen;
        form->SpeedButton1->click();
        QCOMPARE(seams->folderPrompts,
                 std::vector<QString>{"Выберите папку для сохранения преобразованных файлов:"});
        QCOMPARE(form->Folder->text(), folder);
    }

    // The queue -------------------------------------------------------------------------

    void defaultButtonFollowsTheFocus() {
        // This first form is never shown, so nothing has had the focus and neither button is the
        // default. start() then puts a new form in its place.
        form = std::make_unique<TForm1>(*seams);
        QVERIFY(!form->BitBtn1->isDefault() && !form->BitBtn2->isDefault());
        start(); // the file list takes the first focus
        QVERIFY(form->BitBtn1->isDefault() && !form->BitBtn2->isDefault());
        form->ListBox1->setFocus();
        QVERIFY(!form->BitBtn1->isDefault() && form->BitBtn2->isDefault());
        // The folder field does not choose a default button of its own. It keeps the one set by
        // the list focused before it, here BitBtn2 from ListBox1.
        form->Folder->setFocus();
        QVERIFY(!form->BitBtn1->isDefault() && form->BitBtn2->isDefault());
        form->FileListBox1->setFocus();
        QVERIFY(form->BitBtn1->isDefault() && !form->BitBtn2->isDefault());
    }

    // a.txt queued and selected in the queue, b.txt selected in the file list, "sub"
    // current in the directory list; then Enter in one control.
    void enterPressesTheDefaultButton_data() {
        // "focused" names the control that decides the default button, and "enterIn" the one that
        // receives the key. Keeping them apart covers controls that leave the default button as it
        // was. Both strings are looked up as object names.
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("enterIn");
        QTest::addColumn<QStringList>("queue");
        const QStringList added{"a.txt", "b.txt"}, removed{};
        QTest::newRow("file list adds") << "FileListBox1"
                                        << "FileListBox1" << added;
        QTest::newRow("queue removes") << "ListBox1"
                                       << "ListBox1" << removed;
        QTest::newRow("directory list adds") << "FileListBox1"
                                             << "DirectoryListBox1" << added;
        QTest::newRow("directory list removes") << "ListBox1"
                                                << "DirectoryListBox1" << removed;
        QTest::newRow("folder field adds") << "FileListBox1"
                                           << "Folder" << added;
    }
    void enterPressesTheDefaultButton() {
        QFETCH(QString, focused);
        QFETCH(QString, enterIn);
        QFETCH(QStringList, queue);
        start();
        selectFile("a.txt");
        form->BitBtn1->click();
        form->ListBox1->item(0)->setSelected(true);
        selectFile("b.txt");
        form->DirectoryListBox1->setCurrentItem(itemNamed(form->DirectoryListBox1, "sub"));
        form->findChild<QWidget*>(focused)->setFocus();
        // keyClick sends the key straight to the given widget without moving the focus, so the
        // default button set by the line above is still in force.
        QTest::keyClick(form->findChild<QWidget*>(enterIn), Qt::Key_Return);
        QStringList expected;
        for (const QString& name : queue)
            expected << path(name);
        QCOMPARE(queued(), expected);
        // "sub" is the current entry, so an Enter taken as "open this folder" would show up here
        // as a changed directory.
        QCOMPARE(form->DirectoryListBox1->shownDirectory(), dir->path()); // nothing opened
    }

    void addingAndRemoving() {
        start();
        // With nothing selected, adding by the button, by the double-click handler and removing
        // must each leave the queue empty and raise no error.
        form->BitBtn1->click(); // nothing selected
        form->ListBox1DblClick();
        form->BitBtn2->click();
        QCOMPARE(queued(), QStringList());

        // The second double click on the same file must add nothing, as a path is queued once.
        doubleClick(form->FileListBox1, itemNamed(form->FileListBox1, "b.txt"));
        doubleClick(form->FileListBox1, itemNamed(form->FileListBox1, "b.txt"));
        QCOMPARE(queued(), QStringList{path("b.txt")});

        // b.txt is already queued and keeps its first place; the others follow in the order of the
        // file list. The second click finds nothing new to add.
        form->BitBtn3->click();
        form->BitBtn3->click();
        const QStringList all{path("b.txt"), path("a.txt"), path("c.txt"), path("convtable.txt")};
        QCOMPARE(queued(), all);

        // A double click in the queue removes that row. Row 1 is a.txt, leaving b, c and the
        // table, so row 2 in the next step is the table.
        doubleClick(form->ListBox1, form->ListBox1->item(1));
        QCOMPARE(queued(), QStringList({all[0], all[2], all[3]}));
        form->ListBox1->item(2)->setSelected(true);
        form->BitBtn2->click();
        QCOMPARE(queued(), QStringList({all[0], all[2]}));
        form->BitBtn4->click();
        QCOMPARE(queued(), QStringList());
        QVERIFY(errors->messages.empty());
    }

    // Names from Windows archives ---------------------------------------------------

    // Every file of the folder is listed and queued by its bytes, and a run writes
    // each under its own bytes, as the command line does.
    void namesInAnyEncodingAreListedQueuedAndConverted() {
        const std::string site = LocalPath(path("site"));
        makeSite(site);
        start();
        form->DirectoryListBox1->openDirectory(site);
        // Rows are ordered by the text shown: Latin "x" first, then the two Cyrillic names
        // alphabetically. The unreadable byte appears as U+FFFD. The first two names are not UTF-8
        // and so are in italics.
        QCOMPARE(texts(form->FileListBox1),
                 QStringList({"x\uFFFD.wml", "главная.wml", "новости.wml"}));
        QCOMPARE(italics(form->FileListBox1), (std::vector<bool>{true, true, false}));

        form->BitBtn3->click();
        // The queue must keep the original bytes. The shown text could not lead back to them,
        // because U+FFFD no longer says which byte it replaced.
        const std::vector<std::string> all{site + "/" + Odd, site + "/" + Home, site + "/" + News};
        QCOMPARE(form->fileQueue().entries(), all);
        QCOMPARE(queued(), QStringList({path("site/x\uFFFD.wml"), path("site/главная.wml"),
                                        path("site/новости.wml")}));
        QCOMPARE(italics(form->ListBox1), (std::vector<bool>{true, true, false}));
        // Such names are refused a second time like any other.
        form->BitBtn3->click();
        doubleClick(form->FileListBox1, itemNamed(form->FileListBox1, "главная.wml"));
        QCOMPARE(form->fileQueue().entries(), all);

        QCOMPARE(form->Folder->text(), path("site/Ready"));
        form->Convert->click();
        QVERIFY(errors->messages.empty());
        const std::string ready = site + "/Ready/";
        // This order differs from the one in the list because namesIn sorts by bytes: 0x78, then
        // 0xD0, then 0xE3.
        QCOMPARE(namesIn(ready), (std::vector<std::string>{Odd, News, Home}));
        QCOMPARE(readBytes(ready + Odd), std::string("&#x044F;"));
        QCOMPARE(readBytes(ready + Home), std::string("&#x0433;"));
        QCOMPARE(readBytes(ready + News), std::string("&#x043D;"));

        // The single quotes make the shell pass the non-ASCII bytes and any spaces on unchanged.
        // The table is the same one the form's folder holds, so the two outputs can be compared
        // byte for byte.
        const std::string command = std::string("'") + SORVINTA_CONVERT_EXE + "' -q -t '" +
                                    LocalPath(path("convtable.txt")) + "' -o '" + site + "/cli' '" +
                                    all[0] + "' '" + all[1] + "' '" + all[2] + "'";
        QCOMPARE(std::system(command.c_str()), 0);
        QCOMPARE(namesIn(site + "/cli"), namesIn(ready));
        for (const std::string& name : namesIn(ready))
            QCOMPARE(readBytes(site + "/cli/" + name), readBytes(ready + name));
    }

    // The folder "архив" in Windows-1251 opens, becomes the current directory by
    // its bytes and takes the outputs; a folder text typed is a path in UTF-8.
    void aFolderNamedInWindows1251OpensAndTakesTheOutputs() {
        const std::string site = LocalPath(path("site"));
        makeSite(site);
        start();
        form->DirectoryListBox1->openDirectory(site);
        QListWidgetItem* archive = itemNamed(form->DirectoryListBox1, "архив");
        QVERIFY(archive != nullptr);
        QVERIFY(archive->font().italic());
        doubleClick(form->DirectoryListBox1, archive);
        QVERIFY(errors->messages.empty());
        const std::string opened = site + "/" + Archive;
        QCOMPARE(form->DirectoryListBox1->directory(), opened);
        // std::filesystem returns the bytes of the current directory as they are. A decoded text
        // would read "архив" for the Windows-1251 and the UTF-8 spelling alike and prove nothing.
        QCOMPARE(std::filesystem::current_path().string(), opened);
        // The list shows the path from the root down and then the subfolders. This folder has no
        // subfolders, so the last row is the opened folder itself.
        QCOMPARE(texts(form->DirectoryListBox1).last(), QString("архив"));
        QCOMPARE(texts(form->FileListBox1), QStringList({"старая.wml"}));
        QCOMPARE(form->Folder->text(), path("site/архив/Ready"));
        QVERIFY(form->Folder->font().italic());

        form->BitBtn3->click();
        QCOMPARE(form->fileQueue().entries(), std::vector<std::string>{opened + "/" + Old});
        form->Convert->click();
        QVERIFY(errors->messages.empty());
        QCOMPARE(readBytes(opened + "/Ready/" + Old), std::string("&#x0441;"));
        // The field shows decoded text, but the run must write to the folder's real bytes. Had it
        // used the text as a path, a second folder with the UTF-8 name would have appeared.
        QVERIFY(!std::filesystem::exists(LocalPath(path("site/архив"))));

        // The same text typed again names the folder "архив" in UTF-8.
        form->Folder->setFocus();
        // end(false) moves the cursor to the end without selecting. Removing the final "y" and
        // typing it again leaves the text identical, so what changes is that the path now counts
        // as typed: the italics go and the text is taken as UTF-8.
        form->Folder->end(false);
        QTest::keyClick(form->Folder, Qt::Key_Backspace);
        QTest::keyClicks(form->Folder, "y");
        QCOMPARE(form->Folder->text(), path("site/архив/Ready"));
        QVERIFY(!form->Folder->font().italic());
        // The finished run emptied the queue, so the same file can be added again for the second
        // output folder.
        form->BitBtn3->click();
        form->Convert->click();
        QVERIFY(errors->messages.empty());
        QCOMPARE(readBytes(LocalPath(path("site/архив/Ready/")) + Old), std::string("&#x0441;"));
    }

    void anErrorNamesTheFileAsItIsShown() {
        const std::string site = LocalPath(path("site"));
        makeSite(site);
        start();
        form->DirectoryListBox1->openDirectory(site);
        form->BitBtn3->click();
        // The file disappears after it was queued, so the error arises during the run. The message
        // must show the decoded name, not its raw bytes.
        std::filesystem::remove(site + "/" + Home);
        form->Convert->click();
        QCOMPARE(errors->messages,
                 std::vector<QString>{"Cannot open file " + path("site/главная.wml") + "."});
    }

    // Drops from a file manager ----------------------------------------------------

    // Files and folders dropped on the queue or the file list are queued by the
    // queue's own rules; a web address is left alone without a word.
    void droppedFilesAndFoldersAreQueued() {
        QVERIFY(QDir(dir->path()).mkpath("sub/.hidden-folder"));
        // ".secret" and ".hidden-folder" are there to be skipped: neither appears in the expected
        // queue. "y" is written before "x", so the expected order does not come from the order of
        // creation.
        for (const char* name : {"sub/y.wml", "sub/x.wml", "sub/.secret"})
            writeFile(path(name), "text");
        ::close(
            ::open((LocalPath(dir->path()) + "/\xe0\xe1.wml").c_str(), O_CREAT | O_WRONLY, 0644));
        start();
        // The name with the bytes E0 E1 cannot be given as a QString path, since it is not valid
        // UTF-8. It is therefore appended percent-encoded to an already encoded base and parsed
        // with fromEncoded.
        const QString base = QUrl::fromLocalFile(dir->path()).toString(QUrl::FullyEncoded);
        dropOn(form->ListBox1->viewport(),
               {QUrl::fromLocalFile(path("a.txt")), QUrl::fromLocalFile(path("sub")),
                QUrl::fromLocalFile(path("a.txt")), QUrl("https://example.com/page.wml"),
                QUrl::fromEncoded((base + "/%E0%E1.wml").toLatin1())});
        dropOn(form->FileListBox1->viewport(), {QUrl::fromLocalFile(path("b.txt"))});
        dropOn(form->FileListBox1->viewport(), {QUrl("https://example.com/other.wml")});
        std::vector<std::string> expected;
        // Order follows the drop, with a folder replaced by its files in sorted order. The
        // repeated a.txt counts once and the web address not at all: three entries here, the
        // raw-byte name and b.txt make five.
        for (const char* name : {"a.txt", "sub/x.wml", "sub/y.wml"})
            expected.push_back(LocalPath(path(name)));
        expected.push_back(LocalPath(dir->path()) + "/\xe0\xe1.wml");
        expected.push_back(LocalPath(path("b.txt")));
        QCOMPARE(form->fileQueue().entries(), expected);
        QCOMPARE(form->ListBox1->count(), 5);
        QVERIFY(errors->messages.empty());
        QVERIFY(seams->boxes.empty());
    }

    // The batch run --------------------------------------------------------------------

    // After the run, a second box lists the files whose pages still hold
    // characters the table does not list, with how many each holds.
    void aSecondBoxListsTheFilesWithCharactersLeftUnconverted() {
        // Byte 0x98 has no character in Windows-1251 and so cannot be in the table. odd.txt holds
        // it twice around a convertible letter, odd2.txt once.
        writeFile(dir->file("odd.txt"), "\x98\xe0\x98");
        writeFile(dir->file("odd2.txt"), "\x98");
        start();
        for (const char* name : {"odd.txt", "a.txt", "odd2.txt"}) {
            selectFile(name);
            form->BitBtn1->click();
        }
        form->Folder->setText(path("out"));
        form->Convert->click();
        QVERIFY(errors->messages.empty());
        QCOMPARE(seams->boxes.size(), std::size_t{2});
        QCOMPARE(seams->boxes[0].text, QString("Преобразование завершено!"));
        // a.txt was queued between the two but converts completely, so it is not listed. The lines
        // follow the queue's order, with no line break after the last.
        QCOMPARE(seams->boxes[1].text,
                 QString("В этих файлах остались символы, которых нет в таблице:\n\n") +
                     path("odd.txt") + " — 2\n" + path("odd2.txt") + " — 1");
        QCOMPARE(seams->boxes[1].caption, QString("Сорвинта"));
        QCOMPARE(seams->boxes[1].icon, QMessageBox::Warning);
        // What the table lacks is copied as it is: both 0x98 bytes stay, and 0xE0 between them
        // becomes a reference.
        QCOMPARE(readFile(path("out/odd.txt")), std::string("\x98&#x0430;\x98"));
    }

    // Each file in its own encoding, its output in it too.
    void runConvertsUtf8AndWindows1251FilesEachInItsEncoding() {
        // In UTF-8 this is U+0430, U+00DF and a line feed. The first becomes a reference, the
        // second stays as its two original bytes, and the line feed becomes "\r\n".
        writeFile(dir->file("utf8.txt"), "\xd0\xb0\xc3\x9f\n");
        start();
        for (const char* name : {"utf8.txt", "b.txt"}) {
            selectFile(name);
            form->BitBtn1->click();
        }
        form->Folder->setText(path("out"));
        form->Convert->click();
        QVERIFY(errors->messages.empty());
        QCOMPARE(readFile(path("out/utf8.txt")), std::string("&#x0430;\xc3\x9f\r\n"));
        QCOMPARE(readFile(path("out/b.txt")), expectedOutput("b.txt"));
    }

    void runConvertsTheQueueAndLeavesTheEditorsAlone() {
        start();
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            selectFile(name);
            form->BitBtn1->click();
        }
        // Neither "out" nor "deeper" exists yet, so the run has to create both levels.
        form->Folder->setText(path("out/deeper"));
        // The editors are filled so that a batch run that borrowed them for its texts would be
        // noticed.
        form->Source->setText("mine");
        form->Dest->setText("\xe0");
        form->Convert->click();

        QVERIFY(errors->messages.empty());
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            QCOMPARE(readFile(path("out/deeper/") + name), expectedOutput(name));
        QCOMPARE(queued(), QStringList());
        QCOMPARE(form->Source->text(), Text("mine"));
        QCOMPARE(form->Dest->text(), Text("\xe0"));
        // Exactly one box: nothing was left unconverted in these three files, so the second one
        // with the list must not appear.
        QCOMPARE(seams->boxes.size(), std::size_t{1});
        QCOMPARE(seams->boxes[0].text, QString("Преобразование завершено!"));
        QCOMPARE(seams->boxes[0].caption, QString());
        QCOMPARE(seams->boxes[0].icon, QMessageBox::Information);
        QCOMPARE(seams->boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(atRest());
        // The labels are hidden after the run but keep their last text, which here is the number
        // of files for both.
        QCOMPARE(form->L2->text(), QString("3"));
        QCOMPARE(form->L4->text(), QString("3"));
        QCOMPARE(form->StatusBar->panelText(0), QString("Преобразование текста завершено!"));
    }

    void emptyFolderStopsBeforeAnythingIsShown() {
        start();
        queueAll();
        // No directory was opened after the start, so the output folder is still empty. The status
        // text is saved to show that the refused run did not touch it.
        const QString status = form->StatusBar->panelText(0);
        form->Convert->click();
        QCOMPARE(errors->messages, std::vector<QString>{"Unable to create directory."});
        QCOMPARE(queued().size(), 4);
        QVERIFY(seams->boxes.empty());
        QVERIFY(atRest());
        // An empty label shows that the run stopped before setting up its counters, not that it
        // started and was put back.
        QCOMPARE(form->L4->text(), QString());
        QCOMPARE(form->StatusBar->panelText(0), status);
    }

    // The queue holds a, b, c; one of them is deleted before the run.
    void failedRunReturnsTheWindowToRest_data() {
        QTest::addColumn<int>("missing");
        QTest::newRow("the first file") << 0;
        QTest::newRow("the second file") << 1;
    }
    void failedRunReturnsTheWindowToRest() {
        QFETCH(int, missing);
        start();
        const QStringList names{"a.txt", "b.txt", "c.txt"};
        for (const QString& name : names) {
            selectFile(name);
            form->BitBtn1->click();
        }
        QVERIFY(QFile::remove(path(names[missing])));
        form->Folder->setText(path("out"));
        form->Source->setText("mine");
        form->Dest->setText("theirs");
        // A marker text, so that the check at the end can tell a status left alone from one that
        // was set.
        form->StatusBar->setPanelText(0, "before");
        form->Convert->click();

        QCOMPARE(errors->messages,
                 std::vector<QString>{"Cannot open file " + path(names[missing]) + "."});
        QStringList left;
        // A converted file leaves the queue, while the failed one and those after it stay. With
        // missing = 1, a.txt is written and gone, b.txt and c.txt remain, and the output folder
        // holds a.txt alone.
        for (int k = missing; k < names.size(); ++k)
            left << path(names[k]);
        QCOMPARE(queued(), left);
        QCOMPARE(QDir(path("out")).entryList(QDir::Files), names.mid(0, missing));
        QCOMPARE(form->Source->text(), Text("mine"));
        QCOMPARE(form->Dest->text(), Text("theirs"));
        QVERIFY(seams->boxes.empty());
        QVERIFY(atRest());
        // If the first file fails, nothing has set the status and "before" stays. If the second
        // fails, the text set when a.txt was finished remains.
        QCOMPARE(form->StatusBar->panelText(0),
                 missing == 0 ? QString("before") : QString("Преобразование текста завершено!"));
    }
};

// The macro supplies main() with the application object that widgets need. The .moc include after
// it is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(MultiPageTest)
#include "MultiPageTest.moc"
