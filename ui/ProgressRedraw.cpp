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
    bar_->setValue(value);
    drawn_ = false;
    if (sinceDrawn_.elapsed() >= FrameMilliseconds)
        draw();
}

void ProgressRedraw::finish() {
    if (!drawn_)
        draw();
}

void ProgressRedraw::draw() {
    bar_->repaint();
    drawn_ = true;
    sinceDrawn_.restart();
}

} // namespace sorvinta
