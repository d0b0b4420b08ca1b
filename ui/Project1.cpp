// The program entry of the window program.
#include "About.h"
#include "ErrorReport.h"
#include "Pictures.h"
#include "ProgramDir.h"
#include "Translations.h"
#include "Unit1.h"

#include <QApplication>

#include <csignal>

namespace {

// The default error report for every error raised while an event is delivered.
class Application : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        bool handled = false;
        sorvinta::RunGuarded([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    // A file-size limit then fails the save with "Stream write error" instead of
    // ending the program with the user's texts in it.
    std::signal(SIGXFSZ, SIG_IGN);
    Application application(argc, argv);
    sorvinta::LoadRussianQtTexts(application);
    QApplication::setApplicationName(sorvinta::ApplicationTitle);
    QApplication::setWindowIcon(sorvinta::PictureIcon(sorvinta::Picture::AppIcon));
    // The desktop then pairs the window with the menu entry that started it.
    QGuiApplication::setDesktopFileName(QStringLiteral(SORVINTA_APP_ID));
    // The menu entry passes --user-table: started there, the current directory
    // is the home folder and the program's own folder is not the user's to write.
    if (QApplication::arguments().contains(QStringLiteral("--user-table")))
        sorvinta::UseUserTableFolder();

    sorvinta::TForm1 form1;
    sorvinta::Form1 = &form1;
    sorvinta::TAboutForm aboutForm;
    sorvinta::AboutForm = &aboutForm;

    form1.show();
    const int exitCode = QApplication::exec();
    sorvinta::AboutForm = nullptr;
    sorvinta::Form1 = nullptr;
    return exitCode;
}
