#include "Utf8Convert.h"

#include "Encoding.h"

#include <algorithm>
#include <cstring>

namespace sorvinta {

Utf8CodeIndex::Utf8CodeIndex(const ConvTable& table) {
    const std::vector<std::u32string> lines = table.characterLines();
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k].size() == 1 && lines[k + 1].size() >= 2)
            list(lines[k][0], EncodeUtf8(lines[k + 1]));
    }
    for (char32_t c = 0; c < 0x80; ++c) {
        const std::string* r = replacement(c);
        ascii_[c] = pieceOf(r != nullptr ? *r : std::string(1, static_cast<char>(c)));
    }
    for (char32_t c = 0x80; c < 0x800; ++c) {
        std::string own;
        AppendUtf8(own, c);
        const std::string* r = replacement(c);
        twoByte_[twoByteSlot(c)] = pieceOf(r != nullptr ? *r : own);
    }
}

void Utf8CodeIndex::list(char32_t c, const std::string& code) {
    if (replacements_.count(c) != 0)
        return; // a pair higher up serves this character
    const std::string& r = replacements_[c] = "&#x" + code + ";";
    shortPieces_ = shortPieces_ && r.size() <= sizeof(std::uint64_t);
    longestPerByte_ = std::max(longestPerByte_, r.size());
}

Utf8CodeIndex::Piece Utf8CodeIndex::pieceOf(std::string_view bytes) {
    Piece piece;
    piece.length = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), 255));
    std::memcpy(&piece.bytes, bytes.data(), std::min(bytes.size(), sizeof piece.bytes));
    return piece;
}

const std::string* Utf8CodeIndex::replacement(char32_t c) const {
    const auto found = replacements_.find(c);
    return found == replacements_.end() ? nullptr : &found->second;
}

std::size_t Utf8CodeIndex::convertedSize(std::string_view bytes, bool markAtStart) const {
    std::size_t total = 0;
    std::size_t at = 0;
    if (markAtStart && bytes.starts_with(Utf8ByteOrderMark))
        total = at = Utf8ByteOrderMark.size();
    while (at < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        if (b < 0x80 && shortPieces_) {
            total += ascii_[b].length;
            ++at;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(bytes, at, c);
        if (length == 0) {
            ++total; // an invalid byte stays itself
            ++at;
            continue;
        }
        const std::string* r = replacement(c);
        total += r != nullptr ? r->size() : length;
        at += length;
    }
    return total;
}

Utf8CodeIndex::Step Utf8CodeIndex::convertInto(std::string_view bytes, char* dst, bool more,
                                               bool markAtStart) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t at = 0;
    if (markAtStart && bytes.starts_with(Utf8ByteOrderMark)) {
        std::memcpy(dst, Utf8ByteOrderMark.data(), Utf8ByteOrderMark.size());
        dst += Utf8ByteOrderMark.size();
        at = Utf8ByteOrderMark.size();
    }
    auto copy = [&](const char* from, std::size_t length) {
        std::memcpy(dst, from, length);
        dst += length;
    };
    // With short pieces, every ASCII byte and two-byte sequence costs one
    // fixed-size store (the slack takes the overrun).
    auto emit = [&](const Piece& piece) {
        std::memcpy(dst, &piece.bytes, sizeof piece.bytes);
        dst += piece.length;
    };
    while (at < n) {
        const unsigned char b = p[at];
        if (b < 0x80 && shortPieces_) {
            emit(ascii_[b]);
            ++at;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(bytes, at, c);
        if (length == 0) {
            if (more && n - at < 4 && BeginsUtf8Sequence(bytes.substr(at)))
                break; // its continuation comes with the next call
            copy(bytes.data() + at, 1);
            ++at;
            continue;
        }
        if (length == 2 && shortPieces_) {
            emit(twoByte_[twoByteSlot(c)]);
        } else if (const std::string* r = replacement(c)) {
            copy(r->data(), r->size());
        } else {
            copy(bytes.data() + at, length);
        }
        at += length;
    }
    return {at, dst};
}

std::uint64_t CountUtf8Characters(std::string_view text) {
    std::uint64_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(text, at, c);
        at += length == 0 ? 1 : length;
        ++count;
    }
    return count;
}

std::size_t AfterUtf8Characters(std::string_view text, std::size_t at, std::uint64_t count) {
    for (; count > 0 && at < text.size(); --count) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(text, at, c);
        at += length == 0 ? 1 : length;
    }
    return at;
}

} // namespace sorvinta
