#include "ConvTable.h"

#include "Error.h"
#include "TextFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace sorvinta {

const std::string& ConvTable::line(std::size_t index) const {
    static const std::string empty;
    return index < lines_.size() ? lines_[index] : empty;
}

std::vector<std::string> SplitTableLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    auto endLine = [&](std::size_t end) {
        lines.emplace_back(bytes.substr(start, std::min(end - start, MaxTableLineLength)));
    };
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        endLine(i);
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < bytes.size())
        endLine(bytes.size());
    return lines;
}

namespace {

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
    if (::lstat((base / name).c_str(), &st) == 0)
        return (base / name).string();
    std::error_code ec;
    std::vector<std::string> matches;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string entryName = entry.path().filename().string();
        if (equalIgnoringAsciiCase(entryName, name))
            matches.push_back(entryName);
    }
    if (matches.empty())
        return {};
    return (base / *std::min_element(matches.begin(), matches.end())).string();
}

void LoadConvTable(ConvTable& table) {
    const std::string found = FindFileIgnoringCase(".", TableFileName);
    const std::string bytes = ReadWholeFile(found.empty() ? TableFileName : found, TableFileName);
    table.replaceAll(SplitTableLines(bytes));
}

void LoadConvTable(ConvTable& table, const std::string& path) {
    table.replaceAll(SplitTableLines(ReadWholeFile(path, path)));
}

std::optional<std::string_view> LookupCode(const ConvTable& table, char character) {
    const std::size_t n = table.count();
    for (std::size_t k = 0; k < n; ++k) {
        const std::string& candidate = table.line(k);
        if (candidate.size() != 1 || candidate[0] != character)
            continue;
        const std::string& next = table.line(k + 1);
        if (next.size() >= 2)
            return next;
    }
    return std::nullopt;
}

} // namespace sorvinta
