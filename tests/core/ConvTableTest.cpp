/*
 * Pins down how a conversion table goes from file bytes to a found code. Bytes are split into
 * lines, the lines make up a table, and a lookup walks them for a one-character line followed by a
 * usable code line. The split and lookup cases run on in-memory data, while the loading cases work
 * on real files in a temporary current directory.
 */
#include "ConvTable.h"

#include "TestSupport.h"

#include <gmock/gmock.h>

using namespace sorvinta;
using sorvinta::test::ScopedCurrentDir;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;
using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

// The bytes are a std::string so that a case can hold a NUL; such cases pass their length, as a
// plain literal would end at the NUL.
struct SplitCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

TEST(SplitTableLines, FollowsTheLineRules) {
    const SplitCase cases[] = {
        {"empty file", "", {}},
        {"NUL first", std::string("\0a\r\nb", 5), {}},
        {"last line without break", "a\r\nb", {"a", "b"}},
        {"one final break adds no line", "a\r\nb\r\n", {"a", "b"}},
        {"two final breaks add one empty line", "a\r\nb\r\n\r\n", {"a", "b", ""}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"LF then CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"empty lines inside stay", "\r\n\r\na", {"", "", "a"}},
        {"bytes after NUL are dropped", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {"blanks and tabs kept", " a \t\r\n", {" a \t"}},
        {"8-bit bytes kept", "\xE0\r\n0430", {"\xE0", "0430"}},
        {"a break alone", "\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitTableLines(c.bytes), c.lines) << c.name;
}

// The excess of a long line is dropped, not carried over into a line of its own: 5000 characters
// and "ab" still give two lines.
TEST(SplitTableLines, CutsLongLines) {
    const Lines lines = SplitTableLines(std::string(5000, 'x') + "\r\nab");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(MaxTableLineLength, 'x'));
    EXPECT_EQ(lines[1], "ab");
}

TEST(ConvTable, LinePastTheEndReadsEmpty) {
    const ConvTable table({"a", "0061"});
    EXPECT_EQ(table.count(), 2u);
    EXPECT_EQ(table.line(1), "0061");
    EXPECT_EQ(table.line(2), "");
}

// No value in code means that the lookup finds nothing, which is distinct from finding an empty
// code.
struct LookupCase {
    const char* name;
    Lines lines;
    char character;
    std::optional<std::string> code;
};

TEST(LookupCode, FollowsTheLookupRule) {
    const LookupCase cases[] = {
        {"a plain pair", {"a", "0061"}, 'a', "0061"},
        {"empty table", {}, 'a', std::nullopt},
        {"unlisted character", {"a", "0061"}, 'b', std::nullopt},
        {"trailing blank never matches", {"a ", "0061"}, 'a', std::nullopt},
        {"case matters", {"a", "0061"}, 'A', std::nullopt},
        {"character line last finds nothing", {"b", "0062", "a"}, 'a', std::nullopt},
        {"one-character code line is skipped, later pair wins", {"a", "a", "0061"}, 'a', "0061"},
        {"one-character code is never taken", {"a", "x"}, 'a', std::nullopt},
        {"empty line after match is no code", {"a", "", "a", "00E0"}, 'a', "00E0"},
        {"any two characters are a code", {";", "x;"}, ';', "x;"},
        {"topmost qualifying pair wins", {"a", "0061", "a", "FFFF"}, 'a', "0061"},
        {"a code line can match as a character line", {"b", "a", "0061"}, 'a', "0061"},
        {"8-bit character", {"\xE0", "0430"}, '\xE0', "0430"},
    };
    for (const auto& c : cases) {
        const ConvTable table(c.lines); // the code found is a view into the table
        const auto found = LookupCode(table, c.character);
        EXPECT_EQ(found ? std::optional<std::string>(std::string(*found)) : std::nullopt, c.code)
            << c.name;
    }
}

// The member order matters: cwd is built from dir's path, and being declared later it is destroyed
// before dir.
class LoadConvTableTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedCurrentDir cwd{dir.path()};
    // Starts with lines of its own, so a test can tell a table left alone from one emptied or
    // replaced.
    ConvTable table{Lines{"old", "table"}};
};

TEST_F(LoadConvTableTest, ReadsTheCurrentDirectorysFile) {
    WriteFile(dir.file("convtable.txt"), "\xE0\r\n0430\r\n");
    LoadConvTable(table);
    EXPECT_THAT(table.lines(), ElementsAre("\xE0", "0430"));
}

TEST_F(LoadConvTableTest, MissingFileLeavesTheTableAsItWas) {
    EXPECT_THROW_MSG(LoadConvTable(table), "Cannot open file convtable.txt");
    EXPECT_THAT(table.lines(), ElementsAre("old", "table"));
}

// The name exists here, yet the error is the same as for a missing file.
TEST_F(LoadConvTableTest, DirectoryOfThatNameCannotBeOpened) {
    std::filesystem::create_directory(dir.file("convtable.txt"));
    EXPECT_THROW_MSG(LoadConvTable(table), "Cannot open file convtable.txt");
}

TEST_F(LoadConvTableTest, FindsTheNameIgnoringCase) {
    WriteFile(dir.file("ConvTable.txt"), "a\r\n0061");
    LoadConvTable(table);
    EXPECT_THAT(table.lines(), ElementsAre("a", "0061"));
}

TEST_F(LoadConvTableTest, PrefersTheExactName) {
    WriteFile(dir.file("CONVTABLE.TXT"), "upper");
    WriteFile(dir.file("convtable.txt"), "exact");
    LoadConvTable(table);
    EXPECT_THAT(table.lines(), ElementsAre("exact"));
}

// An empty file is a successful load: the old lines go and no error is thrown.
TEST_F(LoadConvTableTest, EmptyFileGivesEmptyTable) {
    WriteFile(dir.file("convtable.txt"), "");
    LoadConvTable(table);
    EXPECT_EQ(table.count(), 0u);
}

TEST_F(LoadConvTableTest, NamedFileErrorNamesThePath) {
    EXPECT_THROW_MSG(LoadConvTable(table, "no/such.txt"), "Cannot open file no/such.txt");
}
