#include "Error.h"

namespace sorvinta {

Error CannotOpenFile(const std::string& path) {
    return Error("Cannot open file " + path);
}

Error CannotCreateFile(const std::string& path) {
    return Error("Cannot create file " + path);
}

Error StreamWriteError() {
    return Error("Stream write error");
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
