// The characters of one or two bytes of UTF-8 (U+0000..U+07FF, where ASCII and
// Cyrillic lie), told apart without branches: in Russian texts ASCII and
// Cyrillic letters alternate unpredictably, and a branch on each would be
// guessed wrong half the time. Inside the core only.
#pragma once

#include <cstdint>

namespace sorvinta::detail {

struct ShortCharacter {
    std::uint32_t c;      // the code point
    std::uint32_t length; // 1 or 2; 0 for a longer or an invalid sequence
};

// The character that the bytes b0, b1 begin.
inline ShortCharacter ShortAt(unsigned b0, unsigned b1) {
    const std::uint32_t one = b0 < 0x80u;
    const std::uint32_t two = static_cast<std::uint32_t>((b0 - 0xC2u) <= 0x1Du) &
                              static_cast<std::uint32_t>((b1 & 0xC0u) == 0x80u);
    const std::uint32_t pair = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
    const std::uint32_t c = b0 ^ ((b0 ^ pair) & (0u - two));
    return {c, one + 2 * two};
}

// The next three characters from the eight bytes of w, the first in its lowest
// byte; false when one of them is no short character.
struct ThreeShort {
    ShortCharacter s0, s1, s2;
    std::uint32_t length() const { return s0.length + s1.length + s2.length; }
};

inline bool ThreeShortAt(std::uint64_t w, ThreeShort& three) {
    three.s0 = ShortAt(w & 0xFF, (w >> 8) & 0xFF);
    w >>= 8 * three.s0.length;
    three.s1 = ShortAt(w & 0xFF, (w >> 8) & 0xFF);
    w >>= 8 * three.s1.length;
    three.s2 = ShortAt(w & 0xFF, (w >> 8) & 0xFF);
    return (three.s0.length != 0) & (three.s1.length != 0) & (three.s2.length != 0);
}

} // namespace sorvinta::detail
