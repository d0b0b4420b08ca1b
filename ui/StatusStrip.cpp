#include "StatusStrip.h"

#include <QLabel>
#include <QProgressBar>

namespace sorvinta {

namespace {

constexpr int StripHeight = 18;
constexpr int Panel0Width = 477;

QLabel* makePanel(QWidget* parent, const QString& name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
    panel->setMinimumWidth(0);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return panel;
}

} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    panels_[0] = makePanel(this, "StatusBarPanel0");
    panels_[0]->setFixedWidth(Panel0Width);
    panels_[1] = makePanel(this, "StatusBarPanel1");
    addWidget(panels_[0]);
    addWidget(panels_[1], 1);
}

QString TStatusBar::panelText(int panel) const {
    return panels_[panel]->text();
}

void TStatusBar::setPanelText(int panel, const QString& text) {
    panels_[panel]->setText(text);
}

StatusStrip::StatusStrip(QWidget* parent)
    : QWidget(parent), statusBar_(new TStatusBar(this)), progressBar_(new QProgressBar(this)) {
    setObjectName("Panel4");
    setFixedHeight(StripHeight);
    statusBar_->setObjectName("StatusBar");
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->hide();
    progressBar_->raise();
}

void StatusStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The status bar's top pixel row lies outside the strip.
    statusBar_->setGeometry(0, -1, width(), StripHeight + 1);
    progressBar_->setGeometry(0, 2, width() - 1, StripHeight - 2);
}

} // namespace sorvinta
