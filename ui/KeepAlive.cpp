#include "KeepAlive.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace sorvinta {

namespace {

// The bar is drawn once per frame (ProgressRedraw); the rest of the window
// ten times a second, which keeps it alive at a small cost.
constexpr qint64 EventsEveryMilliseconds = 100;

// A bar an outer command shows keeps its value until the next step.
QProgressBar* shown(QProgressBar* bar) {
    if (bar->isHidden()) {
        bar->setValue(0);
        bar->show();
    }
    return bar;
}

} // namespace

KeepAlive::KeepAlive(QProgressBar* bar)
    : bar_(bar), wasHidden_(bar->isHidden()), redraw_(shown(bar)) {
    sinceEvents_.start();
}

KeepAlive::~KeepAlive() {
    redraw_.finish();
    if (wasHidden_)
        bar_->hide();
}

void KeepAlive::operator()(int percent) {
    redraw_(percent);
    if (sinceEvents_.elapsed() < EventsEveryMilliseconds)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceEvents_.restart();
}

} // namespace sorvinta
