#include "TextInput.h"

#include <algorithm>
#include <cstring>

namespace sorvinta::cli {

TextInput::TextInput(InputFile& in, std::string name, EncodingChoice choice)
    : in_(in), name_(std::move(name)) {
    if (choice == EncodingChoice::Windows1251)
        return; // read as it always was, nothing read ahead
    if (choice == EncodingChoice::Utf8) {
        encoding_ = TextEncoding::Utf8;
    } else {
        const bool ended = readPrefix(in_.size() == 0 && name_ == "-");
        switch (RecognizeEncoding(prefix_, ended)) {
        case Recognized::Utf16:
            throw Utf16Refused(name_);
        case Recognized::Utf8:
            encoding_ = TextEncoding::Utf8;
            break;
        case Recognized::Windows1251:
            break;
        }
    }
}

// Reads the beginning of the text: RecognitionBytes of a file, the first block
// of a pipe. Tells whether that is the whole input.
std::size_t TextInput::readPrefix(bool pipe) {
    prefix_.resize(RecognitionBytes);
    std::size_t got = 0;
    while (got < prefix_.size()) {
        const std::size_t n = in_.read(prefix_.data() + got, prefix_.size() - got);
        got += n;
        if (n == 0 || pipe) {
            prefix_.resize(got);
            return n == 0;
        }
    }
    return false;
}

ReadBlock TextInput::reader() {
    if (prefix_.empty())
        return in_.reader();
    return [this](char* dst, std::size_t capacity) { return read(dst, capacity); };
}

std::size_t TextInput::read(char* dst, std::size_t capacity) {
    std::size_t got = 0;
    if (served_ < prefix_.size()) {
        got = std::min(capacity, prefix_.size() - served_);
        std::memcpy(dst, prefix_.data() + served_, got);
        served_ += got;
    } else {
        got = in_.read(dst, capacity);
    }
    return got;
}

} // namespace sorvinta::cli
