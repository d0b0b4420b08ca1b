#include "Decode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

// The position of the first "&" among the eight bytes of w, 8 when none: the
// lowest flagged byte of the zero-byte test is always a true one.
unsigned firstAmpersand(std::uint64_t w) {
    const std::uint64_t x = w ^ 0x2626262626262626u;
    const std::uint64_t zero = (x - 0x0101010101010101u) & ~x & 0x8080808080808080u;
    return zero == 0 ? 8u : static_cast<unsigned>(std::countr_zero(zero)) / 8;
}

constexpr std::uint64_t AmpersandHashX = '&' | ('#' << 8) | ('x' << 16);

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

DecodeIndex::Step DecodeIndex::decodeInto(std::string_view bytes, char* dst, bool more) const {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const std::uint16_t* pairs = hexPairs().data();
    const Packed* low = low_.data();
    auto put = [&](Packed c) {
        std::memcpy(dst, &c, sizeof c); // the slack takes what lies past the character
        dst += c >> 56;
    };
    while (p < end) {
        if (*p != '&') {
            // Up to the next "&", eight bytes at a time.
            if (end - p < 8) {
                *dst++ = *p++;
                continue;
            }
            const std::uint64_t w = load8(p);
            std::memcpy(dst, &w, sizeof w);
            const unsigned run = firstAmpersand(w);
            p += run;
            dst += run;
            continue;
        }
        // The usual reference first: "&#x" + four hex digits + ";" in one word.
        if (end - p >= 8) {
            const std::uint64_t w = load8(p);
            if ((w & 0xFFFFFF) == AmpersandHashX && (w >> 56) == ';') {
                const std::uint32_t high = pairs[(w >> 24) & 0xFFFF],
                                    low2 = pairs[(w >> 40) & 0xFFFF];
                if ((high | low2) <= 0xFF) {
                    const std::uint32_t value = high << 8 | low2;
                    const Packed c = low[value] != 0 || !all_ ? low[value] : own(value);
                    if (c != 0) {
                        put(c);
                    } else {
                        std::memcpy(dst, &w, sizeof w); // no "&" after the first: copied whole
                        dst += 8;
                    }
                    p += 8;
                    continue;
                }
            }
        }
        const Reference found = referenceAt(p, end);
        if (found.kind == Reference::Cut && more)
            break;
        if (found.kind == Reference::Decoded) {
            put(found.character);
            p += found.length;
            continue;
        }
        *dst++ = *p++;
    }
    return {static_cast<std::size_t>(p - bytes.data()), dst};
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
