// 8-bit texts: one byte a character, Windows-1251 in practice, never decoded here.
#pragma once

#include <string>
#include <string_view>

namespace sorvinta {

using Text = std::string;

// Turns bytes into the text an editor holds: everything from the first NUL on is
// dropped, and every CR LF, lone CR and lone LF becomes CR LF. Works block by
// block, so a CR at the end of one block and an LF at the start of the next are
// one break; feeding a text whole or in any split gives the same output.
class LineBreakNormalizer {
public:
    // Appends the normalised form of the block to out.
    void feed(std::string_view block, std::string& out);

    // The normalised form of the block: the block itself when it needs no
    // change (its breaks all CR LF, no NUL), which saves the copy; otherwise
    // the form written into scratch.
    std::string_view normalize(std::string_view block, std::string& scratch);

    // True once a NUL was seen: every later byte is ignored.
    bool ended() const { return ended_; }

private:
    bool skipLF_ = false; // the last byte was a CR, so an LF right after it is part of that break
    bool ended_ = false;
};

// How often a byte stands in a text; eight bytes at a time.
std::size_t CountByte(std::string_view text, char byte);

// The whole-text form of LineBreakNormalizer.
Text NormalizeEditorText(std::string_view bytes);

} // namespace sorvinta
