// The table checker over small tables, each showing one mistake, and the sample.
#include "TableCheck.h"

#include "TestSupport.h"

#include <gmock/gmock.h>

using namespace sorvinta;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;

namespace {

// A finding as one line: "<level> <line>: <English>".
std::vector<std::string> described(const TableCheck& check) {
    std::vector<std::string> lines;
    for (const TableFinding& f : check.findings) {
        // Notes are left out because a table without mistakes still carries one telling how it was
        // read; "a good pair" can then expect an empty list.
        if (f.level == FindingLevel::Note)
            continue;
        lines.push_back(std::string(f.level == FindingLevel::Error ? "error " : "warning ") +
                        std::to_string(f.line) + ": " + f.english);
    }
    return lines;
}

} // namespace

// The whole list is compared, in order, so a finding too many fails a case as surely as a missing
// one. The tables are in Windows-1251 while the messages are UTF-8: the byte E0 is shown as «а»,
// U+0430.
TEST(CheckTable, FindsEachMistakeOnItsLine) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> findings;
    } cases[] = {
        {"a good pair", {"\xE0", "0430"}, {}},
        {"the empty table", {}, {"error 0: the table is empty"}},
        {"a blank beside the character",
         {"\xE0 ", "0430", "\xE1", "0431"},
         {"error 1: the character line has blanks beside its character: it never matches"}},
        {"two characters on a character line",
         {"\xE0\xE1", "0430", "\xE2", "0432"},
         {"error 1: the character line holds 2 characters: only a line of one character "
          "matches"}},
        {"an empty character line",
         {"", "0430", "\xE2", "0432"},
         {"error 1: the character line is empty: it never matches"}},
        {"a code of one character",
         {"\xE0", "4", "\xE1", "0431"},
         {"error 2: the code line has less than two characters: the pair is skipped"}},
        {"a blank after the code",
         {"\xE0", "0430", "\xE1", "0431 "},
         {"error 4: the code has blanks around it: the reference would not be read as a "
          "character"}},
        {"a code that is no hexadecimal number",
         {"\xE0", "043O"},
         {"error 2: the code is not hexadecimal digits only: the reference would not be read "
          "as a character"}},
        {"a character listed twice",
         {"\xE0", "0430", "\xE1", "0431", "\xE0", "0430"},
         {"warning 5: «а» is listed again: the pair on line 1 serves, this one never does"}},
        {"a code of another character",
         {"\xE0", "0431"},
         {"warning 2: the code 0431 is not the code point of «а» (U+0430): the page shows «б» "
          "instead"}},
        {"an odd last line",
         {"\xE0", "0430", "\xE1"},
         {"error 3: the last line is a character line with no code line after it"}},
        {"no pair at all",
         {"ab", "0430"},
         {"error 1: the character line holds 2 characters: only a line of one character matches",
          "error 0: the table holds no pair that converts a character"}},
        {"a skipped pair lets a lower one serve",
         {"\xE0", "4", "\xE0", "0430"},
         {"error 2: the code line has less than two characters: the pair is skipped"}},
    };
    // One test walks all the cases, so the name is printed on a failure to tell which table gave
    // the other list.
    for (const auto& c : cases)
        EXPECT_EQ(described(CheckTable(ConvTable(c.lines))), c.findings) << c.name;
}

TEST(CheckTable, TellsHowTheFileWasReadInBothLanguages) {
    const TableCheck cp1251 = CheckTable(ConvTable({"\xE0", "0430"}));
    // Stops the test here when there is no finding, since the lines below read element 0.
    ASSERT_FALSE(cp1251.findings.empty());
    EXPECT_EQ(cp1251.findings[0].level, FindingLevel::Note);
    EXPECT_EQ(cp1251.findings[0].english, "read as Windows-1251");
    EXPECT_EQ(cp1251.findings[0].russian, "таблица прочитана как Windows-1251");
    // With nothing but the note, the worst level is Note, not an error or a warning.
    EXPECT_EQ(cp1251.worst(), FindingLevel::Note);
    // The bytes D0 B0 are one character in UTF-8, U+0430, but the code beside it is 0431. The
    // check therefore gives two findings, the note first and then the warning, and the worst level
    // rises to Warning.
    const TableCheck utf8 = CheckTable(ConvTable({"\xD0\xB0", "0431"}, TextEncoding::Utf8));
    EXPECT_EQ(utf8.findings[0].english, "read as UTF-8");
    ASSERT_EQ(utf8.findings.size(), 2u);
    EXPECT_EQ(utf8.findings[1].russian,
              "код 0431 - не код символа «а» (U+0430): на странице будет «б»");
    EXPECT_EQ(utf8.worst(), FindingLevel::Warning);
}

// The expected list is empty, yet notes may be there, as described() drops them: what the test
// rules out is errors and warnings.
TEST(CheckTable, TheSampleTableIsClean) {
    const TableCheck check = CheckTableFile(SAMPLE_TABLE, "convtable.txt");
    EXPECT_EQ(check.encoding, TextEncoding::Windows1251);
    EXPECT_EQ(described(check), std::vector<std::string>{});
}

TEST(CheckTable, AMissingFileIsReportedByName) {
    TempDir dir;
    // The second argument is the name used in the message: the file opened is none.txt in the
    // temporary folder, yet the error speaks of convtable.txt.
    EXPECT_THROW_MSG(CheckTableFile(dir.file("none.txt"), "convtable.txt"),
                     "Cannot open file convtable.txt");
}
