// Any bytes, any table and any block sizes -> the streaming converter on every
// path this CPU can run, which must give the literal walk of the lookup rule
// over the normalised text.
#include "Convert.h"
#include "ReferenceLookup.h"
#include "StreamConverter.h"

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

    const ConvTable table(SplitTableLines(tableBytes));
    const CodeIndex index(table);
    const std::string expected = test::ReferenceConvert(NormalizeEditorText(text), table.lines());
    for (const ConvertPath path : SupportedConvertPaths()) {
        UseConvertPath(path);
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
        if (streamed != expected)
            std::abort();
    }
    UseConvertPath(SupportedConvertPaths().back());
    return 0;
}
