// Control hints and their display in the status bar. There are no pop-up tips:
// a hint is only ever written into the status bar's first panel.
//
//   SetHint(Convert, "Выполняет преобразование ...");
//   HintDisplay hints([this](const QString& hint) { StatusBar->setPanelText(0, hint); });
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace sorvinta {

void SetHint(QWidget* control, const QString& hint);
QString HintOf(const QWidget* control);

// The hint for the control under the pointer: its own, or else its parent's and
// so on up to its window; empty when none of them has one (or for no control).
QString HintUnder(const QWidget* control);

// An entry of a list or other item view may carry a hint of its own in this
// role; pointed at, it is found before its view's.
constexpr int HintRole = Qt::UserRole + 10;

// The same, with the pointer at pos (global): over an entry of an item view
// that has a hint of its own, that hint.
QString HintUnder(const QWidget* control, const QPoint& pos);

// Follows the pointer over the program's windows. Each time the control under it
// may have changed, the hint found is written, but only when it differs from the
// hint found the time before, so a status message stays until another hint comes.
// It also swallows every pop-up tip of the application.
class HintDisplay : public QObject {
public:
    explicit HintDisplay(std::function<void(const QString&)> write, QObject* parent = nullptr);
    ~HintDisplay() override;

    // Takes the hint for the control under the pointer (nullptr: none).
    void pointAt(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> write_;
    QString lastFound_;
};

} // namespace sorvinta
