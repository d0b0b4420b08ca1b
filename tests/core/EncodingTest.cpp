// Recognising UTF-8 and Windows-1251, decoding UTF-8, checking a UTF-8 stream,
// and the tables and conversions of UTF-8 texts.
#include "Encoding.h"
#include "ConvTable.h"
#include "Utf8Convert.h"

#include "TestSupport.h"

#include <gmock/gmock.h>

#include <iconv.h>

#include <random>

using namespace sorvinta;
using sorvinta::test::ReadFile;
using sorvinta::test::ScopedCurrentDir;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;

namespace {

// Windows-1251 bytes as UTF-8, by iconv(3), apart from the program's own tables.
std::string ViaIconv(const std::string& cp1251) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = ::iconv_open("UTF-8", "CP1251");
    // Failure is reported as the value -1 cast to iconv_t, not as a null pointer.
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv has no CP1251");
    // The input is copied because iconv wants a pointer to non-const characters. A Windows-1251
    // character needs at most three bytes in UTF-8, so four for each input byte leave room to
    // spare.
    std::string in = cp1251, out(cp1251.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    // iconv moves both pointers forward and lowers both counts as it goes. The descriptor is
    // closed before the result is tested, so it is released on the throwing path too.
    const std::size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error("iconv failed");
    // outLeft now holds the unused room. One Cyrillic letter starts with 1 * 4 + 4 = 8 bytes,
    // leaves 6 and so keeps 2.
    out.resize(out.size() - outLeft);
    return out;
}

// A text of random Russian words in Windows-1251: a capital now and then, the
// rest small letters, blanks and punctuation between them.
std::string RandomCyrillicWords(std::mt19937& random, int words) {
    // B8 here and A8 among the capitals are ё and Ё, which lie outside the unbroken runs E0..FF
    // and C0..DF and have to be listed by hand.
    const std::string small = "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                              "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
    const std::string capital =
        "\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE"
        "\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF";
    const std::string between[] = {" ", ", ", ". ", "! ", "\r\n", " - "};
    // Gives an index from 0 to n - 1. n must not be 0, as n - 1 would wrap around to the largest
    // size.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::string text;
    for (int w = 0; w < words; ++w) {
        if (w > 0)
            text += between[pick(6)];
        text += pick(4) == 0 ? capital[pick(capital.size())] : small[pick(small.size())];
        // One to nine more letters follow the first, so a word has two to ten.
        for (std::size_t i = 1 + pick(9); i > 0; --i)
            text += small[pick(small.size())];
    }
    return text;
}

} // namespace

TEST(RecognizeEncoding, CyrillicTextsInEitherEncodingAreRecognised) {
    std::mt19937 random(1251);
    // Every length from 1 to 20 words is tried, then steps of 37: 57, 94 and so on up to 390.
    // Short texts give the recogniser the least to go by, so they are covered without gaps.
    for (int words = 1; words <= 400; words += words < 20 ? 1 : 37) {
        for (int round = 0; round < 20; ++round) {
            const std::string cp1251 = RandomCyrillicWords(random, words);
            ASSERT_EQ(RecognizeEncoding(cp1251), Recognized::Windows1251) << cp1251;
            ASSERT_EQ(RecognizeEncoding(ViaIconv(cp1251)), Recognized::Utf8) << cp1251;
        }
    }
}

TEST(RecognizeEncoding, FollowsTheRule) {
    // whole tells whether the bytes are the full text or just its beginning. A sequence cut by the
    // end counts against UTF-8 in a full text but is accepted in a beginning, where the rest may
    // still follow; E2 followed by 41 is wrong in both. Strings holding a NUL are given an
    // explicit length, since construction from a plain literal would stop at the NUL.
    const struct {
        const char* name;
        std::string bytes;
        bool whole;
        Recognized expected;
    } cases[] = {
        {"ASCII reads the same in both", "<p>plain</p>\r\n", true, Recognized::Windows1251},
        {"empty", "", true, Recognized::Windows1251},
        {"UTF-8 with a Cyrillic letter", "\xD0\xB0", true, Recognized::Utf8},
        {"byte-order mark alone", "\xEF\xBB\xBF", true, Recognized::Utf8},
        {"byte-order mark before invalid bytes", "\xEF\xBB\xBF\xE0\xE1", true, Recognized::Utf8},
        {"UTF-16 little-endian mark", std::string("\xFF\xFE<\0p\0", 6), true, Recognized::Utf16},
        {"UTF-16 big-endian mark", std::string("\xFE\xFF\0<", 4), true, Recognized::Utf16},
        {"UTF-16 Cyrillic", "\xFF\xFE\x3F\x04\x40\x04", true, Recognized::Utf16},
        {"a Windows-1251 text starting with the letters of the mark",
         "\xFF\xFE\xF2 \xEA\xEE\xF2", true, Recognized::Windows1251},
        {"overlong form", "a\xC0\xAF", true, Recognized::Windows1251},
        {"surrogate", "\xED\xA0\x80", true, Recognized::Windows1251},
        {"past U+10FFFF", "\xF4\x90\x80\x80", true, Recognized::Windows1251},
        {"cut at the end of the file", "\xD0\xB0\xD0", true, Recognized::Windows1251},
        {"cut at the end of the beginning read", "\xD0\xB0\xE2\x80", false, Recognized::Utf8},
        {"invalid at the end of the beginning read", "\xD0\xB0\xE2\x41", false,
         Recognized::Windows1251},
        {"what follows the NUL does not count", std::string("\xD0\xB0\0\xFF", 4), true,
         Recognized::Utf8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecognizeEncoding(c.bytes, c.whole), c.expected) << c.name;
}

TEST(DecodeUtf8, TakesShortestFormsOnly) {
    // A length of 0 means that no valid character starts there. The overlong forms spell values
    // that fit fewer bytes: C1 BF would be 0x7F and E0 9F BF would be 0x7FF. ED BF BF would be the
    // surrogate 0xDFFF, and F4 90 80 80 would be 0x110000, one past the last code point.
    const struct {
        std::string bytes;
        std::size_t length;
        char32_t c;
    } cases[] = {
        {"a", 1, U'a'},
        {"\xD0\xB0", 2, U'\u0430'},
        {"\xE2\x82\xAC", 3, U'\u20AC'},
        {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"\xC1\xBF", 0, 0},         // overlong
        {"\xE0\x9F\xBF", 0, 0},     // overlong
        {"\xED\xBF\xBF", 0, 0},     // surrogate
        {"\xF4\x90\x80\x80", 0, 0}, // past U+10FFFF
        {"\xD0", 0, 0},             // cut
        {"\xD0\x41", 0, 0},         // no continuation
        {"\xBF", 0, 0},             // a continuation alone
        {"\xFF", 0, 0},
    };
    for (const auto& c : cases) {
        char32_t decoded = 0;
        EXPECT_EQ(DecodeUtf8(c.bytes, 0, decoded), c.length) << ::testing::PrintToString(c.bytes);
        // The decoded value is compared just for accepted sequences; for a rejected one the test
        // asks nothing of it.
        if (c.length > 0) {
            EXPECT_EQ(decoded, c.c);
        }
    }
}

// The first invalid byte is found wherever the blocks are cut, and a sequence
// cut by the end of the stream or by a NUL is invalid.
TEST(Utf8StreamCheck, FindsTheFirstInvalidByteAcrossBlocks) {
    // The position reported is where the bad sequence starts, not the byte that breaks it: in D0
    // B0 E2 82 41 the fifth byte is at fault, but the answer is 3, the place of E2.
    const struct {
        std::string stream;
        std::uint64_t invalidAt; // from 1; 0 for a valid stream
    } cases[] = {
        {"ab\xD0\xB0\xE2\x82\xAC\xF0\x9F\x98\x80z", 0},
        {"ab\xD0\xB0\xFF", 5},
        {"\xD0\xB0\xD0", 3},                        // cut by the end
        {std::string("\xD0\xB0\xE2\x82\0z", 6), 3}, // cut by the NUL
        {std::string("\xD0\xB0\0\xFF", 4), 0},      // after the NUL nothing counts
        {"\xD0\xB0\xE2\x82\x41", 3},
        {"abc\xC0\xAF", 4},
    };
    for (const auto& c : cases) {
        // Blocks of one byte split every longer sequence at each of its bytes, and the largest
        // size feeds the stream in one piece. All sizes must give the same answer.
        for (std::size_t block = 1; block <= c.stream.size(); ++block) {
            // A new check for each block size, because it carries its position and any unfinished
            // sequence from one feed to the next.
            Utf8StreamCheck check("in.txt");
            std::uint64_t failedAt = 0;
            try {
                for (std::size_t at = 0; at < c.stream.size(); at += block)
                    check.feed(std::string_view(c.stream).substr(at, block));
                // A sequence cut by the end can be told from one still waiting for its next block
                // just here, so finish stays inside the try.
                check.finish();
            } catch (const Error& error) {
                const std::string message = error.what();
                const std::string prefix = "Invalid UTF-8 in in.txt at byte ";
                ASSERT_TRUE(message.starts_with(prefix)) << message;
                // The number after the prefix is the position. Without an exception failedAt stays
                // 0, which is what the table of cases holds for a valid stream.
                failedAt = std::stoull(message.substr(prefix.size()));
            }
            EXPECT_EQ(failedAt, c.invalidAt)
                << ::testing::PrintToString(c.stream) << " in blocks of " << block;
        }
    }
}

// A UTF-8 table, with and without its mark, converts a Windows-1251 text as the
// Windows-1251 table does, and is shown as its characters.
TEST(Utf8Table, ServesWindows1251TextsAsTheWindows1251TableDoes) {
    const std::string sample = ReadFile(SAMPLE_TABLE);
    std::string everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte += static_cast<char>(b);
    TempDir dir;
    ConvTable cp1251, utf8, marked;
    WriteFile(dir.file("cp1251.txt"), sample);
    // The same sample in three forms: as it is, as UTF-8, and as UTF-8 behind a byte-order mark.
    // iconv does the recoding, so a mistake in the program's own tables cannot hide itself.
    WriteFile(dir.file("utf8.txt"), ViaIconv(sample));
    WriteFile(dir.file("marked.txt"), "\xEF\xBB\xBF" + ViaIconv(sample));
    LoadConvTable(cp1251, dir.file("cp1251.txt"));
    LoadConvTable(utf8, dir.file("utf8.txt"));
    LoadConvTable(marked, dir.file("marked.txt"));
    EXPECT_EQ(cp1251.encoding(), TextEncoding::Windows1251);
    EXPECT_EQ(utf8.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(marked.encoding(), TextEncoding::Utf8);
    // Ђ is the byte 80 in Windows-1251 and U+0402, hence D0 82. A mark left in place would put EF
    // BB BF before it and spoil the first pair of the table.
    EXPECT_EQ(utf8.line(0), "\xD0\x82"); // Ђ, the mark gone
    EXPECT_EQ(marked.line(0), "\xD0\x82");
    const std::string expected = ConvertText(everyByte, cp1251);
    EXPECT_EQ(ConvertText(everyByte, utf8), expected);
    EXPECT_EQ(ConvertText(everyByte, marked), expected);
}

TEST(Utf8Table, ACharacterWindows1251LacksServesUtf8TextsOnly) {
    // "ß" then its code, "а" then its code, in UTF-8.
    const ConvTable table({"\xC3\x9F", "00DF", "\xD0\xB0", "0430"}, TextEncoding::Utf8);
    // The code point of ß, U+00DF, has the same number as the byte for Я. The pair must not match
    // on that number, so DF passes unchanged while E0, which is а, is replaced.
    EXPECT_EQ(ConvertText("\xDF\xE0", table), "\xDF&#x0430;"); // 0xDF is "Я" in Windows-1251
    EXPECT_EQ(ConvertUtf8Text("\xC3\x9F\xD0\xB0", table), "&#x00DF;&#x0430;");
}

TEST(Utf8Table, AUtf16TableIsRefused) {
    TempDir dir;
    // The load below is given no path, so the file is found through the current directory, and the
    // message names it without a folder.
    ScopedCurrentDir inside(dir.path());
    // The mark FF FE, then а as a Windows-1251 byte widened with a zero, then CR and LF, two bytes
    // each: 8 in all, counted by hand because of the NULs.
    WriteFile(dir.file("convtable.txt"), std::string("\xFF\xFE\xE0\0\r\0\n\0", 8));
    // The table starts with a line of its own to show that a refused load leaves the earlier
    // contents in place.
    ConvTable table({"old"});
    EXPECT_THROW_MSG(LoadConvTable(table),
                     "convtable.txt is UTF-16; save it as UTF-8 or Windows-1251");
    EXPECT_EQ(table.lines(), std::vector<std::string>{"old"});
}

// The UTF-8 conversion against what it must give, written out.
TEST(ConvertUtf8Text, ReplacesListedCharactersAndKeepsTheRest) {
    std::vector<std::string> lines;
    std::string letters, references;
    // Every Russian letter, capital and small, Ё and ё: U+0410..U+044F, U+0401, U+0451.
    std::vector<char32_t> russian;
    // This range holds 64 letters; Ё and ё lie outside it and are added after the loop, which
    // makes 66.
    for (char32_t c = 0x410; c <= 0x44F; ++c)
        russian.push_back(c);
    russian.push_back(0x401);
    russian.push_back(0x451);
    for (const char32_t c : russian) {
        std::string letter;
        AppendUtf8(letter, c);
        // Four hex digits and the closing NUL take five bytes; the largest value here, 0x451, is
        // written as 0451.
        char code[8];
        std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
        lines.push_back(letter);
        lines.push_back(code);
        letters += letter;
        references += std::string("&#x") + code + ";";
    }
    lines.push_back("\xE2\x82\xAC"); // €
    lines.push_back("20AC");
    lines.push_back("\xC3\x9F"); // ß, which Windows-1251 lacks
    lines.push_back("00DF");
    const ConvTable table(lines, TextEncoding::Utf8);
    // The literal with ß is split before its last e, since a hex escape takes every hex digit that
    // follows and would swallow that letter.
    const struct {
        const char* name;
        std::string text, expected;
    } cases[] = {
        {"every Russian letter", letters, references},
        {"a character outside Windows-1251",
         "Stra\xC3\x9F"
         "e",
         "Stra&#x00DF;e"},
        {"an unlisted character keeps its bytes", "\xE6\x97\xA5 \xF0\x9F\x98\x80",
         "\xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"a three-byte character listed", "5\xE2\x82\xAC", "5&#x20AC;"},
        {"the mark at the start stays", "\xEF\xBB\xBF\xD0\xB0", "\xEF\xBB\xBF&#x0430;"},
        {"line breaks and markup pass", "<p>\xD0\xB0</p>\r\n", "<p>&#x0430;</p>\r\n"},
        {"an invalid byte stays itself", "\xD0\xB0\xFF\xD0", "&#x0430;\xFF\xD0"},
        {"a lone continuation byte", "\x80\xD0\xB0", "\x80&#x0430;"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertUtf8Text(c.text, table), c.expected) << c.name;
}

TEST(ConvertUtf8Text, ReportsProgressPerCharacter) {
    // Just the first of the four characters is listed, so a replaced, a copied and an invalid one
    // are each seen to count as one step. Counting bytes would give seven calls instead of four.
    const ConvTable table({"\xD0\xB0", "0430"}, TextEncoding::Utf8);
    std::vector<int> calls;
    // Four characters in seven bytes: а, b, an invalid byte, €.
    ConvertUtf8Text("\xD0\xB0"
                    "b\xFF\xE2\x82\xAC",
                    Utf8CodeIndex(table), [&](int percent) { calls.push_back(percent); });
    EXPECT_THAT(calls, ::testing::ElementsAre(25, 50, 75, 100));
}
