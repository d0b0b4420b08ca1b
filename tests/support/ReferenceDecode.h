// A deliberately literal walk of the decoding rule, written apart from the
// core's index, so that the tests and the fuzzers have something independent
// to compare the decoding with. The table is in the text's own encoding.
#pragma once

#include "ReferenceLookup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvinta::test {

// The characters of the bytes 0x80..0xFF of Windows-1251 (0x98 stands for U+0098).
inline const std::uint32_t ReferenceCp1251Upper[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The character of a code point as a text of the encoding holds it; empty when
// it cannot (and for U+0000, which would end the text).
inline std::string ReferenceCharacterBytes(std::uint64_t c, bool utf8) {
    if (c == 0)
        return {};
    if (!utf8) {
        if (c < 0x80)
            return std::string(1, static_cast<char>(c));
        for (int i = 0; i < 128; ++i)
            if (ReferenceCp1251Upper[i] == c)
                return std::string(1, static_cast<char>(0x80 + i));
        return {};
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {};
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 + c / 64);
        out += static_cast<char>(0x80 + c % 64);
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 + c / 4096);
        out += static_cast<char>(0x80 + c / 64 % 64);
        out += static_cast<char>(0x80 + c % 64);
    } else {
        out += static_cast<char>(0xF0 + c / 262144);
        out += static_cast<char>(0x80 + c / 4096 % 64);
        out += static_cast<char>(0x80 + c / 64 % 64);
        out += static_cast<char>(0x80 + c % 64);
    }
    return out;
}

inline bool ReferenceAllOf(const std::string& s, const std::string& alphabet) {
    for (const char c : s)
        if (alphabet.find(c) == std::string::npos)
            return false;
    return true;
}

inline const std::string ReferenceHexDigits = "0123456789abcdefABCDEF";

// A code line compared by value: two to six hex digits.
inline bool ReferenceIsHexCode(const std::string& code) {
    return code.size() >= 2 && code.size() <= 6 && ReferenceAllOf(code, ReferenceHexDigits);
}

// The table's pairs, top to bottom: a line of exactly one character, then a
// line of two or more.
struct ReferencePair {
    std::string character, code;
};

inline std::vector<ReferencePair> ReferencePairs(const std::vector<std::string>& lines, bool utf8) {
    auto length = [&](const std::string& line) {
        return utf8 ? ReferenceUtf8Characters(line).size() : line.size();
    };
    auto wellFormed = [&](const std::string& line) {
        return !utf8 || line.size() > 1 || static_cast<unsigned char>(line[0]) < 0x80;
    };
    std::vector<ReferencePair> pairs;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (length(lines[k]) == 1 && wellFormed(lines[k]) && length(lines[k + 1]) >= 2)
            pairs.push_back({lines[k], lines[k + 1]});
    }
    return pairs;
}

// Decodes a text: at each "&", the reference up to the next ";" is looked for
// among the pairs from the top, by value or by text; when none gives it, the
// "&" is copied and the walk goes on after it.
inline std::string ReferenceDecodeText(const std::string& text,
                                       const std::vector<std::string>& lines, bool utf8,
                                       bool all = false) {
    const std::vector<ReferencePair> pairs = ReferencePairs(lines, utf8);
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string character;
        std::size_t next = i + 1;
        const std::size_t semicolon = text.find(';', i);
        const bool hex = text.compare(i, 3, "&#x") == 0 || text.compare(i, 3, "&#X") == 0;
        const bool decimal = !hex && text.compare(i, 2, "&#") == 0;
        if ((hex || decimal) && semicolon != std::string::npos) {
            const std::string code = text.substr(i + (hex ? 3 : 2), semicolon - i - (hex ? 3 : 2));
            const bool number =
                hex ? !code.empty() && code.size() <= 6 && ReferenceAllOf(code, ReferenceHexDigits)
                    : !code.empty() && code.size() <= 7 && ReferenceAllOf(code, "0123456789");
            const std::uint64_t value = number ? std::stoull(code, nullptr, hex ? 16 : 10) : 0;
            for (const ReferencePair& pair : pairs) {
                const bool byValue = ReferenceIsHexCode(pair.code);
                if (number ? byValue && std::stoull(pair.code, nullptr, 16) == value
                           : hex && !byValue && pair.code == code) {
                    character = pair.character;
                    break;
                }
            }
            if (character.empty() && number && all)
                character = ReferenceCharacterBytes(value, utf8);
            if (!character.empty())
                next = semicolon + 1;
        }
        out += character.empty() ? text.substr(i, 1) : character;
        i = next;
    }
    return out;
}

} // namespace sorvinta::test
