#include "Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace sorvinta::Cp1251 {

namespace {

// The characters of bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98: undefined, kept as U+0098
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// Byte of every UTF-16 code unit, 0 for none.
class EncodeTable {
public:
    EncodeTable() {
        for (unsigned c = 1; c < 0x80; ++c)
            bytes_[c] = static_cast<std::uint8_t>(c);
        for (unsigned i = 0; i < UpperHalf.size(); ++i)
            bytes_[UpperHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
    }
    std::uint8_t operator[](char16_t unit) const { return bytes_[unit]; }

private:
    std::array<std::uint8_t, 0x10000> bytes_{};
};

const EncodeTable& encodeTable() {
    static const EncodeTable table;
    return table;
}

} // namespace

namespace {

// The character of every byte, so that decoding is one look-up a byte.
constexpr std::array<char16_t, 256> makeDecodeTable() {
    std::array<char16_t, 256> table{};
    for (unsigned b = 0; b < 0x80; ++b)
        table[b] = static_cast<char16_t>(b);
    for (unsigned b = 0x80; b < 0x100; ++b)
        table[b] = UpperHalf[b - 0x80];
    return table;
}

constexpr std::array<char16_t, 256> DecodeTable = makeDecodeTable();

} // namespace

QString decode(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes)
        *out++ = DecodeTable[static_cast<unsigned char>(byte)];
    return text;
}

namespace {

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
        if (QChar::isHighSurrogate(unit) && in != end && QChar::isLowSurrogate(*in))
            ++in; // one character, one "?"
        *out++ = '?';
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

} // namespace

Text encode(QStringView text) {
    return encodeText<false>(text);
}

Text encodeLines(QStringView text) {
    return encodeText<true>(text);
}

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
