// What a person sees of the windows: the painted pictures, not only what the
// controls hold. Offscreen, where a window's screen is what Qt really flushed.
#include "Screen.h"
#include "FakeSeams.h"

#include "About.h"
#include "FileControls.h"
#include "FolderBrowser.h"
#include "Memo.h"
#include "Pictures.h"
#include "QtSeams.h"
#include "ScrollWidthList.h"
#include "StatusStrip.h"
#include "Translations.h"
#include "Unit1.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <memory>

using namespace sorvinta;
using namespace sorvinta::test;

namespace {

// Binary mode keeps the bytes as given, which matters for the Windows-1251 texts and for "\r\n".
// An existing file is replaced, since trunc empties it first.
void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Copies the file byte for byte, so the table keeps its encoding. A file that cannot be opened
// gives an empty string.
std::string sampleTable() {
    std::ifstream in(SAMPLE_TABLE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One moment of a batch run: the screen and what the controls would paint,
// taken right after the run painted.
struct Moment {
    // Both pictures belong to the same instant, so a pixel that differs between them is one a
    // control has changed but the run has not yet painted.
    QImage screen, truth;
    int queued = 0;
    // barText stays empty while the progress bar is hidden, so a comparison with a real text also
    // proves that the bar was visible.
    QString convertCaption, barText;
};

// The window, watched at every paint of a batch run.
class WatchedForm : public TForm1 {
public:
    explicit WatchedForm(WindowSeams& seams) : TForm1(seams) { runFrameMs_ = 0; }
    std::vector<Moment> moments;

protected:
    // The base class must paint first, because OnScreen reads only what has been flushed. The
    // braces evaluate from left to right, so the screen is read before Rendered makes the controls
    // draw themselves again.
    void paintRun() override {
        TForm1::paintRun();
        moments.push_back({OnScreen(this), Rendered(this), ListBox1->count(), Convert->text(),
                           ProgressBar->isVisible() ? ProgressBar->format() : QString()});
    }
};

// Takes the text by value and strips the mnemonic mark, so "&Да" and "Да" compare equal whichever
// way the translation places its accelerator.
QString withoutAccelerator(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

class ScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CurrentTempDir> dir;
    std::unique_ptr<RecordedErrors> errors;
    std::unique_ptr<FakeSeams> seams;
    // Created by start() and not by init(), because the conversion table has to be in the folder
    // first, and some tests need no main window.
    std::unique_ptr<WatchedForm> form;

    // Page 0 is the batch page with the file list and the queue, page 1 the one with the Source
    // and Dest editors. The last processEvents paints the page switch, so a later OnScreen does
    // not show the former page.
    void start(int page) {
        writeFile(dir->file("convtable.txt"), sampleTable());
        form = std::make_unique<WatchedForm>(*seams);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
    }

    // Runs the queue of the given files into the folder "out".
    void runBatch(const std::vector<std::pair<QString, std::string>>& files) {
        // The files have to exist before start() creates the window, as the names are looked up in
        // its file list straight afterwards with no refresh between.
        for (const auto& [name, bytes] : files)
            writeFile(dir->file(name), bytes);
        start(0);
        for (const auto& [name, bytes] : files) {
            const QList<QListWidgetItem*> found =
                form->FileListBox1->findItems(name, Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            form->FileListBox1->setCurrentItem(found.first());
            // Each click queues the file just made current, so the queue has the order of the
            // argument.
            form->BitBtn1->click();
        }
        form->Folder->setText(dir->file("out"));
        // Paints what is still pending, so the run begins with a screen that is up to date and its
        // first moment shows the run's own painting.
        QApplication::processEvents();
        // The whole run happens inside click(): callers read the recorded moments as soon as this
        // helper returns, without turning the event loop.
        form->Convert->click();
        QVERIFY(errors->messages.empty());
    }

private slots:
    // Done once, before any test creates a dialog or a message box, because these take their
    // standard texts when they are made.
    void initTestCase() { QVERIFY(LoadRussianQtTexts(*QCoreApplication::instance())); }
    void init() {
        dir = std::make_unique<CurrentTempDir>();
        errors = std::make_unique<RecordedErrors>();
        seams = std::make_unique<FakeSeams>();
    }
    // The window goes before the seams it was constructed with, and the folder goes last because
    // the others worked in it.
    void cleanup() {
        form.reset();
        seams.reset();
        errors.reset();
        dir.reset();
    }

    // The status bar after an open and a conversion: panel 0 is 477 wide and
    // panel 1 reaches to the right edge; each text is painted in its own panel.
    void eachStatusPanelPaintsItsTextInItsOwnPlace() {
        const QString name = "a-rather-long-name-of-a-page-that-was-opened-for-converting.wml";
        writeFile(dir->file(name), "\xcf\xf0\xe8\xe2\xe5\xf2");
        start(1);
        // Stands in for the user's choice in the open dialog, so it must be set before N17Click
        // asks for a file.
        seams->fileToOpen = dir->file(name);
        form->N17Click();
        form->ConvertClick();
        QApplication::processEvents();

        const QRect panel0 = AreaOf(form.get(), form->StatusBar->panel(0));
        const QRect panel1 = AreaOf(form.get(), form->StatusBar->panel(1));
        QCOMPARE(panel0.left(), 0);
        QCOMPARE(panel0.width(), 477);
        QCOMPARE(panel1.left(), 477);
        // QRect::right() is the last pixel inside. Panel 0 therefore covers 0 to 476, panel 1
        // begins at 477, and a panel that reaches the edge ends at width - 1.
        QCOMPARE(panel1.right(), form->width() - 1);

        const QImage both = Rendered(form.get());
        // Once the screen is known to match the rendering here, the steps below can work with
        // Rendered alone and need no flush.
        QVERIFY(SameIn(OnScreen(form.get()), both, AreaOf(form.get(), form->Panel4)));
        const struct {
            int panel;
            QRect place;
        } panels[] = {{0, panel0}, {1, panel1}};
        // Finds where a text is painted by blanking it and taking the pixels that change. The text
        // is put back before the checks, so on the second pass only panel 1 differs from the
        // reference picture.
        for (const auto& [panel, place] : panels) {
            const QString text = form->StatusBar->panelText(panel);
            form->StatusBar->setPanelText(panel, QString());
            const QRect painted = ChangedArea(both, Rendered(form.get()));
            form->StatusBar->setPanelText(panel, text);
            // An empty area would mean that removing the text changed nothing, so the text was not
            // visible at all.
            QVERIFY2(!painted.isEmpty(), qPrintable(text));
            QVERIFY2(place.contains(painted), qPrintable(text));
        }
        QCOMPARE(form->StatusBar->panelText(0), QString("Преобразование текста завершено!"));
    }

    // At each file of a run the screen shows "Статус:", the number, "из" and the
    // total, and the queue shows the entries still to do.
    void aBatchRunShowsItsCountersAndTheRestOfTheQueue() {
        std::vector<std::pair<QString, std::string>> files;
        for (int i = 1; i <= 5; ++i)
            files.push_back({QString("page%1.wml").arg(i), "\xe0\xe1\xe2 page"});
        runBatch(files);
        QCOMPARE(int(form->moments.size()), 5);
        for (int i = 0; i < 5; ++i) {
            const Moment& moment = form->moments[i];
            // The file in work is still in the queue when its moment is painted: 5 entries at the
            // first file, 1 at the fifth.
            QCOMPARE(moment.queued, 5 - i);
            for (QWidget* shown : std::initializer_list<QWidget*>{
                     form->L1, form->L2, form->L3, form->L4, form->ListBox1->viewport()}) {
                const QRect area = AreaOf(form.get(), shown);
                // Equality alone would also hold for two blank pictures, so HasInk then checks
                // that something is really drawn there.
                QVERIFY2(SameIn(moment.screen, moment.truth, area),
                         qPrintable(QString("%1 at file %2").arg(shown->objectName()).arg(i + 1)));
                QVERIFY2(HasInk(moment.screen, area),
                         qPrintable(QString("%1 at file %2").arg(shown->objectName()).arg(i + 1)));
            }
        }
        QCOMPARE(form->L2->text(), QString("5"));
    }

    // A file that takes long enough shows its busy look: the caption
    // "Преобразование..." and the status text on the bar that covers the status bar.
    void aLongFileShowsItsBusyLook() {
        std::string big;
        // Whole lines of 14 bytes are added until 48 MiB is reached, so the text ends after a
        // complete line, at 50331652 bytes.
        while (big.size() < (48u << 20))
            big += "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0!\r\n";
        runBatch({{"big.wml", big}});
        const auto busy =
            std::find_if(form->moments.begin(), form->moments.end(),
                         [](const Moment& m) { return m.convertCaption == "Преобразование..."; });
        // Whether the busy look appears depends on the speed of the machine, so its absence skips
        // the test and does not fail it.
        if (busy == form->moments.end())
            QSKIP("the file was converted within one screen frame, so no busy look was due");
        const QRect strip = AreaOf(form.get(), form->Panel4);
        QVERIFY(SameIn(busy->screen, busy->truth, strip));
        QVERIFY(SameIn(busy->screen, busy->truth, AreaOf(form.get(), form->Convert)));
        // Only the left half of the strip is searched: for a strip 700 wide the right edge moves
        // in by 350. Ink further right does not count.
        QVERIFY(HasInk(busy->screen, strip.adjusted(0, 0, -strip.width() / 2, 0)));
        QCOMPARE(busy->barText, QString("Идет преобразование текста..."));
    }

    // The way back shows the characters in the upper editor, and its button
    // stands right after the conversion's with a picture of its own.
    void theWayBackShowsTheCharactersInTheUpperEditor() {
        start(1);
        form->Dest->setText("&#x041F;&#x0440;&#x0438;&#x0432;&#x0435;&#x0442;!");
        // Dest may still have a repaint pending here. That does no harm, because this picture is
        // compared only inside the Source area.
        const QImage before = OnScreen(form.get());
        const QRect source = AreaOf(form.get(), form->Source->viewport());
        form->ToolButton15->click();
        QApplication::processEvents();
        QCOMPARE(form->Source->toPlainText(), QString("Привет!"));
        const QImage after = OnScreen(form.get());
        QVERIFY(SameIn(after, Rendered(form.get()), source));
        QVERIFY(HasInk(after, source));
        QVERIFY(source.contains(ChangedArea(before, after) & source));
        QVERIFY(!SameIn(before, after, source));

        const QRect convert = AreaOf(form.get(), form->ToolButton3);
        const QRect back = AreaOf(form.get(), form->ToolButton15);
        const QRect gapBefore = AreaOf(form.get(), form->ToolButton2);
        // Two rectangles that touch give 1 here, since right() is the last pixel inside the left
        // one. Comparing with the gap on the other side of ToolButton3 asks for equal spacing.
        QCOMPARE(back.left() - convert.right(), convert.left() - gapBefore.right()); // no gap
        QCOMPARE(back.top(), convert.top());
        QVERIFY(HasInk(after, back));
        QVERIFY(after.copy(back) != after.copy(convert));
    }

    // draggedTo is the height at which the handle's top is dropped, upper the size the upper pane
    // should then have. Rows 31 and 30 stand on either side of the limit.
    void theSplitterCollapsesTheUpperPaneAtThirtyPixels_data() {
        QTest::addColumn<int>("draggedTo");
        QTest::addColumn<int>("upper");
        QTest::newRow("nominal: 40 stays 40") << 40 << 40;
        QTest::newRow("edge: 31 stays 31") << 31 << 31;
        QTest::newRow("edge: 30 collapses") << 30 << 0;
        QTest::newRow("nominal: 20 collapses") << 20 << 0;
    }
    void theSplitterCollapsesTheUpperPaneAtThirtyPixels() {
        QFETCH(int, draggedTo);
        QFETCH(int, upper);
        start(1);
        auto* panes = static_cast<QSplitter*>(form->Splitter1->parentWidget());
        const QPoint grab(form->Splitter1->width() / 2, 3);
        auto send = [&](QEvent::Type type, int handleTop, Qt::MouseButtons buttons) {
            // Turns the wanted top of the handle into the handle's own coordinates. With the
            // handle at 200 and a target of 40, the local y is 3 + 40 - 200 = -157. The position
            // is read anew at each call because the move event shifts the handle.
            const QPoint local = grab + QPoint(0, handleTop - form->Splitter1->y());
            QMouseEvent event(type, local, form->Splitter1->mapToGlobal(local), Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(form->Splitter1, &event);
        };
        send(QEvent::MouseButtonPress, form->Splitter1->y(), Qt::LeftButton);
        send(QEvent::MouseMove, draggedTo, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, draggedTo, Qt::NoButton);
        QCOMPARE(panes->sizes().at(0), upper);
        // The handle stands right below what is left of the upper pane.
        QCOMPARE(form->Splitter1->y(), upper);
        QVERIFY(form->Panel3->height() >= 30);
    }

    // With a desktop icon theme in force, the controls keep the program's pictures.
    void thePicturesAreTheProgramsOwnUnderAnIconTheme() {
        struct ThemeInForce {
            // Initialised before the constructor body runs, so it holds the paths as they were.
            // The destructor puts them back even when QSKIP or a failed check leaves the test
            // early.
            const QStringList searchPaths = QIcon::themeSearchPaths();
            ThemeInForce() {
                QIcon::setThemeSearchPaths(searchPaths + QStringList{"/usr/share/icons"});
                QIcon::setThemeName("Adwaita");
            }
            ~ThemeInForce() {
                QIcon::setThemeName(QString());
                QIcon::setThemeSearchPaths(searchPaths);
            }
        } adwaita;
        if (!QIcon::hasThemeIcon("edit-cut"))
            QSKIP("the Adwaita icon theme is not installed");
        // The window is created only now, so its icons are chosen while the theme is in force.
        start(1);
        const struct {
            QToolButton* button;
            Picture picture;
        } buttons[] = {
            {form->ToolButton1, Picture::Open},        {form->ToolButton3, Picture::Convert},
            {form->ToolButton5, Picture::Save},        {form->ToolButton7, Picture::Copy},
            {form->ToolButton10, Picture::Clear},      {form->ToolButton14, Picture::Help},
            {form->ToolButton15, Picture::ConvertBack}};
        for (const auto& [button, picture] : buttons) {
            const QImage shown = button->icon().pixmap(16).toImage();
            const QImage own = QIcon(PictureFile(picture)).pixmap(16).toImage();
            // Without this check two null images would compare equal and a missing picture would
            // pass.
            QVERIFY2(!own.isNull(), qPrintable(PictureFile(picture)));
            QVERIFY2(shown == own, qPrintable(button->objectName()));
            // A button rendered by itself has its origin at its own corner, so the area is rect()
            // and not AreaOf.
            QVERIFY(HasInk(Rendered(button), button->rect()));
        }
        // Sharp at twice the size: drawn anew, not a small picture blown up.
        QCOMPARE(PictureIcon(Picture::Open).pixmap(32).size(), QSize(32, 32));
    }

    void qtsOwnTextsAreRussian() {
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(
            nullptr, "?", "", QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
        QCOMPARE(withoutAccelerator(box->button(QMessageBox::Yes)->text()), QString("Да"));
        QCOMPARE(withoutAccelerator(box->button(QMessageBox::No)->text()), QString("Нет"));
        QCOMPARE(withoutAccelerator(box->button(QMessageBox::Ok)->text()), QString("OK"));
        QCOMPARE(withoutAccelerator(box->button(QMessageBox::Cancel)->text()), QString("Отмена"));
        QWidget owner;
        // The file dialogs are looked up by object name among the children of owner, and their
        // titles are read without showing them.
        QtSeams real(&owner);
        QCOMPARE(owner.findChild<QFileDialog*>("OpenDialog")->windowTitle(), QString("Открыть"));
        QCOMPARE(owner.findChild<QFileDialog*>("SaveDialog")->windowTitle(),
                 QString("Сохранить как"));
    }

    void theFolderBrowserShowsItsPromptInside() {
        const QString prompt = "Выберите папку для сохранения преобразованных файлов:";
        const std::unique_ptr<FolderBrowser> browser = MakeFolderBrowser(nullptr, prompt);
        browser->show();
        QVERIFY(QTest::qWaitForWindowExposed(browser.get()));
        QCOMPARE(browser->prompt()->text(), prompt);
        const QRect area = AreaOf(browser.get(), browser->prompt());
        QVERIFY(browser->rect().contains(area));
        QVERIFY(HasInk(Rendered(browser.get()), area));
        QVERIFY(browser->folders()->isVisible());
        QVERIFY(browser->folders()->testOption(QFileDialog::ShowDirsOnly));
    }

    // The About window's first page at the default font: every label whole,
    // inside the panel, and apart from every other.
    void theAboutPageLabelsDoNotTouch() {
        TAboutForm about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QList<QLabel*> labels = about.Panel2->findChildren<QLabel*>();
        // A fixed count keeps the loops below from passing on an empty list; it has to change
        // together with the labels on the page.
        QCOMPARE(labels.size(), 10);
        const QRect inside = about.Panel2->rect().adjusted(4, 4, -4, -4);
        for (QLabel* label : labels) {
            QVERIFY2(inside.contains(label->geometry()), qPrintable(label->text()));
            // A label narrower than its size hint would cut its text off.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            // Each label is grown by 2 pixels sideways and 1 up and down before the test, so
            // neighbours in a row need at least 2 free pixel columns between them.
            for (QLabel* other : labels) {
                if (other != label)
                    QVERIFY2(
                        !label->geometry().adjusted(-2, -1, 2, 1).intersects(other->geometry()),
                        qPrintable(label->text() + " / " + other->text()));
            }
        }
    }

    // "аб.wml" twice, in UTF-8 and in Windows-1251: the rows read alike, but the
    // second is painted otherwise (in italics), and pointed at it puts its bytes
    // into the status bar's first panel.
    void aNameInWindows1251IsMarkedAndItsBytesHinted() {
        QVERIFY(QDir(dir->path()).mkdir("site"));
        // The path is built from raw bytes, because the second name is not valid UTF-8 and would
        // not survive a trip through QString.
        const std::string site = dir->path().toStdString() + "/site/";
        for (const char* name : {"\xd0\xb0\xd0\xb1.wml", "\xe0\xe1.wml"})
            std::ofstream(site + name).put('x');
        start(0);
        form->DirectoryListBox1->openDirectory(site);
        QListWidget* files = form->FileListBox1;
        QCOMPARE(files->count(), 2);
        QCOMPARE(files->item(0)->text(), QString("аб.wml"));
        QCOMPARE(files->item(1)->text(), QString("аб.wml"));
        // The visible texts are equal, so only the stored bytes tell which row is the Windows-1251
        // one.
        QCOMPARE(form->FileListBox1->fileNames()[1], std::string("\xe0\xe1.wml"));
        // A highlighted row would differ from the other whatever its font, so current item and
        // selection are cleared before the rows are compared.
        files->setCurrentItem(nullptr);
        files->clearSelection();
        QApplication::processEvents();

        const QImage painted = Rendered(files->viewport());
        const QRect utf8Row = files->visualItemRect(files->item(0));
        const QRect cp1251Row = files->visualItemRect(files->item(1));
        QVERIFY(HasInk(painted, utf8Row));
        QVERIFY(HasInk(painted, cp1251Row));
        QVERIFY(painted.copy(utf8Row) != painted.copy(cp1251Row));
        QVERIFY(files->item(1)->font().italic());

        QTest::mouseMove(files->viewport(), cp1251Row.center());
        const QString hint = "Windows-1251: \\xE0\\xE1.wml";
        // The hint is expected as soon as the pointer has moved; events are processed afterwards
        // only to get it painted. Bytes outside ASCII appear as \xE0, while ".wml" stays readable.
        QCOMPARE(form->StatusBar->panelText(0), hint);
        QApplication::processEvents();
        const QRect panel0 = AreaOf(form.get(), form->StatusBar->panel(0));
        QVERIFY(SameIn(OnScreen(form.get()), Rendered(form.get()), panel0));
        QVERIFY(HasInk(OnScreen(form.get()), panel0));
        QTest::mouseMove(files->viewport(), utf8Row.center());
        QVERIFY(form->StatusBar->panelText(0) != hint);
    }

    // The path from the root steps down, the subfolders one step further: each
    // entry's picture starts further right than the one of the step above.
    void theDirectoryListShowsDepth() {
        QVERIFY(QDir(dir->path()).mkpath("one/two/sub"));
        DirectoryListBox dirs;
        dirs.resize(300, 400);
        dirs.openDirectory(LocalPath(dir->file("one/two")));
        dirs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dirs));
        dirs.clearSelection();
        const QImage painted = Rendered(dirs.viewport());
        // Scans the row in strips one pixel wide and returns the first x with ink, or -1 for a row
        // without any. HasInk takes each strip's own main colour as its background.
        auto firstInk = [&](int row) {
            const QRect area = dirs.visualItemRect(dirs.item(row));
            for (int x = area.left(); x <= area.right(); ++x)
                if (HasInk(painted, QRect(x, area.top(), 1, area.height())))
                    return x;
            return -1;
        };
        const int rows = dirs.count();
        QCOMPARE(dirs.item(rows - 1)->text(), QString("sub"));
        // Every row must start further right than the one above, which works because the test
        // folder has a single subfolder; two siblings would start at the same x.
        for (int row = 1; row < rows; ++row)
            QVERIFY2(firstInk(row) > firstInk(row - 1), qPrintable(dirs.item(row)->text()));
    }
};

// Supplies main() with a QApplication and runs the private slots, with init() and cleanup() around
// each test and each data row.
QTEST_MAIN(ScreenTest)
#include "ScreenTest.moc"
