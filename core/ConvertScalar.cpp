// The scalar path: one table lookup per byte, in plain C++.
#include "ConvertPaths.h"

#include <cstring>

namespace sorvinta::detail {

std::size_t ScalarConvertedSize(const ConvertTables& t, std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (!t.allShort) {
        std::size_t total = 0;
        for (std::size_t i = 0; i < n; ++i)
            total += t.length[p[i]];
        return total;
    }
    // Four sums side by side keep the table loads independent of each other.
    std::size_t s0 = 0, s1 = 0, s2 = 0, s3 = 0, i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += t.shortLength[p[i]];
        s1 += t.shortLength[p[i + 1]];
        s2 += t.shortLength[p[i + 2]];
        s3 += t.shortLength[p[i + 3]];
    }
    for (; i < n; ++i)
        s0 += t.shortLength[p[i]];
    return s0 + s1 + s2 + s3;
}

char* ScalarConvertInto(const ConvertTables& t, std::string_view bytes, char* dst) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (!t.allShort) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& r = t.replacement[p[i]];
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
        const std::size_t o1 = t.shortLength[c0];
        const std::size_t o2 = o1 + t.shortLength[c1];
        const std::size_t o3 = o2 + t.shortLength[c2];
        std::memcpy(dst, &t.padded[c0], 8);
        std::memcpy(dst + o1, &t.padded[c1], 8);
        std::memcpy(dst + o2, &t.padded[c2], 8);
        std::memcpy(dst + o3, &t.padded[c3], 8);
        dst += o3 + t.shortLength[c3];
    }
    for (; i < n; ++i) {
        std::memcpy(dst, &t.padded[p[i]], 8);
        dst += t.shortLength[p[i]];
    }
    return dst;
}

} // namespace sorvinta::detail
