// The main window "Form1": the two pages "Несколько файлов" (Multi) and "Один
// файл" (Single), the bottom panel with the convert, copy and help buttons and
// the table selector, and the status strip. Every control carries its name as
// its objectName; each command is one handler named after its control.
#pragma once

#include "BatchView.h"
#include "FileQueue.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QSplitterHandle;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace sorvinta {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class HintDisplay;
class Memo;
class ProgressRedraw;
class QueueMirror;
class ScrollWidthList;
class StatusStrip;
class TStatusBar;
class TableSelector;
class WindowSeams;

// The window is the batch run's view: the run's effects land on its controls.
class TForm1 : public QWidget, private BatchView {
public:
    // With the real dialogs, message boxes and program start.
    TForm1();
    // With stand-ins for them; seams must outlive the window.
    explicit TForm1(WindowSeams& seams);
    ~TForm1() override;

    WindowSeams& seams() const { return *seams_; }

    // Bottom panel.
    QFrame* Panel1;
    QPushButton* Convert;
    QPushButton* CopyBtn;
    QPushButton* AboutBtn;
    TableSelector* Convertor;

    // Status strip.
    StatusStrip* Panel4;
    TStatusBar* StatusBar;
    QProgressBar* ProgressBar;

    // Pages.
    QTabWidget* PageControl1;
    QWidget* Multi;
    QWidget* Single;

    // Page "Несколько файлов".
    QFrame* Panel5;
    QFrame* Panel7;
    QFrame* Panel8;
    QFrame* Panel10;
    QFrame* Panel9;
    QFrame* Panel6;
    DriveComboBox* DriveComboBox1;
    DirectoryListBox* DirectoryListBox1;
    FileListBox* FileListBox1;
    QLineEdit* Folder;
    QToolButton* SpeedButton1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QLabel* L1;
    QLabel* L2;
    QLabel* L3;
    QLabel* L4;
    QProgressBar* ProgressBar1;
    ScrollWidthList* ListBox1;

    // Page "Один файл".
    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QWidget* ToolButton2;
    QToolButton* ToolButton3;
    QWidget* ToolButton4;
    QToolButton* ToolButton5;
    QWidget* ToolButton6;
    QToolButton* ToolButton7;
    QWidget* ToolButton8;
    QWidget* ToolButton9;
    QToolButton* ToolButton10;
    QWidget* ToolButton11;
    QWidget* ToolButton12;
    QWidget* ToolButton13;
    QToolButton* ToolButton14;
    QFrame* Panel2;
    QSplitterHandle* Splitter1;
    QFrame* Panel3;
    Memo* Source;
    Memo* Dest;

    // Context menus.
    QMenu* SourceMenu;
    QAction* N17;
    QAction* N16;
    QAction* N1;
    QAction* N2;
    QAction* N3;
    QAction* N5;
    QAction* N20;
    QAction* N4;
    QAction* N6;
    QAction* N7;
    QMenu* DestMenu;
    QAction* N19;
    QAction* N18;
    QAction* N8;
    QAction* N9;
    QAction* N10;
    QAction* N11;
    QAction* N12;
    QMenu* ConvTableMenu;
    QAction* N13;
    QAction* N15;
    QAction* N14;

    // Handlers.
    void FormShow();
    void ConvertClick();
    void N17Click();
    void N19Click();
    void CopyBtnClick();
    void StatusBarMouseDown();
    void N7Click();
    void ToolButton1Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void ToolButton7Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N8Click();
    void N9Click();
    void N10Click();
    void N12Click();
    void N20Click();
    void ToolButton10Click();
    void N13Click();
    void N14Click();
    void ConvertorChange();
    void AboutBtnClick();
    void ToolButton14Click();

    // Page "Несколько файлов": the queue, the output folder and the batch run.
    void FileListBox1DblClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void ListBox1DblClick();
    void BitBtn2Click();
    void BitBtn4Click();
    void FileListBox1Enter();
    void ListBox1Enter();
    void DirectoryListBox1Change();
    void SpeedButton1Click();
    void ShowHideLabels(bool visible) override;

    // The file queue that ListBox1 shows.
    const FileQueue& fileQueue() const { return queue_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit TForm1(std::unique_ptr<WindowSeams> ownSeams, WindowSeams* seams);

    void buildWindow();
    void buildBottomPanel();
    void buildStatusStrip();
    void buildPages();
    void buildMultiPage();
    void buildSinglePage();
    void buildToolBar();
    void buildEditors(QSplitter* panes);
    void buildSourceMenu();
    void buildDestMenu();
    void buildConvTableMenu();
    void connectHandlers();
    void connectMultiPage();
    void pressDefaultButtonOnEnter(QWidget* control);
    void setKeyboardTabbing();
    void placeAtScreenCentre();

    // The convert command on the page "Несколько файлов".
    void RunBatch();
    void ConvertSingleText();

    // The batch run's effects (BatchView).
    void showTotal(int total) override;
    void showFileNumber(int number) override;
    void repaintNow() override;
    std::string statusText() const override;
    void showFileBusy() override;
    void showFileProgress(int percent) override;
    void showFileDone() override;
    void showFileFailed(const std::string& statusBefore) override;
    void showRunDone() override;
    void showFileIdle();
    void showBusyLookIfDue();

    std::unique_ptr<WindowSeams> ownSeams_;
    WindowSeams* seams_;
    HintDisplay* hints_ = nullptr;
    bool shownBefore_ = false;

    FileQueue queue_;
    std::unique_ptr<QueueMirror> queueMirror_;
    // The batch bar's redraw, for the length of a run.
    std::unique_ptr<ProgressRedraw> batchBar_;
    static constexpr qint64 BusyLookDelayMs = 16; // one screen frame
    QElapsedTimer fileClock_;
    bool busyLookDue_ = false;
    bool busyLookShown_ = false;
};

extern TForm1* Form1;

} // namespace sorvinta
