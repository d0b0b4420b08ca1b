// The main window "Form1": the two pages "Несколько файлов" (Multi) and "Один
// файл" (Single), the bottom panel with the convert, copy and help buttons and
// the table selector, and the status strip. Every control carries its name as
// its objectName; each command is one handler named after its control.
#pragma once

#include "BatchView.h"
#include "Encoding.h"
#include "FileQueue.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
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

    // Bottom panel.
    QFrame* Panel1;           // the bottom panel
    QPushButton* Convert;     // "Преобразовать!"
    QPushButton* CopyBtn;     // "Копировать перевод"
    QPushButton* AboutBtn;    // the question mark: the About window
    TableSelector* Convertor; // the table selector, holding the table

    // Status strip.
    StatusStrip* Panel4;       // the status strip
    TStatusBar* StatusBar;     // panel 0 messages and hints, panel 1 the open file
    QProgressBar* ProgressBar; // over the status bar during a conversion

    // Pages.
    QTabWidget* PageControl1; // the two pages
    QWidget* Multi;           // "Несколько файлов"
    QWidget* Single;          // "Один файл"

    // Page "Несколько файлов".
    QFrame* Panel5;                      // the browsing controls and the folder field
    QFrame* Panel7;                      // the drives and directories
    QFrame* Panel8;                      // the files
    QFrame* Panel10;                     // the folder field and its button
    QFrame* Panel9;                      // the buttons and counters between the lists
    QFrame* Panel6;                      // around the queue
    DriveComboBox* DriveComboBox1;       // the drives
    DirectoryListBox* DirectoryListBox1; // the directories
    FileListBox* FileListBox1;           // the files of the directory
    QLineEdit* Folder;                   // the output folder
    QToolButton* SpeedButton1;           // the folder browser
    QPushButton* BitBtn1;                // "Добавить"
    QPushButton* BitBtn2;                // "Удалить"
    QPushButton* BitBtn3;                // "Добавить все"
    QPushButton* BitBtn4;                // "Удалить все"
    QLabel* L1;                          // "Статус:"
    QLabel* L2;                          // the number of the file being converted
    QLabel* L3;                          // "из"
    QLabel* L4;                          // the number of files in the run
    QProgressBar* ProgressBar1;          // the batch bar
    ScrollWidthList* ListBox1;           // the file queue

    // Page "Один файл".
    QToolBar* ToolBar1;
    QToolButton* ToolButton1;   // open
    QWidget* ToolButton2;       // a gap
    QToolButton* ToolButton3;   // convert
    QToolButton* ToolButton15;  // convert back, right after it
    QWidget* ToolButton4;       // a gap
    QToolButton* ToolButton5;   // save
    QWidget* ToolButton6;       // a gap
    QToolButton* ToolButton7;   // copy the result
    QWidget* ToolButton8;       // a gap
    QWidget* ToolButton9;       // a gap
    QToolButton* ToolButton10;  // clear both editors
    QWidget* ToolButton11;      // a gap
    QWidget* ToolButton12;      // a gap
    QWidget* ToolButton13;      // a gap
    QToolButton* ToolButton14;  // the About window
    QFrame* Panel2;             // around Source
    QSplitterHandle* Splitter1; // between the editors
    QFrame* Panel3;             // around Dest
    Memo* Source;               // the upper editor: the text to convert
    Memo* Dest;                 // the lower editor: the result

    // Context menus.
    QMenu* SourceMenu;    // Source's context menu
    QAction* N17;         // "Открыть..."
    QAction* N21;         // "Открыть заново как UTF-8"
    QAction* N22;         // "Открыть заново как Windows-1251"
    QAction* N16;         // a separator line
    QAction* N1;          // "Вырезать"
    QAction* N2;          // "Копировать"
    QAction* N3;          // "Вставить"
    QAction* N5;          // a separator line
    QAction* N20;         // "Удалить все"
    QAction* N4;          // "Выделить все"
    QAction* N6;          // a separator line
    QAction* N7;          // "Преобразовать!"
    QMenu* DestMenu;      // Dest's context menu
    QAction* N19;         // "Сохранить..."
    QAction* N18;         // a separator line
    QAction* N8;          // "Вырезать"
    QAction* N9;          // "Копировать"
    QAction* N10;         // "Вставить"
    QAction* N11;         // a separator line
    QAction* N12;         // "Выделить все"
    QAction* N25;         // a separator line
    QAction* N24;         // "Преобразовать обратно в верхнее окно"
    QMenu* ConvTableMenu; // Convertor's context menu
    QAction* N13;         // "Изменить..."
    QAction* N15;         // a separator line
    QAction* N14;         // "Перезагрузить"
    QAction* N23;         // "Проверить таблицу..."

    // Handlers.
    void FormShow();           // loads the table at the first show
    void ConvertClick();       // Convert, on either page
    void N17Click();           // Открыть...
    void N21Click();           // Открыть заново как UTF-8
    void N22Click();           // Открыть заново как Windows-1251
    void N19Click();           // Сохранить...
    void CopyBtnClick();       // Копировать перевод
    void StatusBarMouseDown(); // tells the open file
    void N7Click();            // Преобразовать! (Source's menu)
    void ToolButton1Click();   // open
    void ToolButton3Click();   // convert
    void ToolButton5Click();   // save
    void ToolButton7Click();   // copy the result
    void N1Click();            // Вырезать (Source)
    void N2Click();            // Копировать (Source)
    void N3Click();            // Вставить (Source)
    void N4Click();            // Выделить все (Source)
    void N8Click();            // Вырезать (Dest)
    void N9Click();            // Копировать (Dest)
    void N10Click();           // Вставить (Dest)
    void N12Click();           // Выделить все (Dest)
    void N24Click();           // convert back into Source (Dest's menu)
    void ToolButton15Click();  // convert back
    void N20Click();           // Удалить все (Source)
    void ToolButton10Click();  // clear both editors
    void N13Click();           // Изменить... (the table)
    void N14Click();           // Перезагрузить (the table)
    void N23Click();           // Проверить таблицу...
    void ConvertorChange();    // a line chosen in the table selector
    void AboutBtnClick();      // the About window
    void ToolButton14Click();  // the About window

    // Page "Несколько файлов": the queue, the output folder and the batch run.
    void FileListBox1DblClick();                // queues the file
    void BitBtn1Click();                        // Добавить
    void BitBtn3Click();                        // Добавить все
    void ListBox1DblClick();                    // removes the entry
    void BitBtn2Click();                        // Удалить
    void BitBtn4Click();                        // Удалить все
    void FileListBox1Enter();                   // Добавить becomes the default button
    void ListBox1Enter();                       // Удалить becomes the default button
    void DirectoryListBox1Change();             // the folder field follows the directory
    void SpeedButton1Click();                   // the folder browser
    void ShowHideLabels(bool visible) override; // the counters and the batch bar

    // The file queue that ListBox1 shows.
    const FileQueue& fileQueue() const { return queue_; }

protected:
    void showEvent(QShowEvent* event) override;

    // Paints what the run has changed, before each file (at most once per screen
    // frame) and when a file's busy look goes on.
    void repaintNow() override;
    // The painting itself; tests that look at the screen during a run take
    // their pictures right after it.
    virtual void paintRun();
    // The shortest time between two paints of a run; tests that look at every
    // file set it to 0.
    qint64 runFrameMs_ = 16;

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

    // Opens a file into Source as "Открыть..." does; shown goes into panel 1.
    void openIntoSource(const std::string& path, const QString& shown);
    // Drops of files from a file manager.
    void openWhatIsDroppedOnSource();
    void queueWhatIsDroppedOn(QListWidget* list);
    void queueDropped(const std::vector<std::string>& paths);

    // Reads the current file (panel 1) again into Source in the encoding given.
    void openAgainIn(TextEncoding encoding);

    // The convert command on the page "Несколько файлов".
    void RunBatch();
    void ConvertSingleText();
    // Puts what work makes into the editor, in the encoding given, with the
    // busy look, the bar and the status texts of a conversion; work gets the
    // progress callback.
    template <class Work> void showConverting(Memo* into, TextEncoding encoding, Work work);

    // The batch run's effects (BatchView).
    void showTotal(int total) override;
    void showFileNumber(int number) override;
    std::string statusText() const override;
    void showFileBusy() override;
    void showFileProgress(int percent) override;
    void showFileDone() override;
    void showFileFailed(const std::string& statusBefore) override;
    void showRunDone() override;
    void showUnconvertedFiles(const std::vector<LeftUnconverted>& files) override;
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
    QElapsedTimer runPaintClock_; // since the run's last paint
    bool busyLookDue_ = false;
    bool busyLookShown_ = false;
};

extern TForm1* Form1;

} // namespace sorvinta
