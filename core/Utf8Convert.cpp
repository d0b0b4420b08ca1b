/*
 * Builds its lookup from a table once, then measures and converts texts with it. The constructor
 * collects the replacements in a hash map through list() and derives from that map flat arrays for
 * the characters below U+0800. measure() and convertInto() walk the bytes alike, short characters
 * first, the full decoder and the map for the rest, so a caller can size a buffer with one and
 * fill it with the other. Both leave the index unchanged; a caller converting in steps carries the
 * input position and output end itself.
 */
#include "Utf8Convert.h"

#include "Encoding.h"
#include "ShortUtf8.h"

#include <algorithm>
#include <cstring>

namespace sorvinta {

namespace {

using detail::ShortAt;
using Short = detail::ShortCharacter;

// The marks are U+DC00 plus a byte from 0x80 to 0xFF: byte 0x98 gives U+DC98.
bool isInvalidByteMark(char32_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

} // namespace

Utf8CodeIndex::Utf8CodeIndex(const ConvTable& table) {
    const std::vector<std::u32string> lines = table.characterLines();
    // Steps by one line, not by pairs, so a code line is also tried as a character line; "0430"
    // fails that test by its length. Going from the top is what lets the first pair win in list().
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k].size() == 1 && lines[k + 1].size() >= 2)
            list(lines[k][0], EncodeUtf8(lines[k + 1]));
    }
    // Must follow the loop above, since replacement() and leavesAsIs() read the finished map.
    for (char32_t c = 0; c < 0x800; ++c) {
        std::string own;
        AppendUtf8(own, c);
        const std::string* r = replacement(c);
        const std::string& shown = r != nullptr ? *r : own;
        // The full length, even where the piece below is cut to eight bytes: measure() relies on
        // it for long replacements too, while convertInto() reads pieces only when shortPieces_
        // holds.
        length_[c] = static_cast<std::uint32_t>(shown.size());
        unlisted_[c] = leavesAsIs(c) ? 1 : 0;
        std::memcpy(&pieces_[c], shown.data(), std::min(shown.size(), sizeof pieces_[c]));
    }
}

void Utf8CodeIndex::list(char32_t c, const std::string& code) {
    if (isInvalidByteMark(c))
        return; // a byte of no valid sequence is no character
    if (replacements_.count(c) != 0)
        return; // a pair higher up serves this character
    const std::string& r = replacements_[c] = "&#x" + code + ";";
    // The frame takes four bytes, so a four-byte code just fits: "0430" gives "&#x0430;", eight
    // bytes. One longer code turns the fast path off for the whole index, whichever character it
    // belongs to.
    shortPieces_ = shortPieces_ && r.size() <= sizeof(std::uint64_t);
    // An upper bound, as a character takes at least one byte: a two-byte character that becomes
    // eight bytes still counts as eight.
    longestPerByte_ = std::max(longestPerByte_, r.size());
}

const std::string* Utf8CodeIndex::replacement(char32_t c) const {
    if (replacements_.empty())
        return nullptr;
    const auto found = replacements_.find(c);
    return found == replacements_.end() ? nullptr : &found->second;
}

// Both results must agree with convertInto(): ConvertUtf8Text allocates by the size and splits its
// progress runs by the character count.
Utf8CodeIndex::Measure Utf8CodeIndex::measure(std::string_view bytes, bool markAtStart) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    Measure result;
    std::size_t at = 0;
    if (markAtStart && bytes.starts_with(Utf8ByteOrderMark)) {
        at = result.convertedSize = Utf8ByteOrderMark.size();
        result.characters = 1;
    }
    const std::uint32_t* lengths = length_.data();
    std::uint64_t characters = result.characters;
    std::size_t size = result.convertedSize;
    while (at < n) {
        // Three characters of one or two bytes from one word, as in convertInto.
        detail::ThreeShort three;
        while (at + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + at, sizeof w);
            if (!detail::ThreeShortAt(w, three))
                break;
            size += lengths[three.s0.c] + lengths[three.s1.c] + lengths[three.s2.c];
            characters += 3;
            at += three.length();
        }
        if (at >= n)
            break;
        ++characters;
        // Past the end a zero stands in for the second byte; it is no continuation byte, so a lone
        // lead byte goes on to the decoder.
        const Short s = ShortAt(p[at], at + 1 < n ? p[at + 1] : 0u);
        if (s.length != 0) {
            size += lengths[s.c];
            at += s.length;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(bytes, at, c);
        if (length == 0) {
            ++size; // an invalid byte stays itself
            ++at;
            continue;
        }
        const std::string* r = replacement(c);
        size += r != nullptr ? r->size() : length;
        at += length;
    }
    result.characters = characters;
    result.convertedSize = size;
    return result;
}

Utf8CodeIndex::Step Utf8CodeIndex::convertInto(std::string_view bytes, char* dst, bool more,
                                               bool markAtStart, std::uint64_t maxCharacters,
                                               bool strict, std::uint64_t* unconverted) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t at = 0;
    auto copy = [&](const void* from, std::size_t length) {
        std::memcpy(dst, from, length);
        dst += length;
    };
    // The mark uses up one of maxCharacters, as measure() counts it, but is not added to the
    // characters left as they are.
    if (markAtStart && bytes.starts_with(Utf8ByteOrderMark) && maxCharacters > 0) {
        copy(Utf8ByteOrderMark.data(), Utf8ByteOrderMark.size());
        at = Utf8ByteOrderMark.size();
        --maxCharacters;
    }
    const std::uint64_t* pieces = pieces_.data();
    const std::uint32_t* lengths = length_.data();
    const std::uint8_t* unlisted = unlisted_.data();
    std::uint64_t left = 0; // characters left as they are
    const bool fast = shortPieces_;
    auto emit = [&](const Short& s) {
        // Eight bytes are stored whatever the length, and the next store overwrites the surplus:
        // an "a" moves dst by one, leaving seven bytes of overrun.
        std::memcpy(dst, &pieces[s.c], sizeof(std::uint64_t));
        dst += lengths[s.c];
        left += unlisted[s.c];
    };
    while (at < n && maxCharacters > 0) {
        // The usual case: one fixed-size store a character (the slack takes the
        // overrun). Three characters of one or two bytes are read from one word,
        // so that finding where the next one starts waits for no memory.
        while (fast && maxCharacters >= 3 && at + 8 <= n) {
            // Three short characters span at most six bytes, so one word holds them all. Taking
            // the low byte as the first relies on little-endian order.
            std::uint64_t w;
            std::memcpy(&w, p + at, sizeof w);
            const Short s0 = ShortAt(w & 0xFF, (w >> 8) & 0xFF);
            if (s0.length == 0)
                break;
            emit(s0);
            w >>= 8 * s0.length;
            const Short s1 = ShortAt(w & 0xFF, (w >> 8) & 0xFF);
            if (s1.length == 0) {
                // The first character is already written, so it must be consumed and counted
                // before leaving the loop.
                at += s0.length;
                --maxCharacters;
                break;
            }
            emit(s1);
            w >>= 8 * s1.length;
            const Short s2 = ShortAt(w & 0xFF, (w >> 8) & 0xFF);
            if (s2.length == 0) {
                at += s0.length + s1.length;
                maxCharacters -= 2;
                break;
            }
            emit(s2);
            at += s0.length + s1.length + s2.length;
            maxCharacters -= 3;
        }
        if (fast && at + 1 < n && maxCharacters > 0) {
            const Short s = ShortAt(p[at], p[at + 1]);
            if (s.length != 0) {
                emit(s);
                at += s.length;
                --maxCharacters;
                continue;
            }
        }
        if (at >= n || maxCharacters == 0)
            break;
        --maxCharacters;
        // Short characters get here when the fast path is off or only one byte remains; they are
        // copied at their exact length.
        const Short s = ShortAt(p[at], at + 1 < n ? p[at + 1] : 0u);
        if (s.length != 0) {
            if (const std::string* r = replacement(s.c))
                copy(r->data(), r->size());
            else
                copy(p + at, s.length);
            left += unlisted[s.c];
            at += s.length;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(bytes, at, c);
        if (length == 0) {
            // A sequence has at most four bytes, so only a tail of up to three can be a cut one.
            // E2 82 at the end is held back with more set, and is otherwise handled as invalid.
            if (more && n - at < 4 && BeginsUtf8Sequence(bytes.substr(at))) {
                ++maxCharacters;
                break; // its continuation comes with the next call
            }
            if (strict)
                return {at, dst, true};
            copy(p + at, 1);
            ++left;
            ++at;
            continue;
        }
        if (const std::string* r = replacement(c)) {
            copy(r->data(), r->size());
        } else {
            // Whatever the decoder yields here lies beyond ASCII, so having no replacement is
            // enough to count it.
            copy(p + at, length);
            ++left;
        }
        at += length;
    }
    if (unconverted != nullptr)
        *unconverted += left;
    // The consumed count falls short of the input when the character limit was reached or a cut
    // sequence was held back; the next call starts from there.
    return {at, dst};
}

} // namespace sorvinta
