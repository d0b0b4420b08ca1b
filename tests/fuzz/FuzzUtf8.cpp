// Table bytes + text bytes, read as UTF-8 -> the conversion, checked against the
// literal walk of the lookup rule over UTF-8 characters, and the streaming form
// at the block sizes the input picks against the whole-text form.
#include "ReferenceLookup.h"
#include "StreamConverter.h"
#include "Utf8Convert.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace sorvinta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::size_t inputBlock = 1 + data[0] % 64;
    const std::size_t outputBlock = 1 + data[1];
    const std::size_t tableSize = std::min<std::size_t>(data[2] * 4u, size - 3);
    const std::string tableBytes(reinterpret_cast<const char*>(data + 3), tableSize);
    const std::string text(reinterpret_cast<const char*>(data + 3 + tableSize),
                           size - 3 - tableSize);

    const ConvTable table(SplitTableLines(tableBytes, TextEncoding::Utf8), TextEncoding::Utf8);
    const Utf8CodeIndex index(table);
    std::size_t calls = 0;
    const Text whole = ConvertUtf8Text(text, index, [&](int) { ++calls; });
    if (whole != test::ReferenceConvertUtf8(text, table.lines()))
        std::abort();
    if (calls != test::ReferenceUtf8Characters(text).size())
        std::abort();

    std::size_t at = 0;
    const ReadBlock read = [&](char* dst, std::size_t capacity) {
        const std::size_t n = std::min({inputBlock, capacity, text.size() - at});
        std::memcpy(dst, text.data() + at, n);
        at += n;
        return n;
    };
    std::string streamed;
    StreamConverter(index, {inputBlock, outputBlock})
        .convert(read, [&](std::string_view bytes) { streamed += bytes; });
    if (streamed != ConvertUtf8Text(NormalizeEditorText(text), index, NoProgress{}))
        std::abort();
    return 0;
}
