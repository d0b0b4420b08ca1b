/*
 * Turns UTF-8 paths into keys that ignore letter case, so that two spellings of a path can be
 * compared as plain strings. FoldedKey decodes one character at a time and passes it to FoldCase,
 * which picks the helper for its block by code point range. Some helpers test only an upper bound
 * for their first range and rely on FoldCase for the lower one. Each folding gives exactly one
 * character, and no state is kept between calls.
 */
#include "CaseFold.h"

#include "Encoding.h"

#include <cstddef>

namespace sorvinta {

namespace {

bool IsEven(char32_t c) {
    return c % 2 == 0;
}

// Pairs of capital and small letter that stand side by side, capital first.
char32_t FoldPair(char32_t c, bool capitalIsEven) {
    // A capital moves up by one and a small letter stays. With capitalIsEven, 0x100 gives 0x101
    // and 0x101 is kept; without it, 0x139 gives 0x13A.
    return IsEven(c) == capitalIsEven ? c + 1 : c;
}

char32_t FoldLatin1(char32_t c) {
    if (c == 0xB5) // micro sign folds to Greek mu
        return 0x3BC;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    return c;
}

char32_t FoldLatinExtendedA(char32_t c) {
    // U+0130, U+0131, U+0138 and U+0149 have no simple folding.
    if (c <= 0x12F || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return FoldPair(c, true);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return FoldPair(c, false);
    if (c == 0x178)
        return 0xFF;
    if (c == 0x17F) // long s
        return 's';
    return c;
}

char32_t FoldGreek(char32_t c) {
    switch (c) {
    case 0x370:
    case 0x372:
    case 0x376:
        return c + 1;
    case 0x37F:
        return 0x3F3;
    case 0x386:
        return 0x3AC;
    case 0x38C:
        return 0x3CC;
    case 0x38E:
    case 0x38F:
        return c + 0x3F;
    case 0x3C2:
        return 0x3C3; // final sigma
    case 0x3CF:
        return 0x3D7;
    case 0x3D0:
        return 0x3B2;
    case 0x3D1:
    case 0x3F4:
        return 0x3B8;
    case 0x3D5:
        return 0x3C6;
    case 0x3D6:
        return 0x3C0;
    case 0x3F0:
        return 0x3BA;
    case 0x3F1:
        return 0x3C1;
    case 0x3F5:
        return 0x3B5;
    case 0x3F7:
    case 0x3FA:
        return c + 1;
    case 0x3F9:
        return 0x3F2;
    default:
        break;
    }
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    // 0x3A2 is left out: no letter is assigned there, and adding 0x20 would give 0x3C2, the final
    // sigma.
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB))
        return c + 0x20;
    if (c >= 0x3D8 && c <= 0x3EF)
        return FoldPair(c, true);
    if (c >= 0x3FD && c <= 0x3FF)
        return c - 0x82;
    return c;
}

char32_t FoldCyrillic(char32_t c) {
    if (c <= 0x40F) // Ѐ Ё Ђ Ѓ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ѝ Ў Џ
        return c + 0x50;
    if (c <= 0x42F) // А to Я
        return c + 0x20;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return FoldPair(c, true);
    if (c == 0x4C0) // palochka
        return 0x4CF;
    // Capitals are odd in this stretch, so 0x4C1 gives 0x4C2. 0x4CF lies past it and stays,
    // matching what 0x4C0 folds to.
    if (c >= 0x4C1 && c <= 0x4CE)
        return FoldPair(c, false);
    return c;
}

} // namespace

char32_t FoldCase(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if (c < 0x100)
        return FoldLatin1(c);
    if (c < 0x180)
        return FoldLatinExtendedA(c);
    if (c == 0x345) // combining ypogegrammeni folds to iota
        return 0x3B9;
    if (c >= 0x370 && c < 0x400)
        return FoldGreek(c);
    if (c >= 0x400 && c < 0x530)
        return FoldCyrillic(c);
    return c;
}

std::u32string FoldedKey(std::string_view utf8) {
    std::u32string key;
    key.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(utf8, i, c);
        if (length == 0) {
            // The cast keeps the byte within 0 to 255 where char is signed, so byte 0xFF becomes
            // 0xDCFF. Only one byte is skipped, so a valid sequence starting right after it is
            // still decoded.
            key.push_back(0xDC00 + static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        key.push_back(FoldCase(c));
        i += length;
    }
    return key;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return FoldedKey(a) == FoldedKey(b);
}

} // namespace sorvinta
