#include "Convert.h"

#include <algorithm>
#include <cstring>

namespace sorvinta {

CodeIndex::CodeIndex(const ConvTable& table) {
    // One pass finds, for each character, the first line that is that one
    // character and whose next line is long enough: exactly the line
    // LookupCode's walk would stop at. A UTF-8 table's characters serve through
    // their Windows-1251 bytes; one that Windows-1251 lacks serves none here.
    const std::vector<std::u32string> lines = table.characterLines();
    const std::size_t n = lines.size();
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (lines[k].size() != 1 || lines[k + 1].size() < 2)
            continue;
        const int byte = UnicodeToCp1251(lines[k][0]);
        if (byte < 0 || listed_[byte])
            continue;
        listed_[byte] = true;
        codes_[byte] = EncodeCp1251(lines[k + 1]);
    }
    for (std::size_t c = 0; c < 256; ++c) {
        replacements_[c] =
            listed_[c] ? "&#x" + codes_[c] + ";" : std::string(1, static_cast<char>(c));
        const std::string& r = replacements_[c];
        length_[c] = static_cast<std::uint8_t>(std::min<std::size_t>(r.size(), 255));
        if (r.size() > sizeof(std::uint64_t)) {
            allShort_ = false;
            continue;
        }
        std::memcpy(&short_[c], r.data(), r.size());
    }
}

std::size_t CodeIndex::convertedSize(std::string_view bytes) const {
    if (!allShort_) {
        std::size_t total = 0;
        for (const char b : bytes)
            total += replacements_[static_cast<unsigned char>(b)].size();
        return total;
    }
    // Four sums side by side keep the table loads independent of each other.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t s0 = 0, s1 = 0, s2 = 0, s3 = 0, i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += length_[p[i]];
        s1 += length_[p[i + 1]];
        s2 += length_[p[i + 2]];
        s3 += length_[p[i + 3]];
    }
    for (; i < n; ++i)
        s0 += length_[p[i]];
    return s0 + s1 + s2 + s3;
}

char* CodeIndex::convertInto(std::string_view bytes, char* dst) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (!allShort_) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& r = replacements_[p[i]];
            std::memcpy(dst, r.data(), r.size());
            dst += r.size();
        }
        return dst;
    }
    // Every copy writes a full 8-byte block (the slack takes the overrun); four
    // at a time, with their offsets worked out first, so the stores overlap in time.
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const unsigned c0 = p[i], c1 = p[i + 1], c2 = p[i + 2], c3 = p[i + 3];
        const std::size_t o1 = length_[c0];
        const std::size_t o2 = o1 + length_[c1];
        const std::size_t o3 = o2 + length_[c2];
        std::memcpy(dst, &short_[c0], 8);
        std::memcpy(dst + o1, &short_[c1], 8);
        std::memcpy(dst + o2, &short_[c2], 8);
        std::memcpy(dst + o3, &short_[c3], 8);
        dst += o3 + length_[c3];
    }
    for (; i < n; ++i) {
        std::memcpy(dst, &short_[p[i]], 8);
        dst += length_[p[i]];
    }
    return dst;
}

} // namespace sorvinta
