#include "Error.h"

#include <cstring>

namespace sorvinta {

namespace {

std::string reasonOf(int reason) {
    return reason == 0 ? std::string() : std::strerror(reason);
}

} // namespace

// "Cannot open file in/a.wml: No such file or directory" on the command line.
Error CannotOpenFile(const std::string& path, int reason) {
    const std::string message = "Cannot open file " + path;
    return reason == 0 ? Error(message) : Error(message, message + ": " + reasonOf(reason));
}

Error CannotCreateFile(const std::string& path, int reason) {
    const std::string message = "Cannot create file " + path;
    return reason == 0 ? Error(message) : Error(message, message + ": " + reasonOf(reason));
}

// "out/a.wml: Stream write error (No space left on device)" on the command line.
Error StreamWriteError(const std::string& path, int reason) {
    const std::string message = "Stream write error";
    std::string detailed = path.empty() ? message : path + ": " + message;
    if (reason != 0)
        detailed += " (" + reasonOf(reason) + ")";
    return Error(message, detailed);
}

Error UnableToCreateDirectory() {
    return Error("Unable to create directory");
}

Error TextExceedsMemoCapacity() {
    return Error("Text exceeds memo capacity");
}

std::string ErrorReportText(const std::string& message) {
    // Bytes compare unsigned, so a message ending in a Cyrillic letter (or any
    // UTF-8 continuation byte) gains its full stop as one ending in a Latin one does.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

} // namespace sorvinta
