// Comparing paths without regard to letter case, as the file queue does.
//
//   EqualIgnoringCase("/Texts/Письмо.WML", "/texts/ПИСЬМО.wml") // true
//
// Paths are UTF-8 byte strings. Each decoded character is case-folded (simple
// Unicode folding for Latin, Greek and Cyrillic letters); a byte that is not part
// of a valid UTF-8 sequence stands for itself and equals only the same byte.
#pragma once

#include <string>
#include <string_view>

namespace sorvinta {

// The simple case folding of one character: "A" and "a" give "a", "Ё" and "ё"
// give "ё", "Σ", "σ" and "ς" give "σ". Characters outside Latin-1, Latin
// Extended-A, Greek and Cyrillic are their own folding.
char32_t FoldCase(char32_t c);

// The key under which a path is compared: its folded characters, each invalid
// byte b kept apart as U+DC00 + b (a code point no valid UTF-8 sequence gives).
std::u32string FoldedKey(std::string_view utf8);

bool EqualIgnoringCase(std::string_view a, std::string_view b);

} // namespace sorvinta
