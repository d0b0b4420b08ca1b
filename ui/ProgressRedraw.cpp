#include "ProgressRedraw.h"

#include <QProgressBar>

namespace sorvinta {

namespace {

constexpr qint64 FrameMilliseconds = 16;

} // namespace

ProgressRedraw::ProgressRedraw(QProgressBar* bar) : bar_(bar) {
    last_ = bar_->value();
    sinceDrawn_.start();
}

void ProgressRedraw::changed(int value) {
    last_ = value;
    drawn_ = false;
    if (sinceDrawn_.elapsed() >= FrameMilliseconds)
        draw();
}

void ProgressRedraw::finish() {
    if (!drawn_)
        draw();
}

void ProgressRedraw::finishLater() {
    if (!drawn_)
        setValueQuietly();
    drawn_ = true;
}

// QProgressBar repaints itself at once on every visible step; with its updates
// off it only marks itself for the next paint.
void ProgressRedraw::setValueQuietly() {
    if (bar_->value() == last_)
        return;
    bar_->setUpdatesEnabled(false);
    bar_->setValue(last_);
    bar_->setUpdatesEnabled(true);
}

void ProgressRedraw::draw() {
    setValueQuietly();
    bar_->repaint();
    drawn_ = true;
    sinceDrawn_.restart();
}

} // namespace sorvinta
