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

    // The number of characters of a text and the length of its conversion;
    // markAtStart: a byte-order mark at the start is the text's own and stays.
    struct Measure {
        std::uint64_t characters = 0;
        std::size_t convertedSize = 0;
    };
    Measure measure(std::string_view bytes, bool markAtStart) const;

    // Writes the conversion of bytes, or of their first maxCharacters characters,
    // at dst, which must have room for its size plus CodeIndex::Slack. When more
    // input follows (more), a sequence cut by the end of bytes is left for the
    // next call. With strict, an invalid byte is not copied but ends the step.
    // Gives the bytes converted, the end of what was written, and whether the
    // step ended at an invalid byte (bytes[consumed]).
    struct Step {
        std::size_t consumed;
        char* end;
        bool invalid = false;
    };
    // With unconverted, the characters beyond ASCII left as they are (an
    // invalid byte among them) are added up there.
    Step convertInto(std::string_view bytes, char* dst, bool more, bool markAtStart,
                     std::uint64_t maxCharacters = UINT64_MAX, bool strict = false,
                     std::uint64_t* unconverted = nullptr) const;

    // True for a character beyond ASCII that the table does not list.
    bool leavesAsIs(char32_t c) const { return c >= 0x80 && replacement(c) == nullptr; }

private:
    void list(char32_t c, const std::string& code);

    std::unordered_map<char32_t, std::string> replacements_;
    // What U+0000..U+07FF (the one- and two-byte sequences, Cyrillic among
    // them) become, padded to eight bytes, and how long that is.
    std::array<std::uint64_t, 0x800> pieces_{};
    std::array<std::uint32_t, 0x800> length_{};
    std::array<std::uint8_t, 0x800> unlisted_{}; // 1 for those left as they are
    bool shortPieces_ = true;                    // every replacement fits a piece
    std::size_t longestPerByte_ = 1;
};

// Converts a UTF-8 text with an index made beforehand, reporting progress per character.
template <class Progress>
Text ConvertUtf8Text(std::string_view text, const Utf8CodeIndex& index, Progress&& progress);

inline Text ConvertUtf8Text(std::string_view text, const ConvTable& table) {
    return ConvertUtf8Text(text, Utf8CodeIndex(table), NoProgress{});
}

template <class Progress>
Text ConvertUtf8Text(std::string_view text, const Utf8CodeIndex& index, Progress&& progress) {
    Text result;
    const Utf8CodeIndex::Measure measure = index.measure(text, true);
    const std::uint64_t n = measure.characters;
    if (n == 0)
        return result;
    result.resize(measure.convertedSize + CodeIndex::Slack);
    char* dst = result.data();
    // Characters come in runs that share one progress value; each run reports
    // its value once per character and is then converted in one go.
    std::size_t at = 0;
    std::uint64_t k = 1;
    while (k <= n) {
        const int percent = ProgressPercent(k, n);
        const std::uint64_t last = LastPositionWithPercent(percent, n);
        for (std::uint64_t i = k; i <= last; ++i)
            progress(percent);
        const Utf8CodeIndex::Step step =
            index.convertInto(text.substr(at), dst, false, at == 0, last - k + 1);
        at += step.consumed;
        dst = step.end;
        k = last + 1;
    }
    result.resize(measure.convertedSize);
    return result;
}

} // namespace sorvinta
