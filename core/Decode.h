// The way back: every numeric character reference whose code the table gives
// for a character becomes that character again; everything else is copied.
//
//   const DecodeIndex index(table, TextEncoding::Windows1251);
//   Text back = DecodeText("&#x0430;&#1073;&amp;", index, [&](int p) { bar.setValue(p); });
//   // "\xE0\xE1&amp;" with the sample table
//
// A reference is "&#x" or "&#X" + one to six hex digits + ";", or "&#" + one to
// seven decimal digits + ";". Its code is compared by value with the table's
// code lines of two to six hex digits, so &#x430;, &#x0430; and &#1072; all
// match "0430"; any other code line matches only the very text between "&#x"
// and ";". When several pairs give one code, the first from the top wins.
// Named entities and malformed references are copied as they are.
//
// The progress callback follows ConvertText's contract over the characters of
// the input (bytes of a Windows-1251 text, characters of a UTF-8 one): once per
// character, before it, with the nearest whole percentage; never for an empty text.
#pragma once

#include "ConvTable.h"
#include "Convert.h"
#include "Encoding.h"
#include "Text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvinta {

// The table's pairs turned round, worked out once per decoding.
class DecodeIndex {
public:
    // The pairs that serve texts in the encoding: a character Windows-1251
    // cannot hold serves UTF-8 texts only. With all, a reference whose code the
    // table does not give becomes its character as well, when the encoding holds
    // it; never a NUL, which would end the text.
    DecodeIndex(const ConvTable& table, TextEncoding encoding, bool all = false);

    TextEncoding encoding() const { return encoding_; }

    // Room decodeInto may write past the end of what it gives.
    static constexpr std::size_t Slack = 8;

    // Decodes bytes at dst, which must have room for bytes.size() + Slack: a
    // text never grows. With more, the input goes on after bytes, so a reference
    // that their end may cut is left, from its "&", for the next call (at most
    // longestReference() bytes). Gives the bytes taken and the end of what was written.
    struct Step {
        std::size_t consumed;
        char* end;
    };
    Step decodeInto(std::string_view bytes, char* dst, bool more) const;

    // The length of the decoding of a whole text.
    std::size_t decodedSize(std::string_view bytes) const;

    // The longest reference this index may decode, ";" included.
    std::size_t longestReference() const;

    // The characters of a text in the index's encoding, and where the text
    // stands count characters after the byte at (an invalid UTF-8 byte is a
    // character of its own, as the conversion counts it).
    std::uint64_t characters(std::string_view text) const;
    std::size_t advance(std::string_view text, std::size_t at, std::uint64_t count) const;

private:
    // A character as the text's bytes, up to four in the low bytes, and their
    // number in the highest byte; 0 for none.
    using Packed = std::uint64_t;

    struct Reference;
    struct Position {
        const char* p;
        char* dst;
    };
    Position decodeAt(Position at, const char* end, bool more) const;
    Reference referenceAt(const char* p, const char* end) const;
    Reference hexAt(const char* p, const char* end) const;
    Reference decimalAt(const char* p, const char* end) const;
    Packed byValue(std::uint32_t value) const;
    Packed byText(std::string_view code) const;
    Packed own(std::uint32_t value) const;
    Packed pack(char32_t c) const;
    void addPair(char32_t character, const std::u32string& code);

    TextEncoding encoding_;
    bool all_;
    std::vector<Packed> low_; // codes 0..FFFF, looked up directly
    std::unordered_map<std::uint32_t, Packed> high_;
    std::unordered_map<std::string, Packed> exact_; // the codes compared as text
    std::size_t longestExact_ = 0;
};

// Decodes a text, as its index's encoding reads it, reporting progress per character.
template <class Progress>
Text DecodeText(std::string_view text, const DecodeIndex& index, Progress&& progress) {
    Text result;
    const std::uint64_t n = index.characters(text);
    if (n == 0)
        return result;
    result.resize(text.size() + DecodeIndex::Slack);
    char* dst = result.data();
    std::size_t decoded = 0;  // bytes taken by the decoding
    std::size_t reported = 0; // bytes whose characters have had their progress call
    // Characters come in runs that share one progress value; each run reports
    // its value once per character and is then decoded in one go. A reference
    // that reaches into the next run waits for it, so that no character is
    // decoded before its call.
    std::uint64_t k = 1;
    while (k <= n) {
        const int percent = ProgressPercent(k, n);
        const std::uint64_t last = LastPositionWithPercent(percent, n);
        for (std::uint64_t i = k; i <= last; ++i)
            progress(percent);
        reported = index.advance(text, reported, last - k + 1);
        const DecodeIndex::Step step =
            index.decodeInto(text.substr(decoded, reported - decoded), dst, reported < text.size());
        decoded += step.consumed;
        dst = step.end;
        k = last + 1;
    }
    result.resize(static_cast<std::size_t>(dst - result.data()));
    return result;
}

// A Windows-1251 text decoded with the table.
inline Text DecodeText(std::string_view text, const ConvTable& table) {
    return DecodeText(text, DecodeIndex(table, TextEncoding::Windows1251), NoProgress{});
}

// A UTF-8 text decoded with the table.
inline Text DecodeUtf8Text(std::string_view text, const ConvTable& table) {
    return DecodeText(text, DecodeIndex(table, TextEncoding::Utf8), NoProgress{});
}

} // namespace sorvinta
