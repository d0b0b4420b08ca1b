// The conversion table: the lines of "convtable.txt", in file order, and the
// lookup of one character in it. The file is Windows-1251 or UTF-8 (recognised
// as texts are); its lines are kept as the bytes it holds, in its encoding.
//
//   ConvTable table;
//   LoadConvTable(table);                 // reads convtable.txt of the current directory
//   auto code = LookupCode(table, '\xE0'); // "0430" with the sample table
#pragma once

#include "Encoding.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvinta {

// A table line holds at most this many characters; longer lines are cut.
inline constexpr std::size_t MaxTableLineLength = 4095;

class ConvTable {
public:
    ConvTable() = default;
    explicit ConvTable(std::vector<std::string> lines,
                       TextEncoding encoding = TextEncoding::Windows1251)
        : lines_(std::move(lines)), encoding_(encoding) {}

    std::size_t count() const { return lines_.size(); }

    // The line at a 0-based index; any index past the last line reads as empty.
    const std::string& line(std::size_t index) const;

    // Removes every line, then appends the new ones in order.
    void replaceAll(std::vector<std::string> lines, TextEncoding encoding) {
        lines_ = std::move(lines);
        encoding_ = encoding;
    }

    const std::vector<std::string>& lines() const { return lines_; }

    // The encoding of the file the lines come from.
    TextEncoding encoding() const { return encoding_; }

    // The lines as characters.
    std::vector<std::u32string> characterLines() const;

private:
    std::vector<std::string> lines_;
    TextEncoding encoding_ = TextEncoding::Windows1251;
};

// Splits a table file's bytes into lines: breaks at CR LF, lone CR and lone LF
// (LF followed by CR is two breaks), no empty line after a final break, nothing
// from the first NUL on, every other byte kept; lines cut to MaxTableLineLength.
// A UTF-8 table's lines are cut at a character's end.
std::vector<std::string> SplitTableLines(std::string_view bytes,
                                         TextEncoding encoding = TextEncoding::Windows1251);

// The name the table file is opened by, relative to the current directory.
inline constexpr const char* TableFileName = "convtable.txt";

// Replaces the table with the lines of "convtable.txt" in the current directory.
// On a case-sensitive file system a file whose name equals it ignoring case is
// used when the exact name is missing. Throws "Cannot open file convtable.txt"
// before the table is touched when no such file can be opened, and
// "convtable.txt is UTF-16; ..." for a UTF-16 file. A UTF-8 file's byte-order
// mark is no part of its first line.
void LoadConvTable(ConvTable& table);

// The same from a named file; the error names the path as given, or nameInError.
void LoadConvTable(ConvTable& table, const std::string& path);
void LoadConvTable(ConvTable& table, const std::string& path, const std::string& nameInError);

// The file LoadConvTable(table) reads: the current directory's "convtable.txt",
// or the entry whose name equals it ignoring case.
std::string CurrentTableFile();

// The code of a Windows-1251 character: the line after the first line from the
// top that is that one character and whose next line has at least two
// characters, in Windows-1251. A plain walk over the table; conversions use
// CodeIndex, which gives the same.
std::optional<std::string> LookupCode(const ConvTable& table, char character);

// The entry of directory dir whose name equals name: the exact name when it
// exists, otherwise the first one (by name) equal to it ignoring ASCII case.
// Gives the empty string when there is none.
std::string FindFileIgnoringCase(const std::string& dir, const std::string& name);

} // namespace sorvinta
