#include "StreamConverter.h"
#include "Utf8Convert.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace sorvinta;

namespace {

// A table with a short and a long code, so outputs of different growth meet at
// the output blocks' ends.
const ConvTable& sampleTable() {
    static const ConvTable table(
        {"\xE0", "0430", "\xC0", "0410", "&", std::string(40, 'F'), "x", "y"});
    return table;
}

// Reads a text in pieces of at most step bytes.
ReadBlock readInPieces(std::string_view text, std::size_t step) {
    return [text, step, at = std::size_t{0}](char* dst, std::size_t capacity) mutable {
        const std::size_t n = std::min({step, capacity, text.size() - at});
        std::memcpy(dst, text.data() + at, n);
        at += n;
        return n;
    };
}

std::string convertStreaming(std::string_view text, StreamBlockSizes sizes, std::size_t step) {
    const CodeIndex index(sampleTable());
    std::string out;
    StreamConverter(index, sizes).convert(readInPieces(text, step), [&](std::string_view bytes) {
        out += bytes;
    });
    return out;
}

} // namespace

// Every split of the input and of the output gives the whole-text conversion:
// breaks cut between CR and LF, a CR at a block's end, the NUL in any block.
TEST(StreamConverter, EveryBlockSizeGivesTheWholeTextConversion) {
    const std::string text = std::string("\xE0\xC0&\r\nab\rc\n\r\xE0\r") + "&\n\n\r\r\n" +
                             std::string(70, '\xE0') + "\r" + std::string("x\0\xE0\r\n", 5);
    const std::string expected = ConvertText(NormalizeEditorText(text), sampleTable());
    for (std::size_t input = 1; input <= text.size() + 1; ++input) {
        for (const std::size_t output : {1, 45, 64, 200, 1 << 16}) {
            EXPECT_EQ(convertStreaming(text, {input, output}, input), expected)
                << "input block " << input << ", output block " << output;
        }
    }
}

// A UTF-8 text gives the whole-text UTF-8 conversion at every split, also
// where a block cuts a character or a CR LF: the mark at the start stays, an
// invalid byte stays itself, a sequence cut by the end of the text too.
TEST(StreamConverter, Utf8TextsGiveTheWholeTextConversionAtEverySplit) {
    const ConvTable table({"\xD0\xB0", "0430", "\xE2\x82\xAC", "20AC", "&", std::string(40, 'F'),
                           "\xF0\x9F\x98\x80", "1F600"},
                          TextEncoding::Utf8);
    const Utf8CodeIndex index(table);
    const std::string text = std::string("\xEF\xBB\xBF\xD0\xB0\xE2\x82\xAC&\r\n\xF0\x9F\x98\x80") +
                             "\xD1\x8F\rz\xFF\n\xE6\x97\xA5" + std::string(30, 'x') +
                             "\xD0\xB0\xE2\x82";
    const std::string expected = ConvertUtf8Text(NormalizeEditorText(text), index, NoProgress{});
    EXPECT_EQ(expected.substr(0, 22), "\xEF\xBB\xBF&#x0430;&#x20AC;&#x");
    for (std::size_t input = 1; input <= text.size() + 1; ++input) {
        for (const std::size_t output : {1, 45, 64, 1 << 16}) {
            std::string out;
            StreamConverter(index, {input, output})
                .convert(readInPieces(text, input), [&](std::string_view b) { out += b; });
            EXPECT_EQ(out, expected) << "input block " << input << ", output block " << output;
        }
    }
}

// A strict UTF-8 conversion names the invalid byte by its place in the input,
// though lone breaks before it grew the text, at every split of the input.
TEST(StreamConverter, InvalidUtf8IsNamedByItsPlaceInTheInput) {
    const ConvTable table({"\xD0\xB0", "0430"}, TextEncoding::Utf8);
    const Utf8CodeIndex index(table);
    const struct {
        std::string text;
        std::uint64_t position; // from 1; 0: valid
    } cases[] = {
        {"a\nb\rc\xD0\xB0\xFF", 8},
        {"\n\n\n\n\xD0\xB0\xD0\x41", 7},
        {"\xD0\xB0\r\n\xE2\x82", 5},                     // cut by the end
        {std::string("\r\xD0\xB0\xE2\x82\0\xFF", 7), 4}, // cut by the NUL
        {std::string("\r\xD0\xB0\0\xFF", 5), 0},         // nothing after the NUL counts
        {"\xEF\xBB\xBF\n\xC0\xAF", 5},
    };
    for (const auto& c : cases) {
        for (std::size_t input = 1; input <= c.text.size(); ++input) {
            const std::string name = "in.txt";
            std::string failure;
            try {
                StreamConverter(index, {input, 64})
                    .convert(readInPieces(c.text, input), [](std::string_view) {}, {}, {&name});
            } catch (const Error& error) {
                failure = error.what();
            }
            EXPECT_EQ(failure, c.position == 0 ? std::string()
                                               : "Invalid UTF-8 in in.txt at byte " +
                                                     std::to_string(c.position))
                << ::testing::PrintToString(c.text) << " in blocks of " << input;
        }
    }
}

TEST(StreamConverter, ShortReadsGiveTheSame) {
    const std::string text = "a\r\n\xE0\r\r\n\n&" + std::string(3000, '\xC0') + "\r";
    const std::string expected = ConvertText(NormalizeEditorText(text), sampleTable());
    for (const std::size_t step : {1, 2, 3, 7, 100})
        EXPECT_EQ(convertStreaming(text, {1 << 10, 1 << 10}, step), expected) << step;
}

TEST(StreamConverter, EmptyInputWritesNothing) {
    const CodeIndex index(sampleTable());
    int writes = 0;
    StreamConverter(index).convert(readInPieces("", 1), [&](std::string_view) { ++writes; });
    EXPECT_EQ(writes, 0);
}

TEST(StreamConverter, StopsReadingAtTheNul) {
    const std::string text = std::string("ab\0", 3) + std::string(100, 'z');
    std::size_t readBytes = 0;
    const ReadBlock inner = readInPieces(text, 4);
    const CodeIndex index(sampleTable());
    std::string out;
    StreamConverter(index, {4, 64})
        .convert(
            [&](char* dst, std::size_t capacity) {
                const std::size_t n = inner(dst, capacity);
                readBytes += n;
                return n;
            },
            [&](std::string_view bytes) { out += bytes; });
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(readBytes, 4u);
}

// A writer that fails (a full disk) ends the conversion with its error; many
// blocks are in flight at that moment.
TEST(StreamConverter, AWriteFailureComesOut) {
    const std::string text(1 << 16, '\xE0');
    const CodeIndex index(sampleTable());
    StreamConverter converter(index, {256, 256});
    int writes = 0;
    EXPECT_THROW_MSG(converter.convert(readInPieces(text, 256),
                                       [&](std::string_view) {
                                           if (++writes == 3)
                                               throw StreamWriteError();
                                       }),
                     "Stream write error");
    EXPECT_EQ(writes, 3);
}

// A reader that fails (the file went away) ends the conversion with its error,
// and the writer gets nothing more than the full blocks before it: never the
// block that was being filled, so no output of that file looks complete.
TEST(StreamConverter, AReadFailureWritesNoPartOfTheBlockBeingFilled) {
    const CodeIndex index(sampleTable());
    StreamConverter converter(index, {100, 1000});
    for (const std::size_t failingRead : {1u, 5u, 10u, 11u, 35u}) {
        std::size_t reads = 0;
        std::string written;
        EXPECT_THROW_MSG(converter.convert(
                             [&](char* dst, std::size_t capacity) -> std::size_t {
                                 if (++reads == failingRead)
                                     throw CannotOpenFile("in.wml");
                                 std::memset(dst, 'a', capacity);
                                 return capacity;
                             },
                             [&](std::string_view bytes) { written += bytes; }),
                         "Cannot open file in.wml");
        // Every read put bytes into the block being filled when the next one failed.
        const std::size_t readBeforeFailure = (failingRead - 1) * 100;
        if (readBeforeFailure == 0)
            EXPECT_EQ(written.size(), 0u);
        else
            EXPECT_LT(written.size(), readBeforeFailure) << "failing read " << failingRead;
        EXPECT_EQ(written.find_first_not_of('a'), std::string::npos);
    }
}

// The output blocks are kept from one file to the next, so that many small
// files cost no fresh memory each: the next file's output is written from the
// block that the last one's was.
TEST(StreamConverter, SmallFilesReuseTheirOutputBlock) {
    const CodeIndex index(sampleTable());
    StreamConverter converter(index);
    std::vector<const char*> blocks;
    for (const char* file : {"first", "second", "third"}) {
        converter.convert(readInPieces(file, 100),
                          [&](std::string_view bytes) { blocks.push_back(bytes.data()); });
    }
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1], blocks[0]);
    EXPECT_EQ(blocks[2], blocks[0]);
}

TEST(StreamConverter, ReportsTheBytesRead) {
    const CodeIndex index(sampleTable());
    std::vector<std::uint64_t> reported;
    StreamConverter(index, {4, 64})
        .convert(
            readInPieces("0123456789", 4), [](std::string_view) {},
            [&](std::uint64_t done) { reported.push_back(done); });
    EXPECT_EQ(reported, (std::vector<std::uint64_t>{4, 8, 10}));
}
