/*
 * Implements the hook as an event filter object that is a child of its target, so Qt deletes it
 * together with the target.
 */
#include "EventHook.h"

#include "ErrorReport.h"

namespace sorvinta {

namespace {

class EventHook : public QObject {
public:
    EventHook(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> function)
        : QObject(target), type_(type), function_(std::move(function)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != type_)
            return false;
        // Stays false when the function throws, so after the error report the event still reaches
        // the target.
        bool stop = false;
        RunGuarded([&] { stop = function_(event); });
        return stop;
    }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> function_;
};

} // namespace

void OnEvent(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> function) {
    // The pointer is not kept because the target owns the hook; target must therefore not be null.
    new EventHook(target, type, std::move(function));
}

} // namespace sorvinta
