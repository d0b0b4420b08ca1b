// A deliberately literal walk of the lookup rule, written apart from the core's
// code so the tests and the fuzzers have something independent to compare the
// conversion with.
#pragma once

#include <string>
#include <vector>

namespace sorvinta::test {

inline std::string ReferenceConvert(const std::string& text, const std::vector<std::string>& lines) {
    auto lineAt = [&](std::size_t k) { return k < lines.size() ? lines[k] : std::string(); };
    std::string out;
    for (const char c : text) {
        const std::string character(1, c);
        std::string code;
        bool found = false;
        std::size_t k = 0;
        while (k < lines.size() && !found) {
            if (lineAt(k) == character) {
                const std::string next = lineAt(k + 1);
                if (static_cast<long>(next.length()) - 1 > 0) {
                    code = next;
                    found = true;
                }
            }
            // Also after a match whose next line is too short: that line is then
            // compared in its own turn.
            k = k + 1;
        }
        out += found ? "&#x" + code + ";" : character;
    }
    return out;
}

// The characters of a UTF-8 text, each as its bytes, by the table of well-formed
// sequences: a lead byte, then continuation bytes, the second in a narrower
// range after E0, ED, F0 and F4. A byte that starts no well-formed sequence is
// a character of its own.
inline std::vector<std::string> ReferenceUtf8Characters(const std::string& text) {
    std::vector<std::string> characters;
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    auto inRange = [&](std::size_t k, unsigned low, unsigned high) {
        return k < text.size() && at(k) >= low && at(k) <= high;
    };
    while (i < text.size()) {
        const unsigned lead = at(i);
        std::size_t length = 1;
        if (lead >= 0xC2 && lead <= 0xDF && inRange(i + 1, 0x80, 0xBF))
            length = 2;
        else if (lead == 0xE0 && inRange(i + 1, 0xA0, 0xBF) && inRange(i + 2, 0x80, 0xBF))
            length = 3;
        else if (((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) &&
                 inRange(i + 1, 0x80, 0xBF) && inRange(i + 2, 0x80, 0xBF))
            length = 3;
        else if (lead == 0xED && inRange(i + 1, 0x80, 0x9F) && inRange(i + 2, 0x80, 0xBF))
            length = 3;
        else if (lead == 0xF0 && inRange(i + 1, 0x90, 0xBF) && inRange(i + 2, 0x80, 0xBF) &&
                 inRange(i + 3, 0x80, 0xBF))
            length = 4;
        else if (lead >= 0xF1 && lead <= 0xF3 && inRange(i + 1, 0x80, 0xBF) &&
                 inRange(i + 2, 0x80, 0xBF) && inRange(i + 3, 0x80, 0xBF))
            length = 4;
        else if (lead == 0xF4 && inRange(i + 1, 0x80, 0x8F) && inRange(i + 2, 0x80, 0xBF) &&
                 inRange(i + 3, 0x80, 0xBF))
            length = 4;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// The UTF-8 conversion by the same walk over a UTF-8 table: a character line is
// one well-formed character, a code line two or more characters; a byte of no
// well-formed sequence is no character to look up; a mark at the text's start stays.
inline std::string ReferenceConvertUtf8(const std::string& text,
                                        const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> table;
    for (const std::string& line : lines)
        table.push_back(ReferenceUtf8Characters(line));
    std::string out;
    const std::vector<std::string> characters = ReferenceUtf8Characters(text);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string& c = characters[i];
        const bool wellFormed = c.size() > 1 || static_cast<unsigned char>(c[0]) < 0x80;
        std::string code;
        bool found = false;
        for (std::size_t k = 0;
             k + 1 < table.size() && !found && wellFormed && !(i == 0 && c == "\xEF\xBB\xBF"); ++k) {
            if (table[k].size() == 1 && table[k][0] == c && table[k + 1].size() >= 2) {
                code = lines[k + 1];
                found = true;
            }
        }
        out += found ? "&#x" + code + ";" : c;
    }
    return out;
}

} // namespace sorvinta::test
