// Keeps a progress bar on the screen up to date while a long job holds the GUI
// thread: each new value is set at once, and the bar is drawn right away, but
// at most once per screen frame; finish() draws the last value if it was not.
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

private:
    void changed(int value);
    void draw();

    QProgressBar* bar_;
    int last_ = -1;
    bool drawn_ = true;
    QElapsedTimer sinceDrawn_;
};

} // namespace sorvinta
