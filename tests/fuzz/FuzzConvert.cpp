// Table bytes + text bytes -> the conversion on every path this CPU can run,
// each checked against the literal walk of the lookup rule and against the
// progress rules.
#include "Convert.h"
#include "ReferenceLookup.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace sorvinta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte says how much of the rest is the table.
    const std::size_t tableSize = std::min<std::size_t>(data[0] * 4u, size - 1);
    const std::string tableBytes(reinterpret_cast<const char*>(data + 1), tableSize);
    const std::string text(reinterpret_cast<const char*>(data + 1 + tableSize),
                           size - 1 - tableSize);

    const ConvTable table(SplitTableLines(tableBytes));
    const CodeIndex index(table);
    const std::string expected = test::ReferenceConvert(text, table.lines());
    for (const ConvertPath path : SupportedConvertPaths()) {
        UseConvertPath(path);
        std::size_t calls = 0;
        int last = 0;
        const Text converted = ConvertText(text, index, [&](int percent) {
            if (percent < last || percent < 0 || percent > 100)
                std::abort();
            last = percent;
            ++calls;
        });
        if (calls != text.size() || (!text.empty() && last != 100))
            std::abort();
        if (converted != expected || index.convertedSize(text) != expected.size())
            std::abort();
    }
    UseConvertPath(SupportedConvertPaths().back());
    return 0;
}
