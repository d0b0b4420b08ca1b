#include "StreamDecoder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace sorvinta;

namespace {

// Reads a text in pieces of at most step bytes.
ReadBlock readInPieces(std::string_view text, std::size_t step) {
    return [text, step, at = std::size_t{0}](char* dst, std::size_t capacity) mutable {
        const std::size_t n = std::min({step, capacity, text.size() - at});
        std::memcpy(dst, text.data() + at, n);
        at += n;
        return n;
    };
}

std::string decodeStreaming(const DecodeIndex& index, std::string_view text, std::size_t block,
                            const std::string* invalidUtf8Name = nullptr) {
    std::string out;
    StreamDecoder(index, block)
        .decode(
            readInPieces(text, block), [&](std::string_view bytes) { out += bytes; }, {},
            invalidUtf8Name);
    return out;
}

} // namespace

// Every block size gives the whole-text decoding of the normalised text: a
// reference cut anywhere, a code of forty letters compared as text, a break cut
// between CR and LF, the NUL that ends the text.
TEST(StreamDecoder, EveryBlockSizeGivesTheWholeTextDecoding) {
    const std::string longCode(40, 'g');
    const ConvTable table(
        {"\xD0\xB0", "0430", "\xD0\x90", "0410", "&", longCode, "\xD1\x8F", "044F"},
        TextEncoding::Utf8);
    const std::string text = "&#x0430;\r\n&#1040;&#x" + longCode + ";&#x0430\r&#x44f;\n\r&#x" +
                             longCode + "&amp;&#x;&#" + std::string(30, 'x') + "&#x0410;&#x0430" +
                             std::string("\0&#x0430;", 9);
    for (const TextEncoding encoding : {TextEncoding::Windows1251, TextEncoding::Utf8}) {
        const DecodeIndex index(table, encoding);
        const std::string expected = DecodeText(NormalizeEditorText(text), index, NoProgress{});
        const bool utf8 = encoding == TextEncoding::Utf8;
        const std::string a = utf8 ? "\xD0\xB0" : "\xE0", capitalA = utf8 ? "\xD0\x90" : "\xC0",
                          ya = utf8 ? "\xD1\x8F" : "\xFF";
        EXPECT_EQ(expected, a + "\r\n" + capitalA + "&&#x0430\r\n" + ya + "\r\n\r\n&#x" + longCode +
                                "&amp;&#x;&#" + std::string(30, 'x') + capitalA + "&#x0430");
        for (std::size_t block = 1; block <= text.size() + 1; ++block)
            EXPECT_EQ(decodeStreaming(index, text, block), expected) << "block " << block;
    }
}

// A UTF-8 text with a byte of no valid sequence fails, named by its place in
// the input, at every block size; a Windows-1251 text has no such byte.
TEST(StreamDecoder, InvalidUtf8IsNamedByItsPlaceInTheInput) {
    const DecodeIndex utf8(ConvTable({"\xD0\xB0", "0430"}, TextEncoding::Utf8), TextEncoding::Utf8);
    const std::string text = "&#x0430;\n\n\xD0\xB0\xD0";
    const std::string name = "in.wml";
    for (std::size_t block = 1; block <= text.size(); ++block)
        EXPECT_THROW_MSG(decodeStreaming(utf8, text, block, &name),
                         "Invalid UTF-8 in in.wml at byte 13");
    EXPECT_EQ(decodeStreaming(utf8, text, 4), "\xD0\xB0\r\n\r\n\xD0\xB0\xD0");
    const DecodeIndex cp1251(ConvTable({"\xE0", "0430"}), TextEncoding::Windows1251);
    EXPECT_EQ(decodeStreaming(cp1251, text, 4, &name), "\xE0\r\n\r\n\xD0\xB0\xD0");
}

TEST(StreamDecoder, StopsReadingAtTheNul) {
    const std::string text = std::string("&#x0430;\0", 9) + std::string(100, 'z');
    const DecodeIndex index(ConvTable({"\xE0", "0430"}), TextEncoding::Windows1251);
    std::size_t readBytes = 0;
    const ReadBlock inner = readInPieces(text, 5);
    std::string out;
    StreamDecoder(index, 5).decode(
        [&](char* dst, std::size_t capacity) {
            const std::size_t n = inner(dst, capacity);
            readBytes += n;
            return n;
        },
        [&](std::string_view bytes) { out += bytes; });
    EXPECT_EQ(out, "\xE0");
    EXPECT_EQ(readBytes, 10u);
}
