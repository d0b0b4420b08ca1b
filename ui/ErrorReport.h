// The default error report: the one place every error of a handler ends up.
// A handler never catches; the connection that called it, or the application's
// event dispatch, hands the error to ReportError, and the program goes on.
//
//   connect(button, &QPushButton::clicked, this, Guarded([this] { N17Click(); }));
#pragma once

#include "Error.h"

#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace sorvinta {

// The application's title: the caption of the error report.
inline const QString ApplicationTitle = QStringLiteral("Сорвинта");

// Shows the report of an error message: the message with the "." rule, caption
// "Сорвинта", critical icon, OK. Tests put a recorder in its place.
void ReportError(const std::string& message);

// The text the report shows: ErrorReportText, with the path in it shown as the
// lists show it (ShownPath), so a name in Windows-1251 reads as it is listed.
QString ShownErrorReport(const std::string& message);

using ErrorReporter = std::function<void(const std::string& message)>;
// Replaces what ReportError does; an empty function brings back the message box.
// Gives the reporter that was in place.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Runs work; an error it throws goes to ReportError instead of further up.
template <class Work> void RunGuarded(Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
}

// A callable for a signal connection that runs the handler guarded.
template <class Handler> auto Guarded(Handler handler) {
    return [handler = std::move(handler)]() { RunGuarded(handler); };
}

} // namespace sorvinta
