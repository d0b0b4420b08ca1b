/*
 * Turns the bytes of a table file into the lines of a ConvTable and finds characters in them.
 * Loading reads the whole file, recognises its encoding, splits and cuts the lines, and only then
 * replaces the table's contents, so an error thrown on the way leaves the old lines in place.
 * Lookup works on decoded characters rather than bytes, which lets one walk serve both encodings.
 */
#include "ConvTable.h"

#include "Error.h"
#include "TextFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace sorvinta {

namespace {

// A line cut to MaxTableLineLength characters.
std::string_view CutLine(std::string_view line, TextEncoding encoding) {
    // A UTF-8 line has no more characters than bytes, so one within the limit in bytes needs no
    // walk.
    if (encoding == TextEncoding::Windows1251 || line.size() <= MaxTableLineLength)
        return line.substr(0, MaxTableLineLength);
    std::size_t at = 0;
    for (std::size_t characters = 0; at < line.size() && characters < MaxTableLineLength;
         ++characters) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(line, at, c);
        // A decoded length of 0 still moves on by one byte and counts as a character; otherwise
        // the loop would stay at that byte until the count ran out.
        at += length == 0 ? 1 : length;
    }
    return line.substr(0, at);
}

} // namespace

const std::string& ConvTable::line(std::size_t index) const {
    static const std::string empty;
    // The shared empty string is static so that the returned reference stays valid after the call.
    return index < lines_.size() ? lines_[index] : empty;
}

std::vector<std::string> SplitTableLines(std::string_view bytes, TextEncoding encoding) {
    // Without a NUL, find gives npos and substr keeps everything.
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    auto endLine = [&](std::size_t end) {
        std::string_view line = bytes.substr(start, end - start);
        lines.emplace_back(CutLine(line, encoding));
    };
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        endLine(i);
        // CR LF is taken as one break: "a\r\n\nb" gives "a", "" and "b".
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // Only a last line without a break is left here; after "a\n" start equals the size and nothing
    // is added.
    if (start < bytes.size())
        endLine(bytes.size());
    return lines;
}

namespace {

// The four-iterator form makes names of different lengths unequal; the casts keep negative chars
// out of tolower, where they are undefined.
bool equalIgnoringAsciiCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::string FindFileIgnoringCase(const std::string& dir, const std::string& name) {
    const std::filesystem::path base(dir.empty() ? "." : dir);
    struct stat st {};
    // lstat does not follow links, so even a dangling link with the exact name counts as found.
    if (::lstat((base / name).c_str(), &st) == 0)
        return (base / name).string();
    std::error_code ec;
    std::vector<std::string> matches;
    // A directory that cannot be opened sets ec and yields no entries, so the result is empty.
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string entryName = entry.path().filename().string();
        if (equalIgnoringAsciiCase(entryName, name))
            matches.push_back(entryName);
    }
    if (matches.empty())
        return {};
    // Directory order is unspecified; taking the smallest name makes the choice repeatable, with
    // "CONVTABLE.TXT" before "Convtable.txt".
    return (base / *std::min_element(matches.begin(), matches.end())).string();
}

std::vector<std::u32string> ConvTable::characterLines() const {
    std::vector<std::u32string> characters;
    characters.reserve(lines_.size());
    for (const std::string& line : lines_)
        characters.push_back(DecodeCharacters(line, encoding_));
    return characters;
}

void LoadConvTable(ConvTable& table, const std::string& path, const std::string& nameInError) {
    std::string bytes = ReadWholeFile(path, nameInError);
    switch (RecognizeEncoding(bytes)) {
    case Recognized::Utf16:
        throw Utf16Refused(nameInError);
    case Recognized::Utf8:
        // Left in, the mark would count as a character of the first line, and a one-character line
        // would no longer match.
        if (bytes.starts_with(Utf8ByteOrderMark))
            bytes.erase(0, Utf8ByteOrderMark.size());
        table.replaceAll(SplitTableLines(bytes, TextEncoding::Utf8), TextEncoding::Utf8);
        return;
    case Recognized::Windows1251:
        table.replaceAll(SplitTableLines(bytes), TextEncoding::Windows1251);
        return;
    }
}

std::string CurrentTableFile() {
    const std::string found = FindFileIgnoringCase(".", TableFileName);
    return found.empty() ? TableFileName : found;
}

void LoadConvTable(ConvTable& table) {
    LoadConvTable(table, CurrentTableFile(), TableFileName);
}

void LoadConvTable(ConvTable& table, const std::string& path) {
    LoadConvTable(table, path, path);
}

std::optional<std::string> LookupCode(const ConvTable& table, char character) {
    const std::vector<std::u32string> lines = table.characterLines();
    const char32_t wanted = Cp1251ToUnicode(static_cast<unsigned char>(character));
    auto lineAt = [&](std::size_t k) { return k < lines.size() ? lines[k] : std::u32string(); };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].size() != 1 || lines[k][0] != wanted)
            continue;
        const std::u32string next = lineAt(k + 1);
        // A match followed by a shorter line does not end the search: for 'A', the lines "A", "7",
        // "A", "0041" give "0041".
        if (next.size() >= 2)
            return EncodeCp1251(next);
    }
    return std::nullopt;
}

} // namespace sorvinta
