// An input of sorvinta-convert read in the encoding it is in: its beginning is
// read first to recognise it, then served again with the rest.
//
//   TextInput text(in, "page.wml", EncodingChoice::Auto);
//   if (text.encoding() == TextEncoding::Utf8) ... text.reader() ...
#pragma once

#include "CommandLine.h"
#include "Encoding.h"
#include "StreamConverter.h"

#include <memory>
#include <optional>
#include <string>

namespace sorvinta::cli {

class TextInput {
public:
    // How much of a file is read to recognise it (a pipe gives its first block).
    static constexpr std::size_t RecognitionBytes = 64 << 10;

    // Throws "<name> is UTF-16; ..." when auto finds a UTF-16 text, and the
    // input's read errors.
    TextInput(InputFile& in, std::string name, EncodingChoice choice);

    TextEncoding encoding() const { return encoding_; }

    // The name the text's errors give it.
    const std::string& name() const { return name_; }

    // The input's bytes from the start.
    ReadBlock reader();

private:
    std::size_t read(char* dst, std::size_t capacity);
    std::size_t readPrefix(bool pipe);

    InputFile& in_;
    std::string name_;
    TextEncoding encoding_ = TextEncoding::Windows1251;
    std::string prefix_; // read to recognise the text, not yet served
    std::size_t served_ = 0;
};

} // namespace sorvinta::cli
