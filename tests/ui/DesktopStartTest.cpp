// The window program as the desktop menu starts it (--user-table): the user's
// table folder made on first use and worked on, and the icon the menu shows.
#include "FakeSeams.h"

#include "Pictures.h"
#include "ProgramDir.h"
#include "TableSelector.h"
#include "Unit1.h"

#include <QAction>
#include <QTest>

#include <fstream>
#include <memory>

using namespace sorvinta;
using namespace sorvinta::test;

namespace {

// Makes the parent folders first, because an ofstream creates the file but not its folders, and
// the tests write into trees that do not exist yet.
void writeFile(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives the bytes unchanged, with no line end conversion; a file that cannot be opened gives an
// empty string.
std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sets an environment variable for the life of a test, or unsets it (null).
class ScopedEnv {
public:
    // A null value unsets the variable, whereas an empty but non-null one sets it to nothing.
    // saved_ stays without a value if the variable was not set before, so the destructor can tell
    // that from one set to an empty string.
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name))
            saved_ = qgetenv(name);
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedEnv() { saved_ ? qputenv(name_, *saved_) : qunsetenv(name_); }
    // A copy would restore the variable a second time, at the end of its own life.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<QByteArray> saved_;
};

// Two entries, each a character line followed by its code line: byte E0 is "а" in Windows-1251
// with code 0430, byte C0 is "А" with 0410.
const std::string ShippedTable = "\xe0\r\n0430\r\n\xc0\r\n0410\r\n";

} // namespace

class DesktopStartTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CurrentTempDir> home; // the current directory a menu start gives
    // Holds both sides of a start: usr/ plays the installation and data/ the user's data home.
    std::unique_ptr<QTemporaryDir> root;  // the installation and the data home
    std::unique_ptr<ScopedEnv> dataHome;
    std::unique_ptr<RecordedErrors> errors;
    std::unique_ptr<FakeSeams> seams;
    std::unique_ptr<TForm1> form;

    QString at(const QString& path) const { return root->filePath(path); }
    // Where the copy is expected: XDG_DATA_HOME is root's data folder, and the table lies in
    // sorvinta below it.
    QString userTable() const { return at("data/sorvinta/convtable.txt"); }

    // Tests call this after UseUserTableFolder, so that the window opens on the folder chosen
    // there.
    void startWindow() {
        form = std::make_unique<TForm1>(*seams);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

private slots:
    // The root folder must exist before at() can build the paths for the data home and the program
    // directory. No table is written here; each test places its own.
    void init() {
        home = std::make_unique<CurrentTempDir>();
        root = std::make_unique<QTemporaryDir>();
        dataHome = std::make_unique<ScopedEnv>("XDG_DATA_HOME", at("data").toUtf8());
        errors = std::make_unique<RecordedErrors>();
        seams = std::make_unique<FakeSeams>();
        QDir().mkpath(at("usr/bin"));
        SetProgramDirectory(at("usr/bin/"));
    }
    // The window was built on *seams, so it goes before them. The environment and the directory
    // settings are put back before the folders they point into are removed.
    void cleanup() {
        form.reset();
        seams.reset();
        errors.reset();
        SetTableDirectory({});
        SetProgramDirectory({});
        dataHome.reset();
        root.reset();
        home.reset();
    }

    // QtTest runs the test once for each row, with init and cleanup around each, so the second row
    // does not find the first row's copy.
    void firstStartCopiesTheShippedTable_data() {
        QTest::addColumn<QString>("shipped");
        QTest::newRow("installed: share/sorvinta beside bin") << "usr/share/sorvinta/convtable.txt";
        QTest::newRow("build folder: beside the program") << "usr/bin/convtable.txt";
    }
    void firstStartCopiesTheShippedTable() {
        QFETCH(QString, shipped);
        writeFile(at(shipped), ShippedTable);
        // Installed files are not the user's to write; the copy is.
        QFile::setPermissions(at(shipped), QFileDevice::ReadOwner | QFileDevice::ReadOther);

        QVERIFY(UseUserTableFolder());
        QCOMPARE(readFile(userTable()), ShippedTable);
        // A copy that took over the read-only permissions of its source would fail here, and the
        // user could not edit the table.
        QVERIFY(QFile::permissions(userTable()) & QFileDevice::WriteOwner);
        QCOMPARE(QDir::currentPath(), at("data/sorvinta"));

        startWindow();
        QVERIFY(errors->messages.empty());
        // The first item is the table's first character line, byte E0, decoded to "а".
        QCOMPARE(form->Convertor->itemText(0), QString("а"));
    }

    void editAndReloadMeetInTheUserTable() {
        writeFile(at("usr/share/sorvinta/convtable.txt"), ShippedTable);
        QVERIFY(UseUserTableFolder());
        startWindow();

        // The fake seams record the program start, so the test can check that the user's copy is
        // handed over, not the shipped table.
        form->N13->trigger();
        QCOMPARE(seams->started.size(), 1u);
        QCOMPARE(seams->started[0].arguments, QStringList{userTable()});
        // Stands in for the user saving in the editor; the new first entry shows that the reload
        // read this same file.
        writeFile(userTable(), "b\r\n0062\r\n");
        form->N14->trigger();
        QVERIFY(errors->messages.empty());
        QCOMPARE(form->Convertor->itemText(0), QString("b"));
    }

    void theUsersOwnTableIsKept() {
        writeFile(at("usr/share/sorvinta/convtable.txt"), ShippedTable);
        // The name differs from convtable.txt only in case, which makes it another file on a
        // case-sensitive file system; it has to be found all the same.
        writeFile(at("data/sorvinta/ConvTable.txt"), "b\r\n0062\r\n");
        QVERIFY(UseUserTableFolder());
        QVERIFY(!QFileInfo::exists(userTable())); // no second table beside it
        startWindow();
        QVERIFY(errors->messages.empty());
        QCOMPARE(form->Convertor->itemText(0), QString("b"));
        form->N13->trigger();
        QCOMPARE(seams->started[0].arguments, QStringList{at("data/sorvinta/ConvTable.txt")});
    }

    void withoutAHomeTheStartIsAsFromATerminal() {
        // Overrides the value from init for this test only: a null QByteArray unsets the variable,
        // and both are restored on leaving the function.
        const ScopedEnv noDataHome("XDG_DATA_HOME", QByteArray());
        const ScopedEnv noHome("HOME", QByteArray());
        QVERIFY(!UseUserTableFolder());
        // A refused call changes nothing: the current directory stays, and tables are looked for
        // beside the program.
        QCOMPARE(QDir::currentPath(), home->path());
        QCOMPARE(TableDirectory(), at("usr/bin/"));
    }

    void iconIsSharpAtEverySize() {
        const QIcon icon = PictureIcon(Picture::AppIcon);
        // QIcon does not enlarge a pixmap beyond what it has, so a size missing from the icon
        // would come back smaller than asked.
        for (const int size : {16, 48, 256})
            QCOMPARE(icon.pixmap(size, size).size(), QSize(size, size));
    }
};

QTEST_MAIN(DesktopStartTest)
#include "DesktopStartTest.moc"
