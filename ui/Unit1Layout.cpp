// The controls of the main window, built page by page; the handlers are in Unit1.cpp.
#include "Unit1.h"

#include "Controls.h"
#include "EditorSplitter.h"
#include "FileControls.h"
#include "Hints.h"
#include "Memo.h"
#include "Pictures.h"
#include "ScrollWidthList.h"
#include "StatusStrip.h"
#include "TableSelector.h"

#include "EventHook.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorvinta {

namespace {

// Installs itself as parent's layout, so call it once per widget: Qt refuses a second layout on
// the same one. Spacing is zero, so gaps come from explicit addSpacing calls. Of the panels laid
// out this way, the bevelled ones pass a margin of 1 and the flat ones keep 0.
QVBoxLayout* column(QWidget* parent, int margin = 0) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

// The horizontal twin of column(). A null parent is allowed and gives a free layout, which must
// then be handed to another one with addLayout, as buildMultiPage does for the two lists; until
// then nothing owns it.
QHBoxLayout* row(QWidget* parent, int margin = 0) {
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

// The range is 0 to 100, so setValue takes a percentage directly.
QProgressBar* makeProgressBar(QWidget* parent, const QString& name, Qt::Orientation orientation) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setOrientation(orientation);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    // An explicit hide also keeps the bar out of sight when its parent is first shown; it stays so
    // until something calls show or setVisible on it.
    bar->hide();
    return bar;
}

// The browsing controls, linked: the drive selector moves the directory list,
// which points the file list at its directory. Only the file list is a tab stop.
DriveComboBox* makeDriveComboBox(QWidget* parent) {
    auto* drives = new DriveComboBox(parent);
    drives->setObjectName("DriveComboBox1");
    // ClickFocus still lets the mouse give it the keyboard, but Tab passes it by.
    drives->setFocusPolicy(Qt::ClickFocus);
    return drives;
}

DirectoryListBox* makeDirectoryListBox(QWidget* parent) {
    auto* directories = new DirectoryListBox(parent);
    directories->setObjectName("DirectoryListBox1");
    directories->setFocusPolicy(Qt::ClickFocus);
    return directories;
}

// Sets no focus policy, unlike the two makers above, because this list is the first stop in
// setKeyboardTabbing.
FileListBox* makeFileListBox(QWidget* parent) {
    auto* files = new FileListBox(parent);
    files->setObjectName("FileListBox1");
    return files;
}

// An empty widget of fixed size instead of QToolBar's own separator, which would be a QAction and
// might draw a line. Neighbouring gaps add up: ToolButton11 to ToolButton13 make 3 × 8 = 24
// pixels, besides any spacing of the bar itself.
QWidget* makeToolSeparator(QToolBar* bar, const QString& name) {
    auto* gap = new QWidget(bar);
    gap->setObjectName(name);
    gap->setFixedSize(8, 22);
    bar->addWidget(gap);
    return gap;
}

// Appends to the bar, so the order of calls is the order on screen. An empty hint means that no
// hint is attached, as for ToolButton14.
QToolButton* makeToolButton(QToolBar* bar, const QString& name, Picture picture,
                            const QString& hint) {
    QToolButton* button = MakePictureButton(bar, name, PictureIcon(picture));
    button->setFixedSize(23, 22);
    button->setAutoRaise(true);
    if (!hint.isEmpty())
        SetHint(button, hint);
    // The bar wraps the button in a QAction and controls its visibility through it; to hide a
    // button later, use that action, since hide() on the button itself does not hold in a
    // QToolBar.
    bar->addWidget(button);
    return button;
}

// The menu owns the action, so the pointer is valid as long as the menu is. An ampersand in the
// caption marks the next letter as the keyboard mnemonic.
QAction* addItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

QAction* addItem(QMenu* menu, const QString& name, const QString& caption, Picture picture) {
    QAction* item = addItem(menu, name, caption);
    item->setIcon(PictureIcon(picture));
    return item;
}

QAction* addSeparator(QMenu* menu, const QString& name) {
    QAction* line = menu->addSeparator();
    line->setObjectName(name);
    return line;
}

// Makes both editors alike; what differs, such as the colour of Dest, is set by buildEditors
// afterwards.
Memo* makeEditor(QWidget* parent, const QString& name, const QString& hint) {
    auto* editor = new Memo(parent);
    editor->setObjectName(name);
    SetHint(editor, hint);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A size in pixels set on the editor itself, so the point size that buildWindow gives the
    // window is not inherited here.
    fixed.setPixelSize(13);
    editor->setFont(fixed);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With both scroll bars permanently shown, the text area keeps its size however long the text
    // or its lines become.
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab types a tab character here instead of moving on to the next control.
    editor->setTabChangesFocus(false);
    // Replaces the editor's built-in menu: a right click now only emits
    // customContextMenuRequested, and SourceMenu or DestMenu has to be popped up in answer to it.
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    return editor;
}

} // namespace

// Builds in a fixed order: the page control, bottom panel and status strip must exist before the
// layout takes them, and the controls of both pages before setKeyboardTabbing links them. The
// member pointers have no value until their build method has run.
void TForm1::buildWindow() {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Сорвинта"));
    setWindowIcon(PictureIcon(Picture::AppIcon));
    QFont font = this->font();
    font.setPointSize(WindowFontPointSize);
    // Set before any child exists; children without a font of their own inherit it.
    setFont(font);
    resize(562, 355);

    buildPages();
    buildBottomPanel();
    buildStatusStrip();
    QVBoxLayout* layout = column(this);
    // The pages have the only stretch factor, so extra height goes to them; Panel1 stays at its
    // fixed 41 pixels.
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Panel1);
    layout->addWidget(Panel4);

    buildSourceMenu();
    buildDestMenu();
    buildConvTableMenu();
    setKeyboardTabbing();
}

// The controls sit at fixed coordinates without a layout. The buttons start at 8 and are 25 high,
// ending at 33, which leaves the same 8 pixels below in a panel of 41. Only Convertor follows the
// width.
void TForm1::buildBottomPanel() {
    Panel1 = MakePanel(this, "Panel1", Bevel::Lowered);
    Panel1->setFixedHeight(41);
    SetHint(Panel1, QStringLiteral("Готово!"));

    Convert = MakeButton(Panel1, "Convert", QStringLiteral("Преобразовать!"),
                         PictureIcon(Picture::Convert));
    Convert->setGeometry(8, 8, 161, 25);
    SetHint(Convert,
            QStringLiteral("Выполняет преобразование верхнего текста в escape-последовательности"));

    CopyBtn = MakeButton(Panel1, "CopyBtn", QStringLiteral("Копировать перевод"),
                         PictureIcon(Picture::Copy));
    CopyBtn->setGeometry(208, 8, 161, 25);
    SetHint(CopyBtn, QStringLiteral("Копирует получившийся текст в буфер обмена"));

    AboutBtn = MakeButton(Panel1, "AboutBtn", QString(), PictureIcon(Picture::Help));
    AboutBtn->setGeometry(408, 8, 33, 25);
    SetHint(AboutBtn, QStringLiteral("Справка"));

    Convertor = new TableSelector(Panel1);
    Convertor->setObjectName("Convertor");
    Convertor->setFocusPolicy(Qt::ClickFocus);
    Convertor->setContextMenuPolicy(Qt::CustomContextMenu);
    SetHint(Convertor,
            QStringLiteral("Это таблица, согласно которой производится преобразование."));
    // The selector keeps its distance from the right edge; the buttons keep their places.
    constexpr int ConvertorLeft = 480;
    constexpr int ConvertorRightGap = 9;
    // The width of 73 fits the initial window: 562 - 480 - 9 = 73. The resize hook below computes
    // the same figure from the panel's actual width.
    Convertor->setGeometry(ConvertorLeft, 8, 73, 21);
    OnEvent(Panel1, QEvent::Resize, [this](QEvent*) {
        // At a panel width of 700 the selector becomes 700 - 480 - 9 = 211 wide. At 489 or less
        // the difference is zero or negative, and max holds the width at 0, since a negative one
        // makes no valid geometry. The height is kept as it is.
        Convertor->setGeometry(ConvertorLeft, 8,
                               std::max(0, Panel1->width() - ConvertorLeft - ConvertorRightGap),
                               Convertor->height());
        return false;
    });
}

// The bar and the progress bar are made by the strip; the two members only point into it, so they
// must not be used once Panel4 is gone.
void TForm1::buildStatusStrip() {
    Panel4 = new StatusStrip(this);
    StatusBar = Panel4->statusBar();
    ProgressBar = Panel4->progressBar();
    SetHint(StatusBar, QStringLiteral("Готово!"));
    StatusBar->setPanelText(0, QStringLiteral("Готово!"));
}

void TForm1::buildPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setFocusPolicy(Qt::NoFocus);
    // The tab bar is a widget of its own with its own focus policy, so it is switched off
    // separately to keep keyboard focus off the tabs.
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setAttribute(Qt::WA_Hover);
    buildMultiPage();
    buildSinglePage();
    // The order of these two calls fixes the page indexes: Multi is 0 and Single is 1. Both pages
    // must already be built.
    PageControl1->addTab(Multi, QStringLiteral("Несколько файлов"));
    PageControl1->addTab(Single, QStringLiteral("Один файл"));
    PageControl1->setCurrentIndex(0);
}

// Lays out three columns. The first two have fixed widths, 281 + 104 = 385, and the queue takes
// what remains, so in a window 562 wide it gets at most 177 pixels. Widening the window widens
// only the queue.
void TForm1::buildMultiPage() {
    Multi = new QWidget(PageControl1);
    Multi->setObjectName("Multi");

    Panel5 = MakePanel(Multi, "Panel5", Bevel::Lowered);
    Panel5->setFixedWidth(281);
    Panel7 = MakePanel(Panel5, "Panel7", Bevel::None);
    Panel7->setFixedWidth(145);
    DriveComboBox1 = makeDriveComboBox(Panel7);
    DirectoryListBox1 = makeDirectoryListBox(Panel7);
    QVBoxLayout* browse = column(Panel7);
    browse->addSpacing(8);
    browse->addWidget(DriveComboBox1);
    browse->addSpacing(6);
    browse->addWidget(DirectoryListBox1, 1);

    Panel8 = MakePanel(Panel5, "Panel8", Bevel::None);
    FileListBox1 = makeFileListBox(Panel8);
    column(Panel8)->addWidget(FileListBox1);
    // The chain is linked from drives to directories to files, so all three controls must have
    // been made by now.
    DriveComboBox1->setDirList(DirectoryListBox1);
    DirectoryListBox1->setFileList(FileListBox1);

    Panel10 = MakePanel(Panel5, "Panel10", Bevel::None);
    Panel10->setFixedHeight(34);
    Folder = new QLineEdit(Panel10);
    Folder->setObjectName("Folder");
    // Fixed coordinates work here because Panel5 never changes its width. The field ends at 4 +
    // 243 = 247 and the button runs from 252 to 275, inside the 279 pixels left by the margins of
    // 1.
    Folder->setGeometry(4, 6, 243, 21);
    SpeedButton1 = MakePictureButton(Panel10, "SpeedButton1", PictureIcon(Picture::FolderSearch));
    SpeedButton1->setGeometry(252, 6, 23, 22);
    SetHint(SpeedButton1, QStringLiteral("Папка для сохранения преобразованных файлов"));

    QVBoxLayout* left = column(Panel5, 1);
    // Has no parent at first; addLayout below gives it to the column, which then owns it.
    QHBoxLayout* lists = row(nullptr);
    lists->addWidget(Panel7);
    lists->addWidget(Panel8, 1);
    left->addLayout(lists, 1);
    left->addWidget(Panel10);

    Panel9 = MakePanel(Multi, "Panel9", Bevel::None);
    Panel9->setFixedWidth(104);
    BitBtn1 =
        MakeButton(Panel9, "BitBtn1", QStringLiteral("Добавить"), PictureIcon(Picture::GreenRight));
    BitBtn1->setLayoutDirection(Qt::RightToLeft); // the picture right of the caption
    BitBtn1->setGeometry(8, 8, 89, 25);
    BitBtn2 =
        MakeButton(Panel9, "BitBtn2", QStringLiteral("Удалить"), PictureIcon(Picture::YellowLeft));
    BitBtn2->setGeometry(8, 48, 89, 25);
    L1 = MakeLabel(Panel9, "L1", QStringLiteral("Статус:"));
    L1->move(8, 80);
    L2 = MakeLabel(Panel9, "L2", QString());
    L2->move(8, 96);
    L3 = MakeLabel(Panel9, "L3", QStringLiteral("из"));
    L3->move(8, 112);
    L4 = MakeLabel(Panel9, "L4", QString());
    L4->move(8, 128);
    for (QLabel* label : {L1, L2, L3, L4})
        label->hide();
    // The counters change before every file of a run: opaque, they repaint alone.
    for (QLabel* counter : {L2, L4})
        counter->setAutoFillBackground(true);
    ProgressBar1 = makeProgressBar(Panel9, "ProgressBar1", Qt::Vertical);
    // Fills the space between the upper and lower buttons: it runs from 80 to 193, while BitBtn2
    // ends at 73 and BitBtn3 starts at 200. The counters share that height on its left.
    ProgressBar1->setGeometry(72, 80, 22, 113);
    BitBtn3 = MakeButton(Panel9, "BitBtn3", QStringLiteral("Добавить все"));
    BitBtn3->setGeometry(8, 200, 89, 25);
    BitBtn4 = MakeButton(Panel9, "BitBtn4", QStringLiteral("Удалить все"));
    BitBtn4->setGeometry(8, 240, 89, 25);

    Panel6 = MakePanel(Multi, "Panel6", Bevel::Raised);
    ListBox1 = new ScrollWidthList(Panel6);
    ListBox1->setObjectName("ListBox1");
    // Its rows are all alike (QueueMirror), so its layout needs no measuring.
    ListBox1->setUniformItemSizes(true);
    column(Panel6, 1)->addWidget(ListBox1);

    QHBoxLayout* columns = row(Multi);
    columns->addWidget(Panel5);
    columns->addWidget(Panel9);
    columns->addWidget(Panel6, 1);
}

// Single must exist before buildToolBar, which uses it as the parent. The bar keeps its fixed
// height and the editors get the rest of the page.
void TForm1::buildSinglePage() {
    Single = new QWidget(PageControl1);
    Single->setObjectName("Single");
    buildToolBar();
    auto* panes = new EditorSplitter(Single);
    buildEditors(panes);
    QVBoxLayout* layout = column(Single);
    layout->addWidget(ToolBar1);
    layout->addWidget(panes, 1);
}

void TForm1::buildToolBar() {
    ToolBar1 = new QToolBar(Single);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setFixedHeight(29);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolButton1 = makeToolButton(ToolBar1, "ToolButton1", Picture::Open,
                                 QStringLiteral("Открыть файл для преобразования"));
    ToolButton2 = makeToolSeparator(ToolBar1, "ToolButton2");
    ToolButton3 = makeToolButton(ToolBar1, "ToolButton3", Picture::Convert,
                                 QStringLiteral("Начать преобразование"));
    ToolButton15 = makeToolButton(
        ToolBar1, "ToolButton15", Picture::ConvertBack,
        QStringLiteral("Выполняет обратное преобразование нижнего текста в символы"));
    ToolButton4 = makeToolSeparator(ToolBar1, "ToolButton4");
    ToolButton5 =
        makeToolButton(ToolBar1, "ToolButton5", Picture::Save, QStringLiteral("Сохранить перевод"));
    ToolButton6 = makeToolSeparator(ToolBar1, "ToolButton6");
    ToolButton7 = makeToolButton(ToolBar1, "ToolButton7", Picture::Copy,
                                 QStringLiteral("Копировать перевод"));
    ToolButton8 = makeToolSeparator(ToolBar1, "ToolButton8");
    ToolButton9 = makeToolSeparator(ToolBar1, "ToolButton9");
    ToolButton10 = makeToolButton(ToolBar1, "ToolButton10", Picture::Clear,
                                  QStringLiteral("Очистить оба окна"));
    ToolButton11 = makeToolSeparator(ToolBar1, "ToolButton11");
    ToolButton12 = makeToolSeparator(ToolBar1, "ToolButton12");
    ToolButton13 = makeToolSeparator(ToolBar1, "ToolButton13");
    ToolButton14 = makeToolButton(ToolBar1, "ToolButton14", Picture::Help, QString());
}

// addWidget gives Panel2 index 0 and Panel3 index 1; the collapse, stretch, size and handle calls
// below all rely on these numbers.
void TForm1::buildEditors(QSplitter* panes) {
    Panel2 = MakePanel(panes, "Panel2", Bevel::Raised);
    Source = makeEditor(Panel2, "Source", QStringLiteral("Это исходный текст"));
    column(Panel2, 1)->addWidget(Source);

    Panel3 = MakePanel(panes, "Panel3", Bevel::Raised);
    Dest = makeEditor(Panel3, "Dest",
                      QStringLiteral("Это получившийся в результате преобразования текст"));
    // Starts from a copy of the editor's palette, so only the text colour changes; setColor
    // without a group applies it to the active, inactive and disabled states alike.
    QPalette blue = Dest->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    Dest->setPalette(blue);
    column(Panel3, 1)->addWidget(Dest);

    panes->addWidget(Panel2);
    panes->addWidget(Panel3);
    panes->setHandleWidth(7);
    // Between 0 and the collapse height the upper pane never stays.
    Panel2->setMinimumHeight(EditorSplitter::CollapseAt + 1);
    Panel3->setMinimumHeight(EditorSplitter::LowerMinimum);
    // A collapsible pane may be dragged to height 0 despite its minimum height, so Source can be
    // folded away while Dest cannot.
    panes->setCollapsible(0, true);
    panes->setCollapsible(1, false);
    // The upper pane keeps its height when the window grows; the lower one takes the rest.
    panes->setStretchFactor(0, 0);
    panes->setStretchFactor(1, 1);
    // The starting division. QSplitter treats the two numbers as relative weights when its real
    // height is not their sum, 232.
    panes->setSizes({131, 101});
    // The splitter creates and owns its handles, and this one exists only once both panes are in.
    // Handle 1 lies before pane 1, hence between the editors; handle 0 is never visible.
    Splitter1 = panes->handle(1);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setCursor(Qt::SizeVerCursor);
    SetHint(Splitter1, QStringLiteral("Перетащите, чтобы изменить размеры окон"));
}

// Entries appear in the order they are added. The mnemonics В, К, А and С differ from each other,
// so each letter picks one entry; keep them distinct when adding another.
void TForm1::buildSourceMenu() {
    SourceMenu = new QMenu(this);
    SourceMenu->setObjectName("SourceMenu");
    N17 = addItem(SourceMenu, "N17", QStringLiteral("Открыть..."), Picture::Open);
    N21 = addItem(SourceMenu, "N21", QStringLiteral("Открыть заново как UTF-8"));
    N22 = addItem(SourceMenu, "N22", QStringLiteral("Открыть заново как Windows-1251"));
    N16 = addSeparator(SourceMenu, "N16");
    N1 = addItem(SourceMenu, "N1", QStringLiteral("&Вырезать"), Picture::Cut);
    N2 = addItem(SourceMenu, "N2", QStringLiteral("&Копировать"), Picture::Copy);
    N3 = addItem(SourceMenu, "N3", QStringLiteral("Вст&авить"), Picture::Paste);
    N5 = addSeparator(SourceMenu, "N5");
    N20 = addItem(SourceMenu, "N20", QStringLiteral("Удалить все"), Picture::Clear);
    N4 = addItem(SourceMenu, "N4", QStringLiteral("Выделить в&се"));
    N6 = addSeparator(SourceMenu, "N6");
    N7 = addItem(SourceMenu, "N7", QStringLiteral("Преобразовать!"), Picture::Convert);
}

void TForm1::buildDestMenu() {
    DestMenu = new QMenu(this);
    DestMenu->setObjectName("DestMenu");
    N19 = addItem(DestMenu, "N19", QStringLiteral("Сохранить..."), Picture::Save);
    N18 = addSeparator(DestMenu, "N18");
    N8 = addItem(DestMenu, "N8", QStringLiteral("&Вырезать"), Picture::Cut);
    N9 = addItem(DestMenu, "N9", QStringLiteral("&Копировать"), Picture::Copy);
    N10 = addItem(DestMenu, "N10", QStringLiteral("Вст&авить"), Picture::Paste);
    N11 = addSeparator(DestMenu, "N11");
    N12 = addItem(DestMenu, "N12", QStringLiteral("Выделить в&се"));
    N25 = addSeparator(DestMenu, "N25");
    N24 = addItem(DestMenu, "N24", QStringLiteral("Преобразовать обратно в верхнее окно"),
                  Picture::ConvertBack);
}

void TForm1::buildConvTableMenu() {
    ConvTableMenu = new QMenu(this);
    ConvTableMenu->setObjectName("ConvTableMenu");
    N13 = addItem(ConvTableMenu, "N13", QStringLiteral("Изменить..."));
    N15 = addSeparator(ConvTableMenu, "N15");
    N14 = addItem(ConvTableMenu, "N14", QStringLiteral("Перезагрузить"));
    N23 = addItem(ConvTableMenu, "N23", QStringLiteral("Проверить таблицу..."));
}

// Each call places its second control right after its first, so the chain must be built from front
// to back. Controls on the hidden page are skipped when Tab is pressed, which is why one chain can
// serve both pages.
void TForm1::setKeyboardTabbing() {
    // The Tab key moves only among the file list, the output folder and the
    // queue, and between the two editors (where it mostly types a tab).
    setTabOrder(FileListBox1, Folder);
    setTabOrder(Folder, ListBox1);
    setTabOrder(ListBox1, Source);
    setTabOrder(Source, Dest);
}

} // namespace sorvinta
