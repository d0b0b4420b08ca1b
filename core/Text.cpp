#include "Text.h"

#include <cstdint>
#include <cstring>

namespace sorvinta {

namespace {

constexpr std::uint64_t LowSevenBits = 0x7F7F7F7F7F7F7F7Fu;

// 0x80 in every byte of word that equals c, 0 in the others (exact, no carries
// from one byte into the next).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char c) {
    const std::uint64_t x = word ^ (0x0101010101010101u * c);
    return ~(((x & LowSevenBits) + LowSevenBits) | x | LowSevenBits);
}

// Position of the first line break at or after from that is not already a CR LF
// pair inside the block: a lone LF, or a CR not followed by an LF (a CR at the
// block's end counts, since its LF may be in the next block). size when none.
// Eight bytes are checked at a time: their breaks are all CR LF pairs exactly
// when the LFs stand one byte after the CRs. Texts that already have CR LF
// breaks are so scanned at memory speed and then copied in one piece.
size_t findIrregularBreak(std::string_view s, size_t from) {
    const char* p = s.data();
    const size_t n = s.size();
    size_t i = from;
    bool afterCR = false; // the last byte checked is a CR whose LF comes next
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        const std::uint64_t cr = bytesEqual(word, '\r'), lf = bytesEqual(word, '\n');
        if (lf != ((cr << 8) | (afterCR ? 0x80u : 0u)))
            break;
        afterCR = (cr >> 63) != 0;
    }
    if (afterCR)
        --i; // that CR is checked again below, with what follows it
    for (; i < n; ++i) {
        if (p[i] == '\n')
            return i;
        if (p[i] == '\r') {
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

std::size_t CountByte(std::string_view text, char byte) {
    const char* p = text.data();
    const std::size_t n = text.size();
    const auto c = static_cast<unsigned char>(byte);
    std::size_t count = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        // One bit a match, summed by a multiplication (no popcount on every x86-64).
        count += static_cast<std::size_t>(((bytesEqual(word, c) >> 7) * 0x0101010101010101u) >> 56);
    }
    for (; i < n; ++i)
        count += p[i] == byte ? 1 : 0;
    return count;
}

std::string_view LineBreakNormalizer::normalize(std::string_view block, std::string& scratch) {
    const bool asItIs = !ended_ && !skipLF_ && !block.empty() &&
                        std::memchr(block.data(), '\0', block.size()) == nullptr &&
                        findIrregularBreak(block, 0) == block.size();
    if (asItIs)
        return block;
    scratch.clear();
    feed(block, scratch);
    return scratch;
}

Text NormalizeEditorText(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    LineBreakNormalizer normalizer;
    normalizer.feed(bytes, out);
    return out;
}

} // namespace sorvinta
