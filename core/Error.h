// The one error type of the program: an exception carrying the message that
// the application-level error report shows to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvinta {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The messages the file operations fail with; %s is the path as it was passed.
Error CannotOpenFile(const std::string& path);   // "Cannot open file %s"
Error CannotCreateFile(const std::string& path); // "Cannot create file %s"
Error StreamWriteError();                        // "Stream write error"
Error UnableToCreateDirectory();                 // "Unable to create directory"
Error TextExceedsMemoCapacity();                 // "Text exceeds memo capacity"

// The text of the default error report: the message, with "." appended when
// its last character sorts after "." ("...txt" gains one, "...)" and "...!" do not).
std::string ErrorReportText(const std::string& message);

} // namespace sorvinta
