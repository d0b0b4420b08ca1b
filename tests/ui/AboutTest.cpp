// The About window: its help text from the program's directory (or an
// installation's share folder), read at every opening, and the ways it closes.
#include "FakeSeams.h"

#include "About.h"
#include "Memo.h"
#include "ProgramDir.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace sorvinta;
using namespace sorvinta::test;

namespace {

// What the help page shows when no readme.txt was found and no earlier opening had loaded a text.
const QString NotFound = QString::fromUtf8("Файл \"readme.txt\" не найден!");

void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace

// QtTest calls init before each test function and cleanup after it, so every test starts with its
// own folders and a window that has never been shown.
class AboutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CurrentTempDir> current;
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<RecordedErrors> errors;
    std::unique_ptr<TAboutForm> about;

    QString readme() const { return program->filePath("readme.txt"); }
    // Opens the window as the main window does and closes it again.
    QString open() {
        // Showing the window is what loads the help text, so the text is taken after show() and
        // before the button hides the window again.
        about->show();
        const QString shown = about->HelpText->toPlainText();
        about->BitBtn1->click();
        return shown;
    }

private slots:
    void init() {
        current = std::make_unique<CurrentTempDir>();
        program = std::make_unique<QTemporaryDir>();
        // The temporary folder's path has no slash at its end, so one is added here; the installed
        // case passes "bin/" the same way.
        SetProgramDirectory(program->path() + "/");
        errors = std::make_unique<RecordedErrors>();
        about = std::make_unique<TAboutForm>();
    }
    // Takes things down in the reverse order of init: the window goes first, and the program
    // directory is cleared before the folder it names is deleted.
    void cleanup() {
        about.reset();
        errors.reset();
        SetProgramDirectory({});
        program.reset();
        current.reset();
    }

    void helpTextComesFromTheProgramDirectoryOnly() {
        // A decoy: were the current directory searched too, this text would appear instead of the
        // message.
        writeFile(current->file("readme.txt"), "from the current directory");
        QCOMPARE(open(), NotFound);
        QVERIFY(errors->messages.empty());
    }

    void helpTextIsReadAgainAtEveryOpening() {
        // The six bytes are "Привет" in Windows-1251. A lone \n and a lone \r both count as line
        // breaks: the widget gives them back as \n, while text() gives Windows-1251 bytes with
        // \r\n.
        writeFile(readme(), "\xcf\xf0\xe8\xe2\xe5\xf2\nline\rlast");
        QCOMPARE(open(), QString::fromUtf8("Привет\nline\nlast"));
        QCOMPARE(about->HelpText->text(), std::string("\xcf\xf0\xe8\xe2\xe5\xf2\r\nline\r\nlast"));
        writeFile(readme(), "changed");
        QCOMPARE(open(), QString("changed"));
        std::filesystem::remove(readme().toStdString());
        QCOMPARE(open(), QString("changed")); // a vanished file leaves the last text
        // An empty file differs from a missing one: it is read and clears the text.
        writeFile(readme(), "");
        QCOMPARE(open(), QString());
    }

    void installedProgramsHelpTextComesFromItsShareFolder() {
        // The program in <prefix>/bin, its help in <prefix>/share/sorvinta.
        QDir(program->path()).mkpath("bin");
        SetProgramDirectory(program->path() + "/bin/");
        QDir(program->path()).mkpath("share/sorvinta");
        writeFile(program->filePath("share/sorvinta/readme.txt"), "installed");
        QCOMPARE(open(), QString("installed"));
        // The file in share is still there, so this shows that the one beside the program wins.
        writeFile(program->filePath("bin/readme.txt"), "beside the program");
        QCOMPARE(open(), QString("beside the program"));
    }

    void directoryNamedReadmeCountsAsNoFile() {
        // The name exists, so a mere test for existence would take the folder for the help file.
        QDir(program->path()).mkdir("readme.txt");
        QCOMPARE(open(), NotFound);
        QVERIFY(errors->messages.empty());
    }

    void everyOpeningStartsOnTheFirstPage() {
        about->show();
        // Leaves the first page, so that the second show() has something to reset; index 2 is the
        // help page, as its title below confirms.
        about->PageControl1->setCurrentIndex(2);
        about->BitBtn1->click();
        QVERIFY(about->isHidden());
        about->show();
        QCOMPARE(about->PageControl1->currentIndex(), 0);
        QCOMPARE(about->PageControl1->tabText(2), QString("Справка"));
    }

    void enterInTheHelpTextPressesDoneAndEscapeDoesNothing() {
        about->show();
        QTest::keyClick(about.get(), Qt::Key_Escape);
        QVERIFY(about->isVisible());
        about->PageControl1->setCurrentIndex(2);
        // The key has to arrive while the text has the focus, since a text widget could otherwise
        // keep Return for itself.
        about->HelpText->setFocus();
        QTest::keyClick(about->HelpText, Qt::Key_Return);
        QVERIFY(about->isHidden());
        QCOMPARE(about->result(), int(QDialog::Rejected));
        QVERIFY(about->BitBtn1->isDefault());
    }
};

QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
