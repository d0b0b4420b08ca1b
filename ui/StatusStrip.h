// The status strip at the bottom of the main window ("Panel4"): the status bar
// "StatusBar" with two text panels, and the progress bar "ProgressBar" that lies
// over it and covers it while visible. The bar shows panel 0's text on itself,
// so that the status of a running conversion can be read while it covers it.
#pragma once

#include <QStatusBar>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace sorvinta {

// A status bar of two panels: panel 0 is 477 wide, panel 1 reaches from there
// to the right edge. Each shows only its own text, cut at its own edge.
class TStatusBar : public QStatusBar {
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    static constexpr int Panel0Width = 477;

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    // The label that shows a panel.
    QLabel* panel(int index) const { return panels_[index]; }

    // Told every new text of panel 0.
    void onPanel0Changed(std::function<void(const QString&)> changed) {
        panel0Changed_ = std::move(changed);
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* panels_[2];
    std::function<void(const QString&)> panel0Changed_;
};

class StatusStrip : public QWidget {
public:
    explicit StatusStrip(QWidget* parent = nullptr);

    TStatusBar* statusBar() const { return statusBar_; }
    QProgressBar* progressBar() const { return progressBar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showStatusOnBar(QString text);

    TStatusBar* statusBar_;
    QProgressBar* progressBar_;
};

} // namespace sorvinta
