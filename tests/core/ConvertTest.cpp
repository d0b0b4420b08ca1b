/*
 * Checks the conversion of a text through a table that pairs characters with codes, both its
 * output and its progress calls. The progress tests run an empty table and compare the collected
 * percentages with rounded values. The others compare converted texts with literals, and the last
 * one holds the index built from a table against direct lookup in that table.
 */
#include "Convert.h"

#include "ReferenceLookup.h"
#include "TestSupport.h"

#include <gmock/gmock.h>

#include <random>

using namespace sorvinta;
using ::testing::ElementsAreArray;

namespace {

std::vector<int> progressOf(const std::string& text) {
    std::vector<int> calls;
    ConvertText(text, ConvTable(), [&](int p) { calls.push_back(p); });
    return calls;
}

} // namespace

TEST(ConvertTextProgress, ReportsOncePerCharacterNearestPercent) {
    EXPECT_TRUE(progressOf("").empty());
    EXPECT_THAT(progressOf("a"), ElementsAreArray({100}));
    EXPECT_THAT(progressOf("abc"), ElementsAreArray({33, 67, 100}));
    EXPECT_THAT(progressOf("abcdefgh"), ElementsAreArray({13, 25, 38, 50, 63, 75, 88, 100}));
    EXPECT_EQ(progressOf(std::string(200, 'x')).front(), 1);
    EXPECT_EQ(progressOf(std::string(201, 'x')).front(), 0);
}

TEST(ConvertTextProgress, RunsMatchTheFormulaForManyLengths) {
    for (std::uint64_t n :
         {1u, 2u, 7u, 99u, 100u, 101u, 199u, 200u, 201u, 333u, 1000u, 4097u, 65537u}) {
        const std::vector<int> calls = progressOf(std::string(n, 'x'));
        ASSERT_EQ(calls.size(), n);
        // Rounds 100 * k / n in whole numbers: for n = 7, k = 2 it is 407 / 14 = 29. The size
        // check above keeps calls[k - 1] in range.
        for (std::uint64_t k = 1; k <= n; ++k)
            ASSERT_EQ(calls[k - 1], static_cast<int>((200 * k + n) / (2 * n)))
                << "n=" << n << " k=" << k;
    }
}

TEST(ConvertText, ReplacesListedCharactersOnly) {
    // Lines go in pairs, a character and then its code. Though & is listed, the & of a reference
    // just written is not converted again.
    const ConvTable table({"\xE0", "0430", "\xC0", "0410", "&", "26"});
    EXPECT_EQ(ConvertText("\xE0\xE0 a1\t&\r\n\xC0", table),
              "&#x0430;&#x0430; a1\t&#x26;\r\n&#x0410;");
    EXPECT_EQ(ConvertText("&#x0430;", ConvTable({"\xE0", "0430"})), "&#x0430;");
    EXPECT_EQ(ConvertText("A", ConvTable({"a", "0061"})), "A");
}

TEST(ConvertText, EmptyTableCopiesTheText) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(ConvertText(all, ConvTable()), all);
}

TEST(ConvertText, LongCodesAreCopiedWhole) {
    const std::string code(40, 'F');
    EXPECT_EQ(ConvertText("xax", ConvTable({"a", code})), "x&#x" + code + ";x");
}

// The index must give for every byte what the walk of LookupCode gives, on
// tables full of the shapes that trip the rule up.
TEST(CodeIndex, AgreesWithLookupCodeOnRandomTables) {
    std::mt19937 random(20261222);
    // So few characters make repeated lines common, and an odd number of lines leaves the last one
    // without a partner.
    const std::string alphabet = "ab\xE0\xC0 ;0";
    auto randomLine = [&]() {
        const int length = std::uniform_int_distribution<int>(0, 4)(random);
        std::string line;
        for (int i = 0; i < length; ++i)
            line += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() -
                                                                               1)(random)];
        return line;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> lines(std::uniform_int_distribution<int>(0, 12)(random));
        for (auto& line : lines)
            line = randomLine();
        const ConvTable table(lines);
        const CodeIndex index(table);
        for (int c = 0; c < 256; ++c) {
            const auto walked = LookupCode(table, static_cast<char>(c));
            const std::string* indexed = index.code(static_cast<unsigned char>(c));
            // Presence is compared first, so indexed is not null when it is dereferenced below.
            ASSERT_EQ(walked.has_value(), indexed != nullptr) << "round " << round << " byte " << c;
            if (walked) {
                ASSERT_EQ(std::string(*walked), *indexed) << "round " << round << " byte " << c;
            }
        }
    }
}
