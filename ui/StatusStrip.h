// The status strip at the bottom of the main window ("Panel4"): the status bar
// "StatusBar" with two text panels, and the progress bar "ProgressBar" that lies
// over it and covers it while visible.
#pragma once

#include <QStatusBar>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace sorvinta {

// A status bar of two panels: panel 0 is 477 wide, panel 1 takes the rest.
class TStatusBar : public QStatusBar {
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

private:
    QLabel* panels_[2];
};

class StatusStrip : public QWidget {
public:
    explicit StatusStrip(QWidget* parent = nullptr);

    TStatusBar* statusBar() const { return statusBar_; }
    QProgressBar* progressBar() const { return progressBar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TStatusBar* statusBar_;
    QProgressBar* progressBar_;
};

} // namespace sorvinta
