// Any bytes -> the editor's load and the table's line splitting: the documented
// properties hold whatever the bytes, and a split feed gives the whole-text result.
#include "ConvTable.h"
#include "Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace sorvinta;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The editor's text has no NUL and only CR LF pairs: no lone CR, no lone LF.
void checkEditorText(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        check(text[i] != '\0');
        if (text[i] == '\r')
            check(i + 1 < text.size() && text[i + 1] == '\n');
        if (text[i] == '\n')
            check(i > 0 && text[i - 1] == '\r');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string whole = NormalizeEditorText(bytes);
    checkEditorText(whole);
    check(whole.size() <= 2 * bytes.size());

    // Fed in two blocks split anywhere, the normaliser gives the same text.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    LineBreakNormalizer normalizer;
    std::string split;
    normalizer.feed(std::string_view(bytes).substr(0, cut), split);
    normalizer.feed(std::string_view(bytes).substr(cut), split);
    check(split == whole);

    // The table's lines are the editor text's lines: same breaks, same NUL cut.
    const std::vector<std::string> lines = SplitTableLines(bytes);
    std::string joined;
    bool anyCut = false;
    for (const auto& line : lines) {
        check(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
        check(line.size() <= MaxTableLineLength);
        anyCut = anyCut || line.size() == MaxTableLineLength;
        joined += line + "\r\n";
    }
    if (!anyCut)
        check(joined == whole || joined == whole + "\r\n");
    return 0;
}
