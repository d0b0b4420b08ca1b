/*
 * Sends each error message to one replaceable function, or to a modal message box while that
 * function is empty.
 */
#include "ErrorReport.h"

#include "FileNames.h"

#include <QApplication>
#include <QMessageBox>

namespace sorvinta {

namespace {

void showMessageBox(const std::string& message) {
    QMessageBox::critical(QApplication::activeWindow(), ApplicationTitle, ShownErrorReport(message),
                          QMessageBox::Ok);
}

// A function-local static is constructed on first use, so it is ready even during the start-up of
// other globals.
ErrorReporter& reporter() {
    static ErrorReporter current;
    return current;
}

} // namespace

QString ShownErrorReport(const std::string& message) {
    return ShownPath(ErrorReportText(message));
}

void ReportError(const std::string& message) {
    if (reporter())
        reporter()(message);
    else
        showMessageBox(message);
}

ErrorReporter SetErrorReporter(ErrorReporter replacement) {
    ErrorReporter previous = std::move(reporter());
    // Assigned anew because a moved-from std::function has an unspecified state.
    reporter() = std::move(replacement);
    return previous;
}

} // namespace sorvinta
