#include "Decode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvinta {

namespace {

constexpr std::size_t MaxHexDigits = 6;
constexpr std::size_t MaxDecimalDigits = 7;
constexpr std::uint32_t LastCodePoint = 0x10FFFF;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::uint32_t hexValue(char c) {
    return c <= '9' ? static_cast<std::uint32_t>(c - '0')
                    : static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// A code line that is compared by value: two to six hex digits.
bool isHexCode(const std::u32string& code) {
    return code.size() <= MaxHexDigits && std::all_of(code.begin(), code.end(), [](char32_t c) {
               return c < 0x80 && isHexDigit(static_cast<char>(c));
           });
}

// The value of two hex digits read as one little-endian 16-bit word, the first
// digit in its low byte; above 0xFF when either is no hex digit. The usual
// reference, "&#x" + four digits + ";", so takes two loads.
const std::array<std::uint16_t, 0x10000>& hexPairs() {
    static const std::array<std::uint16_t, 0x10000> table = [] {
        std::array<std::uint16_t, 0x10000> pairs{};
        for (std::uint32_t word = 0; word < pairs.size(); ++word) {
            const char first = static_cast<char>(word & 0xFF),
                       second = static_cast<char>(word >> 8);
            pairs[word] = isHexDigit(first) && isHexDigit(second)
                              ? static_cast<std::uint16_t>(hexValue(first) << 4 | hexValue(second))
                              : 0x100;
        }
        return pairs;
    }();
    return table;
}

std::uint64_t load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Bit i set where block[i] is "&", for the 64 bytes of block.
std::uint64_t ampersandsIn(const char* block) {
    std::uint64_t found = 0;
#if defined(__SSE2__)
    const __m128i ampersand = _mm_set1_epi8('&');
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
        const auto bits =
            static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ampersand)));
        found |= std::uint64_t{bits} << (16 * k);
    }
#else
    for (int i = 0; i < 64; ++i)
        found |= std::uint64_t{block[i] == '&'} << i;
#endif
    return found;
}

// Copies from..to to dst, eight bytes at a time, the first eight whatever
// the length: the caller has at least eight bytes from "to" on, and the
// bytes written past the run are overwritten next.
char* copyRun(const char* from, const char* to, char* dst) {
    const std::ptrdiff_t length = to - from;
    std::memcpy(dst, from, 8);
    for (std::ptrdiff_t k = 8; k < length; k += 8)
        std::memcpy(dst + k, from + k, 8);
    return dst + length;
}

// "&#x", four bytes, ";".
constexpr std::uint64_t UsualMask = 0xFF00000000FFFFFFu;
constexpr std::uint64_t Usual = 0x3B00000000782326u;

} // namespace

// What stands at an "&": a reference the index decodes (its length and its
// character), none, or one that the end of the bytes cuts before it can tell.
struct DecodeIndex::Reference {
    enum Kind { Decoded, None, Cut } kind;
    std::size_t length = 0;
    Packed character = 0;
};

DecodeIndex::DecodeIndex(const ConvTable& table, TextEncoding encoding, bool all)
    : encoding_(encoding), all_(all), low_(0x10000, 0) {
    // The pairs by the conversion's rule: a character line of exactly one
    // character, then a code line of at least two.
    const std::vector<std::u32string> lines = table.characterLines();
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k].size() == 1 && lines[k + 1].size() >= 2)
            addPair(lines[k][0], lines[k + 1]);
    }
}

void DecodeIndex::addPair(char32_t character, const std::u32string& code) {
    if (character >= 0xDC80 && character <= 0xDCFF)
        return; // a UTF-8 table's byte of no valid sequence is no character
    const Packed packed = pack(character);
    if (packed == 0)
        return; // one that Windows-1251 lacks serves UTF-8 texts only
    // The codes are compared with the bytes of the text, in its encoding,
    // as the conversion writes them.
    if (!isHexCode(code)) {
        const std::string text =
            encoding_ == TextEncoding::Utf8 ? EncodeUtf8(code) : EncodeCp1251(code);
        exact_.emplace(text, packed); // a pair higher up keeps its code
        longestExact_ = std::max(longestExact_, text.size());
        return;
    }
    std::uint32_t value = 0;
    for (const char32_t digit : code)
        value = value << 4 | hexValue(static_cast<char>(digit));
    if (value < low_.size()) {
        if (low_[value] == 0)
            low_[value] = packed;
    } else {
        high_.emplace(value, packed);
    }
}

DecodeIndex::Packed DecodeIndex::pack(char32_t c) const {
    if (encoding_ == TextEncoding::Windows1251) {
        const int byte = UnicodeToCp1251(c);
        return byte < 0 ? 0 : (Packed{1} << 56) | static_cast<Packed>(byte);
    }
    if (c < 0x80)
        return (Packed{1} << 56) | c;
    if (c < 0x800)
        return (Packed{2} << 56) | (0x80 | (c & 0x3F)) << 8 | (0xC0 | c >> 6);
    if (c < 0x10000)
        return (Packed{3} << 56) | (0x80 | (c & 0x3F)) << 16 | (0x80 | (c >> 6 & 0x3F)) << 8 |
               (0xE0 | c >> 12);
    return (Packed{4} << 56) | Packed{0x80 | (c & 0x3F)} << 24 | (0x80 | (c >> 6 & 0x3F)) << 16 |
           (0x80 | (c >> 12 & 0x3F)) << 8 | (0xF0 | c >> 18);
}

DecodeIndex::Packed DecodeIndex::own(std::uint32_t value) const {
    if (value == 0 || value > LastCodePoint || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return pack(value);
}

DecodeIndex::Packed DecodeIndex::byValue(std::uint32_t value) const {
    if (value < low_.size() && low_[value] != 0)
        return low_[value];
    if (const auto found = high_.find(value); found != high_.end())
        return found->second;
    return all_ ? own(value) : 0;
}

DecodeIndex::Packed DecodeIndex::byText(std::string_view code) const {
    if (exact_.empty())
        return 0;
    const auto found = exact_.find(std::string(code));
    return found == exact_.end() ? 0 : found->second;
}

std::size_t DecodeIndex::longestReference() const {
    // "&#x" + the code + ";"; a decimal one, "&#" + seven digits + ";", is no longer.
    return 4 + std::max(MaxHexDigits, longestExact_);
}

DecodeIndex::Reference DecodeIndex::referenceAt(const char* p, const char* end) const {
    if (end - p < 3)
        return {end - p == 2 && p[1] != '#' ? Reference::None : Reference::Cut};
    if (p[1] != '#')
        return {Reference::None};
    if (p[2] == 'x' || p[2] == 'X')
        return hexAt(p, end);
    return isDecimalDigit(p[2]) ? decimalAt(p, end) : Reference{Reference::None};
}

// "&#x" + a code + ";": by value when the code is one to six hex digits, else
// by its text, up to the longest code the table compares as text.
DecodeIndex::Reference DecodeIndex::hexAt(const char* p, const char* end) const {
    const char* const code = p + 3;
    const std::size_t longest = std::max(MaxHexDigits, longestExact_);
    bool hex = true;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i <= longest; ++i) {
        if (code + i == end)
            return {Reference::Cut};
        const char c = code[i];
        if (c == ';') {
            const std::string_view text(code, i);
            const Packed found = hex && i >= 1 && i <= MaxHexDigits ? byValue(value) : byText(text);
            return found == 0 ? Reference{Reference::None}
                              : Reference{Reference::Decoded, i + 4, found};
        }
        if (hex && isHexDigit(c)) {
            value = value << 4 | hexValue(c);
            continue;
        }
        hex = false;
        if (exact_.empty())
            return {Reference::None};
    }
    return {Reference::None};
}

DecodeIndex::Reference DecodeIndex::decimalAt(const char* p, const char* end) const {
    const char* const digits = p + 2;
    std::uint32_t value = 0;
    for (std::size_t i = 0;; ++i) {
        if (digits + i == end)
            return {Reference::Cut};
        const char c = digits[i];
        if (c == ';') {
            const Packed found = byValue(value);
            return found == 0 ? Reference{Reference::None}
                              : Reference{Reference::Decoded, i + 3, found};
        }
        if (!isDecimalDigit(c) || i == MaxDecimalDigits)
            return {Reference::None};
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
}

// One "&" and what follows it by the general rule: the reference decoded, or
// the "&" copied. Gives where both stand then; p stays when the end of the
// bytes cuts the reference and more follows.
DecodeIndex::Position DecodeIndex::decodeAt(Position at, const char* end, bool more) const {
    const Reference found = referenceAt(at.p, end);
    if (found.kind == Reference::Cut && more)
        return at;
    if (found.kind != Reference::Decoded) {
        *at.dst = *at.p;
        return {at.p + 1, at.dst + 1};
    }
    std::memcpy(at.dst, &found.character, sizeof found.character); // the slack takes the rest
    return {at.p + found.length, at.dst + (found.character >> 56)};
}

DecodeIndex::Step DecodeIndex::decodeInto(std::string_view bytes, char* dst, bool more) const {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const std::uint16_t* pairs = hexPairs().data();
    const Packed* low = low_.data();
    const char* copied = begin; // everything before it is done
    // The bulk, in blocks of 64 bytes (and the eight after them, where a
    // reference begun in the block ends), "&" after "&": the bytes before
    // each are copied, then "&#x" + four hex digits + ";", the usual
    // reference, becomes its character when the table gives it. The steps
    // follow the bits of the block's "&"s, not each other, and only a rare
    // "&" of another kind, or a code the table lacks, takes the general way.
    for (const char* block = begin; end - block >= 64 + 8; block = std::max(block + 64, copied)) {
        for (std::uint64_t ampersands = ampersandsIn(block); ampersands != 0;) {
            const char* const at = block + std::countr_zero(ampersands);
            ampersands &= ampersands - 1;
            dst = copyRun(copied, at, dst);
            const std::uint64_t w = load8(at);
            const std::uint32_t high = pairs[(w >> 24) & 0xFFFF], low2 = pairs[(w >> 40) & 0xFFFF];
            const bool hex = (high | low2) <= 0xFF;
            const Packed c = low[(high << 8 | low2) & 0xFFFF] & (Packed{0} - hex);
            if ((w & UsualMask) != Usual || c == 0) {
                const Position next = decodeAt({at, dst}, end, more);
                if (next.p == at)
                    return {static_cast<std::size_t>(at - begin), dst};
                copied = next.p;
                dst = next.dst;
                // The "&"s the reference held are no references of their own.
                const auto taken = static_cast<std::size_t>(copied - block);
                ampersands &= taken >= 64 ? 0 : ~std::uint64_t{0} << taken;
                continue;
            }
            std::memcpy(dst, &c, sizeof c);
            dst += c >> 56;
            copied = at + 8;
        }
    }
    // The last bytes one by one.
    const char* p = copied;
    while (p < end) {
        if (*p != '&') {
            *dst++ = *p++;
            continue;
        }
        const Position next = decodeAt({p, dst}, end, more);
        if (next.p == p)
            break;
        p = next.p;
        dst = next.dst;
    }
    return {static_cast<std::size_t>(p - begin), dst};
}

std::size_t DecodeIndex::decodedSize(std::string_view bytes) const {
    // Decoded piece by piece into one small buffer, which is then thrown away.
    const std::size_t piece = std::max<std::size_t>(64 << 10, 2 * longestReference());
    std::vector<char> buffer(piece + Slack);
    std::size_t size = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t take = std::min(piece, bytes.size() - at);
        const Step step =
            decodeInto(bytes.substr(at, take), buffer.data(), at + take < bytes.size());
        size += static_cast<std::size_t>(step.end - buffer.data());
        at += step.consumed;
    }
    return size;
}

namespace {

// Walks at most count characters of a UTF-8 text from the byte at, adding
// those passed to walked; gives where it stopped.
std::size_t walkUtf8(std::string_view text, std::size_t at, std::uint64_t count,
                     std::uint64_t& walked) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const std::uint64_t wanted = count;
    while (count > 0 && at < n) {
        // ASCII, the bulk of a text full of references, eight bytes at a time.
        if (count >= 8 && at + 8 <= n && (load8(text.data() + at) & 0x8080808080808080u) == 0) {
            at += 8;
            count -= 8;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = p[at] < 0x80 ? 1 : DecodeUtf8(text, at, c);
        at += length == 0 ? 1 : length;
        --count;
    }
    walked += wanted - count;
    return at;
}

} // namespace

std::uint64_t DecodeIndex::characters(std::string_view text) const {
    if (encoding_ == TextEncoding::Windows1251)
        return text.size();
    std::uint64_t count = 0;
    walkUtf8(text, 0, UINT64_MAX, count);
    return count;
}

std::size_t DecodeIndex::advance(std::string_view text, std::size_t at, std::uint64_t count) const {
    if (encoding_ == TextEncoding::Windows1251)
        return static_cast<std::size_t>(std::min<std::uint64_t>(text.size(), at + count));
    std::uint64_t walked = 0;
    return walkUtf8(text, at, count, walked);
}

} // namespace sorvinta
