/*
 * Converts between Windows-1251 bytes and UTF-16 with two look-up tables, each built on first use
 * from the same Cp1251ToUnicode function, so that the two directions agree. Both encoders share
 * one template, and restrict combines the check with a round trip.
 */
#include "Cp1251.h"

#include "Encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace sorvinta::Cp1251 {

namespace {

// Byte of every UTF-16 code unit, 0 for none: the core's Windows-1251 table,
// laid out so that encoding is one look-up a character.
class EncodeTable {
public:
    // Starts at 1 because 0 marks a character without a byte, which is why NUL counts as not
    // encodable.
    EncodeTable() {
        for (unsigned b = 1; b < 0x100; ++b)
            bytes_[Cp1251ToUnicode(static_cast<unsigned char>(b))] = static_cast<std::uint8_t>(b);
    }
    std::uint8_t operator[](char16_t unit) const { return bytes_[unit]; }

private:
    // One entry for each possible char16_t value, so no index needs a range check.
    std::array<std::uint8_t, 0x10000> bytes_{};
};

const EncodeTable& encodeTable() {
    static const EncodeTable table;
    return table;
}

// The character of every byte, so that decoding is one look-up a byte.
const std::array<char16_t, 256>& decodeTable() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> characters{};
        for (unsigned b = 0; b < 0x100; ++b)
            characters[b] = static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(b)));
        return characters;
    }();
    return table;
}

} // namespace

QString decode(std::string_view bytes) {
    const std::array<char16_t, 256>& table = decodeTable();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    // The cast matters where char is signed: byte 0xCF would otherwise be a negative index.
    for (const char byte : bytes)
        *out++ = table[static_cast<unsigned char>(byte)];
    return text;
}

namespace {

// The buffer is sized for the longest result: a byte for each unit and one more for each separator
// that becomes CR LF. "a", U+2029, "b" has 3 units and needs 4 bytes.
template <bool SeparatorsAsLineBreaks> Text encodeText(QStringView text) {
    const EncodeTable& table = encodeTable();
    const char16_t* in = text.utf16();
    const char16_t* end = in + text.size();
    std::size_t breaks = 0;
    if constexpr (SeparatorsAsLineBreaks)
        breaks = static_cast<std::size_t>(std::count(in, end, char16_t(0x2029)));
    Text bytes(static_cast<std::size_t>(text.size()) + breaks, '?');
    char* out = bytes.data();
    while (in != end) {
        const char16_t unit = *in++;
        if (const std::uint8_t byte = table[unit]) {
            *out++ = static_cast<char>(byte);
            continue;
        }
        if (SeparatorsAsLineBreaks && unit == 0x2029) {
            *out++ = '\r';
            *out++ = '\n';
            continue;
        }
        // An unpaired surrogate also gives one "?", without swallowing the unit after it.
        if (QChar::isHighSurrogate(unit) && in != end && QChar::isLowSurrogate(*in))
            ++in; // one character, one "?"
        *out++ = '?';
    }
    // Each surrogate pair wrote one byte for two units, so the unused end is cut off.
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

} // namespace

// A U+2029 becomes "?" here, unlike in encodeLines.
Text encode(QStringView text) {
    return encodeText<false>(text);
}

Text encodeLines(QStringView text) {
    return encodeText<true>(text);
}

// An empty text passes; one with a NUL does not.
bool canHold(QStringView text) {
    const EncodeTable& table = encodeTable();
    for (const QChar c : text)
        if (table[c.unicode()] == 0)
            return false;
    return true;
}

QString restrict(QStringView text) {
    return canHold(text) ? text.toString() : decode(encode(text));
}

} // namespace sorvinta::Cp1251
