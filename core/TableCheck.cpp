/*
 * Walks the lines of a loaded table two at a time and collects what is wrong with them as findings
 * in two languages. Each pair has its character line and its code line checked separately; a pair
 * that the lookup would take is then compared with the pairs above it and with its character's own
 * code point. The walk goes from top to bottom, because the first pair of a character is the one
 * that serves. Mistakes in the table become findings, while a failure to load the file comes out
 * as an exception.
 */
#include "TableCheck.h"

#include "Encoding.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace sorvinta {

namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

bool isHexDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f');
}

// Pads to at least four digits: 0x41 gives U+0041, while 0x10FFFF keeps its six.
std::string codePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string shown(char32_t c) {
    return DescribeCharacter(c);
}

std::string number(std::size_t n) {
    return std::to_string(n);
}

// The hexadecimal value of a code line of hex digits only (at most U+10FFFF).
std::optional<char32_t> codeValue(const std::u32string& code) {
    char32_t value = 0;
    // For 0410 the value goes 0, 0x4, 0x41, 0x410.
    for (const char32_t digit : code) {
        if (!isHexDigit(digit))
            return std::nullopt;
        // Setting bit 0x20 turns a capital letter into its small one, so A and a both give 10.
        const char32_t d = digit <= U'9' ? digit - U'0' : (digit | 0x20) - U'a' + 10;
        value = value * 16 + d;
        // Checked after every digit, so a long code cannot overflow: the value before each step is
        // at most 0x10FFFF, and sixteen times that still fits 32 bits.
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    return value;
}

// Holds the state of one check. Findings and pairs add up in the members, so a second run would
// append to the results of the first.
class Checker {
public:
    explicit Checker(const ConvTable& table) : lines_(table.characterLines()) {
        result_.encoding = table.encoding();
    }

    TableCheck run() {
        noteEncoding();
        if (lines_.empty()) {
            add(FindingLevel::Error, 0, "the table is empty", "таблица пуста");
            return result_;
        }
        // Lines are paired by position alone, so one missing or extra line shifts the role of all
        // lines below it.
        for (std::size_t k = 0; k < lines_.size(); k += 2)
            checkPair(k);
        if (pairs_ == 0)
            add(FindingLevel::Error, 0, "the table holds no pair that converts a character",
                "в таблице нет ни одной пары, которая преобразует символ");
        return result_;
    }

private:
    void noteEncoding() {
        const bool utf8 = result_.encoding == TextEncoding::Utf8;
        add(FindingLevel::Note, 0, utf8 ? "read as UTF-8" : "read as Windows-1251",
            utf8 ? "таблица прочитана как UTF-8" : "таблица прочитана как Windows-1251");
    }

    void add(FindingLevel level, std::size_t line, std::string english, std::string russian) {
        result_.findings.push_back({level, line, std::move(english), std::move(russian)});
    }

    // Lines k (the character) and k + 1 (its code), numbered from 1 in messages.
    void checkPair(std::size_t k) {
        const std::size_t characterLine = k + 1, codeLine = k + 2;
        if (k + 1 == lines_.size()) {
            add(FindingLevel::Error, characterLine,
                "the last line is a character line with no code line after it",
                "последняя строка - строка символа без строки кода после неё");
            return;
        }
        // Both lines are checked before either result is used, so a pair with two mistakes gets a
        // finding for each.
        const bool characterGood = checkCharacterLine(characterLine, lines_[k]);
        const bool codeGood = checkCodeLine(codeLine, lines_[k + 1]);
        // The code's length is tested here, not codeGood: a code with blanks or other non-digits
        // still takes its character, so a later pair for that character must be reported as a
        // repeat.
        if (characterGood && lines_[k + 1].size() >= 2)
            checkServes(characterLine, lines_[k][0], lines_[k + 1], codeGood);
    }

    bool checkCharacterLine(std::size_t line, const std::u32string& text) {
        if (text.size() == 1)
            return true;
        if (text.empty()) {
            add(FindingLevel::Error, line, "the character line is empty: it never matches",
                "строка символа пуста: она никогда не совпадёт");
            return false;
        }
        // A blank and an A give 1, the case of stray blanks; AB gives 2 and a line of two blanks
        // gives 0, and both of those are reported by their length.
        const auto nonBlank =
            std::count_if(text.begin(), text.end(), [](char32_t c) { return !isBlank(c); });
        if (nonBlank == 1)
            add(FindingLevel::Error, line,
                "the character line has blanks beside its character: it never matches",
                "в строке символа рядом с символом стоят пробелы: она никогда не совпадёт");
        else
            add(FindingLevel::Error, line,
                "the character line holds " + number(text.size()) +
                    " characters: only a line of one character matches",
                "в строке символа " + number(text.size()) +
                    " знаков: совпадает только строка из одного символа");
        return false;
    }

    bool checkCodeLine(std::size_t line, const std::u32string& code) {
        // Comes first, since front() and back() below need a code that is not empty.
        if (code.size() < 2) {
            add(FindingLevel::Error, line,
                "the code line has less than two characters: the pair is skipped",
                "в строке кода меньше двух знаков: пара пропускается");
            return false;
        }
        if (isBlank(code.front()) || isBlank(code.back())) {
            add(FindingLevel::Error, line,
                "the code has blanks around it: the reference would not be read as a character",
                "вокруг кода стоят пробелы: ссылку не прочтут как символ");
            return false;
        }
        if (!std::all_of(code.begin(), code.end(), isHexDigit)) {
            add(FindingLevel::Error, line,
                "the code is not hexadecimal digits only: the reference would not be read as a "
                "character",
                "код состоит не только из шестнадцатеричных цифр: ссылку не прочтут как символ");
            return false;
        }
        return true;
    }

    // A pair the lookup takes: the first from the top for its character serves.
    void checkServes(std::size_t line, char32_t c, const std::u32string& code, bool codeGood) {
        const auto first = firstLine_.find(c);
        if (first != firstLine_.end()) {
            add(FindingLevel::Warning, line,
                shown(c) + " is listed again: the pair on line " + number(first->second) +
                    " serves, this one never does",
                shown(c) + " указан ещё раз: служит пара в строке " + number(first->second) +
                    ", эта - никогда");
            return;
        }
        firstLine_.emplace(c, line);
        ++pairs_;
        // checkCodeLine has already reported this code.
        if (!codeGood)
            return;
        const std::optional<char32_t> value = codeValue(code);
        // The character A with the code 0042 gives 0x42 against 0x41, so the warning says that the
        // page shows B. It goes to line + 1, where the code stands. Characters from U+DC80 to
        // U+DCFF are surrogates, code points of no character of their own, and are left out of the
        // comparison.
        if (value && *value != c && !(c >= 0xDC80 && c <= 0xDCFF))
            add(FindingLevel::Warning, line + 1,
                "the code " + EncodeUtf8(code) + " is not the code point of " + shown(c) + " (" +
                    codePoint(c) + "): the page shows " + shown(*value) + " instead",
                "код " + EncodeUtf8(code) + " - не код символа " + shown(c) + " (" + codePoint(c) +
                    "): на странице будет " + shown(*value));
    }

    std::vector<std::u32string> lines_;
    TableCheck result_;
    std::map<char32_t, std::size_t> firstLine_; // the line of each character's serving pair
    std::size_t pairs_ = 0;
};

} // namespace

// Relies on the enumerators standing in order of severity, so a new level must be put in its place
// among them. Without findings the answer is Note.
FindingLevel TableCheck::worst() const {
    FindingLevel worst = FindingLevel::Note;
    for (const TableFinding& finding : findings)
        worst = std::max(worst, finding.level);
    return worst;
}

TableCheck CheckTable(const ConvTable& table) {
    return Checker(table).run();
}

TableCheck CheckTableFile(const std::string& path, const std::string& nameInError) {
    ConvTable table;
    LoadConvTable(table, path, nameInError);
    return CheckTable(table);
}

} // namespace sorvinta
