/*
 * Builds a fixed-size dialog with three tabs at hand-set coordinates and loads its help text from
 * a file when it is shown. The constructor creates the tab widget first, because the page builders
 * parent their pages to it. Each builder fills its page and then adds it as a tab, so the order of
 * the calls is the order of the tabs. showEvent runs FormShow, which goes back to the first tab
 * and reads the file, and then centres the window on its first showing only. Handler errors go to
 * the common error report instead of escaping into Qt's event dispatch.
 */
#include "About.h"

#include "Controls.h"
#include "ErrorReport.h"
#include "EventHook.h"
#include "Memo.h"
#include "Pictures.h"
#include "ProgramDir.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sorvinta {

// Null until assigned; the constructor does not store the new window here.
TAboutForm* AboutForm = nullptr;

namespace {

const QColor Navy(0, 0, 128);

// Qt paints a plain child widget's Window colour only when autoFillBackground is on, so the
// palette change alone would leave the panel looking like its parent.
QFrame* whitePanel(QWidget* parent, const QString& name) {
    QFrame* panel = MakePanel(parent, name, Bevel::None);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    return panel;
}

// Puts a label at a fixed point and sizes it to its text. adjustSize() comes after the font is set
// because the size depends on it, and keepRightOf and keepInside later read that size. The default
// colour is invalid, which leaves the palette's own text colour.
QLabel* placeLabel(QWidget* parent, const QString& name, const QString& text, QPoint at,
                   int pointSize, bool bold, const QColor& colour = QColor()) {
    QLabel* label = MakeLabel(parent, name, text);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette coloured = label->palette();
        coloured.setColor(QPalette::WindowText, colour);
        label->setPalette(coloured);
    }
    label->move(at);
    label->adjustSize();
    return label;
}

// A bold label that wraps inside a given box. setGeometry() comes last, since placeLabel has
// already shrunk the label to its text.
QLabel* boxedLabel(QWidget* parent, const QString& name, const QString& text, QRect box,
                   int pointSize, const QColor& colour) {
    QLabel* label = placeLabel(parent, name, text, box.topLeft(), pointSize, true, colour);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(box);
    return label;
}

// The designed places of the first page's labels suit a narrower font than a
// desktop's usual one: a label moves right of its neighbour on the same line,
// and a label that would reach the panel's edge gets a smaller font.
constexpr int LabelGap = 8;
constexpr int PanelMargin = 8;

// QRect::right() is the last pixel inside, hence the + 1. A left label at x 8 that is 180 wide
// ends at 188, so a neighbour designed for x 191 moves to 196. One that already starts far enough
// right stays where it is.
void keepRightOf(const QLabel* left, QLabel* right) {
    const int leftEnd = left->geometry().right() + 1 + LabelGap;
    if (right->x() < leftEnd)
        right->move(leftEnd, right->y());
}

// Shrinks the font a point at a time, down to 6, until the label ends within the margin. If that
// is not enough the label moves left, but never past the left margin. With a panel of 419 the
// limit is 411, so a label 300 wide that still reaches too far goes to x 111.
void keepInside(QLabel* label, int panelWidth) {
    const int limit = panelWidth - PanelMargin;
    while (label->geometry().right() + 1 > limit && label->font().pointSize() > 6) {
        QFont smaller = label->font();
        smaller.setPointSize(smaller.pointSize() - 1);
        label->setFont(smaller);
        // The loop condition reads the geometry, which follows the new font only after this call.
        label->adjustSize();
    }
    if (label->geometry().right() + 1 > limit)
        label->move(std::max(PanelMargin, limit - label->width()), label->y());
}

// The layout takes over the content's geometry, and zero margins let it cover the page to its
// edges. The page then sizes the content with itself.
void fillPage(QWidget* page, QWidget* content) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutForm");
    setWindowTitle(QStringLiteral("О программе..."));
    // Naming the hints one by one gives the title bar a close button but no minimise or maximise
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font = this->font();
    font.setPointSize(WindowFontPointSize);
    setFont(font);
    // The tab widget takes the upper 275 pixels and the bottom panel the other 41, which makes
    // 316. The three heights must change together.
    setFixedSize(427, 316);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(0, 0, 427, 275);
    // Makes the tab bar repaint as the mouse enters and leaves it, so that a style can highlight
    // tabs.
    PageControl1->tabBar()->setAttribute(Qt::WA_Hover);
    buildAboutPage();
    buildProductsPage();
    buildHelpPage();
    buildBottomPanel();
}

void TAboutForm::buildAboutPage() {
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName("TabSheet1");
    Panel2 = whitePanel(TabSheet1, "Panel2");
    fillPage(TabSheet1, Panel2);
    const QColor blue = Qt::blue;
    Label1 = placeLabel(Panel2, "Label1", QStringLiteral("Сорвинта"), {32, 16}, 10, true);
    Label14 = placeLabel(Panel2, "Label14", QStringLiteral("Версия 1.0"), {155, 36}, 10, true);
    Label2 = placeLabel(Panel2, "Label2", QStringLiteral("© 2004–2005 Мастерская «Сорвинта»"),
                        {120, 56}, 10, true);
    Label3 =
        placeLabel(Panel2, "Label3", QStringLiteral("Спасибо за использование наших программ!"),
                   {40, 88}, 10, true);
    Label4 = placeLabel(Panel2, "Label4",
                        QStringLiteral("По всем возникающим вопросам, пожалуйста пишите:"),
                        {8, 128}, 10, true);
    Label5 = placeLabel(Panel2, "Label5", QStringLiteral("support@sorvinta.example"), {120, 152},
                        12, true, blue);
    Label6 =
        placeLabel(Panel2, "Label6", QStringLiteral("Посетите наш web-сайт:"), {8, 192}, 10, true);
    Label7 = placeLabel(Panel2, "Label7", QStringLiteral("www.sorvinta.example"), {191, 190}, 12,
                        true, blue);
    Label8 = placeLabel(Panel2, "Label8", QStringLiteral("WAP-сайт:"), {8, 216}, 10, false);
    Label9 = placeLabel(Panel2, "Label9", QStringLiteral("wap.sorvinta.example"), {190, 215}, 10,
                        false, blue);
    // Needs all ten labels in place, with their final fonts and texts.
    fitAboutPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("О программе"));
}

void TAboutForm::fitAboutPage() {
    // Panel2 has no laid-out size yet while the window is being built, so the width comes from the
    // tab widget: 427 - 8 = 419.
    const int panelWidth = PageControl1->width() - 8; // the page inside the tab frame
    // The neighbours are moved apart before keepInside runs, because a move to the right can push
    // a label over the edge.
    keepRightOf(Label6, Label7);
    keepRightOf(Label8, Label9);
    for (QLabel* label :
         {Label1, Label14, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9})
        keepInside(label, panelWidth);
}

void TAboutForm::buildProductsPage() {
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName("TabSheet2");
    Panel3 = whitePanel(TabSheet2, "Panel3");
    fillPage(TabSheet2, Panel3);
    // No member keeps the labels of this page; Panel3 owns them as their parent.
    placeLabel(Panel3, "Label10", QStringLiteral("Пакет «Сорвинта Утилиты»"), {88, 16}, 10, true,
               Navy);
    // The box ends at 8 + 401 = 409, inside the page's 419, and longer text wraps instead of
    // widening the label.
    boxedLabel(Panel3, "Label11",
               QStringLiteral("Небольшие программы для тех, кто делает WAP- и web-страницы: "
                              "перекодировка текстов, проверка разметки WML, подготовка картинок "
                              "для телефонов."),
               {8, 48, 401, 89}, 10, Qt::black);
    boxedLabel(Panel3, "Label12", QStringLiteral("Весь пакет можно получить на нашем web-сайте:"),
               {8, 144, 401, 41}, 10, Qt::black);
    placeLabel(Panel3, "Label13", QStringLiteral("www.sorvinta.example"), {140, 198}, 12, true,
               Qt::blue);
    PageControl1->addTab(TabSheet2, QStringLiteral("Наши продукты"));
}

void TAboutForm::buildHelpPage() {
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName("TabSheet3");
    HelpText = new Memo(TabSheet3);
    HelpText->setObjectName("HelpText");
    HelpText->setReadOnly(true);
    HelpText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    HelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont verdana(QStringLiteral("Verdana"), 10);
    HelpText->setFont(verdana);
    QPalette navy = HelpText->palette();
    navy.setColor(QPalette::Text, Navy);
    HelpText->setPalette(navy);
    // Stands until FormShow finds the file and replaces it.
    HelpText->setPlainText(QStringLiteral("Файл \"readme.txt\" не найден!"));
    // Enter in the help text presses the default button, as anywhere in the window.
    OnEvent(HelpText, QEvent::KeyPress, [this](QEvent* event) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the numeric keypad carries KeypadModifier, so that bit is masked out before the
        // test. Enter with Ctrl, Shift or Alt is left to the memo.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // BitBtn1 is created after this page, by buildBottomPanel. That works because the lambda
        // captures this and reads the member only when a key arrives.
        BitBtn1->click();
        return true;
    });
    fillPage(TabSheet3, HelpText);
    PageControl1->addTab(TabSheet3, QStringLiteral("Справка"));
}

void TAboutForm::buildBottomPanel() {
    Panel1 = whitePanel(this, "Panel1");
    Panel1->setGeometry(0, 275, 427, 41);
    BitBtn1 = new QPushButton(PictureIcon(Picture::CheckMark), QStringLiteral("Готово!"), Panel1);
    BitBtn1->setObjectName("BitBtn1");
    // Centred in the panel: 148 + 131 + 148 = 427.
    BitBtn1->setGeometry(148, 7, 131, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. They neither reload the text nor change the tab.
void TAboutForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // An error of FormShow is reported and the window is shown all the same.
    RunGuarded([this] { FormShow(); });
    // Centring once leaves the window where the user has moved it when it is opened again. On a
    // screen 1920 wide, a frame of 427 starts 746 pixels from the left edge; std::max keeps a
    // frame larger than the screen at its top left corner.
    if (!shownBefore_) {
        const QRect area = screen()->geometry();
        move(area.left() + std::max(0, (area.width() - frameGeometry().width()) / 2),
             area.top() + std::max(0, (area.height() - frameGeometry().height()) / 2));
    }
    shownBefore_ = true;
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    // No button of the window is a cancel button, so Escape closes nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting the event stops it here; QDialog's own handler would reject the dialog.
        event->accept();
        return;
    }
    // The base class handles the other keys, among them Enter, which clicks the default button.
    QDialog::keyPressEvent(event);
}

// Without the file the memo keeps the text it has. A loading error passes to showEvent, which
// reports it and goes on to place the window.
void TAboutForm::FormShow() {
    PageControl1->setCurrentIndex(0);
    const QString helpFile = ShippedFile(QStringLiteral("readme.txt"));
    if (QFileInfo(helpFile).isFile())
        HelpText->setText(LoadTextFile(QFile::encodeName(helpFile).toStdString()));
}

// Hides the dialog and ends a running exec() with Rejected.
void TAboutForm::BitBtn1Click() {
    reject();
}

} // namespace sorvinta
