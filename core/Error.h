// The one error type of the program: an exception carrying the message that
// the application-level error report shows to the user, and for the command
// line the same with the file and the system's reason.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvinta {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    Error(const std::string& message, std::string detailed)
        : std::runtime_error(message), detailed_(std::move(detailed)) {}

    // What the command line tells: the message with the file it concerns and
    // why it failed, where that is known; otherwise the message itself.
    std::string detailed() const { return detailed_.empty() ? what() : detailed_; }

private:
    std::string detailed_;
};

// The messages the file operations fail with; %s is the path as it was passed.
// reason is the errno value of the failure, 0 when none is known; path of a
// write error is the file being written.
Error CannotOpenFile(const std::string& path, int reason = 0);        // "Cannot open file %s"
Error CannotCreateFile(const std::string& path, int reason = 0);      // "Cannot create file %s"
Error StreamWriteError(const std::string& path = {}, int reason = 0); // "Stream write error"
Error UnableToCreateDirectory(); // "Unable to create directory"
Error TextExceedsMemoCapacity(); // "Text exceeds memo capacity"

// The text of the default error report: the message, with "." appended when
// its last character sorts after "." ("...txt" gains one, "...)" and "...!" do not).
std::string ErrorReportText(const std::string& message);

} // namespace sorvinta
