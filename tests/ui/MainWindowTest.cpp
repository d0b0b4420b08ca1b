// The main window on the offscreen platform: controls found by name, the desktop
// answered through FakeSeams, the error report recorded.
#include "FakeSeams.h"
#include "Screen.h"

#include "About.h"
#include "ConvTable.h"
#include "Convert.h"
#include "FileControls.h"
#include "Memo.h"
#include "ProgramDir.h"
#include "ScrollWidthList.h"
#include "StatusStrip.h"
#include "TableSelector.h"
#include "TextFile.h"
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace sorvinta;
using namespace std::string_literals;
using namespace sorvinta::test;

namespace {

// Binary mode matters here, since the tests count CR, LF, NUL and bytes from 0x80 on exactly.
// Truncation lets a test write the same name twice with different contents. The stream closes when
// the function returns, so the window then reads a complete file.
void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Reads the bytes as they lie on the disk, with no change of line breaks, so a saved CR LF can be
// told from a lone LF. A file that cannot be opened gives an empty string, the same as a file of 0
// bytes.
std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    // The empty braces stand for the end-of-stream iterator; the string is built from everything
    // between the two.
    return {std::istreambuf_iterator<char>(in), {}};
}

// The table that start() copies into the test's folder. Tests change or truncate that copy, so the
// file at SAMPLE_TABLE stays as it is for the next test.
std::string sampleTable() {
    std::ifstream in(SAMPLE_TABLE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Takes the length from the string, so a NUL inside the text does not cut the comparison short.
// Both sides of a QCOMPARE need one type, and a byte array is also printed readably when they
// differ.
QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// The Unicode code points of the bytes 0x80..0xFF in Windows-1251, as the
// sample table lists them; 0x98 has none.
const char* const Cp1251CodePoints[128] = {
    "0402",  "0403", "201A", "0453", "201E", "2026", "2020", "2021", // 0x80
    "20AC",  "2030", "0409", "2039", "040A", "040C", "040B", "040F", // 0x88
    "0452",  "2018", "2019", "201C", "201D", "2022", "2013", "2014", // 0x90
    nullptr, "2122", "0459", "203A", "045A", "045C", "045B", "045F", // 0x98
    "00A0",  "040E", "045E", "0408", "00A4", "0490", "00A6", "00A7", // 0xA0
    "0401",  "00A9", "0404", "00AB", "00AC", "00AD", "00AE", "0407", // 0xA8
    "00B0",  "00B1", "0406", "0456", "0491", "00B5", "00B6", "00B7", // 0xB0
    "0451",  "2116", "0454", "00BB", "0458", "0405", "0455", "0457", // 0xB8
    "0410",  "0411", "0412", "0413", "0414", "0415", "0416", "0417", // 0xC0
    "0418",  "0419", "041A", "041B", "041C", "041D", "041E", "041F", // 0xC8
    "0420",  "0421", "0422", "0423", "0424", "0425", "0426", "0427", // 0xD0
    "0428",  "0429", "042A", "042B", "042C", "042D", "042E", "042F", // 0xD8
    "0430",  "0431", "0432", "0433", "0434", "0435", "0436", "0437", // 0xE0
    "0438",  "0439", "043A", "043B", "043C", "043D", "043E", "043F", // 0xE8
    "0440",  "0441", "0442", "0443", "0444", "0445", "0446", "0447", // 0xF0
    "0448",  "0449", "044A", "044B", "044C", "044D", "044E", "044F", // 0xF8
};

// Folds object name, text and position into one list, so a single comparison notices a renamed,
// missing, added or moved item. A separator has no text of its own and shows as a dash, as in
// "N16=-".
QStringList itemNames(const QMenu* menu) {
    QStringList names;
    for (const QAction* item : menu->actions())
        names << item->objectName() + "=" + (item->isSeparator() ? "-" : item->text());
    return names;
}

// The values a progress bar shows at its paints.
class BarPaints : public QObject {
public:
    // The bar is not owned and must live as long as events reach this filter. Recording starts
    // here, so an object made after a first conversion holds the paints of the later command
    // alone.
    explicit BarPaints(QProgressBar* bar) : bar_(bar) { bar->installEventFilter(this); }
    std::vector<int> values;

protected:
    // A filter runs before the bar handles the event, so the value noted is the one about to be
    // drawn. Values set but not painted leave no trace, which is what makes the list proof of real
    // drawing.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            values.push_back(bar_->value());
        // False passes the event on; with true the bar would not be painted at all.
        return false;
    }

private:
    // Kept with its own type because the watched object arrives in eventFilter as a plain QObject,
    // which has no value().
    QProgressBar* bar_;
};

} // namespace

// Each test gets a new folder, error recorder and set of seams from init(), then opens its own
// window through start() once its files are in place. Commands are driven by clicking buttons,
// triggering menu actions or calling the handlers, and judged by the editors' bytes, the two
// status panels, the recorded errors and the recorded message boxes.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CurrentTempDir> dir;
    // Messages pile up over one test, so a comparison with the whole vector also shows that
    // nothing else was reported before.
    std::unique_ptr<RecordedErrors> errors;
    // Holds both the answers a test prepares (files to open and save, the button pressed) and the
    // record of what the window asked for. Set an answer before the command that needs it.
    std::unique_ptr<FakeSeams> seams;
    // Built on a reference to *seams, so it must be destroyed before them. It is empty until
    // start() is called; panel() and the tests that use it depend on that call.
    std::unique_ptr<TForm1> form;

    // A window started in a folder with the sample table (or none), on page "Один файл".
    void start(bool withTable = true, int page = 1) {
        // The table has to exist before the window is built, because start-up loads it. With false
        // nothing is written, but a convtable.txt the test has put there itself stays and is
        // loaded; that is how tests start with a table of their own.
        if (withTable)
            writeFile(dir->file("convtable.txt"), sampleTable());
        form = std::make_unique<TForm1>(*seams);
        form->show();
        // Painting and mouse positions mean something only after the window is exposed, so the
        // tests may rely on both once start() is done.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->PageControl1->setCurrentIndex(page);
    }
    // Panel 0 carries hints and the outcome of commands, panel 1 the path of the opened file.
    QString panel(int index) const { return form->StatusBar->panelText(index); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows share
    // no files, errors or answers.
    void init() {
        dir = std::make_unique<CurrentTempDir>();
        errors = std::make_unique<RecordedErrors>();
        seams = std::make_unique<FakeSeams>();
        // The path ends in a slash, as in the test of the table editor, where a directory ending
        // in "/my tools/" gives "/my tools/ConvTable.txt".
        SetProgramDirectory(dir->path() + "/");
    }
    // Runs after each test or row, also after a failed check. The order is the reverse of init():
    // the window goes first as it uses the seams, and the folder last, when nothing works in it
    // any more.
    void cleanup() {
        form.reset();
        seams.reset();
        errors.reset();
        dir.reset();
        // This setting lives outside the fixture and would otherwise still name the deleted
        // folder.
        SetProgramDirectory({});
    }

    // Start-up ----------------------------------------------------------------

    void startsWithTheTableOnTheBatchPage() {
        // Page 0 is chosen explicitly, since start() without arguments turns to page 1.
        start(true, 0);
        QVERIFY(errors->messages.empty());
        QCOMPARE(form->windowTitle(), QString("Сорвинта"));
        QCOMPARE(form->size(), QSize(562, 355));
        QCOMPARE(form->PageControl1->currentIndex(), 0);
        QCOMPARE(form->PageControl1->tabText(0), QString("Несколько файлов"));
        QCOMPARE(form->PageControl1->tabText(1), QString("Один файл"));
        // The selector holds one item for each entry of the table. The cast is needed because
        // QCOMPARE takes two values of one type and count() is an int here.
        QCOMPARE(static_cast<std::size_t>(form->Convertor->count()),
                 form->Convertor->table().count());
        // The first entry of the sample table is the character of byte 0x80, and it must be shown
        // as that character. No item is selected after loading, hence the index -1 below.
        QCOMPARE(form->Convertor->itemText(0), QString::fromUtf8("Ђ"));
        QCOMPARE(form->Convertor->currentIndex(), -1);
        // 1000 is the width with a table loaded; the test without a table expects 0.
        QCOMPARE(form->ListBox1->scrollWidth(), 1000);
        // Layout work may still be queued after the window is shown; the scroll range is compared
        // once it has been done.
        QApplication::processEvents();
        // The range is the content's width less the visible part: a viewport 400 wide would leave
        // a maximum of 600.
        QCOMPARE(form->ListBox1->horizontalScrollBar()->maximum(),
                 1000 - form->ListBox1->viewport()->width());
        QCOMPARE(panel(0), QString("Готово!"));
        QCOMPARE(panel(1), QString());
        // isHidden() asks whether the control itself is hidden. !isVisible() would also be true
        // for a control that merely lies on the page not chosen, and so would prove less. The list
        // type is spelled out because the pointers have different classes.
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 form->ProgressBar, form->ProgressBar1, form->L1, form->L2, form->L3, form->L4})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        // The application has a focus widget only while one of its windows is active, so
        // activation is requested and awaited before the focus is compared.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), form->FileListBox1);
    }

    // A failed load must not stop start-up: one message is reported, and the window appears with
    // an empty selector and a list that has no width to scroll.
    void missingTableIsReportedAndTheWindowShownAnyway() {
        start(false, 0);
        QCOMPARE(errors->messages, std::vector<QString>{"Cannot open file convtable.txt."});
        QVERIFY(form->isVisible());
        QCOMPARE(form->Convertor->count(), 0);
        QCOMPARE(form->ListBox1->scrollWidth(), 0);
        QCOMPARE(form->ListBox1->horizontalScrollBar()->maximum(), 0);
    }

    void everyControlCarriesItsName() {
        start();
        // The lookup is by object name and as QWidget, which covers the three context menus too.
        // Renaming a control breaks this list even where the code still compiles.
        const QStringList names = {"Panel1",
                                   "Convert",
                                   "CopyBtn",
                                   "AboutBtn",
                                   "Convertor",
                                   "Panel4",
                                   "StatusBar",
                                   "ProgressBar",
                                   "PageControl1",
                                   "Multi",
                                   "Single",
                                   "Panel5",
                                   "Panel7",
                                   "DriveComboBox1",
                                   "DirectoryListBox1",
                                   "Panel8",
                                   "FileListBox1",
                                   "Panel10",
                                   "Folder",
                                   "SpeedButton1",
                                   "Panel9",
                                   "BitBtn1",
                                   "BitBtn2",
                                   "L1",
                                   "L2",
                                   "L3",
                                   "L4",
                                   "ProgressBar1",
                                   "BitBtn3",
                                   "BitBtn4",
                                   "Panel6",
                                   "ListBox1",
                                   "ToolBar1",
                                   "Panel2",
                                   "Splitter1",
                                   "Panel3",
                                   "Source",
                                   "Dest",
                                   "SourceMenu",
                                   "DestMenu",
                                   "ConvTableMenu"};
        for (const QString& name : names)
            QVERIFY2(form->findChild<QWidget*>(name) != nullptr, qPrintable(name));
        QStringList toolbar;
        // A toolbar lists actions, not buttons, so each action is turned into its widget to read
        // the name. The order obtained is the order on the screen.
        for (QAction* item : form->ToolBar1->actions())
            toolbar << form->ToolBar1->widgetForAction(item)->objectName();
        QStringList expected;
        for (int k = 1; k <= 14; ++k)
            expected << QString("ToolButton%1").arg(k);
        // Index 3 comes after ToolButton1 to ToolButton3, so the expected row is 1, 2, 3, 15, 4
        // and on to 14, fifteen entries in all.
        expected.insert(3, "ToolButton15"); // convert back, right after convert
        QCOMPARE(toolbar, expected);
    }

    void fileDialogsOfferWmlFirst() {
        // Built without start() and without seams, because the fake seams would answer in place of
        // the dialogs examined here. No table is written for it, and the test looks at no error
        // message.
        TForm1 real; // with the real dialogs
        const auto* open = real.findChild<QFileDialog*>("OpenDialog");
        const auto* save = real.findChild<QFileDialog*>("SaveDialog");
        QVERIFY(open != nullptr && save != nullptr);
        for (const QFileDialog* dialog : {open, save}) {
            QCOMPARE(dialog->nameFilters(), QStringList({"Файлы WML (*.wml)", "Все файлы (*)"}));
            QCOMPARE(dialog->selectedNameFilter(), QString("Файлы WML (*.wml)"));
            // With no default suffix the dialog adds nothing to a name typed without one, so the
            // name the user enters is the name written.
            QCOMPARE(dialog->defaultSuffix(), QString());
        }
        QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        // The option is a negative one: unset means that the dialog asks before an existing file
        // is replaced.
        QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
    }

    void contextMenusHoldTheirItemsInOrder() {
        start();
        // The ampersand marks the letter that works as the keyboard mnemonic, so it is part of the
        // compared text. A new menu item must be added here in its place, separators included.
        QCOMPARE(itemNames(form->SourceMenu),
                 QStringList({"N17=Открыть...", "N21=Открыть заново как UTF-8",
                              "N22=Открыть заново как Windows-1251", "N16=-", "N1=&Вырезать",
                              "N2=&Копировать", "N3=Вст&авить", "N5=-", "N20=Удалить все",
                              "N4=Выделить в&се", "N6=-", "N7=Преобразовать!"}));
        QCOMPARE(itemNames(form->DestMenu),
                 QStringList({"N19=Сохранить...", "N18=-", "N8=&Вырезать", "N9=&Копировать",
                              "N10=Вст&авить", "N11=-", "N12=Выделить в&се", "N25=-",
                              "N24=Преобразовать обратно в верхнее окно"}));
        QCOMPARE(itemNames(form->ConvTableMenu),
                 QStringList({"N13=Изменить...", "N15=-", "N14=Перезагрузить",
                              "N23=Проверить таблицу..."}));
        // Icons are not part of itemNames(), so they are checked apart: "Удалить все" has one,
        // "Выделить все" and the table menu's items have none.
        QVERIFY(form->N4->icon().isNull());
        QVERIFY(!form->N20->icon().isNull());
        for (const QAction* item : form->ConvTableMenu->actions())
            QVERIFY(item->icon().isNull());
    }

    // Hints -------------------------------------------------------------------

    void hintOfTheControlUnderThePointerGoesToPanel0() {
        start(true, 1);
        // Without a position mouseMove goes to the middle of the widget. The hint is expected at
        // once, with no waiting for a tip delay.
        QTest::mouseMove(form->ToolButton5);
        QCOMPARE(panel(0), QString("Сохранить перевод"));
        QTest::mouseMove(form->Convert);
        QCOMPARE(panel(0),
                 QString("Выполняет преобразование верхнего текста в escape-последовательности"));
        QTest::mouseMove(form->ToolButton14); // no hint of its own nor of its parents
        QCOMPARE(panel(0), QString());
        // The point must stay clear of the controls on the panel; a button laid over it would
        // supply its own hint and fail the comparison.
        QTest::mouseMove(form->Panel1, QPoint(190, 20)); // the bottom panel's background
        QCOMPARE(panel(0), QString("Готово!"));
    }

    void statusMessageStaysUntilAnotherHintIsFound() {
        start(true, 1);
        // An editor's mouse events arrive at its viewport, not at the editor itself, so the
        // pointer is moved there.
        QTest::mouseMove(form->Source->viewport());
        QCOMPARE(panel(0), QString("Это исходный текст"));
        // Writes its message over the hint in panel 0 while the pointer still rests on the upper
        // editor. The next move finds the hint already found before, and so must leave the message
        // alone.
        form->CopyBtnClick();
        QTest::mouseMove(form->Source->viewport(), QPoint(5, 5)); // the same hint again
        QCOMPARE(panel(0), QString("Текст из нижнего окна скопирован в буфер обмена!"));
        QTest::mouseMove(form->Dest->viewport());
        QCOMPARE(panel(0), QString("Это получившийся в результате преобразования текст"));
    }

    void noControlHasAPopUpTip() {
        start(true, 1);
        // findChildren() goes down through all levels, so controls inside panels and pages are
        // covered. Hints belong in panel 0, and a tool tip would show them a second time.
        for (const QWidget* control : form->findChildren<QWidget*>())
            QVERIFY2(control->toolTip().isEmpty(), qPrintable(control->objectName()));
    }

    // Convert -----------------------------------------------------------------

    void convertsTheUpperTextIntoTheLowerOne() {
        start();
        // The upper editor takes Windows-1251 bytes here: 0xE0 is а, 0xE1 is б and 0xFF is я. The
        // table turns them into 0430, 0431 and 044F, while the blank, the z and the CR LF pass
        // unchanged.
        form->Source->setText("\xe0\xe1 z\r\n\xff");
        // Some earlier text, so the comparison also shows that the result replaces the lower text
        // and is not appended to it.
        form->Dest->setText("old");
        std::vector<int> drawn;
        // Declared inside the test without Q_OBJECT, which is enough because it only overrides a
        // virtual function and has no signals or slots. It must stay alive during the click, since
        // its log is filled from inside it.
        struct PaintLog : QObject {
            std::vector<int>* log;
            QProgressBar* bar;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint)
                    log->push_back(bar->value());
                return false;
            }
        } paints;
        paints.log = &drawn;
        paints.bar = form->ProgressBar;
        // Installed after start(), so paints made while the window opened do not count.
        form->ProgressBar->installEventFilter(&paints);

        form->Convert->click();

        QCOMPARE(bytes(form->Dest->text()), QByteArray("&#x0430;&#x0431; z\r\n&#x044F;"));
        QCOMPARE(bytes(form->Source->text()), QByteArray("\xe0\xe1 z\r\n\xff"));
        // The caption and the hidden bar show that the busy state was undone at the end of the
        // command.
        QCOMPARE(form->Convert->text(), QString("Преобразовать!"));
        QCOMPARE(panel(0), QString("Преобразование текста завершено!"));
        QVERIFY(form->ProgressBar->isHidden());
        QVERIFY(!drawn.empty()); // drawn while the conversion held the thread
        // The bar must be painted once more after reaching 100 and before it is hidden; a last
        // step without a repaint would leave a smaller number here.
        QCOMPARE(drawn.back(), 100);
        QVERIFY(errors->messages.empty());
    }

    void emptyTableAndEmptyTextConvert_data() {
        QTest::addColumn<bool>("withTable");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("dest");
        // With no entries nothing can match, so byte 0xE0 comes through unchanged instead of
        // becoming a reference.
        QTest::newRow("nominal: empty table copies the text")
            << false << QByteArray("\xe0\r\nb") << QByteArray("\xe0\r\nb");
        QTest::newRow("edge: empty text") << true << QByteArray() << QByteArray();
    }
    void emptyTableAndEmptyTextConvert() {
        QFETCH(bool, withTable);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, dest);
        start(withTable);
        form->Source->setText(source.toStdString());
        // Needed most for the row with the empty text, where an untouched lower editor would
        // otherwise look like a correct result.
        form->Dest->setText("old");
        form->ConvertClick();
        QCOMPARE(bytes(form->Dest->text()), dest);
        QVERIFY(form->ProgressBar->isHidden());
    }

    void everyByteSurvivesOpenConvertAndSave() {
        start();
        std::string file;
        // Starts at 1 because a NUL ends the text on opening and would hide everything after it;
        // the NUL has its own place in the tail.
        for (int b = 1; b < 256; ++b)
            file += static_cast<char>(b);
        // The s suffix keeps the length of the literal: all 12 characters are added. A plain
        // literal would end at the NUL and add only 6.
        file += "\n\rtail\0after"s;
        writeFile(dir->file("all.txt"), file);
        // Breaks made CR LF (0x0A, the lone CR 0x0D, the LF and CR at the end),
        // everything from the NUL on dropped.
        std::string normalised;
        // 0x0A is followed by 0x0B and 0x0D by 0x0E, so neither has a partner and each becomes a
        // full CR LF. The 255 bytes thus grow to 257.
        for (int b = 1; b < 256; ++b)
            normalised += b == 0x0A || b == 0x0D ? "\r\n"s : std::string(1, static_cast<char>(b));
        // LF then CR is two breaks, as only CR followed by LF counts as one. The expected text is
        // 257 + 4 + 4 = 265 bytes long.
        normalised += "\r\n\r\ntail";
        seams->fileToOpen = dir->file("all.txt");
        form->N17Click();
        QCOMPARE(bytes(form->Source->text()), bytes(normalised));

        // The sample table gives every byte from 0x80 on but 0x98 its code point.
        std::string referenced;
        for (const char c : normalised) {
            // Where char is signed, a byte such as 0xC0 is negative, and both the comparison with
            // 0x80 and the index would be wrong without this step.
            const auto b = static_cast<unsigned char>(c);
            // Byte 0xC0 gives index 64 and so "0410", which makes "&#x0410;". Byte 0x98 gives
            // index 24, a null pointer, and is expected to stay as it is.
            const char* code = b >= 0x80 ? Cp1251CodePoints[b - 0x80] : nullptr;
            referenced += code != nullptr ? "&#x"s + code + ";" : std::string(1, c);
        }
        // The order counts: the second case truncates the table file for good, so the case with
        // the sample table has to come first. The upper text is the same in both.
        const std::vector<std::pair<bool, std::string>> cases = {{true, referenced},
                                                                 {false, normalised}};
        for (const auto& [withTable, expected] : cases) {
            if (!withTable)
                std::filesystem::resize_file(dir->file("convtable.txt").toStdString(), 0);
            // The table is read again in both passes; without the reload the second conversion
            // would still use the entries loaded at start-up.
            form->N14Click();
            form->ConvertClick();
            seams->fileToSave = dir->file(withTable ? "sample.wml" : "empty.wml");
            form->N19Click();
            // Compares the bytes of the saved file, so conversion and saving are both covered, and
            // the line breaks are seen as written.
            QCOMPARE(bytes(readFile(*seams->fileToSave)), bytes(expected));
        }
        QVERIFY(errors->messages.empty());
    }

    // The table checker and the characters left unconverted ------------------

    void theCheckerListsTheTableAReloadWouldRead_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        // A table alternates lines: a character, then its code. Here 0xE0 is followed by 0430, one
        // complete pair.
        QTest::newRow("nominal: a clean table")
            << QByteArray("\xe0\r\n0430\r\n")
            << QString("Ошибок не найдено.\nТаблица прочитана как Windows-1251.")
            << int(QMessageBox::Information);
        QTest::newRow("nominal: a blank and a character twice")
            << QByteArray("\xe0 \r\n0430\r\n\xe1\r\n0431\r\n\xe1\r\n0431\r\n")
            << QString("Таблица прочитана как Windows-1251.\n\n"
                       "Строка 1: ошибка: в строке символа рядом с символом стоят пробелы: она "
                       "никогда не совпадёт\n"
                       "Строка 5: предупреждение: «б» указан ещё раз: служит пара в строке 3, эта "
                       "- никогда")
            << int(QMessageBox::Warning);
    }
    void theCheckerListsTheTableAReloadWouldRead() {
        QFETCH(QByteArray, table);
        QFETCH(QString, text);
        QFETCH(int, icon);
        start();
        // Written after start(), with no reload, so the window still works with the sample table.
        // The expected report therefore shows that the checker reads the file on the disk and not
        // the table in memory.
        writeFile(dir->file("convtable.txt"), table.toStdString());
        form->N23->trigger();
        // One box for all findings, however many lines the report has. The size is checked first
        // because the next lines use the first element.
        QCOMPARE(seams->boxes.size(), std::size_t{1});
        QCOMPARE(seams->boxes[0].text, text);
        QCOMPARE(seams->boxes[0].caption, QString("Сорвинта"));
        QCOMPARE(int(seams->boxes[0].icon), icon);
        QCOMPARE(seams->boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(itemNames(form->ConvTableMenu).last(), QString("N23=Проверить таблицу..."));
    }

    // What the table left as it was is marked in Dest, and a person sees it.
    void charactersLeftUnconvertedAreMarkedInDest() {
        // A table of one pair, а, placed before start(false), which leaves it in the folder to be
        // loaded.
        writeFile(dir->file("convtable.txt"), "\xe0\r\n0430\r\n");
        start(false);
        form->Source->setText("\xe0\xff z\xfe");
        form->ConvertClick();
        QCOMPARE(bytes(form->Dest->text()), QByteArray("&#x0430;\xff z\xfe"));
        QCOMPARE(form->StatusBar->panelText(0), QString("Преобразование текста завершено!"));
        const QList<QTextEdit::ExtraSelection> marks = form->Dest->extraSelections();
        QCOMPARE(marks.size(), 2);
        // The reference for а takes positions 0 to 7, so я stands at 8, the blank at 9, z at 10
        // and ю at 11. The blank and z are not in the table either, but get no mark.
        QCOMPARE(marks[0].cursor.selectionStart(), 8);  // я
        QCOMPARE(marks[1].cursor.selectionStart(), 11); // ю
        // Lets pending layout and painting finish before the viewport is rendered, so caret
        // rectangles and pixels belong to the same state.
        QApplication::processEvents();
        const QImage painted = Rendered(form->Dest->viewport());
        // Takes the caret rectangles on both sides of the character and samples midway between
        // them, one pixel below the top, above the strokes of a small letter. Both positions must
        // lie on one line of the editor, or the midpoint falls elsewhere.
        auto cellColour = [&](int position) {
            QTextCursor at(form->Dest->document());
            at.setPosition(position);
            const QRect left = form->Dest->cursorRect(at);
            at.setPosition(position + 1);
            const QRect right = form->Dest->cursorRect(at);
            return QColor(painted.pixel((left.left() + right.left()) / 2, left.top() + 1));
        };
        QCOMPARE(cellColour(8), Memo::MarkColour);
        QVERIFY(cellColour(9) != Memo::MarkColour); // the blank after it
        // This text holds only the character the table knows, so nothing is left to mark and the
        // marks of the previous run must go.
        form->Source->setText("\xe0");
        form->ConvertClick();
        QVERIFY(form->Dest->extraSelections().isEmpty());
    }

    // A file dropped on the upper editor opens as "Открыть..." opens it; a text
    // is inserted; a web address does nothing.
    void aFileDroppedOnTheUpperEditorOpens() {
        start();
        writeFile(dir->file("dropped.wml"), "\xd0\xb0 \xd1\x8f\n");
        form->Source->setText("before");
        // Acts out a drag in two events sent to the viewport, where the editor receives them: the
        // enter event comes first, as in a real drag, then the drop. The events keep only a
        // pointer to the data, which must outlive the call.
        const auto dropOn = [&](const QMimeData& data) {
            QWidget* target = form->Source->viewport();
            const QPoint at(5, 5);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
        };
        // Carries the address both as a URL and as text. The text part alone would be inserted, so
        // the unchanged editor shows that the URL decides.
        QMimeData web;
        web.setUrls({QUrl("https://example.com/page.wml")});
        web.setText("https://example.com/page.wml");
        dropOn(web);
        QCOMPARE(form->Source->toPlainText(), QString("before"));
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(dir->file("dropped.wml"))});
        // The bytes are UTF-8 for "а я", and the drop must end as an ordinary open does: text
        // decoded, encoding recorded, path in panel 1.
        dropOn(file);
        QCOMPARE(form->Source->toPlainText(), QString::fromUtf8("а я\n"));
        QCOMPARE(form->Source->encoding(), TextEncoding::Utf8);
        QCOMPARE(panel(1), dir->file("dropped.wml"));
        QMimeData text;
        text.setText("typed");
        dropOn(text);
        // Checks only that the text is there, as its place depends on the caret.
        QVERIFY(form->Source->toPlainText().contains("typed"));
        QVERIFY(errors->messages.empty());
        QVERIFY(seams->boxes.empty());
    }

    // UTF-8 texts -------------------------------------------------------------

    // A UTF-8 file opens as its characters, converts by them and saves in UTF-8;
    // a character Windows-1251 lacks survives, the mark at the start too.
    void aUtf8FileOpensConvertsAndSavesInUtf8_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("saved");
        // П, р and и become 041F, 0440 and 0438, and the euro sign 20AC, as the table has them. ß
        // and 日 are not in it and stay as UTF-8 bytes. The LF is saved as CR LF.
        QTest::newRow("nominal: Russian and more")
            << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8 \xc3\x9f \xe6\x97\xa5\n\xe2\x82\xac")
            << QString::fromUtf8("При ß 日\n€")
            << QByteArray("&#x041F;&#x0440;&#x0438; \xc3\x9f \xe6\x97\xa5\r\n&#x20AC;");
        // The mark EF BB BF is read as the character U+FEFF, kept at the start of the text and
        // left alone by the conversion, so it is written back in front of the reference.
        QTest::newRow("nominal: with the mark")
            << QByteArray("\xef\xbb\xbf\xd1\x8f") << QString::fromUtf8("\uFEFFя")
            << QByteArray("\xef\xbb\xbf&#x044F;");
    }
    void aUtf8FileOpensConvertsAndSavesInUtf8() {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        QFETCH(QByteArray, saved);
        start();
        writeFile(dir->file("utf8.wml"), file.toStdString());
        seams->fileToOpen = dir->file("utf8.wml");
        form->N17Click();
        // toPlainText() gives characters with a bare \n for a break, while text() elsewhere gives
        // encoded bytes with CR LF; expected values have to be written to match.
        QCOMPARE(form->Source->toPlainText(), shown);
        QCOMPARE(panel(1), dir->file("utf8.wml"));
        form->ConvertClick();
        seams->fileToSave = dir->file("out.wml");
        form->N19Click();
        QCOMPARE(bytes(readFile(dir->file("out.wml"))), saved);
        QVERIFY(errors->messages.empty());
    }

    // The same bytes read again in the other encoding, and back; a file that is
    // no valid UTF-8 or that is UTF-16 is refused and changes nothing.
    void aFileOpensAgainInTheEncodingChosen() {
        start();
        form->N21->trigger(); // no file yet: nothing happens
        QCOMPARE(form->Source->toPlainText(), QString());
        // The two bytes mean different things in each encoding: in UTF-8 they are the one letter
        // а, in Windows-1251 they are Р and the degree sign, which convert to 0420 and 00B0.
        writeFile(dir->file("both.wml"), "\xd0\xb0");
        seams->fileToOpen = dir->file("both.wml");
        form->N17Click();
        QCOMPARE(form->Source->toPlainText(), QString::fromUtf8("а"));
        form->N22->trigger();
        QCOMPARE(form->Source->toPlainText(), QString::fromUtf8("Р°"));
        form->ConvertClick();
        QCOMPARE(bytes(form->Dest->text()), QByteArray("&#x0420;&#x00B0;"));
        form->N21->trigger();
        QCOMPARE(form->Source->toPlainText(), QString::fromUtf8("а"));
        form->ConvertClick();
        QCOMPARE(bytes(form->Dest->text()), QByteArray("&#x0430;"));
        QVERIFY(errors->messages.empty());

        // The file changes on the disk under the open editor, so the next command shows that
        // reopening reads it again. 0xE0 opens a three-byte UTF-8 sequence that 0xE1 cannot
        // continue, hence the refusal.
        writeFile(dir->file("both.wml"), "\xe0\xe1");
        form->N21->trigger();
        // FF FE is the little-endian UTF-16 mark, and 30 04 the letter а after it. This goes
        // through the ordinary open command, so the refusal is not tied to the reopening items.
        writeFile(dir->file("utf16.wml"), std::string("\xff\xfe\x30\x04", 4));
        seams->fileToOpen = dir->file("utf16.wml");
        form->ToolButton1->click();
        QCOMPARE(errors->messages,
                 (std::vector<QString>{"Invalid UTF-8 in " + dir->file("both.wml") + " at byte 1.",
                                       dir->file("utf16.wml") +
                                           " is UTF-16; save it as UTF-8 or Windows-1251."}));
        // Both failures must leave the text and the path of the last file that opened, not just
        // the text.
        QCOMPARE(form->Source->toPlainText(), QString::fromUtf8("а"));
        QCOMPARE(panel(1), dir->file("both.wml"));
    }

    // Typed text and a Windows-1251 file stay Windows-1251, as they always were.
    void aClearedEditorTakesWindows1251Again() {
        start();
        writeFile(dir->file("utf8.wml"), "\xd0\xb0");
        seams->fileToOpen = dir->file("utf8.wml");
        form->N17Click();
        QCOMPARE(form->Source->encoding(), TextEncoding::Utf8);
        // Clearing asks first, and only Yes goes through with it; the answer must be set before
        // the call.
        seams->answer = QMessageBox::Yes;
        form->N20Click();
        QCOMPARE(form->Source->encoding(), TextEncoding::Windows1251);
        // Types both characters in one event with no real key code, so no shortcut can take it. я
        // exists in Windows-1251 as 0xFF; ß does not and comes out as a question mark.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("яß"));
        QApplication::sendEvent(form->Source, &typed);
        QCOMPARE(bytes(form->Source->text()), QByteArray("\xff?"));
    }

    void aUtf8TableIsShownAsItsCharacters() {
        // Four lines give four items. The mark must not stick to the first one, or item 0 would
        // not equal а and the conversion below would find no match.
        writeFile(dir->file("convtable.txt"),
                  "\xef\xbb\xbf\xd0\xb0\r\n0430\r\n\xc3\x9f\r\n00DF\r\n");
        start(false);
        QCOMPARE(form->Convertor->count(), 4);
        QCOMPARE(form->Convertor->itemText(0), QString::fromUtf8("а"));
        QCOMPARE(form->Convertor->itemText(2), QString::fromUtf8("ß"));
        // The text is the Windows-1251 byte 0xE0 while the table holds D0 B0. They match only if
        // both are compared as characters, not as bytes.
        form->Source->setText("\xe0");
        form->ConvertClick();
        QCOMPARE(bytes(form->Dest->text()), QByteArray("&#x0430;"));
    }

    // Open, save, copy, the status bar -----------------------------------------

    // The editor may skip setting a text it holds already; a different text of
    // the same length must still replace it.
    void openingAnotherFileOfTheSameSizeShowsIt() {
        start();
        // The literal is split because b and c are hexadecimal digits and would be drawn into the
        // \xe0 escape. Both files are 9 bytes long: 1 + 2 + 2 + 4 here, 3 + 2 + 4 in the other.
        writeFile(dir->file("one.wml"), "\xe0"
                                        "bc\r\nline");
        writeFile(dir->file("two.wml"), "xyz\r\n\xff\xfe\xfd\xfc");
        for (const char* name : {"one.wml", "two.wml"}) {
            seams->fileToOpen = dir->file(name);
            form->N17Click();
        }
        QCOMPARE(bytes(form->Source->text()), QByteArray("xyz\r\n\xff\xfe\xfd\xfc"));
        QCOMPARE(form->Source->toPlainText(), QString::fromUtf8("xyz\nяюэь"));
        QCOMPARE(panel(1), dir->file("two.wml"));
    }

    void openMakesBreaksCrLfCutsAtNulAndShowsThePath() {
        start();
        // The s suffix carries the NUL and "four" into the file. The LF and the lone CR each
        // become CR LF, and the text ends before the NUL.
        writeFile(dir->file("in.wml"), "one\ntwo\rthree\0four"s);
        form->Dest->setText("kept");
        seams->fileToOpen = dir->file("in.wml");
        form->ToolButton1->click();
        QCOMPARE(bytes(form->Source->text()), QByteArray("one\r\ntwo\r\nthree"));
        QCOMPARE(panel(1), dir->file("in.wml"));
        QCOMPARE(bytes(form->Dest->text()), QByteArray("kept"));

        // With no file named the dialog counts as cancelled, and then neither the typed text nor
        // the path may change.
        seams->fileToOpen.reset(); // cancelled
        form->Source->setText("typed");
        form->N17->trigger();
        QCOMPARE(bytes(form->Source->text()), QByteArray("typed"));
        QCOMPARE(panel(1), dir->file("in.wml"));
    }

    void unreadableFileOnOpenIsReported() {
        start();
        // A folder in place of the file makes reading fail whatever rights the user has, which
        // permission bits would not do for an administrator.
        QDir(dir->path()).mkdir("folder.wml");
        form->Source->setText("kept");
        seams->fileToOpen = dir->file("folder.wml");
        form->N17->trigger();
        QCOMPARE(errors->messages,
                 std::vector<QString>{"Cannot open file " + dir->file("folder.wml") + "."});
        QCOMPARE(bytes(form->Source->text()), QByteArray("kept"));
        QCOMPARE(panel(1), QString());
    }

    void saveProposesTheOpenedFileAndWritesTheExactText() {
        start();
        // The name has no extension and the file is looked for under exactly that name, so nothing
        // may be added on saving.
        seams->fileToSave = dir->file("out");
        form->N19Click();
        QCOMPARE(seams->savePresets.back(), QString());            // nothing opened yet
        QCOMPARE(bytes(readFile(dir->file("out"))), QByteArray()); // an empty editor, 0 bytes

        writeFile(dir->file("page.wml"), "\xe0\n");
        seams->fileToOpen = dir->file("page.wml");
        form->N17Click();
        form->ConvertClick();
        seams->fileToSave = dir->file("page.wml");
        // Saves over the file that was opened. The proposal is its path, the file then holds the
        // converted text instead of the source, and panel 1 still names it.
        form->ToolButton5->click();
        QCOMPARE(seams->savePresets.back(), dir->file("page.wml"));
        QCOMPARE(bytes(readFile(dir->file("page.wml"))), QByteArray("&#x0430;\r\n"));
        QCOMPARE(panel(0), "Перевод сохранен в файле " + dir->file("page.wml"));
        QCOMPARE(panel(1), dir->file("page.wml"));
    }

    void unwritableSaveTargetIsReported() {
        start();
        // As with opening, a folder of that name blocks the file for any user.
        QDir(dir->path()).mkdir("taken.wml");
        form->Dest->setText("text");
        seams->fileToSave = dir->file("taken.wml");
        form->N19->trigger();
        QCOMPARE(errors->messages,
                 std::vector<QString>{"Cannot create file " + dir->file("taken.wml") + "."});
        // The message about a saved file may appear only after the writing has succeeded, so the
        // panel keeps its first text.
        QCOMPARE(panel(0), QString("Готово!"));
    }

    // The editors' capacity, set small: an open or a conversion whose text would
    // pass it is refused with the message and changes nothing.
    void openPastTheCapacityChangesNothing_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("opens");
        // The limit applies to the text after its breaks are made CR LF. "abc\r\ndef" is 8 bytes
        // and fits; "abc\ndefg" is also 8 bytes in the file but becomes 9.
        QTest::newRow("edge: exactly the capacity") << QByteArray("abc\r\ndef") << true;
        QTest::newRow("robustness: one byte more") << QByteArray("abc\ndefg") << false;
    }
    void openPastTheCapacityChangesNothing() {
        QFETCH(QByteArray, file);
        QFETCH(bool, opens);
        start();
        writeFile(dir->file("before.wml"), "kept");
        seams->fileToOpen = dir->file("before.wml");
        form->N17Click();
        form->CopyBtnClick(); // a status of its own in panel 0
        // Lowered only after the first file is in, so that "kept" and its path are there to be
        // preserved.
        form->Source->setCapacity(8);
        writeFile(dir->file("in.wml"), file.toStdString());
        seams->fileToOpen = dir->file("in.wml");
        form->N17->trigger();
        if (opens) {
            QVERIFY(errors->messages.empty());
            QCOMPARE(bytes(form->Source->text()), QByteArray("abc\r\ndef"));
            QCOMPARE(panel(1), dir->file("in.wml"));
            return;
        }
        // The message, both panels and the text are checked together, because a refused open must
        // not leave one of them already changed.
        QCOMPARE(errors->messages, std::vector<QString>{"Text exceeds memo capacity."});
        QCOMPARE(bytes(form->Source->text()), QByteArray("kept"));
        QCOMPARE(panel(1), dir->file("before.wml"));
        QCOMPARE(panel(0), QString("Текст из нижнего окна скопирован в буфер обмена!"));
    }

    void conversionPastTheCapacityChangesNothing_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("converts");
        // Each letter becomes a reference of 8 bytes, so two make exactly 16. The added z brings
        // the result to 17, although the source is only 3 bytes.
        QTest::newRow("edge: a result of exactly the capacity") << QByteArray("\xe0\xe1") << true;
        QTest::newRow("robustness: a result one byte more") << QByteArray("\xe0\xe1z") << false;
    }
    void conversionPastTheCapacityChangesNothing() {
        QFETCH(QByteArray, source);
        QFETCH(bool, converts);
        start();
        writeFile(dir->file("opened.wml"), source.toStdString());
        seams->fileToOpen = dir->file("opened.wml");
        form->N17Click();
        form->Dest->setText("old");
        form->CopyBtnClick();
        // Only the lower editor is limited; the source fits, and it is the size of the result that
        // counts.
        form->Dest->setCapacity(16);
        form->N7->trigger();
        if (converts) {
            QVERIFY(errors->messages.empty());
            QCOMPARE(bytes(form->Dest->text()), QByteArray("&#x0430;&#x0431;"));
            return;
        }
        QCOMPARE(errors->messages, std::vector<QString>{"Text exceeds memo capacity."});
        QCOMPARE(bytes(form->Dest->text()), QByteArray("old"));
        QCOMPARE(bytes(form->Source->text()), source);
        QCOMPARE(panel(0), QString("Текст из нижнего окна скопирован в буфер обмена!"));
        QCOMPARE(panel(1), dir->file("opened.wml"));
        // A refusal has to undo the busy look as a finished conversion does: the caption returns
        // and the bar is hidden.
        QCOMPARE(form->Convert->text(), QString("Преобразовать!"));
        QVERIFY(form->ProgressBar->isHidden());
    }

    void copyPutsTheLowerTextOnTheClipboard() {
        start();
        // The clipboard is shared by the tests of this program, so it gets a known value before
        // anything is judged by it.
        QApplication::clipboard()->setText("before");
        form->ToolButton7->click(); // an empty lower editor copies nothing
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QCOMPARE(panel(0), QString("Текст из нижнего окна скопирован в буфер обмена!"));
        // The editor's CR LF arrives on the clipboard as a single \n.
        form->Dest->setText("&#x0430;\r\nb");
        form->CopyBtn->click();
        QCOMPARE(QApplication::clipboard()->text(), QString("&#x0430;\nb"));
    }

    void statusBarClickShowsTheCurrentFile() {
        start();
        // The right button is tried first, while the list of boxes is empty, so a box opened by it
        // could not be mistaken for that of the left click.
        QTest::mouseClick(form->StatusBar, Qt::RightButton);
        QVERIFY(seams->boxes.empty());
        writeFile(dir->file("a.txt"), "a");
        seams->fileToOpen = dir->file("a.txt");
        form->N17Click();
        QTest::mouseClick(form->StatusBar, Qt::LeftButton);
        QCOMPARE(seams->boxes.size(), 1u);
        QCOMPARE(seams->boxes[0].text, dir->file("a.txt"));
        QCOMPARE(seams->boxes[0].caption, QString("Сейчас работаем с файлом"));
        QCOMPARE(seams->boxes[0].icon, QMessageBox::Information);
        QCOMPARE(seams->boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // Editing and clearing ------------------------------------------------------

    void clipboardItemsActOnTheirEditor() {
        start();
        form->Source->setText("src");
        form->Dest->setText("dst");
        // Selecting first is what makes the cut take the whole text.
        form->N4->trigger(); // select all
        form->N1->trigger(); // cut
        QCOMPARE(QApplication::clipboard()->text(), QString("src"));
        QCOMPARE(bytes(form->Source->text()), QByteArray());
        // After setText() the caret stands at the start, so the pasted "src" goes before "dst".
        form->N10->trigger(); // paste into the lower editor, at the caret
        QCOMPARE(bytes(form->Dest->text()), QByteArray("srcdst"));
        form->N12->trigger();
        form->N9->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("srcdst"));
        // The upper editor was emptied by the cut, so the paste leaves just the clipboard's text
        // in it.
        form->N3->trigger();
        QCOMPARE(bytes(form->Source->text()), QByteArray("srcdst"));
    }

    // The answers travel as int because a data column needs a type known to Qt's meta-object
    // system, and are cast back in the test. Source and dest are the texts expected afterwards:
    // only Yes removes anything, and "delete all" leaves the lower editor alone.
    void questionsBeforeClearing_data() {
        QTest::addColumn<bool>("both");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("dest");
        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
        QTest::newRow("nominal: delete all, Yes")
            << false << yes << QByteArray() << QByteArray("d");
        QTest::newRow("nominal: delete all, No")
            << false << no << QByteArray("s") << QByteArray("d");
        QTest::newRow("nominal: delete all, Cancel or Escape")
            << false << cancel << QByteArray("s") << QByteArray("d");
        QTest::newRow("nominal: clear both, Yes") << true << yes << QByteArray() << QByteArray();
        QTest::newRow("nominal: clear both, No")
            << true << no << QByteArray("s") << QByteArray("d");
    }
    void questionsBeforeClearing() {
        QFETCH(bool, both);
        QFETCH(int, answer);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, dest);
        start();
        form->Source->setText("s");
        form->Dest->setText("d");
        seams->answer = static_cast<QMessageBox::StandardButton>(answer);
        if (both)
            form->ToolButton10->click();
        else
            form->N20->trigger();
        QCOMPARE(bytes(form->Source->text()), source);
        QCOMPARE(bytes(form->Dest->text()), dest);
        QCOMPARE(seams->boxes.size(), 1u);
        // The wording, icon and buttons belong to the command: clearing both editors offers only
        // Yes and No, deleting the upper text also offers Cancel.
        const AskedBox& box = seams->boxes[0];
        if (both) {
            QCOMPARE(box.text, QString("Очистить текст во всех окнах?"));
            QCOMPARE(box.caption, QString());
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        } else {
            QCOMPARE(box.text, QString("Эта операция удалит весь текст из верхнего окна!"));
            QCOMPARE(box.caption, QString("Уверены?"));
            QCOMPARE(box.icon, QMessageBox::Question);
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        QCOMPARE(panel(0), QString("Готово!"));
    }

    // The table selector ----------------------------------------------------------

    void editStartsTheEditorOnTheProgramDirectorysTable() {
        start();
        // Changed after start-up, so the command must work out the path when it is used. The blank
        // in the name shows that the path is passed as one argument, without quotes.
        SetProgramDirectory(dir->path() + "/my tools/");
        QDir(dir->path()).mkdir("my tools");
        form->N13->trigger();
        QCOMPARE(seams->started.size(), 1u);
        QCOMPARE(seams->started[0].program, QString("xdg-open"));
        // No table exists in that folder yet, and the name falls back to "ConvTable.txt". Once a
        // file is there, its own spelling is used, as the second half shows.
        QCOMPARE(seams->started[0].arguments, QStringList{dir->path() + "/my tools/ConvTable.txt"});
        QVERIFY(seams->boxes.empty());

        writeFile(dir->file("my tools/convtable.txt"), "a\r\n0061\r\n"); // found whatever its case
        // Makes the start fail. The attempt is still recorded, which is why the last entry is
        // examined, and the box then names the command with the path in quotes.
        seams->programStarts = false;
        form->N13->trigger();
        QCOMPARE(seams->started.back().arguments,
                 QStringList{dir->path() + "/my tools/convtable.txt"});
        QCOMPARE(seams->boxes.size(), 1u);
        QCOMPARE(seams->boxes[0].text, QString("Не удалось выполнить"));
        QCOMPARE(seams->boxes[0].caption,
                 "notepad.exe \"" + dir->path() + "/my tools/convtable.txt\"");
        QCOMPARE(seams->boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(seams->boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void reloadReplacesTheTableOrReportsAndKeepsIt() {
        start();
        // Five lines, the last without a break and without a code after it. It is still listed, as
        // item 4.
        writeFile(dir->file("convtable.txt"), "\xe0\r\n0430\r\nb\r\n0062\r\nc");
        form->N14->trigger();
        QCOMPARE(form->Convertor->count(), 5);
        QCOMPARE(form->Convertor->itemText(4), QString("c"));

        std::filesystem::remove(dir->file("convtable.txt").toStdString());
        form->N14->trigger();
        QCOMPARE(errors->messages, std::vector<QString>{"Cannot open file convtable.txt."});
        QCOMPARE(form->Convertor->count(), 5);
        // The conversion shows that the old entries are still in use after the failed reload, not
        // merely still displayed.
        form->Source->setText("\xe0");
        form->ConvertClick();
        QCOMPARE(bytes(form->Dest->text()), QByteArray("&#x0430;"));
    }

    void explanationComesOnceAtTheFirstChoice() {
        start();
        form->N14Click();
        QVERIFY(seams->boxes.empty()); // loading shows nothing
        // Emits the signal of a choice by the user; setting the index from code would not send it.
        emit form->Convertor->activated(3);
        // A reload between the two choices must not bring the explanation back, so the total stays
        // at one box.
        form->N14Click();
        emit form->Convertor->activated(1);
        QCOMPARE(seams->boxes.size(), 1u);
        // The length stands in for the full wording: a changed explanation needs this number
        // changed with it.
        QCOMPARE(seams->boxes[0].text.size(), 209);
        QVERIFY(seams->boxes[0].text.startsWith("Бесполезно выбирать здесь что-либо;"));
        QCOMPARE(seams->boxes[0].caption, QString());
        QCOMPARE(seams->boxes[0].icon, QMessageBox::Information);
        QCOMPARE(form->Convertor->Tag, 1);
    }

    // Convert back ---------------------------------------------------------------

    // An old deck of references, opened and converted (its references stay as
    // they are), goes back into the upper editor as characters in its encoding,
    // from the lower editor's menu or the toolbar, with a conversion's busy look;
    // converted again and saved, it is the deck in the table's form.
    void theLowerTextGoesBackIntoTheUpperOne_data() {
        QTest::addColumn<bool>("fromToolbar");
        QTest::addColumn<QByteArray>("deck");
        QTest::addColumn<QByteArray>("back");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("saved");
        // Decoding takes lower-case hexadecimal, decimal (1088 is 0x440, р) and three digits (438,
        // и). The named &amp; stays, and so does &#x0430 without its semicolon. Converted again,
        // the references come out with four upper-case digits.
        QTest::newRow("nominal: the menu item, Windows-1251")
            << false << QByteArray("<p>&#x041f;&#1088;&#x438; &amp; &#x0430</p>\n")
            << QByteArray("<p>\xcf\xf0\xe8 &amp; &#x0430</p>\r\n")
            << QString::fromUtf8("<p>При &amp; &#x0430</p>\n")
            << QByteArray("<p>&#x041F;&#x0440;&#x0438; &amp; &#x0430</p>\r\n");
        // &#x0430; becomes а, but &#x00DF; stays a reference because the sample table has no ß.
        // The ß written as a character stays too, so the saved file equals the deck byte for byte.
        QTest::newRow("nominal: the toolbar button, UTF-8")
            << true << QByteArray("\xef\xbb\xbf\xc3\x9f &#x0430;&#x00DF;")
            << QByteArray("\xef\xbb\xbf\xc3\x9f \xd0\xb0&#x00DF;")
            << QString::fromUtf8("\uFEFFß а&#x00DF;")
            << QByteArray("\xef\xbb\xbf\xc3\x9f &#x0430;&#x00DF;");
    }
    void theLowerTextGoesBackIntoTheUpperOne() {
        QFETCH(bool, fromToolbar);
        QFETCH(QByteArray, deck);
        QFETCH(QByteArray, back);
        QFETCH(QString, shown);
        QFETCH(QByteArray, saved);
        start();
        writeFile(dir->file("deck.wml"), deck.toStdString());
        seams->fileToOpen = dir->file("deck.wml");
        form->N17Click();
        // Moves the deck into the lower editor, from where it is decoded; its references are plain
        // ASCII and pass through.
        form->ConvertClick();
        // Made after the first conversion, so its paints are not counted among those of the
        // decoding.
        BarPaints paints(form->ProgressBar);
        if (fromToolbar)
            form->ToolButton15->click();
        else
            form->N24->trigger();
        QCOMPARE(bytes(form->Source->text()), back);
        QCOMPARE(form->Source->toPlainText(), shown);
        QCOMPARE(panel(0), QString("Преобразование текста завершено!"));
        QCOMPARE(form->Convert->text(), QString("Преобразовать!"));
        QVERIFY(form->ProgressBar->isHidden());
        QVERIFY(!paints.values.empty()); // drawn while the decoding held the thread
        QCOMPARE(paints.values.back(), 100);
        form->ConvertClick();
        seams->fileToSave = dir->file("saved.wml");
        form->N19Click();
        QCOMPARE(bytes(readFile(dir->file("saved.wml"))), saved);
        QVERIFY(errors->messages.empty());
    }

    // Every byte of a Windows-1251 text comes back from its conversion, the
    // sample table's references and the bytes it leaves as they are alike.
    void everyByteComesBackFromItsConversion() {
        start();
        std::string all;
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all += static_cast<char>(b);
        // CR and LF were left out of the loop, as each alone would become a pair; here they come
        // as the pair that survives unchanged.
        all += "\r\n&amp;";
        form->Source->setText(all);
        form->ConvertClick();
        // Confirms that references were really made. Without it, a conversion that changed nothing
        // would pass the round trip as well.
        QVERIFY(bytes(form->Dest->text()).contains("&#x0430;"));
        // Removes the original, so the bytes compared below can only have come from the lower
        // editor.
        form->Source->setText("old");
        form->N24->trigger();
        QCOMPARE(bytes(form->Source->text()), bytes(all));
        QCOMPARE(form->Source->encoding(), TextEncoding::Windows1251);
    }

    // The upper editor's capacity, set small: a decoding whose text would pass
    // it is refused with the message and changes nothing.
    void convertingBackPastTheCapacityChangesNothing_data() {
        QTest::addColumn<QByteArray>("dest");
        QTest::addColumn<bool>("decodes");
        // 0430 and 1073, which is 0x431, shrink to one byte each, and with abcd that makes 6. The
        // lower text is far longer than 6, so the result is measured and not the input.
        QTest::newRow("edge: a result of exactly the capacity")
            << QByteArray("&#x0430;&#1073;abcd") << true;
        QTest::newRow("robustness: a result one byte more")
            << QByteArray("&#x0430;&#1073;abcde") << false;
    }
    void convertingBackPastTheCapacityChangesNothing() {
        QFETCH(QByteArray, dest);
        QFETCH(bool, decodes);
        start();
        form->Source->setText("old");
        form->Dest->setText(dest.toStdString());
        form->CopyBtnClick(); // a status of its own in panel 0
        form->Source->setCapacity(6);
        form->N24->trigger();
        if (decodes) {
            QVERIFY(errors->messages.empty());
            // Split in two because the letters a to d would be read as further digits of the \xe1
            // escape.
            QCOMPARE(bytes(form->Source->text()), QByteArray("\xe0\xe1"
                                                             "abcd"));
            return;
        }
        QCOMPARE(errors->messages, std::vector<QString>{"Text exceeds memo capacity."});
        QCOMPARE(bytes(form->Source->text()), QByteArray("old"));
        QCOMPARE(bytes(form->Dest->text()), dest);
        QCOMPARE(panel(0), QString("Текст из нижнего окна скопирован в буфер обмена!"));
        QCOMPARE(form->Convert->text(), QString("Преобразовать!"));
        QVERIFY(form->ProgressBar->isHidden());
    }

    void theWayBackHasItsHint() {
        start(true, 1);
        QTest::mouseMove(form->ToolButton15);
        QCOMPARE(panel(0), QString("Выполняет обратное преобразование нижнего текста в символы"));
        QVERIFY(!form->N24->icon().isNull());
    }

    // Forwarding ------------------------------------------------------------------

    void toolbarAndMenuReachTheirCommands() {
        start();
        form->Source->setText("\xe0");
        form->N7->trigger();
        QCOMPARE(bytes(form->Dest->text()), QByteArray("&#x0430;"));
        // Emptied so that the second result can only come from the toolbar button, not from the
        // menu item before it.
        form->Dest->setText({});
        form->ToolButton3->click();
        QCOMPARE(bytes(form->Dest->text()), QByteArray("&#x0430;"));
        // No file is named in this test, so the count of dialogs is the proof that the button
        // reached its command; the save button is judged by its recorded proposal in the same way.
        form->ToolButton1->click();
        QCOMPARE(seams->openDialogs, 1);
        form->ToolButton5->click();
        QCOMPARE(seams->savePresets.size(), 1u);

        TAboutForm about;
        // The command shows the window this global points to. It is local to the test, so the
        // pointer must be cleared again before the function ends.
        AboutForm = &about;
        QSignalSpy closed(&about, &QDialog::finished);
        // Set up before the click, because the click does not return until the About window
        // closes. The timer fires in the event loop running meanwhile and presses the closing
        // button.
        QTimer::singleShot(0, &about, [&] { about.BitBtn1->click(); });
        form->ToolButton14->click();
        AboutForm = nullptr;
        QCOMPARE(closed.count(), 1); // the window was opened, then closed by its button
        QCOMPARE(about.result(), int(QDialog::Rejected));
        QVERIFY(about.isHidden());
        QVERIFY(errors->messages.empty());
    }
};

// Builds the main function with an application object and runs the private slots as tests. The moc
// file below is included because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
