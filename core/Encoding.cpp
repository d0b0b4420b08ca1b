/*
 * Converts text between Windows-1251, UTF-8 and code points, guesses which encoding some bytes are
 * in, and checks a UTF-8 stream block by block. The UTF-8 side rests on one table of lead bytes,
 * which the decoder, the test for a cut sequence and the validity scan share, so they agree on
 * what is valid. A byte of no valid sequence travels through the code point form as 0xDC00 plus
 * its value, and both encoders turn it back into that byte. The stream check keeps the cut end of
 * one block for the next, so its blocks must come in order, with the finishing call last.
 */
#include "Encoding.h"

#include "ShortUtf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace sorvinta {

namespace {

// The characters of the bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98: undefined, kept as U+0098
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts, and the range its second byte
// must lie in for the shortest form without surrogates; 0 for no lead byte.
struct Lead {
    std::size_t length;
    unsigned char low, high;
};

// The narrowed second-byte ranges do the checks a decoder would otherwise make on the finished
// value: E0 needs A0 or more and F0 needs 90 or more, else a shorter form exists; ED stops at 9F,
// before the surrogates; F4 stops at 8F, at U+10FFFF. C0, C1 and F5..FF start nothing.
Lead LeadOf(unsigned char b) {
    if (b < 0x80)
        return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b >= 0xE0 && b <= 0xEF)
        return {3, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
    if (b >= 0xF0 && b <= 0xF4)
        return {4, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0};
}

} // namespace

char32_t Cp1251ToUnicode(unsigned char byte) {
    return byte < 0x80 ? byte : UpperHalf[byte - 0x80];
}

int UnicodeToCp1251(char32_t c) {
    if (c < 0x80)
        return static_cast<int>(c);
    // The reverse of UpperHalf, built on the first call. 0x2200 entries reach past its highest
    // character, U+2122. A 0 can mean "no such character" because the stored bytes start at 0x80;
    // ASCII has already been answered above.
    static const std::array<std::uint8_t, 0x2200> bytes = [] {
        std::array<std::uint8_t, 0x2200> table{};
        for (unsigned i = 0; i < UpperHalf.size(); ++i)
            table[UpperHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
        return table;
    }();
    return c < bytes.size() && bytes[c] != 0 ? bytes[c] : -1;
}

// Gives the length of the sequence at "at" and puts its character in c, or gives 0 and leaves c
// alone. "at" must lie inside bytes, as the lead byte is read unchecked.
std::size_t DecodeUtf8(std::string_view bytes, std::size_t at, char32_t& c) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    const Lead lead = LeadOf(byte(0));
    if (lead.length == 1) {
        c = byte(0);
        return 1;
    }
    // The length test has to come before byte(1), which would otherwise be read past the end of a
    // cut sequence.
    if (lead.length == 0 || at + lead.length > bytes.size() || byte(1) < lead.low ||
        byte(1) > lead.high)
        return 0;
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // D0 90 gives 0x10, then 0x10 << 6 | 0x10 = 0x410.
    char32_t value = byte(0) & (0x7F >> lead.length);
    for (std::size_t k = 1; k < lead.length; ++k) {
        if (!IsContinuation(byte(k)))
            return 0;
        value = (value << 6) | (byte(k) & 0x3F);
    }
    c = value;
    return lead.length;
}

// True only for a proper beginning: E2 82 passes, while the complete E2 82 AC does not, nor does
// E0 80, which no further byte could make valid.
bool BeginsUtf8Sequence(std::string_view tail) {
    if (tail.empty())
        return false;
    const Lead lead = LeadOf(static_cast<unsigned char>(tail[0]));
    if (lead.length < 2 || tail.size() >= lead.length)
        return false;
    for (std::size_t k = 1; k < tail.size(); ++k) {
        const auto b = static_cast<unsigned char>(tail[k]);
        if (k == 1 ? (b < lead.low || b > lead.high) : !IsContinuation(b))
            return false;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Gives the offset of the lead byte of the first bad or cut sequence, not of the byte that breaks
// it; npos when there is none. Callers rely on this to take the tail from that offset as a
// possible cut sequence.
std::size_t FirstInvalidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t at = 0;
    while (at < n) {
        // Runs of ASCII eight bytes at a time, then three characters of one or
        // two bytes at a time without the full decoder.
        while (at + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + at, sizeof w);
            if ((w & 0x8080808080808080u) == 0) {
                at += 8;
                continue;
            }
            // When the quick test declines, the full decoder below takes a single character and
            // the outer loop comes back to the fast path. "at" thus stays on a character boundary.
            detail::ThreeShort three;
            if (!detail::ThreeShortAt(w, three))
                break;
            at += three.length();
        }
        if (at >= n)
            break;
        if (p[at] < 0x80) {
            ++at;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(bytes, at, c);
        if (length == 0)
            return at;
        at += length;
    }
    return std::string_view::npos;
}

namespace {

// A UTF-16 byte-order mark with UTF-16 after it: the high (or low) byte of
// Latin and Cyrillic characters is 0x00 or 0x04, a byte no Windows-1251 text
// holds. So a Windows-1251 text that starts with "яю" is no UTF-16.
bool IsUtf16(std::string_view bytes) {
    if (!bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF"))
        return false;
    const std::string_view start = bytes.substr(2, 64);
    // A mark with nothing after it counts as UTF-16 too. The limit 0x09 takes in both 0x00 and
    // 0x04 but leaves out tab and the line ends, which ordinary text holds.
    return start.empty() || std::any_of(start.begin(), start.end(), [](char b) {
               return static_cast<unsigned char>(b) < 0x09;
           });
}

} // namespace

// The UTF-16 test must precede the cut at the first NUL: Latin text in UTF-16 is full of NULs, and
// the cut would leave almost nothing to judge by. With "whole" false, bytes is only the beginning
// of a longer input.
Recognized RecognizeEncoding(std::string_view bytes, bool whole) {
    if (bytes.starts_with(Utf8ByteOrderMark))
        return Recognized::Utf8;
    if (IsUtf16(bytes))
        return Recognized::Utf16;
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
        // The text ends at the NUL, so a sequence cut there can't be completed and counts as
        // invalid.
        whole = true;
    }
    std::size_t invalid = FirstInvalidUtf8(bytes);
    if (invalid != std::string_view::npos && !whole && bytes.size() - invalid < 4 &&
        BeginsUtf8Sequence(bytes.substr(invalid)))
        invalid = std::string_view::npos; // the file goes on where its beginning was cut
    if (invalid != std::string_view::npos)
        return Recognized::Windows1251;
    for (const char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80)
            return Recognized::Utf8;
    }
    return Recognized::Windows1251; // plain ASCII reads the same either way
}

Error Utf16Refused(const std::string& name) {
    return Error(name + " is UTF-16; save it as UTF-8 or Windows-1251");
}

Error InvalidUtf8(const std::string& name, std::uint64_t position) {
    return Error("Invalid UTF-8 in " + name + " at byte " + std::to_string(position));
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes)
        AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

std::string DescribeCharacter(char32_t c) {
    const bool invisible = c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD ||
                           (c >= 0xDC80 && c <= 0xDCFF) || c == 0xFEFF;
    if (!invisible)
        return "«" + EncodeUtf8(std::u32string(1, c)) + "»";
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    return EncodeCp1251(DecodeCharacters(utf8, TextEncoding::Utf8));
}

namespace {

bool IsInvalidByte(char32_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

} // namespace

std::string EncodeCp1251(std::u32string_view characters) {
    std::string out;
    out.reserve(characters.size());
    for (const char32_t c : characters) {
        // An invalid byte passes through unchanged, U+DCFF as 0xFF; a character the encoding lacks
        // becomes "?". The result has one byte per character either way.
        const int byte = IsInvalidByte(c) ? static_cast<int>(c - 0xDC00) : UnicodeToCp1251(c);
        out += byte >= 0 ? static_cast<char>(byte) : '?';
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string out;
    out.reserve(characters.size() * 2);
    for (const char32_t c : characters) {
        if (IsInvalidByte(c))
            out += static_cast<char>(c - 0xDC00);
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::u32string DecodeCharacters(std::string_view bytes, TextEncoding encoding) {
    std::u32string characters;
    characters.reserve(bytes.size());
    if (encoding == TextEncoding::Windows1251) {
        for (const char b : bytes)
            characters.push_back(Cp1251ToUnicode(static_cast<unsigned char>(b)));
        return characters;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(bytes, at, c);
        if (length == 0) {
            characters.push_back(0xDC00 + static_cast<unsigned char>(bytes[at]));
            ++at;
            continue;
        }
        characters.push_back(c);
        at += length;
    }
    return characters;
}

void Utf8StreamCheck::fail(std::uint64_t position) const {
    // checked_ counts from zero, the reported position from one.
    throw InvalidUtf8(name_, position + 1);
}

// Between calls, checked_ is the number of bytes found valid and pending_ holds the one to three
// bytes after them that begin an unfinished sequence. After a NUL, later blocks are ignored.
void Utf8StreamCheck::feed(std::string_view block) {
    if (ended_ || block.empty())
        return;
    if (const std::size_t nul = block.find('\0'); nul != std::string_view::npos) {
        block = block.substr(0, nul);
        ended_ = true;
    }
    // A sequence begun in the block before is completed from this one's start.
    std::size_t from = 0;
    if (!pending_.empty()) {
        // Four bytes hold the longest sequence, so no more is borrowed. If the NUL came first,
        // block is now empty, nothing is added, and the cut sequence fails below.
        const std::size_t missing = std::min<std::size_t>(4 - pending_.size(), block.size());
        const std::string joined = pending_ + std::string(block.substr(0, missing));
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(joined, 0, c);
        if (length == 0) {
            if (!ended_ && BeginsUtf8Sequence(joined)) {
                pending_ = joined; // still cut: the block was that short
                return;
            }
            fail(checked_);
        }
        // Skips only the bytes that completed the sequence: with D0 pending and a block starting
        // 90 41, length is 2 and from is 1, so 41 is checked with the rest. pending_ is an
        // unfinished beginning, so length exceeds its size.
        from = length - pending_.size();
        checked_ += length;
        pending_.clear();
    }
    const std::string_view rest = block.substr(from);
    const std::size_t invalid = FirstInvalidUtf8(rest);
    if (invalid == std::string_view::npos) {
        checked_ += rest.size();
        return;
    }
    const std::string_view tail = rest.substr(invalid);
    if (ended_ || tail.size() >= 4 || !BeginsUtf8Sequence(tail))
        fail(checked_ + invalid);
    checked_ += invalid;
    pending_ = tail;
}

// Must follow the last block: a sequence still waiting for its end is reported only here, at its
// lead byte.
void Utf8StreamCheck::finish() {
    if (!pending_.empty())
        fail(checked_);
}

} // namespace sorvinta
