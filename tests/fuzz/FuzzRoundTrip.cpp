// Converting and decoding are exact inverses: a table of distinct codes made
// from the input, and a text without "&#", converted and decoded again (whole,
// and in blocks of the size the input picks), give back the text as the
// conversion normalises it.
#include "Convert.h"
#include "Decode.h"
#include "StreamConverter.h"
#include "StreamDecoder.h"
#include "Utf8Convert.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace sorvinta;

namespace {

// Reads the input byte by byte; 0 once it is used up.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    unsigned next() { return at < size ? data[at++] : 0; }
};

// A character of the table: a Windows-1251 byte (no line break, no NUL), or in
// UTF-8 one of ASCII, U+0480..U+04FF or U+1F600.
std::string characterOf(unsigned b, bool utf8) {
    if (!utf8)
        return std::string(1, static_cast<char>(b));
    std::string c;
    AppendUtf8(c, b < 0x80 ? b : b == 0xFF ? 0x1F600 : 0x400 + b);
    return c;
}

// What the decoding compares a code by: the value of two to six hex digits,
// else the text.
std::string keyOf(const std::string& code) {
    const bool hex =
        code.size() <= 6 && code.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    return hex ? "#" + std::to_string(std::stoull(code, nullptr, 16)) : code;
}

std::vector<std::string> distinctTable(Bytes& in, bool utf8) {
    const std::string alphabet = "0123456789abcdefABCDEFgz&#-x X";
    std::vector<std::string> lines;
    std::set<std::string> keys;
    for (unsigned pairs = in.next() % 32; pairs > 0; --pairs) {
        const unsigned character = in.next();
        std::string code;
        for (unsigned length = 2 + in.next() % 9; code.size() < length;)
            code += alphabet[in.next() % alphabet.size()];
        if (character == 0 || character == '\r' || character == '\n')
            continue;
        if (!keys.insert(keyOf(code)).second)
            continue;
        lines.push_back(characterOf(character, utf8));
        lines.push_back(code);
    }
    return lines;
}

ReadBlock readInPieces(std::string_view text, std::size_t step) {
    return [text, step, at = std::size_t{0}](char* dst, std::size_t capacity) mutable {
        const std::size_t n = std::min({step, capacity, text.size() - at});
        std::memcpy(dst, text.data() + at, n);
        at += n;
        return n;
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    const bool utf8 = (in.next() & 1) != 0;
    const std::size_t block = 1 + in.next() % 128;
    const TextEncoding encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1251;
    const ConvTable table(distinctTable(in, utf8), encoding);
    std::string text;
    for (; in.at < size; ++in.at) {
        if (data[in.at] != '#' || !text.ends_with('&'))
            text += static_cast<char>(data[in.at]);
    }

    const Text normalised = NormalizeEditorText(text);
    const CodeIndex cp1251Index(table);
    const Utf8CodeIndex utf8Index(table);
    const DecodeIndex decodeIndex(table, encoding);
    const Text converted = utf8 ? ConvertUtf8Text(normalised, utf8Index, NoProgress{})
                                : ConvertText(normalised, cp1251Index, NoProgress{});
    if (DecodeText(converted, decodeIndex, NoProgress{}) != normalised)
        std::abort();

    // The same through both streaming forms, from the raw text.
    std::string streamed;
    (utf8 ? StreamConverter(utf8Index, {block, 64}) : StreamConverter(cp1251Index, {block, 64}))
        .convert(readInPieces(text, block), [&](std::string_view b) { streamed += b; });
    std::string back;
    StreamDecoder(decodeIndex, block)
        .decode(readInPieces(streamed, block), [&](std::string_view b) { back += b; });
    if (back != normalised)
        std::abort();
    return 0;
}
