/*
 * Stores hints as dynamic properties of widgets and finds the one that applies by climbing from
 * the widget under the pointer. An application-wide event filter turns pointer events into such
 * lookups and passes a changed hint to the callback, which decides where it is written.
 */
#include "Hints.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

namespace sorvinta {

namespace {

constexpr const char* HintProperty = "hint";

} // namespace

void SetHint(QWidget* control, const QString& hint) {
    control->setProperty(HintProperty, hint);
}

QString HintOf(const QWidget* control) {
    return control->property(HintProperty).toString();
}

QString HintUnder(const QWidget* control) {
    // The window itself is still asked, but not its parent, so a dialog does not show its owner's
    // hint.
    for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        const QString hint = HintOf(w);
        if (!hint.isEmpty())
            return hint;
        if (w->isWindow())
            break;
    }
    return {};
}

QString HintUnder(const QWidget* control, const QPoint& pos) {
    const auto* view =
        control ? qobject_cast<const QAbstractItemView*>(control->parentWidget()) : nullptr;
    // The widget under the pointer is the view's viewport, not the view, and indexAt expects
    // viewport coordinates. Off any entry the index is invalid, its hint is empty, and the lookup
    // goes on through the parents.
    if (view != nullptr && view->viewport() == control) {
        const QString hint = view->indexAt(control->mapFromGlobal(pos)).data(HintRole).toString();
        if (!hint.isEmpty())
            return hint;
    }
    return HintUnder(control);
}

HintDisplay::HintDisplay(std::function<void(const QString&)> write, QObject* parent)
    : QObject(parent), write_(std::move(write)) {
    qApp->installEventFilter(this);
}

HintDisplay::~HintDisplay() {
    qApp->removeEventFilter(this);
}

void HintDisplay::pointAt(const QWidget* control) {
    const QString hint = HintUnder(control, QCursor::pos());
    // The empty text at the start counts as already found, so nothing is written until a first
    // real hint appears.
    if (hint == lastFound_)
        return;
    lastFound_ = hint;
    write_(hint);
}

bool HintDisplay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        return true;
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
        // Every pointer move over any of the program's windows passes its QWindow
        // first, whichever widget then gets it (or none, without mouse tracking).
        if (watched->isWindowType())
            pointAt(QApplication::widgetAt(QCursor::pos()));
        return false;
    default:
        return false;
    }
}

} // namespace sorvinta
