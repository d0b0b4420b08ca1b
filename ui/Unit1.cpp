/*
 * Runs the main window: buttons, menu items, drops and clicks reach handlers that move text
 * between the upper editor Source, the lower editor Dest, files and the clipboard. Converting goes
 * from Source to Dest and decoding goes back, both through showConverting and with the table that
 * Convertor holds, which FormShow loads when the window is shown. Panel 1 of the status bar
 * doubles as the record of the current file: opening writes it, while reopening, saving and the
 * click on the status bar read it. Questions, file dialogs and other programs go through seams_.
 */
#include "Unit1.h"

#include "About.h"
#include "ConvTable.h"
#include "Convert.h"
#include "Decode.h"
#include "Drops.h"
#include "ErrorReport.h"
#include "EventHook.h"
#include "FileControls.h"
#include "FileNames.h"
#include "Hints.h"
#include "KeepAlive.h"
#include "Memo.h"
#include "ProgramDir.h"
#include "ProgressRedraw.h"
#include "QtSeams.h"
#include "QueueMirror.h"
#include "ScrollWidthList.h"
#include "StatusStrip.h"
#include "TableCheck.h"
#include "TableSelector.h"
#include "TextFile.h"
#include "Unconverted.h"
#include "Utf8Convert.h"

#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace sorvinta {

// Points at the window that main keeps on its stack; null before that window is built and again
// once the event loop has ended.
TForm1* Form1 = nullptr;

namespace {

// The busy look of the convert command, undone however the conversion ends.
class ConvertingLook {
public:
    // The repaints are made at once because the conversion then holds the GUI thread and no paint
    // event would arrive. The value goes back to 0 before the bar is shown, so the end of the last
    // run does not flash up.
    ConvertingLook(QPushButton* button, QProgressBar* bar) : button_(button), bar_(bar) {
        button_->setText(QStringLiteral("Преобразование..."));
        button_->repaint();
        bar_->setValue(0);
        bar_->show();
        bar_->repaint();
    }
    // Needs no repaint of its own: the changes are painted when control is back in the event loop.
    ~ConvertingLook() {
        button_->setText(QStringLiteral("Преобразовать!"));
        bar_->hide();
    }
    ConvertingLook(const ConvertingLook&) = delete;
    ConvertingLook& operator=(const ConvertingLook&) = delete;

private:
    QPushButton* button_;
    QProgressBar* bar_;
};

} // namespace

TForm1::TForm1() : TForm1(nullptr, nullptr) {}

// The seams are borrowed here and have to outlive the window.
TForm1::TForm1(WindowSeams& seams) : TForm1(nullptr, &seams) {}

// Both other constructors end here; a null seams pointer asks for the real desktop. buildWindow
// comes first because the hints and connectHandlers use its widgets.
TForm1::TForm1(std::unique_ptr<WindowSeams> ownSeams, WindowSeams* seams)
    : ownSeams_(std::move(ownSeams)), seams_(seams) {
    buildWindow();
    if (seams_ == nullptr) {
        // The file dialogs QtSeams makes become children of this window, which deletes them;
        // QtSeams itself only points at them.
        ownSeams_ = std::make_unique<QtSeams>(this);
        seams_ = ownSeams_.get();
    }
    hints_ =
        new HintDisplay([this](const QString& hint) { StatusBar->setPanelText(0, hint); }, this);
    connectHandlers();
}

TForm1::~TForm1() = default;

void TForm1::connectHandlers() {
    // The window is the context object of each connection, so the connections end with it. The
    // lambda drops the checked state that clicked carries.
    const auto onClick = [this](QAbstractButton* button, void (TForm1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                Guarded([this, handler] { (this->*handler)(); }));
    };
    const auto onItem = [this](QAction* item, void (TForm1::*handler)()) {
        connect(item, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    // The position arrives in the coordinates of area: for an editor that is its viewport, not the
    // editor with its frame, and a wrong area would shift the menu. popup() returns without
    // waiting for a choice.
    const auto onContextMenu = [this](QWidget* control, QWidget* area, QMenu* menu) {
        connect(control, &QWidget::customContextMenuRequested, this,
                [area, menu](const QPoint& at) { menu->popup(area->mapToGlobal(at)); });
    };

    onClick(Convert, &TForm1::ConvertClick);
    onClick(CopyBtn, &TForm1::CopyBtnClick);
    onClick(AboutBtn, &TForm1::AboutBtnClick);
    onClick(ToolButton1, &TForm1::ToolButton1Click);
    onClick(ToolButton3, &TForm1::ToolButton3Click);
    onClick(ToolButton15, &TForm1::ToolButton15Click);
    onClick(ToolButton5, &TForm1::ToolButton5Click);
    onClick(ToolButton7, &TForm1::ToolButton7Click);
    onClick(ToolButton10, &TForm1::ToolButton10Click);
    onClick(ToolButton14, &TForm1::ToolButton14Click);

    onItem(N17, &TForm1::N17Click);
    onItem(N21, &TForm1::N21Click);
    onItem(N22, &TForm1::N22Click);
    onItem(N1, &TForm1::N1Click);
    onItem(N2, &TForm1::N2Click);
    onItem(N3, &TForm1::N3Click);
    onItem(N20, &TForm1::N20Click);
    onItem(N4, &TForm1::N4Click);
    onItem(N7, &TForm1::N7Click);
    onItem(N19, &TForm1::N19Click);
    onItem(N8, &TForm1::N8Click);
    onItem(N9, &TForm1::N9Click);
    onItem(N10, &TForm1::N10Click);
    onItem(N12, &TForm1::N12Click);
    onItem(N24, &TForm1::N24Click);
    onItem(N13, &TForm1::N13Click);
    onItem(N14, &TForm1::N14Click);
    onItem(N23, &TForm1::N23Click);

    // activated comes only from a choice of the user's, also when the same line is picked again,
    // so refilling the list on a reload does not bring up the explanation.
    connect(Convertor, &QComboBox::activated, this, Guarded([this] { ConvertorChange(); }));
    onContextMenu(Source, Source->viewport(), SourceMenu);
    onContextMenu(Dest, Dest->viewport(), DestMenu);
    onContextMenu(Convertor, Convertor, ConvTableMenu);
    // False lets the status bar handle the press as usual.
    OnEvent(StatusBar, QEvent::MouseButtonPress, [this](QEvent*) {
        StatusBarMouseDown();
        return false;
    });
    connectMultiPage();
    openWhatIsDroppedOnSource();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored; it
    // must neither reload the table nor move the window. A show() by the program after a hide does
    // both again, but the focus is set the first time only.
    if (event->spontaneous())
        return;
    // An error of FormShow is reported and the window is shown all the same.
    RunGuarded([this] { FormShow(); });
    placeAtScreenCentre();
    if (!shownBefore_)
        FileListBox1->setFocus(Qt::OtherFocusReason);
    shownBefore_ = true;
}

// Centres the window with its frame on its own screen. On a second screen that starts at 1920 and
// is 1920 wide, an 800 wide window goes to 1920 + 560 = 2480. A window wider than the screen would
// get a negative offset; max() makes it 0, so the top left corner stays visible.
void TForm1::placeAtScreenCentre() {
    const QRect screenArea = screen()->geometry();
    const QSize outer = frameGeometry().size();
    move(screenArea.left() + std::max(0, (screenArea.width() - outer.width()) / 2),
         screenArea.top() + std::max(0, (screenArea.height() - outer.height()) / 2));
}

void TForm1::FormShow() {
    Convertor->loadTable();
    // A range of 1000 pixels: with a viewport 400 wide the list scrolls from 0 to 600.
    ListBox1->setScrollWidth(1000);
}

// Convert ---------------------------------------------------------------------

void TForm1::ConvertClick() {
    // The first tab is the batch run; on any other tab the text in Source is converted.
    if (PageControl1->currentIndex() == 0)
        RunBatch();
    else
        ConvertSingleText();
}

// Shared by both directions. work takes a progress callback and returns the finished text. It must
// not read from into, which is emptied before work starts; the callers read the other editor by
// reference.
template <class Work> void TForm1::showConverting(Memo* into, TextEncoding encoding, Work work) {
    into->setText({});
    // The status first: the bar that covers the status bar shows it.
    StatusBar->setPanelText(0, QStringLiteral("Идет преобразование текста..."));
    ConvertingLook busy(Convert, ProgressBar);
    // Built after the busy look has set the bar to 0, since it takes the bar's value as the last
    // one seen.
    ProgressRedraw redraw(ProgressBar);
    Text result = work([&](int percent) { redraw(percent); });
    // Draws a last step that the frame limit held back: if 99 was drawn and 100 came 5 ms later,
    // the bar still stands at 99 here.
    redraw.finish();
    KeepAlive alive(ProgressBar); // a big result goes in piece by piece
    // std::ref passes this very object on, even where the callback is taken by value.
    into->setText(std::move(result), encoding, std::ref(alive));
    StatusBar->setPanelText(0, QStringLiteral("Преобразование текста завершено!"));
}

// The characters left unconverted that Dest marks: enough to find them, few
// enough that a page full of them stays quick to show.
constexpr std::size_t MarkedAtMost = 10000;

void TForm1::ConvertSingleText() {
    const Text& source = Source->text();
    // A UTF-8 text is converted by its characters and stays UTF-8.
    const TextEncoding encoding = Source->encoding();
    // Both indexes are built anew for each conversion, so a reloaded table counts from the next
    // one on.
    const CodeIndex index(Convertor->table());
    const Utf8CodeIndex utf8Index(Convertor->table());
    // A result too big for Dest is refused before anything changes or is built.
    Dest->checkRoomFor(encoding == TextEncoding::Utf8
                           ? utf8Index.measure(source, true).convertedSize
                           : index.convertedSize(source));
    showConverting(Dest, encoding, [&](const auto& progress) {
        return encoding == TextEncoding::Utf8 ? ConvertUtf8Text(source, utf8Index, progress)
                                              : ConvertText(source, index, progress);
    });
    // What the table left as it was; looked for in the source, quicker than in Dest.
    UnconvertedFinder left = encoding == TextEncoding::Utf8 ? UnconvertedFinder(utf8Index, 0)
                                                            : UnconvertedFinder(index, 0);
    // The whole source is fed in one piece, and Dest is asked to mark characters only when at
    // least one was left.
    left.feed(source);
    if (left.result().count > 0)
        Dest->markBeyondAscii(MarkedAtMost);
}

// The way back, from Dest into Source, in Dest's encoding.
void TForm1::N24Click() {
    const Text& dest = Dest->text();
    const TextEncoding encoding = Dest->encoding();
    // The index is built for the same encoding that showConverting gives Source, so the decoded
    // bytes are read as what they were decoded to.
    const DecodeIndex index(Convertor->table(), encoding);
    // A result too big for Source is refused before anything changes; a text
    // never grows in decoding, so only a long one is measured.
    if (dest.size() > Source->capacity())
        Source->checkRoomFor(index.decodedSize(dest));
    showConverting(Source, encoding,
                   [&](const auto& progress) { return DecodeText(dest, index, progress); });
}

// Open, save, copy, the current file -----------------------------------------------

void TForm1::N17Click() {
    const std::optional<QString> chosen = seams_->openFile();
    // The path goes along twice: in the form the file system takes and in the form the status bar
    // shows.
    if (chosen)
        openIntoSource(LocalPath(*chosen), *chosen);
}

// The file is loaded in full before Source changes, so an error thrown while loading leaves the
// old text and the old name in place. Panel 1 is set last and names the file only once its text is
// in the editor.
void TForm1::openIntoSource(const std::string& path, const QString& shown) {
    // In the encoding it is in; the save writes the conversion back in it.
    const LoadedText loaded = LoadTextFileIn(path, std::nullopt, Source->capacity());
    KeepAlive alive(ProgressBar);
    Source->setText(loaded.text, loaded.encoding, std::ref(alive));
    StatusBar->setPanelText(1, shown);
}

// A file dropped on the upper editor opens as "Открыть..." opens it; a text
// is inserted as the editor always does; a web address does nothing.
void TForm1::openWhatIsDroppedOnSource() {
    // Serves both DragEnter and DragMove, whose event classes derive from QDropEvent, so the cast
    // holds for either. True keeps the event from the editor, also when the drag was ignored;
    // otherwise the editor could insert the address as text.
    const auto takes = [](QEvent* event) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (!BringsUrls(drag->mimeData()))
            return false; // a text: the editor's own
        if (!DroppedPaths(drag->mimeData()).empty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    };
    OnEvent(Source->viewport(), QEvent::DragEnter, takes);
    OnEvent(Source->viewport(), QEvent::DragMove, takes);
    OnEvent(Source->viewport(), QEvent::Drop, [this](QEvent* event) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!BringsUrls(drop->mimeData()))
            return false;
        // Opens the first path that is not a folder and leaves the rest: of a folder, a.wml and
        // b.wml, only a.wml is opened.
        for (const std::string& path : DroppedPaths(drop->mimeData())) {
            // With an error code is_directory does not throw; a path it cannot examine counts as
            // no folder and goes on to the opening, which is guarded.
            std::error_code unknown;
            if (std::filesystem::is_directory(path, unknown))
                continue;
            drop->acceptProposedAction();
            // Guarded here, inside the event hook, so that a failed load is reported and the drop
            // still counts as handled.
            RunGuarded([&] { openIntoSource(path, ShownPath(path)); });
            break;
        }
        return true;
    });
}

// Reads the current file from the disk once more, in the encoding asked for instead of a detected
// one, and replaces what Source holds, edits included. With panel 1 empty there is no file to
// read. The path does not change, so panel 1 is left alone.
void TForm1::openAgainIn(TextEncoding encoding) {
    const QString current = StatusBar->panelText(1);
    if (current.isEmpty())
        return;
    const LoadedText loaded = LoadTextFileIn(LocalPath(current), encoding, Source->capacity());
    KeepAlive alive(ProgressBar);
    Source->setText(loaded.text, loaded.encoding, std::ref(alive));
}

void TForm1::N21Click() {
    openAgainIn(TextEncoding::Utf8);
}

void TForm1::N22Click() {
    openAgainIn(TextEncoding::Windows1251);
}

void TForm1::N19Click() {
    // The current file's name is the preset. A save under another name does not change panel 1, so
    // reopening still reads the file that was opened.
    const std::optional<QString> chosen = seams_->saveFile(StatusBar->panelText(1));
    if (!chosen)
        return;
    // The safe save: a failed save leaves the old file whole.
    KeepAlive alive(ProgressBar);
    // The bytes of Dest are written as they stand, so the file gets the encoding Dest is in.
    SaveTextFile(LocalPath(*chosen), Dest->text(), std::ref(alive));
    StatusBar->setPanelText(0, QStringLiteral("Перевод сохранен в файле ") + *chosen);
}

void TForm1::CopyBtnClick() {
    // copy() takes the selection only, so everything is selected first, and it stays selected
    // afterwards.
    Dest->selectAll();
    Dest->copy();
    StatusBar->setPanelText(0, QStringLiteral("Текст из нижнего окна скопирован в буфер обмена!"));
}

void TForm1::StatusBarMouseDown() {
    const QString current = StatusBar->panelText(1);
    if (current.isEmpty())
        return;
    // Panel 1 cuts a long path at its edge; the box shows it whole.
    seams_->messageBox(current, QStringLiteral("Сейчас работаем с файлом"),
                       QMessageBox::Information, QMessageBox::Ok);
}

// The handlers that only forward.

void TForm1::N7Click() {
    // The button, the menu item and the tool button all go through ConvertClick, so the open tab
    // decides for each of them.
    ConvertClick();
}

void TForm1::ToolButton1Click() {
    N17Click();
}

void TForm1::ToolButton3Click() {
    ConvertClick();
}

void TForm1::ToolButton15Click() {
    N24Click();
}

void TForm1::ToolButton5Click() {
    N19Click();
}

void TForm1::ToolButton7Click() {
    CopyBtnClick();
}

void TForm1::ToolButton14Click() {
    AboutBtnClick();
}

// Editing and clearing ----------------------------------------------------------

void TForm1::N1Click() {
    Source->cut();
}

void TForm1::N2Click() {
    Source->copy();
}

void TForm1::N3Click() {
    Source->paste();
}

void TForm1::N4Click() {
    Source->selectAll();
}

void TForm1::N8Click() {
    Dest->cut();
}

void TForm1::N9Click() {
    Dest->copy();
}

void TForm1::N10Click() {
    Dest->paste();
}

void TForm1::N12Click() {
    Dest->selectAll();
}

void TForm1::N20Click() {
    const auto answer =
        seams_->messageBox(QStringLiteral("Эта операция удалит весь текст из верхнего окна!"),
                           QStringLiteral("Уверены?"), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Only Yes clears; closing the box without an answer counts as Cancel and keeps the text.
    if (answer == QMessageBox::Yes)
        Source->setText({});
}

void TForm1::ToolButton10Click() {
    const auto answer =
        seams_->messageBox(QStringLiteral("Очистить текст во всех окнах?"), QString(),
                           QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No);
    // Closing the box counts as No, the escape button of a Yes and No pair.
    if (answer == QMessageBox::No)
        return;
    // Only the two editors are emptied; panel 1 keeps the current file, which can still be opened
    // again.
    Source->setText({});
    Dest->setText({});
}

// The table selector --------------------------------------------------------------

void TForm1::N13Click() {
    // The table file of the program's directory (or of the user's table folder),
    // whatever the letter case of its name; the command line shows it as the
    // editor is told to open it.
    const QString directory = TableDirectory();
    // A file named convtable.TXT is found too. When there is none, the usual name is put right
    // behind the directory, which therefore has to end with a separator.
    const std::string found = FindFileIgnoringCase(LocalPath(directory), "ConvTable.txt");
    const QString table =
        found.empty() ? directory + QStringLiteral("ConvTable.txt") : FromLocalPath(found);
    // Serves only as the caption of the failure message; the program started gets the path as an
    // argument of its own, without quotes.
    const QString commandLine = QStringLiteral("notepad.exe \"%1\"").arg(table);
#ifdef Q_OS_WIN
    const bool started = seams_->startProgram(QStringLiteral("notepad.exe"), {table});
#else
    const bool started = seams_->startProgram(QStringLiteral("xdg-open"), {table});
#endif
    if (!started)
        seams_->messageBox(QStringLiteral("Не удалось выполнить"), commandLine,
                           QMessageBox::Warning, QMessageBox::Ok);
}

void TForm1::N14Click() {
    Convertor->loadTable();
}

namespace {

// The checker's findings as the box lists them, in Russian.
QString describeFindings(const TableCheck& check) {
    // The note and the problems are gathered apart, so the note leads the text wherever it stood
    // among the findings. Of several notes the last one stays.
    QString note, problems;
    for (const TableFinding& finding : check.findings) {
        QString text = QString::fromStdString(finding.russian);
        if (finding.level == FindingLevel::Note) {
            // Makes a sentence of the note: "строк: 5" becomes "Строк: 5."
            note = text.left(1).toUpper() + text.mid(1) + QStringLiteral(".");
            continue;
        }
        const QString level = finding.level == FindingLevel::Error
                                  ? QStringLiteral("ошибка")
                                  : QStringLiteral("предупреждение");
        const QString where = finding.line == 0
                                  ? level.left(1).toUpper() + level.mid(1)
                                  : QStringLiteral("Строка %1: %2").arg(finding.line).arg(level);
        problems += where + QStringLiteral(": ") + text + QStringLiteral("\n");
    }
    if (problems.isEmpty())
        return QStringLiteral("Ошибок не найдено.\n") + note;
    // trimmed() takes off the line break that ends the last problem.
    return note + QStringLiteral("\n\n") + problems.trimmed();
}

} // namespace

void TForm1::N23Click() {
    // The file a reload would read.
    const TableCheck check = CheckTableFile(CurrentTableFile(), TableFileName);
    // The check reads the file and leaves the loaded table alone, so it also covers edits made
    // since the last load. Anything worse than a note turns the icon into a warning.
    seams_->messageBox(describeFindings(check), ApplicationTitle,
                       check.worst() == FindingLevel::Note ? QMessageBox::Information
                                                           : QMessageBox::Warning,
                       QMessageBox::Ok);
}

void TForm1::ConvertorChange() {
    if (Convertor->Tag == 0)
        seams_->messageBox(
            QStringLiteral("Бесполезно выбирать здесь что-либо; это лишь перечисление символов и "
                           "кодов, в которые они преобразуются. Представлено в виде справочной "
                           "информации. Щелкните правой клавишей мышки, если хотите изменить "
                           "таблицу."),
            QString(), QMessageBox::Information, QMessageBox::Ok);
    // Set once the box is closed, so the explanation comes up once per run. The chosen line itself
    // is not used: conversions take the whole table.
    Convertor->Tag = 1;
}

// The About window --------------------------------------------------------------

void TForm1::AboutBtnClick() {
    // main creates the About window after this one and clears the pointer when the event loop
    // ends, so it can be null.
    if (AboutForm != nullptr)
        AboutForm->exec();
}

} // namespace sorvinta
