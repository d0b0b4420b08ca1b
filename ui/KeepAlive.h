// Keeps the window painted and answering the desktop during a long command on a
// big text, without taking any input: ten times a second the events that are
// no input (paint, the window manager's pings) are handled, and the status
// strip's bar shows the share done. The command still holds the window: no
// click or key reaches it meanwhile.
//
//   KeepAlive alive(ProgressBar);   // shows a hidden bar at 0; hides it at the end
//   Source->setText(text, encoding, alive);
#pragma once

#include "ProgressRedraw.h"

#include <QElapsedTimer>

class QProgressBar;

namespace sorvinta {

class KeepAlive {
public:
    explicit KeepAlive(QProgressBar* bar);
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    // The bar goes back to what it was: hidden, or shown for an outer command.
    ~KeepAlive();

    void operator()(int percent);

private:
    QProgressBar* bar_;
    bool wasHidden_;
    ProgressRedraw redraw_;
    QElapsedTimer sinceEvents_;
};

} // namespace sorvinta
