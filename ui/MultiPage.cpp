// The page "Несколько файлов": the browsing controls, the file queue in ListBox1,
// the output folder and the batch run, which reports to the window as its view.
#include "Unit1.h"

#include "BatchRun.h"
#include "Drops.h"
#include "ErrorReport.h"
#include "EventHook.h"
#include "FileControls.h"
#include "FileNames.h"
#include "ProgressRedraw.h"
#include "QueueMirror.h"
#include "ScrollWidthList.h"
#include "Seams.h"
#include "StatusStrip.h"
#include "TableSelector.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <vector>

namespace sorvinta {

namespace {

// The row of the selected entry, or -1 when none is selected.
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

bool isPlainEnter(const QKeyEvent* key) {
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    return enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

void TForm1::connectMultiPage() {
    queueMirror_ = std::make_unique<QueueMirror>(ListBox1);
    queue_.setObserver(queueMirror_.get());

    const auto onClick = [this](QAbstractButton* button, void (TForm1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                Guarded([this, handler] { (this->*handler)(); }));
    };
    onClick(BitBtn1, &TForm1::BitBtn1Click);
    onClick(BitBtn2, &TForm1::BitBtn2Click);
    onClick(BitBtn3, &TForm1::BitBtn3Click);
    onClick(BitBtn4, &TForm1::BitBtn4Click);
    onClick(SpeedButton1, &TForm1::SpeedButton1Click);

    // A double-click anywhere in a list; one on an entry selects that entry first.
    const auto onDoubleClick = [this](QListWidget* list, void (TForm1::*handler)()) {
        OnEvent(list->viewport(), QEvent::MouseButtonDblClick,
                [this, list, handler](QEvent* event) {
                    const auto* mouse = static_cast<QMouseEvent*>(event);
                    if (QListWidgetItem* item = list->itemAt(mouse->position().toPoint()))
                        list->setCurrentItem(item);
                    (this->*handler)();
                    return false;
                });
    };
    onDoubleClick(FileListBox1, &TForm1::FileListBox1DblClick);
    onDoubleClick(ListBox1, &TForm1::ListBox1DblClick);

    OnEvent(FileListBox1, QEvent::FocusIn, [this](QEvent*) {
        FileListBox1Enter();
        return false;
    });
    OnEvent(ListBox1, QEvent::FocusIn, [this](QEvent*) {
        ListBox1Enter();
        return false;
    });

    connect(DirectoryListBox1, &DirectoryListBox::changed, this,
            Guarded([this] { DirectoryListBox1Change(); }));
    DirectoryListBox1->setEnterOpensDirectory(
        [this] { return !BitBtn1->isDefault() && !BitBtn2->isDefault(); });
    for (QWidget* control :
         {static_cast<QWidget*>(FileListBox1), static_cast<QWidget*>(ListBox1),
          static_cast<QWidget*>(DirectoryListBox1), static_cast<QWidget*>(Folder)})
        pressDefaultButtonOnEnter(control);
    for (QListWidget* list :
         {static_cast<QListWidget*>(FileListBox1), static_cast<QListWidget*>(ListBox1)})
        queueWhatIsDroppedOn(list);
}

// Files dropped from a file manager on the file list or the queue are queued;
// a folder among them by its plain files.
void TForm1::queueWhatIsDroppedOn(QListWidget* list) {
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    const auto takes = [](QEvent* event) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (DroppedPaths(drag->mimeData()).empty())
            return false;
        drag->acceptProposedAction();
        return true;
    };
    OnEvent(list->viewport(), QEvent::DragEnter, takes);
    OnEvent(list->viewport(), QEvent::DragMove, takes);
    OnEvent(list->viewport(), QEvent::Drop, [this](QEvent* event) {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::vector<std::string> paths = DroppedPaths(drop->mimeData());
        if (paths.empty())
            return BringsUrls(drop->mimeData()); // web addresses: nothing, and no box
        drop->acceptProposedAction();
        RunGuarded([&] { queueDropped(paths); });
        return true;
    });
}

// Each through the queue's own rules, as "Добавить" and "Добавить все" add.
void TForm1::queueDropped(const std::vector<std::string>& paths) {
    QueueMirror::Gathered gathered(*queueMirror_);
    for (const std::string& path : paths) {
        std::error_code unknown;
        if (std::filesystem::is_directory(path, unknown))
            queue_.addAll(path, PlainFilesOf(path));
        else
            queue_.add(path);
    }
}

// Outside a dialog Qt presses no default button, so these controls, which have no
// use of their own for Enter, press it themselves.
void TForm1::pressDefaultButtonOnEnter(QWidget* control) {
    OnEvent(control, QEvent::KeyPress, [this](QEvent* event) {
        if (!isPlainEnter(static_cast<QKeyEvent*>(event)))
            return false;
        for (QPushButton* button : {BitBtn1, BitBtn2}) {
            if (button->isDefault()) {
                button->click();
                return true;
            }
        }
        return false;
    });
}

// The queue ---------------------------------------------------------------------

// The queue takes the names' bytes, whatever they read as.
void TForm1::FileListBox1DblClick() {
    const std::string name = FileListBox1->selectedFileName();
    if (name.empty())
        return;
    queue_.add(FullPathOf(DirectoryListBox1->directory(), name));
}

void TForm1::BitBtn1Click() {
    if (!FileListBox1->selectedFileName().empty())
        FileListBox1DblClick();
}

void TForm1::BitBtn3Click() {
    QueueMirror::Gathered gathered(*queueMirror_);
    queue_.addAll(DirectoryListBox1->directory(), FileListBox1->fileNames());
}

void TForm1::ListBox1DblClick() {
    const int row = selectedRow(ListBox1);
    if (row >= 0)
        queue_.removeAt(static_cast<std::size_t>(row));
}

void TForm1::BitBtn2Click() {
    ListBox1DblClick();
}

void TForm1::BitBtn4Click() {
    queue_.clear();
}

void TForm1::FileListBox1Enter() {
    BitBtn1->setDefault(true);
    BitBtn2->setDefault(false);
}

void TForm1::ListBox1Enter() {
    BitBtn2->setDefault(true);
    BitBtn1->setDefault(false);
}

// The output folder -----------------------------------------------------------------

// The field shows the folder as the lists do and keeps its bytes for the run.
void TForm1::DirectoryListBox1Change() {
    std::string folder = DirectoryListBox1->directory();
    if (folder.empty()) {
        ShowPathIn(Folder, folder);
        return;
    }
    if (!folder.ends_with('/'))
        folder += '/';
    ShowPathIn(Folder, folder + "Ready");
}

void TForm1::SpeedButton1Click() {
    const std::optional<QString> chosen = seams_->browseFolder(
        QStringLiteral("Выберите папку для сохранения преобразованных файлов:"));
    if (chosen)
        Folder->setText(*chosen);
}

// The batch run ------------------------------------------------------------------

// The files are read and converted in plain texts of the run, so the editors
// keep their texts whatever happens; an error goes on to the error report.
void TForm1::RunBatch() {
    sorvinta::RunBatch(*this, queue_, PathIn(Folder), Convertor->table());
}

// While the indicators show, the batch bar is drawn at most once per screen frame.
void TForm1::ShowHideLabels(bool visible) {
    for (QWidget* indicator :
         {static_cast<QWidget*>(L1), static_cast<QWidget*>(L2), static_cast<QWidget*>(L3),
          static_cast<QWidget*>(L4), static_cast<QWidget*>(ProgressBar1)})
        indicator->setVisible(visible);
    if (visible)
        batchBar_ = std::make_unique<ProgressRedraw>(ProgressBar1);
    else
        batchBar_.reset();
    runPaintClock_.invalidate(); // a new run paints its first file at once
}

void TForm1::showTotal(int total) {
    L4->setText(QString::number(total));
    L4->adjustSize();
}

void TForm1::showFileNumber(int number) {
    L2->setText(QString::number(number));
    L2->adjustSize();
}

// Paints what the run changes at once, as the platform's own "update now" does,
// without taking any input; at most once per screen frame, the first file
// always. The update requests that widgets post wait for a timer, which does
// not run while the run holds the thread, so they cannot be relied on here.
void TForm1::repaintNow() {
    if (runPaintClock_.isValid() && runPaintClock_.elapsed() < runFrameMs_)
        return;
    paintRun();
    runPaintClock_.start(); // a frame of work from the end of this paint on
}

void TForm1::paintRun() {
    // The queue lays its entries out only when its own timer fires; without
    // this it would paint nothing but its background.
    ListBox1->doItemsLayout();
    for (QWidget* changed : {static_cast<QWidget*>(Panel9), ListBox1->viewport(),
                             static_cast<QWidget*>(Convert), static_cast<QWidget*>(Panel4)})
        changed->repaint();
}

std::string TForm1::statusText() const {
    return StatusBar->panelText(0).toStdString();
}

// The busy look of a file goes on the controls once the file has taken a frame:
// the look of a quicker file would be undone before anything paints it, and
// putting it on and off would only cost the next repaint its drawing.
void TForm1::showFileBusy() {
    busyLookDue_ = true;
    fileClock_.start();
}

void TForm1::showBusyLookIfDue() {
    if (!busyLookDue_ || fileClock_.elapsed() < BusyLookDelayMs)
        return;
    busyLookDue_ = false;
    busyLookShown_ = true;
    Convert->setText(QStringLiteral("Преобразование..."));
    StatusBar->setPanelText(0, QStringLiteral("Идет преобразование текста..."));
    ProgressBar->setValue(0);
    ProgressBar->show();
    repaintNow();
}

void TForm1::showFileProgress(int percent) {
    showBusyLookIfDue();
    if (batchBar_)
        (*batchBar_)(percent);
    else
        ProgressBar1->setValue(percent);
}

void TForm1::showFileIdle() {
    if (batchBar_)
        batchBar_->finishLater(); // drawn with the repaint before the next file
    busyLookDue_ = false;
    if (!busyLookShown_)
        return;
    busyLookShown_ = false;
    Convert->setText(QStringLiteral("Преобразовать!"));
    ProgressBar->hide();
}

void TForm1::showFileDone() {
    showFileIdle();
    StatusBar->setPanelText(0, QStringLiteral("Преобразование текста завершено!"));
}

void TForm1::showFileFailed(const std::string& statusBefore) {
    showFileIdle();
    StatusBar->setPanelText(0, QString::fromStdString(statusBefore));
}

void TForm1::showRunDone() {
    seams_->messageBox(QStringLiteral("Преобразование завершено!"), QString(),
                       QMessageBox::Information, QMessageBox::Ok);
}

// The files whose pages still hold characters beyond ASCII, the first twenty of them.
void TForm1::showUnconvertedFiles(const std::vector<LeftUnconverted>& files) {
    constexpr std::size_t Listed = 20;
    QString text = QStringLiteral("В этих файлах остались символы, которых нет в таблице:\n");
    for (std::size_t k = 0; k < files.size() && k < Listed; ++k)
        text += QStringLiteral("\n%1 — %2").arg(ShownPath(files[k].path)).arg(files[k].count);
    if (files.size() > Listed)
        text += QStringLiteral("\nи ещё %1").arg(files.size() - Listed);
    seams_->messageBox(text, ApplicationTitle, QMessageBox::Warning, QMessageBox::Ok);
}

} // namespace sorvinta
