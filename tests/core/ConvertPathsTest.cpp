// Every conversion path this CPU can run gives exactly what the literal walk
// of the lookup rule gives, whatever the table, the text and its length.
#include "Convert.h"
#include "ReferenceLookup.h"
#include "StreamConverter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>

using namespace sorvinta;

namespace {

// Every conversion takes the given path while this lives; then the default again.
class ScopedConvertPath {
public:
    explicit ScopedConvertPath(ConvertPath path) { UseConvertPath(path); }
    ScopedConvertPath(const ScopedConvertPath&) = delete;
    ScopedConvertPath& operator=(const ScopedConvertPath&) = delete;
    ~ScopedConvertPath() { UseConvertPath(SupportedConvertPaths().back()); }
};

int pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

std::string randomCode(std::mt19937& random, int length) {
    static const std::string digits = "0123456789ABCDEF";
    std::string code;
    for (int i = 0; i < length; ++i)
        code += digits[pick(random, 0, 15)];
    return code;
}

// A code of the given kind: two to four characters, or now and then a long one,
// up to the longest a table line holds; 253 characters make a replacement of
// 257 bytes, one more than a byte can count.
int codeLength(std::mt19937& random, bool longCodes) {
    if (!longCodes || pick(random, 0, 4) != 0)
        return pick(random, 2, 4);
    static const int longer[] = {253, 509, static_cast<int>(MaxTableLineLength)};
    return pick(random, 0, 3) == 0 ? longer[pick(random, 0, 2)] : pick(random, 5, 40);
}

void addPair(std::vector<std::string>& lines, unsigned char c, const std::string& code) {
    lines.emplace_back(1, static_cast<char>(c));
    lines.push_back(code);
}

// Tables of the shapes the paths treat differently: nothing listed; a few
// single bytes, each a run of its own (up to more runs than the vector paths
// take); wide ranges of codes of one length with holes in them, like the sample
// table; any of these with codes longer than four characters; and pairs the
// lookup rule skips (a code line too short, a later duplicate).
ConvTable randomTable(std::mt19937& random) {
    std::vector<std::string> lines;
    const bool longCodes = pick(random, 0, 3) == 0;
    switch (pick(random, 0, 3)) {
    case 0:
        break;
    case 1:
        for (int k = pick(random, 1, 14); k > 0; --k)
            addPair(lines, static_cast<unsigned char>(pick(random, 0, 255)),
                    randomCode(random, codeLength(random, longCodes)));
        break;
    default:
        for (int range = pick(random, 1, 3); range > 0; --range) {
            const int first = pick(random, 0, 255);
            const int last = std::min(255, first + pick(random, 0, 90));
            const int length = codeLength(random, longCodes);
            for (int c = first; c <= last; ++c) {
                if (pick(random, 0, 20) != 0)
                    addPair(lines, static_cast<unsigned char>(c), randomCode(random, length));
            }
        }
        break;
    }
    for (int k = pick(random, 0, 2); k > 0; --k) {
        const auto c = static_cast<unsigned char>(pick(random, 0, 255));
        addPair(lines, c, randomCode(random, pick(random, 0, 1)));
        addPair(lines, c, randomCode(random, codeLength(random, longCodes)));
    }
    std::shuffle(lines.begin(), lines.end(), random); // pairs broken up: lines of any kind
    if (pick(random, 0, 1) == 0)
        std::sort(lines.begin(), lines.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return ConvTable(lines);
}

// The same tables without the shuffling: the pairs stay pairs, so that many
// bytes are listed.
ConvTable randomPairedTable(std::mt19937& random) {
    std::vector<std::string> lines;
    const bool longCodes = pick(random, 0, 3) == 0;
    const int shape = pick(random, 0, 2);
    if (shape == 0) {
        for (int k = pick(random, 0, 14); k > 0; --k)
            addPair(lines, static_cast<unsigned char>(pick(random, 0, 255)),
                    randomCode(random, codeLength(random, longCodes)));
    } else {
        for (int range = pick(random, 1, 3); range > 0; --range) {
            const int first = pick(random, 0, 255);
            const int last = std::min(255, first + pick(random, 0, 130));
            const int length = codeLength(random, longCodes);
            for (int c = first; c <= last; ++c) {
                if (pick(random, 0, 20) != 0)
                    addPair(lines, static_cast<unsigned char>(c),
                            shape == 1 ? randomCode(random, length)
                                       : randomCode(random, codeLength(random, longCodes)));
            }
        }
    }
    return ConvTable(lines);
}

// Texts of any length, made of pieces: runs of bytes the table leaves alone
// (long enough to fill whole blocks of the vector paths), runs of listed bytes,
// and bytes of any value.
std::string randomText(std::mt19937& random, const CodeIndex& index) {
    std::vector<char> listed, unlisted;
    for (int c = 0; c < 256; ++c)
        (index.code(static_cast<unsigned char>(c)) ? listed : unlisted)
            .push_back(static_cast<char>(c));
    const std::size_t size = pick(random, 0, 9) == 0 ? pick(random, 0, 4000) : pick(random, 0, 400);
    std::string text;
    while (text.size() < size) {
        const int kind = pick(random, 0, 2);
        const std::vector<char>& from = kind == 0 ? unlisted : listed;
        const int length = kind == 0 ? pick(random, 1, 80) : pick(random, 1, 20);
        for (int i = 0; i < length; ++i) {
            if (kind == 2 || from.empty())
                text += static_cast<char>(pick(random, 0, 255));
            else
                text += from[pick(random, 0, static_cast<int>(from.size()) - 1)];
        }
    }
    text.resize(size);
    return text;
}

// The reference conversion of a text. The walk of the table depends on the
// character alone, so it is done once per byte value and table.
class Reference {
public:
    explicit Reference(const ConvTable& table) {
        for (int c = 0; c < 256; ++c)
            byByte_[c] =
                test::ReferenceConvert(std::string(1, static_cast<char>(c)), table.lines());
    }

    std::string convert(std::string_view text) const {
        std::string out;
        for (const char c : text)
            out += byByte_[static_cast<unsigned char>(c)];
        return out;
    }

private:
    std::array<std::string, 256> byByte_;
};

// The sample table's shape: every byte from 0x80 up but 0x98, codes of four
// hexadecimal digits.
ConvTable sampleLikeTable() {
    std::vector<std::string> lines;
    for (int c = 0x80; c <= 0xFF; ++c) {
        if (c == 0x98)
            continue;
        char code[8];
        std::snprintf(code, sizeof code, "04%02X", c - 0x80);
        addPair(lines, static_cast<unsigned char>(c), code);
    }
    return ConvTable(lines);
}

std::string convertStreaming(const CodeIndex& index, std::string_view text, StreamBlockSizes sizes,
                             std::size_t step) {
    std::string out;
    std::size_t at = 0;
    StreamConverter(index, sizes)
        .convert(
            [&](char* dst, std::size_t capacity) {
                const std::size_t n = std::min({step, capacity, text.size() - at});
                std::memcpy(dst, text.data() + at, n);
                at += n;
                return n;
            },
            [&](std::string_view bytes) { out += bytes; });
    return out;
}

} // namespace

TEST(ConvertPaths, ScalarComesFirstAndEachSupportedPathCanBeChosen) {
    const std::vector<ConvertPath> paths = SupportedConvertPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), ConvertPath::Scalar);
    EXPECT_EQ(CurrentConvertPath(), paths.back());
    for (const ConvertPath path : paths) {
        ScopedConvertPath use(path);
        EXPECT_EQ(CurrentConvertPath(), path) << ConvertPathName(path);
    }
    EXPECT_EQ(CurrentConvertPath(), paths.back());
}

TEST(ConvertPaths, NamesAreShortAndDistinct) {
    EXPECT_STREQ(ConvertPathName(ConvertPath::Scalar), "scalar");
    EXPECT_STREQ(ConvertPathName(ConvertPath::Sse2), "sse2");
    EXPECT_STREQ(ConvertPathName(ConvertPath::Avx2), "avx2");
}

// Random tables of every shape and texts of every length, so that each path
// meets every tail after its last whole block and every kind of block.
TEST(ConvertPaths, EveryPathMatchesTheReferenceOnRandomTablesAndTexts) {
    std::mt19937 random(15);
    for (int round = 0; round < 1500; ++round) {
        const ConvTable table = round % 2 == 0 ? randomTable(random) : randomPairedTable(random);
        const CodeIndex index(table);
        const Reference reference(table);
        for (int t = 0; t < 4; ++t) {
            const std::string text = randomText(random, index);
            const std::string expected = reference.convert(text);
            for (const ConvertPath path : SupportedConvertPaths()) {
                ScopedConvertPath use(path);
                ASSERT_EQ(index.convertedSize(text), expected.size())
                    << ConvertPathName(path) << ", round " << round << ", text of " << text.size();
                ASSERT_EQ(ConvertText(text, index, NoProgress{}), expected)
                    << ConvertPathName(path) << ", round " << round << ", text of " << text.size();
            }
        }
    }
}

TEST(ConvertPaths, EveryPathMatchesTheReferenceWithTheSampleTableShape) {
    const ConvTable table = sampleLikeTable();
    const CodeIndex index(table);
    const Reference reference(table);
    std::mt19937 random(1251);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = pick(random, 0, 300); i > 0; --i)
            text += static_cast<char>(pick(random, 0, 2) == 0 ? pick(random, 0x20, 0x7E)
                                                              : pick(random, 0x80, 0xFF));
        const std::string expected = reference.convert(text);
        for (const ConvertPath path : SupportedConvertPaths()) {
            ScopedConvertPath use(path);
            ASSERT_EQ(ConvertText(text, index, NoProgress{}), expected) << ConvertPathName(path);
        }
    }
}

// The streaming converter hands each path pieces cut anywhere in the text and
// anywhere in its output blocks.
TEST(ConvertPaths, EveryPathStreamsTheReferenceForAnyBlockSplit) {
    std::mt19937 random(1994);
    for (int round = 0; round < 300; ++round) {
        const ConvTable table = randomPairedTable(random);
        const CodeIndex index(table);
        const Reference reference(table);
        std::string text = randomText(random, index);
        for (int breaks = pick(random, 0, 6); breaks > 0 && !text.empty(); --breaks)
            text[pick(random, 0, static_cast<int>(text.size()) - 1)] = "\r\n"[pick(random, 0, 1)];
        const std::string expected = reference.convert(NormalizeEditorText(text));
        const StreamBlockSizes sizes{static_cast<std::size_t>(pick(random, 1, 300)),
                                     static_cast<std::size_t>(pick(random, 1, 400))};
        const auto step = static_cast<std::size_t>(pick(random, 1, 500));
        for (const ConvertPath path : SupportedConvertPaths()) {
            ScopedConvertPath use(path);
            ASSERT_EQ(convertStreaming(index, text, sizes, step), expected)
                << ConvertPathName(path) << ", round " << round << ", blocks " << sizes.input << "/"
                << sizes.output;
        }
    }
}
