// Runs a function when a widget receives one kind of event, for the few events
// (a mouse press, a resize, a key) that need no subclass of their own.
//
//   OnEvent(StatusBar, QEvent::MouseButtonPress, [this](QEvent*) { ...; return false; });
#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace sorvinta {

// The function returns true to stop the event there. The hook lives as long as target.
void OnEvent(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> function);

} // namespace sorvinta
