#include "StatusStrip.h"

#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>

#include <algorithm>

namespace sorvinta {

namespace {

constexpr int StripHeight = 18;

QLabel* makePanel(QWidget* parent, const QString& name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return panel;
}

} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    // The panels are placed by hand, not by the status bar's own layout, which
    // gives them room after their text and lets a long text run over the other.
    panels_[0] = makePanel(this, "StatusBarPanel0");
    panels_[1] = makePanel(this, "StatusBarPanel1");
}

QString TStatusBar::panelText(int panel) const {
    return panels_[panel]->text();
}

void TStatusBar::setPanelText(int panel, const QString& text) {
    panels_[panel]->setText(text);
    if (panel == 0 && panel0Changed_)
        panel0Changed_(text);
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    const int width = event->size().width(), height = event->size().height();
    panels_[0]->setGeometry(0, 0, std::min(Panel0Width, width), height);
    panels_[1]->setGeometry(Panel0Width, 0, std::max(0, width - Panel0Width), height);
}

StatusStrip::StatusStrip(QWidget* parent)
    : QWidget(parent), statusBar_(new TStatusBar(this)), progressBar_(new QProgressBar(this)) {
    setObjectName("Panel4");
    setFixedHeight(StripHeight);
    statusBar_->setObjectName("StatusBar");
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 100);
    progressBar_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    progressBar_->setTextVisible(true);
    progressBar_->hide();
    progressBar_->raise();
    statusBar_->onPanel0Changed([this](const QString& text) { showStatusOnBar(text); });
}

void StatusStrip::showStatusOnBar(QString text) {
    // "%" would start one of the bar's placeholders.
    progressBar_->setFormat(text.replace(QLatin1Char('%'), QStringLiteral("%%")));
}

void StatusStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The status bar's top pixel row lies outside the strip.
    statusBar_->setGeometry(0, -1, width(), StripHeight + 1);
    progressBar_->setGeometry(0, 2, width() - 1, StripHeight - 2);
}

} // namespace sorvinta
