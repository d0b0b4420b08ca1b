// Decoding references back into characters: the forms a reference takes, the
// progress contract, and decoding as the exact inverse of the conversion.
#include "Decode.h"

#include "Convert.h"
#include "ReferenceDecode.h"
#include "Utf8Convert.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

using namespace sorvinta;
using ::testing::ElementsAreArray;

namespace {

// а, б, А and П by their code points; "zz", a code of seven hex digits and
// one holding an "&" compared as text; a second pair for 0430, which the
// first one shadows; "&".
const ConvTable& cp1251Table() {
    static const ConvTable table({"\xE0", "0430", "\xE1", "0431", "\xC0",    "0410", "\xCF",
                                  "041F", "z",    "zz",   "q",    "0000071", "\xE2", "0430",
                                  "&",    "26",   "b",    "0041", "y",       "a&b"});
    return table;
}

// The same kind of table in UTF-8, with characters Windows-1251 lacks.
const ConvTable& utf8Table() {
    static const ConvTable table({"\xD0\xB0", "0430", "\xC3\x9F", "00DF", "\xF0\x9F\x98\x80",
                                  "1F600", "\xE6\x97\xA5", "\xD0\xB4\xD0\xB0"},
                                 TextEncoding::Utf8);
    return table;
}

struct Case {
    const char* what;
    std::string in, out;
};

void expectDecodes(const ConvTable& table, TextEncoding encoding, bool all,
                   const std::vector<Case>& cases) {
    const DecodeIndex index(table, encoding, all);
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeText(c.in, index, NoProgress{}), c.out) << c.what;
        EXPECT_EQ(index.decodedSize(c.in), c.out.size()) << c.what;
    }
}

} // namespace

TEST(DecodeText, TheFormsOfAReference) {
    expectDecodes(
        cp1251Table(), TextEncoding::Windows1251, false,
        {
            {"hex, as the conversion writes it", "&#x0430;", "\xE0"},
            {"hex without the leading zero", "&#x430;", "\xE0"},
            {"hex with more leading zeros", "&#x000430;", "\xE0"},
            {"capital X", "&#X430;", "\xE0"},
            {"small hex letters", "&#x041f;", "\xCF"},
            {"capital hex letters", "&#x041F;", "\xCF"},
            {"decimal", "&#1072;", "\xE0"},
            {"decimal with leading zeros, seven digits", "&#0001072;", "\xE0"},
            {"decimal of eight digits is no reference", "&#00001072;", "&#00001072;"},
            {"hex of seven digits is no reference", "&#x0000430;", "&#x0000430;"},
            {"a code compared as text", "&#xzz;", "z"},
            {"a code compared as text, capital X", "&#Xzz;", "z"},
            {"a code compared as text: its very letters", "&#xZZ;", "&#xZZ;"},
            {"a code of seven hex digits compared as text", "&#x0000071;", "q"},
            {"the same value, not the same text", "&#x71;", "&#x71;"},
            {"the first pair from the top wins", "&#x0430;&#x0432;", "\xE0&#x0432;"},
            {"unknown code", "&#x0451;&#1105;", "&#x0451;&#1105;"},
            {"named entities", "&amp;&lt;&gt;&quot;&nbsp;", "&amp;&lt;&gt;&quot;&nbsp;"},
            {"no digits", "&#x;&#;&#X;", "&#x;&#;&#X;"},
            {"no semicolon", "&#x0430 &#1072-", "&#x0430 &#1072-"},
            {"a blank inside", "&#x04 30;", "&#x04 30;"},
            {"a decoded & is not read again", "&#x26;#x0430;", "&#x0430;"},
            {"a stray & before a reference", "&&#x0430;&#&#x0431;&#x&#1040;", "&\xE0&#\xE1&#x\xC0"},
            {"among markup", "<p>&#x0410;&#x0430; b</p>\r\n", "<p>\xC0\xE0 b</p>\r\n"},
            {"cut by the end: no semicolon", "ab&#x0430", "ab&#x0430"},
            {"cut by the end: digits", "ab&#x04", "ab&#x04"},
            {"cut by the end: &#x", "ab&#x", "ab&#x"},
            {"cut by the end: &#", "ab&#", "ab&#"},
            {"cut by the end: &", "ab&", "ab&"},
            {"a short reference at the end", "ab&#x430;", "ab\xE0"},
            {"an empty text", "", ""},
        });
}

// A UTF-8 text takes the characters Windows-1251 lacks, and a Windows-1251
// table serves it too; a Windows-1251 text leaves those references as they are.
TEST(DecodeText, TheTextsEncodingDecidesTheCharacters) {
    expectDecodes(
        utf8Table(), TextEncoding::Utf8, false,
        {
            {"Cyrillic", "&#x0430;&#1072;", "\xD0\xB0\xD0\xB0"},
            {"beyond Windows-1251", "&#xdf;", "\xC3\x9F"},
            {"beyond the first plane", "&#x1F600;&#128512;", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
            {"a code of Cyrillic letters", "&#x\xD0\xB4\xD0\xB0;", "\xE6\x97\xA5"},
            {"the text's own characters stay", "\xEF\xBB\xBF\xD1\x8F &#x0431;",
             "\xEF\xBB\xBF\xD1\x8F &#x0431;"},
        });
    expectDecodes(utf8Table(), TextEncoding::Windows1251, false,
                  {
                      {"a UTF-8 table for a Windows-1251 text", "&#x0430;", "\xE0"},
                      {"a character Windows-1251 lacks", "&#x00DF;&#x1F600;", "&#x00DF;&#x1F600;"},
                      {"its code in Windows-1251", "&#x\xE4\xE0;", "&#x\xE4\xE0;"},
                  });
    expectDecodes(
        cp1251Table(), TextEncoding::Utf8, false,
        {
            {"a Windows-1251 table for a UTF-8 text", "&#x0430;&#x041F;", "\xD0\xB0\xD0\x9F"},
        });
}

// With all, a reference the table does not give becomes its character when the
// text's encoding holds it; the table still comes first.
TEST(DecodeText, AllDecodesEveryCharacterTheEncodingHolds) {
    expectDecodes(cp1251Table(), TextEncoding::Windows1251, true,
                  {
                      {"Cyrillic the table lacks", "&#x0432;&#1105;", "\xE2\xB8"},
                      {"the table's own pair first", "&#x41;&#65;", "bb"},
                      {"markup characters too", "&#60;&#x26;", "<&"},
                      {"0x98, which Windows-1251 leaves undefined", "&#x98;", "\x98"},
                      {"a character Windows-1251 lacks", "&#x00DF;", "&#x00DF;"},
                      {"NUL would end the text", "&#0;&#x0;", "&#0;&#x0;"},
                      {"named entities stay", "&amp;", "&amp;"},
                  });
    expectDecodes(utf8Table(), TextEncoding::Utf8, true,
                  {
                      {"any character", "&#x0432;&#xE9;", "\xD0\xB2\xC3\xA9"},
                      {"the last code point", "&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
                      {"past the last code point", "&#x110000;&#1114112;", "&#x110000;&#1114112;"},
                      {"a surrogate is no character", "&#xD800;&#57343;", "&#xD800;&#57343;"},
                      {"NUL would end the text", "&#0;", "&#0;"},
                  });
}

// The decoding's progress is the conversion's contract, counted in the input's
// characters: a UTF-8 letter is one character of two bytes.
TEST(DecodeTextProgress, ReportsOncePerCharacterOfTheInput) {
    auto progressOf = [](const std::string& text, TextEncoding encoding) {
        std::vector<int> calls;
        DecodeText(text, DecodeIndex(ConvTable(), encoding), [&](int p) { calls.push_back(p); });
        return calls;
    };
    EXPECT_TRUE(progressOf("", TextEncoding::Windows1251).empty());
    EXPECT_THAT(progressOf("abc", TextEncoding::Windows1251), ElementsAreArray({33, 67, 100}));
    EXPECT_THAT(progressOf("\xD0\xB0\xD0\xB1", TextEncoding::Utf8), ElementsAreArray({50, 100}));
    EXPECT_THAT(progressOf("\xD0\xB0\xD0\xB1", TextEncoding::Windows1251),
                ElementsAreArray({25, 50, 75, 100}));
    EXPECT_THAT(progressOf("&#x0430;", TextEncoding::Utf8),
                ElementsAreArray({13, 25, 38, 50, 63, 75, 88, 100}));
}

// The progress runs end inside references; each one is still decoded whole,
// and the calls stay those of the characters of the input.
TEST(DecodeTextProgress, ReferencesCutByTheRunsAreDecodedWhole) {
    std::string text = "x", expected = "x";
    for (int i = 0; i < 300; ++i) {
        text += i % 3 == 0 ? "&#x0430;" : i % 3 == 1 ? "&#1073;" : "\xD1\x8F";
        expected += i % 3 == 0 ? "\xD0\xB0" : i % 3 == 1 ? "\xD0\xB1" : "\xD1\x8F";
    }
    const std::uint64_t n = 1 + 100 * 8 + 100 * 7 + 100; // the characters of the text
    const ConvTable table({"\xD0\xB0", "0430", "\xD0\xB1", "0431"}, TextEncoding::Utf8);
    std::vector<int> calls;
    const Text decoded = DecodeText(text, DecodeIndex(table, TextEncoding::Utf8),
                                    [&](int p) { calls.push_back(p); });
    EXPECT_EQ(decoded, expected);
    ASSERT_EQ(calls.size(), n);
    for (std::uint64_t k = 1; k <= n; ++k)
        ASSERT_EQ(calls[k - 1], static_cast<int>((200 * k + n) / (2 * n))) << "k=" << k;
}

namespace {

// A table of distinct codes, as the decoding compares them, for the characters
// given: hex codes of two to eight digits (those of more than six compared as
// text) and codes of other letters; none with a ";".
std::vector<std::string> randomTable(std::mt19937& random,
                                     const std::vector<std::string>& characters) {
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::string hex = "0123456789abcdefABCDEF", other = "gz&#-_xX \xE0";
    std::set<std::string> keys;
    std::vector<std::string> lines;
    for (const std::string& character : characters) {
        std::string code;
        const bool byValue = pick(3) != 0;
        for (std::size_t length = 2 + pick(byValue ? 7 : 4); code.size() < length;)
            code += byValue ? hex[pick(hex.size())]
                            : (pick(2) ? other[pick(other.size())] : hex[pick(16)]);
        std::string key = code;
        if (test::ReferenceIsHexCode(code)) {
            char value[16];
            std::snprintf(value, sizeof value, "#%llx", std::stoull(code, nullptr, 16));
            key = value;
        }
        if (!keys.insert(key).second)
            continue;
        lines.push_back(character);
        lines.push_back(code);
    }
    return lines;
}

// A text of the alphabet's pieces with no "&#" in it.
std::string randomText(std::mt19937& random, const std::vector<std::string>& alphabet) {
    std::string text;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 60)(random);
    while (text.size() < length) {
        const std::string& piece = alphabet[random() % alphabet.size()];
        if (!(text.ends_with('&') && piece.starts_with('#')))
            text += piece;
    }
    return text;
}

} // namespace

// For any table whose codes are distinct and any text without "&#", decoding
// gives back exactly what was converted.
TEST(DecodeText, UndoesTheConversion) {
    std::mt19937 random(20261223);
    const std::vector<std::string> cp1251 = {"a",    "&",    "#",    ";", "x",    "0",   "\xE0",
                                             "\xC0", "\x98", "\xFF", " ", "\r\n", "\xB8"};
    const std::vector<std::string> utf8 = {"a",
                                           "&",
                                           "#",
                                           ";",
                                           "x",
                                           "0",
                                           "\xD0\xB0",
                                           "\xC3\x9F",
                                           "\xF0\x9F\x98\x80",
                                           "\xEF\xBB\xBF",
                                           "\xFF",
                                           "\r\n"};
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> listed;
        for (const std::string& c : round % 2 == 0 ? cp1251 : utf8)
            if (c != "\r\n" && (round % 2 == 0 || c != "\xFF") && random() % 3 != 0)
                listed.push_back(c);
        std::shuffle(listed.begin(), listed.end(), random);
        const std::vector<std::string> lines = randomTable(random, listed);
        const std::string text = randomText(random, round % 2 == 0 ? cp1251 : utf8);
        if (round % 2 == 0) {
            const ConvTable table(lines);
            const Text converted = ConvertText(text, table);
            ASSERT_EQ(DecodeText(converted, table), text)
                << "round " << round << ": " << ::testing::PrintToString(converted);
        } else {
            const ConvTable table(lines, TextEncoding::Utf8);
            const Text converted = ConvertUtf8Text(text, table);
            ASSERT_EQ(DecodeUtf8Text(converted, table), text)
                << "round " << round << ": " << ::testing::PrintToString(converted);
        }
    }
}

// Long texts, decoded whole and in the progress runs, go through the blocks of
// "&"s at every alignment: references cut by a block's end, "&"s inside a
// code taken the general way; the literal walk says what they must give.
TEST(DecodeText, LongTextsMatchTheLiteralWalk) {
    std::mt19937 random(1072);
    const std::vector<std::string> pieces = {
        "&#x0430;", "&#x430;",  "&#1072;",  "&#x0431;", "&#xzz;",      "&#x041f;", "&amp;",
        "&#x04",    "a",        " ",        ";",        "&",           "#",        "\xE0",
        "&#X0410;", "&#x0451;", "&#x0g30;", "&#xa&b;",  "&#x0000071;", "&#x0&#1;"};
    const std::vector<std::string>& lines = cp1251Table().lines();
    for (const bool all : {false, true}) {
        const DecodeIndex index(cp1251Table(), TextEncoding::Windows1251, all);
        for (int round = 0; round < 200; ++round) {
            std::string text;
            for (std::size_t n = random() % 3000; n > 0; --n)
                text += pieces[random() % pieces.size()];
            const std::string expected = test::ReferenceDecodeText(text, lines, false, all);
            std::string whole(text.size() + DecodeIndex::Slack, '\0');
            const DecodeIndex::Step step = index.decodeInto(text, whole.data(), false);
            ASSERT_EQ(step.consumed, text.size());
            whole.resize(static_cast<std::size_t>(step.end - whole.data()));
            ASSERT_EQ(whole, expected) << ::testing::PrintToString(text);
            ASSERT_EQ(DecodeText(text, index, NoProgress{}), expected);
            ASSERT_EQ(index.decodedSize(text), expected.size());
        }
    }
}
