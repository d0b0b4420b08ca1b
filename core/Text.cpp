#include "Text.h"

#include <cstring>

namespace sorvinta {

namespace {

// Position of the first CR or LF at or after from, or size when there is none.
size_t findBreak(std::string_view s, size_t from) {
    const char* p = s.data();
    const size_t n = s.size();
    for (size_t i = from; i < n; ++i) {
        if (p[i] == '\r' || p[i] == '\n')
            return i;
    }
    return n;
}

} // namespace

void LineBreakNormalizer::feed(std::string_view block, std::string& out) {
    if (ended_)
        return;
    if (const void* nul = std::memchr(block.data(), '\0', block.size())) {
        block = block.substr(0, static_cast<const char*>(nul) - block.data());
        ended_ = true;
    }
    size_t i = 0;
    if (skipLF_ && !block.empty()) {
        skipLF_ = false;
        if (block[0] == '\n')
            i = 1;
    }
    while (i < block.size()) {
        const size_t brk = findBreak(block, i);
        out.append(block.data() + i, brk - i);
        if (brk == block.size())
            break;
        out += "\r\n";
        i = brk + 1;
        if (block[brk] == '\r') {
            if (i == block.size())
                skipLF_ = true;
            else if (block[i] == '\n')
                ++i;
        }
    }
}

Text NormalizeEditorText(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    LineBreakNormalizer normalizer;
    normalizer.feed(bytes, out);
    return out;
}

} // namespace sorvinta
