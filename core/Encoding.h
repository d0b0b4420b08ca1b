// The two encodings of the texts and tables the program reads: Windows-1251,
// one byte a character, and UTF-8, the encoding of a Linux desktop; and the one
// rule that tells which a file is in.
//
//   RecognizeEncoding("\xcf\xf0\xe8")          // Recognized::Windows1251
//   RecognizeEncoding("\xd0\x9f\xd1\x80\xd0")  // Recognized::Utf8 when the file goes on
//   Cp1251ToUnicode(0xE0)                      // U+0430
#pragma once

#include "Error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvinta {

enum class TextEncoding { Windows1251, Utf8 };

// What a file was recognised as; UTF-16 is refused by every reader.
enum class Recognized { Windows1251, Utf8, Utf16 };

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// The character of a Windows-1251 byte. 0x98, which Windows-1251 leaves
// undefined, stands for U+0098, a code point no other byte uses.
char32_t Cp1251ToUnicode(unsigned char byte);

// The Windows-1251 byte of a character; -1 when Windows-1251 has none.
int UnicodeToCp1251(char32_t c);

// The valid UTF-8 sequence (shortest form, no surrogates, at most U+10FFFF)
// that starts at bytes[at]: gives its length and its code point in c, or 0 when
// none starts there, also when the sequence is cut short by the end of bytes.
std::size_t DecodeUtf8(std::string_view bytes, std::size_t at, char32_t& c);

// True when bytes, a tail of at most three bytes, can begin a valid sequence
// that the bytes after it would complete.
bool BeginsUtf8Sequence(std::string_view tail);

void AppendUtf8(std::string& out, char32_t c);

// Where the first byte lies that is not part of a valid UTF-8 sequence;
// std::string_view::npos when there is none.
std::size_t FirstInvalidUtf8(std::string_view bytes);

// What a text is: UTF-8 when it starts with the UTF-8 byte-order mark, or when
// it is valid UTF-8 holding at least one sequence of more than one byte;
// UTF-16 when it starts with a UTF-16 byte-order mark followed by UTF-16 (a
// byte below 0x09 among the next 64: a Windows-1251 text may well start with
// "яю", the mark's two bytes); otherwise Windows-1251.
// Only the bytes before the first NUL count, as a text ends there. When bytes
// are only the beginning of the file (whole false), a sequence cut by their end
// is no fault.
Recognized RecognizeEncoding(std::string_view bytes, bool whole = true);

// "<name> is UTF-16; save it as UTF-8 or Windows-1251"
Error Utf16Refused(const std::string& name);
// "Invalid UTF-8 in <name> at byte <position>", the position counted from 1.
Error InvalidUtf8(const std::string& name, std::uint64_t position);

// A whole text in one encoding turned into the other: Windows-1251 bytes as
// UTF-8, or UTF-8 as Windows-1251 with "?" for what it cannot hold (an invalid
// byte also stands for itself when it is one that Windows-1251 reads).
std::string Cp1251ToUtf8(std::string_view bytes);
std::string Utf8ToCp1251(std::string_view utf8);

// A character as a message shows it, in UTF-8: «а», or its code point (U+0098)
// when it cannot be seen (a blank, a control character, an invalid byte b as
// U+DC00 + b).
std::string DescribeCharacter(char32_t c);

// Characters as Windows-1251 bytes, "?" for what it cannot hold (an invalid
// UTF-8 byte, U+DC00 + b, is the byte b again).
std::string EncodeCp1251(std::u32string_view characters);
// Characters as UTF-8 (an invalid byte, U+DC00 + b, is the byte b again).
std::string EncodeUtf8(std::u32string_view characters);

// The characters of a text in the encoding: every byte of Windows-1251, every
// valid UTF-8 sequence; an invalid UTF-8 byte b stands for itself as U+DC00 + b,
// a code point that no valid sequence gives.
std::u32string DecodeCharacters(std::string_view bytes, TextEncoding encoding);

// Checks a UTF-8 stream block by block, up to its first NUL (where its text
// ends), for a byte that is no part of a valid sequence. A sequence may be cut
// by the end of a block and go on in the next.
class Utf8StreamCheck {
public:
    // startsAt: the position in the whole stream of the first byte fed.
    explicit Utf8StreamCheck(std::string name, std::uint64_t startsAt = 0)
        : name_(std::move(name)), checked_(startsAt) {}

    // Throws "Invalid UTF-8 in <name> at byte N" at the first invalid byte.
    void feed(std::string_view block);
    // The end of the stream: a sequence cut there is invalid too.
    void finish();

private:
    [[noreturn]] void fail(std::uint64_t position) const;

    std::string name_;
    std::uint64_t checked_; // bytes of the stream before pending_
    std::string pending_;   // the start of a sequence cut by a block's end
    bool ended_ = false;    // a NUL was met
};

} // namespace sorvinta
