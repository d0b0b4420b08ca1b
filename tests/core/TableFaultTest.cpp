// Tables and inputs of odd shapes: each loads or converts without complaint
// and loses nothing of the text.
#include "Convert.h"
#include "TextFile.h"

#include "TestSupport.h"

#include <random>

using namespace sorvinta;
using sorvinta::test::ScopedCurrentDir;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;

class TableFaultTest : public ::testing::Test {
protected:
    TempDir dir;
    // Declared after dir, as members are built in this order and destroyed in reverse: the folder
    // must exist before it is entered and must outlast cwd.
    ScopedCurrentDir cwd{dir.path()};
    ConvTable table;

    // LoadConvTable is given no path, so the table is written as convtable.txt into the current
    // folder. The loaded table stays in the fixture for the test to look at.
    Text convertWith(const std::string& tableBytes, const std::string& text) {
        WriteFile(dir.file("convtable.txt"), tableBytes);
        LoadConvTable(table);
        return ConvertText(text, table);
    }
};

// A mebibyte without a break is one line, cut to MaxTableLineLength. With no code line after it
// there is no pair, so the text comes back unchanged.
TEST_F(TableFaultTest, MegabyteOfOneLineIsCutAndListsNothing) {
    const std::string text = "plain \xE0 text";
    EXPECT_EQ(convertWith(std::string(1 << 20, 'x'), text), text);
    ASSERT_EQ(table.count(), 1u);
    EXPECT_EQ(table.line(0).size(), MaxTableLineLength);
}

TEST_F(TableFaultTest, BinaryNoiseLoadsAndConvertsByTheRule) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(64 << 10, '\0');
    for (auto& b : noise)
        b = static_cast<char>(1 + random() % 255); // no NUL, so the whole noise is read
    std::string text(4096, '\0');
    for (auto& b : text)
        b = static_cast<char>(random());
    const Text converted = convertWith(noise, text);
    std::string expected;
    // The expected text is built byte by byte: a listed character becomes "&#x", its code and ";",
    // another is copied.
    for (const char c : text) {
        const auto code = LookupCode(table, c);
        expected += code ? "&#x" + std::string(*code) + ";" : std::string(1, c);
    }
    EXPECT_EQ(converted, expected);
}

TEST_F(TableFaultTest, OddInputsLoadAsTheirNormalisedText) {
    const struct {
        const char* name;
        std::string bytes, text;
    } cases[] = {
        {"zero bytes", "", ""},
        {"one NUL", std::string(1, '\0'), ""},
        {"lone CRs only", "\r\r\r", "\r\n\r\n\r\n"},
    };
    for (const auto& c : cases) {
        WriteFile(dir.file("in.wml"), c.bytes);
        EXPECT_EQ(LoadTextFile(dir.file("in.wml")), c.text) << c.name;
    }
}
