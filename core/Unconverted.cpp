#include "Unconverted.h"

#include "Encoding.h"
#include "Text.h"

#include <algorithm>
#include <cstring>

namespace sorvinta {

namespace {

// With so few bytes left as they are, memchr for each is quicker than a look
// at every byte; with the usual table only 0x98 is.
constexpr std::size_t RareLimit = 4;

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

UnconvertedFinder::UnconvertedFinder(const CodeIndex& index, std::size_t keep)
    : cp1251_(&index), keep_(keep) {
    for (int b = 0x80; b < 0x100; ++b) {
        unlisted_[b] = index.code(static_cast<unsigned char>(b)) == nullptr;
        if (unlisted_[b])
            rareBytes_.push_back(static_cast<unsigned char>(b));
    }
    if (rareBytes_.size() > RareLimit)
        rareBytes_.clear();
}

UnconvertedFinder::UnconvertedFinder(const Utf8CodeIndex& index, std::size_t keep)
    : utf8_(&index), keep_(keep) {}

void UnconvertedFinder::feed(std::string_view piece) {
    feedCounted(piece, countIn(piece));
}

void UnconvertedFinder::feedCounted(std::string_view piece, std::uint64_t counted) {
    result_.count += counted;
    if (counted > 0 && result_.first.size() < keep_)
        keepPlaces(piece);
    else if (result_.first.size() < keep_)
        advance(piece);
}

std::uint64_t UnconvertedFinder::countIn(std::string_view piece) const {
    std::uint64_t count = 0;
    if (cp1251_ != nullptr && !rareBytes_.empty()) {
        for (const unsigned char b : rareBytes_)
            for (const char* at = piece.data();
                 (at = static_cast<const char*>(std::memchr(
                      at, b, static_cast<std::size_t>(piece.data() + piece.size() - at)))) !=
                 nullptr;
                 ++at)
                ++count;
        return count;
    }
    if (cp1251_ != nullptr) {
        for (const char b : piece)
            count += unlisted_[static_cast<unsigned char>(b)];
        return count;
    }
    for (std::size_t at = 0; at < piece.size();) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(piece, at, c);
        if (length == 0) {
            ++count; // a byte of no character stays as it is
            ++at;
            continue;
        }
        count += utf8_->leavesAsIs(c) ? 1 : 0;
        at += length;
    }
    return count;
}

// Walks the piece character by character for the places still to keep; the
// place of the piece's end follows from it.
void UnconvertedFinder::keepPlaces(std::string_view piece) {
    std::size_t at = 0;
    while (at < piece.size() && result_.first.size() < keep_) {
        const auto b = static_cast<unsigned char>(piece[at]);
        char32_t c = 0;
        std::size_t length = 1;
        bool left = false;
        if (cp1251_ != nullptr) {
            c = Cp1251ToUnicode(b);
            left = unlisted_[b];
        } else {
            length = DecodeUtf8(piece, at, c);
            left = length == 0 || utf8_->leavesAsIs(c);
            if (length == 0) {
                c = 0xDC00 + b;
                length = 1;
            }
        }
        if (left)
            result_.first.push_back({c, line_, column_});
        if (b == '\n') {
            ++line_;
            column_ = 1;
        } else if (b != '\r') {
            ++column_;
        }
        at += length;
    }
    if (at < piece.size())
        advance(piece.substr(at));
}

// Follows the line and the column over a piece without looking at each character.
void UnconvertedFinder::advance(std::string_view piece) {
    const std::size_t lastBreak = piece.rfind('\n');
    if (lastBreak == std::string_view::npos) {
        column_ += charactersIn(piece);
        return;
    }
    line_ += CountByte(piece, '\n');
    column_ = 1 + charactersIn(piece.substr(lastBreak + 1));
}

std::uint64_t UnconvertedFinder::charactersIn(std::string_view piece) const {
    const auto counted = [&] {
        if (cp1251_ != nullptr)
            return static_cast<std::uint64_t>(piece.size());
        std::uint64_t n = 0;
        for (const char b : piece)
            n += isContinuation(static_cast<unsigned char>(b)) ? 0 : 1;
        return n;
    }();
    // A CR is the first half of a break, not a character of the line.
    return counted - CountByte(piece, '\r');
}

} // namespace sorvinta
