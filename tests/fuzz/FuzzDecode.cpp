// Flags + table bytes + text bytes -> the decoding, checked against the literal
// walk of the decoding rule and the progress rules; its size worked out
// beforehand, the decoding at once, and the streaming form at the block size
// the input picks against the whole-text form.
#include "Decode.h"
#include "ReferenceDecode.h"
#include "StreamDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace sorvinta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    // The first byte: the encoding of table and text, and --all.
    const bool utf8 = (data[0] & 1) != 0, all = (data[0] & 2) != 0;
    // Blocks from one byte to past the 72 that the fast steps need.
    const std::size_t block = 1 + data[1] % 128;
    const std::size_t tableSize = std::min<std::size_t>(data[2] * 4u, size - 3);
    const std::string tableBytes(reinterpret_cast<const char*>(data + 3), tableSize);
    const std::string text(reinterpret_cast<const char*>(data + 3 + tableSize),
                           size - 3 - tableSize);

    const TextEncoding encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1251;
    const ConvTable table(SplitTableLines(tableBytes, encoding), encoding);
    const DecodeIndex index(table, encoding, all);
    std::size_t calls = 0;
    int last = 0;
    const Text whole = DecodeText(text, index, [&](int percent) {
        if (percent < last || percent < 0 || percent > 100)
            std::abort();
        last = percent;
        ++calls;
    });
    if (whole != test::ReferenceDecodeText(text, table.lines(), utf8, all))
        std::abort();
    const std::size_t characters = utf8 ? test::ReferenceUtf8Characters(text).size() : text.size();
    if (calls != characters || (!text.empty() && last != 100))
        std::abort();
    if (index.decodedSize(text) != whole.size())
        std::abort();
    // At once, as a big block of a stream is, not in the progress runs.
    std::string atOnce(text.size() + DecodeIndex::Slack, '\0');
    const DecodeIndex::Step step = index.decodeInto(text, atOnce.data(), false);
    atOnce.resize(static_cast<std::size_t>(step.end - atOnce.data()));
    if (step.consumed != text.size() || atOnce != whole)
        std::abort();

    std::size_t at = 0;
    const ReadBlock read = [&](char* dst, std::size_t capacity) {
        const std::size_t n = std::min({block, capacity, text.size() - at});
        std::memcpy(dst, text.data() + at, n);
        at += n;
        return n;
    };
    std::string streamed;
    StreamDecoder(index, block).decode(read, [&](std::string_view bytes) { streamed += bytes; });
    if (streamed != DecodeText(NormalizeEditorText(text), index, NoProgress{}))
        std::abort();
    return 0;
}
