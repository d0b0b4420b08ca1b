// The conversion of UTF-8 texts: every character the table lists becomes
// "&#x" + its code + ";", every other character keeps its bytes, and so does a
// byte that is no part of a valid sequence. A byte-order mark at the start of
// a text stays as it is.
//
//   Utf8CodeIndex index(table);
//   Text out = ConvertUtf8Text(text, index, [&](int percent) { bar.setValue(percent); });
//
// The progress callback follows ConvertText's contract, counting characters:
// once per character, before it, with the nearest whole percentage.
#pragma once

#include "ConvTable.h"
#include "Convert.h"
#include "Text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvinta {

class Utf8CodeIndex {
public:
    // The pairs of the table whose character line is one character and whose
    // code line has at least two; the first from the top wins. A Windows-1251
    // table's lines are read as the characters their bytes stand for.
    explicit Utf8CodeIndex(const ConvTable& table);

    // The replacement of a listed character, "&#x" + code + ";"; nullptr for none.
    const std::string* replacement(char32_t c) const;

    // The most bytes one byte of input can become.
    std::size_t longestPerByte() const { return longestPerByte_; }

    // The length of the conversion of bytes; markAtStart: a byte-order mark at
    // their start is the text's own and stays.
    std::size_t convertedSize(std::string_view bytes, bool markAtStart) const;

    // Writes the conversion of bytes at dst, which must have room for its size
    // plus CodeIndex::Slack. When more input follows (more), a sequence cut by
    // the end of bytes is left for the next call. Gives the bytes converted and
    // the end of what was written.
    struct Step {
        std::size_t consumed;
        char* end;
    };
    Step convertInto(std::string_view bytes, char* dst, bool more, bool markAtStart) const;

private:
    // Up to eight output bytes in one word, written with one store.
    struct Piece {
        std::uint64_t bytes = 0;
        std::uint8_t length = 0;
    };

    void list(char32_t c, const std::string& code);
    static Piece pieceOf(std::string_view bytes);
    // The characters of U+0080..U+07FF, the two-byte sequences of Cyrillic texts.
    static std::size_t twoByteSlot(char32_t c) { return c - 0x80; }

    std::unordered_map<char32_t, std::string> replacements_;
    std::array<Piece, 128> ascii_{};
    std::array<Piece, 0x800 - 0x80> twoByte_{};
    bool shortPieces_ = true; // every replacement fits a piece
    std::size_t longestPerByte_ = 1;
};

// Converts a UTF-8 text with an index made beforehand, reporting progress per character.
template <class Progress>
Text ConvertUtf8Text(std::string_view text, const Utf8CodeIndex& index, Progress&& progress);

inline Text ConvertUtf8Text(std::string_view text, const ConvTable& table) {
    return ConvertUtf8Text(text, Utf8CodeIndex(table), NoProgress{});
}

// The number of characters of a UTF-8 text: each valid sequence one, each byte
// that is no part of one another.
std::uint64_t CountUtf8Characters(std::string_view text);

// The end of the first count characters of text from at.
std::size_t AfterUtf8Characters(std::string_view text, std::size_t at, std::uint64_t count);

template <class Progress>
Text ConvertUtf8Text(std::string_view text, const Utf8CodeIndex& index, Progress&& progress) {
    Text result;
    const std::uint64_t n = CountUtf8Characters(text);
    if (n == 0)
        return result;
    const std::size_t total = index.convertedSize(text, true);
    result.resize(total + CodeIndex::Slack);
    char* dst = result.data();
    std::size_t at = 0;
    std::uint64_t k = 1;
    while (k <= n) {
        const int percent = ProgressPercent(k, n);
        const std::uint64_t last = LastPositionWithPercent(percent, n);
        for (std::uint64_t i = k; i <= last; ++i)
            progress(percent);
        const std::size_t end = AfterUtf8Characters(text, at, last - k + 1);
        dst = index.convertInto(text.substr(at, end - at), dst, false, at == 0).end;
        at = end;
        k = last + 1;
    }
    result.resize(total);
    return result;
}

} // namespace sorvinta
