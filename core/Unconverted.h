// The characters beyond ASCII that a conversion leaves as they are because the
// table does not list them: a page that holds them is not pure ASCII, and an
// XML parser may refuse it (a byte like 0x98 above all).
//
//   UnconvertedFinder finder(index, 3);    // keep the places of the first three
//   finder.feed(text);                     // the text, piece after piece
//   finder.result().count;                 // how many in all
//   finder.result().first[0].line;         // where the first stands
#pragma once

#include "Convert.h"
#include "Utf8Convert.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorvinta {

struct UnconvertedPlace {
    char32_t character;   // an invalid UTF-8 byte b as U+DC00 + b
    std::uint64_t line;   // from 1
    std::uint64_t column; // from 1, in characters
};

struct Unconverted {
    std::uint64_t count = 0;
    std::vector<UnconvertedPlace> first;
};

// Finds them in a text as the editors hold it (CR LF breaks), fed in pieces
// in order; a UTF-8 sequence must not be cut between two pieces.
class UnconvertedFinder {
public:
    UnconvertedFinder(const CodeIndex& index, std::size_t keep);
    UnconvertedFinder(const Utf8CodeIndex& index, std::size_t keep);

    // A piece of the text: its unconverted characters are counted.
    void feed(std::string_view piece);
    // The same, for a piece of a UTF-8 text whose unconverted characters were
    // counted already (by Utf8CodeIndex::convertInto): only their places are
    // looked for, while some are still to be kept.
    void feedCounted(std::string_view piece, std::uint64_t counted);

    const Unconverted& result() const { return result_; }

private:
    std::uint64_t countIn(std::string_view piece) const;
    void keepPlaces(std::string_view piece);
    void advance(std::string_view piece);
    std::uint64_t charactersIn(std::string_view piece) const;

    const CodeIndex* cp1251_ = nullptr;
    const Utf8CodeIndex* utf8_ = nullptr;
    std::array<bool, 256> unlisted_{};     // Windows-1251 bytes left as they are
    std::vector<unsigned char> rareBytes_; // the same when few, found with memchr
    std::size_t keep_;
    Unconverted result_;
    std::uint64_t line_ = 1;   // of the piece's start
    std::uint64_t column_ = 1; // of the piece's start
};

} // namespace sorvinta
