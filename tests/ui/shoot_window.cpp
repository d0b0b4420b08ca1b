// Takes screenshots of the real window as a person sees it, for the notes and
// for looking at by hand: the page "Один файл" after an open and a conversion,
// a batch run in progress, a folder of names in UTF-8 and in Windows-1251 with
// the pointer on one of the latter, and the About window. Runs on a real X display
// (xvfb-run) with the Fusion style and saves PNG files into the folder given.
//
//   xvfb-run -s "-screen 0 1280x1024x24" shoot_window <folder> <sample table>
#include "FakeSeams.h"

#include "About.h"
#include "FileControls.h"
#include "Memo.h"
#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace sorvinta;

namespace {

QString outputFolder;

void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the X server shows of the whole screen; during a run nothing is painted
// but what the run paints itself.
void shoot(const QString& name, bool settle = true) {
    if (settle)
        QApplication::processEvents();
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(outputFolder).filePath(name + ".png");
    screen.save(path);
    std::printf("%s\n", qPrintable(path));
}

// The window with a picture taken while the batch run paints its second file.
class ShotDuringRun : public TForm1 {
public:
    using TForm1::TForm1;
    int repaints = 0;
    int shotAt = 6;

protected:
    void repaintNow() override {
        TForm1::repaintNow();
        if (++repaints == shotAt)
            shoot("batch-run", false);
    }
};

// A folder as a Windows archive leaves it, beside names in UTF-8: "аб.wml" in
// both encodings, "главная.wml" and the folder "архив" in Windows-1251, and a
// name with 0x98, which neither encoding reads.
void makeArchiveSite(const std::string& site) {
    std::filesystem::create_directories(site + "/\xe0\xf0\xf5\xe8\xe2");
    for (const char* name :
         {"\xd0\xb0\xd0\xb1.wml", "\xe0\xe1.wml", "\xe3\xeb\xe0\xe2\xed\xe0\xff.wml",
          "\xd0\xbd\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8.wml", "x\x98.wml"})
        std::ofstream(site + "/" + name) << "\xcf\xf0\xe8\xe2\xe5\xf2";
}

} // namespace

int main(int argc, char** argv) {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: shoot_window <folder> <sample table>\n");
        return 2;
    }
    outputFolder = QDir(argv[1]).absolutePath();
    QDir().mkpath(outputFolder);
    test::CurrentTempDir dir;
    writeFile(dir.file("convtable.txt"), readFile(argv[2]));
    std::string page = "<wml><card><p>";
    for (int i = 0; i < 400; ++i)
        page += "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! "; // "Привет, мир! "
    page += "</p></card></wml>\r\n";
    for (int i = 1; i <= 9; ++i) {
        std::string big;
        while (big.size() < (4u << 20))
            big += page;
        writeFile(dir.file(QString("page%1.wml").arg(i)), big);
    }
    writeFile(dir.file("hello.wml"), page);

    test::FakeSeams seams;
    test::RecordedErrors errors;
    ShotDuringRun form(seams);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    form.PageControl1->setCurrentIndex(1);
    seams.fileToOpen = dir.file("hello.wml");
    form.N17Click();
    form.ConvertClick();
    shoot("single-page");

    form.PageControl1->setCurrentIndex(0);
    form.BitBtn3->click();
    form.Folder->setText(dir.file("Ready"));
    form.Convert->click();

    const std::string site = dir.file("site").toStdString();
    makeArchiveSite(site);
    form.DirectoryListBox1->openDirectory(site);
    form.BitBtn3->click();
    const QListWidgetItem* pointed =
        form.FileListBox1->findItems("главная.wml", Qt::MatchExactly)[0];
    QTest::mouseMove(form.FileListBox1->viewport(),
                     form.FileListBox1->visualItemRect(pointed).center());
    shoot("file-names");

    TAboutForm about;
    about.show();
    if (!QTest::qWaitForWindowExposed(&about))
        return 1;
    shoot("about");
    for (const QString& message : errors.messages)
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
    std::fprintf(stderr, "%d repaints, %zu boxes\n", form.repaints, seams.boxes.size());
    return errors.messages.empty() ? 0 : 1;
}
