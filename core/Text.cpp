#include "Text.h"

#include <cstdint>
#include <cstring>

namespace sorvinta {

namespace {

// Whether any of the eight bytes at p is a CR or an LF (the usual zero-byte test
// on the bytes XORed with each).
bool hasBreakByte(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const std::uint64_t cr = word ^ (ones * '\r'), lf = word ^ (ones * '\n');
    return (((cr - ones) & ~cr) | ((lf - ones) & ~lf)) & highs;
}

// Position of the first line break at or after from that is not already a CR LF
// pair inside the block: a lone LF, or a CR not followed by an LF (a CR at the
// block's end counts, since its LF may be in the next block). size when none.
// Texts that already have CR LF breaks are then copied in one piece.
size_t findIrregularBreak(std::string_view s, size_t from) {
    const char* p = s.data();
    const size_t n = s.size();
    for (size_t i = from; i < n; ++i) {
        // Eight bytes at a time while none of them is a CR or an LF.
        while (i + 8 <= n && !hasBreakByte(p + i))
            i += 8;
        if (i == n)
            break;
        const char c = p[i];
        if (c != '\r' && c != '\n')
            continue;
        if (c == '\n')
            return i;
        if (c == '\r') {
            if (i + 1 == n || p[i + 1] != '\n')
                return i;
            ++i;
        }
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
        const size_t brk = findIrregularBreak(block, i);
        out.append(block.data() + i, brk - i);
        if (brk == block.size())
            break;
        out += "\r\n";
        i = brk + 1;
        if (block[brk] == '\r' && i == block.size())
            skipLF_ = true;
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
