// Keeps a progress bar on the screen up to date while a long job holds the GUI
// thread: the bar takes and shows a new value at most once per screen frame;
// finish() draws the last value at once if it was not, finishLater() gives the
// bar its last value and leaves the drawing to the next paint of the window's
// pending damage. A person cannot tell this from drawing every value.
//
//   ProgressRedraw redraw(ProgressBar);
//   ConvertText(text, table, [&](int percent) { redraw(percent); });
//   redraw.finish();
#pragma once

#include <QElapsedTimer>

class QProgressBar;

namespace sorvinta {

class ProgressRedraw {
public:
    explicit ProgressRedraw(QProgressBar* bar);

    // Called once per character, so an unchanged value costs one comparison.
    void operator()(int value) {
        if (value != last_)
            changed(value);
    }

    void finish();
    void finishLater();

private:
    void changed(int value);
    void setValueQuietly();
    void draw();

    QProgressBar* bar_;
    int last_ = -1;
    bool drawn_ = true;
    QElapsedTimer sinceDrawn_;
};

} // namespace sorvinta
