// The arguments of sorvinta-convert, checked and sorted out before any file is touched.
#pragma once

#include "InstalledTables.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvinta::cli {

inline constexpr const char* ProgramName = "sorvinta-convert";
inline constexpr const char* VersionText = "sorvinta-convert 1.0";
inline constexpr const char* UsageLine =
    "Usage: sorvinta-convert [-t FILE] [-o DIR [-r]] [-e ENCODING] [-q] [--strict] [FILE...]\n"
    "       sorvinta-convert -d [--all] [-t FILE] [-o DIR [-r]] [-e ENCODING] [-q] [FILE...]\n"
    "       sorvinta-convert --check-table [-t FILE]";

// How the texts are read: recognised one by one, or all in one encoding.
enum class EncodingChoice { Auto, Windows1251, Utf8 };

// The options and files of one call.
struct CommandLine {
    std::optional<std::string> tablePath; // -t; none: convtable.txt of the current directory,
                                          // then the installed tables
    std::optional<std::string> outputDir; // -o; none: one input to standard output
    EncodingChoice encoding = EncodingChoice::Auto; // -e
    bool recursive = false;                         // -r: folders among the files are walked
    bool quiet = false;                             // -q: no progress line, no warnings
    bool strict = false;            // --strict: characters left unconverted fail a file
    bool decode = false;            // -d: references back into characters
    bool all = false;               // --all: with -d, references the table does not give too
    bool checkTable = false;        // --check-table
    bool help = false;              // -h
    bool version = false;           // --version
    std::vector<std::string> files; // in the order given; "-" is standard input
};

// A call that makes no sense; what() is the one-line reason.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sorts out the arguments after the program name. Options may come before, between
// or after the files, "--" ends them, and a short option's value may be glued to it
// (-tmy.txt) as a long option's may be with "=" (--table=my.txt).
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What --help prints; an installed program names the tables it falls back on.
std::string HelpText(const std::optional<InstalledTables>& installed = std::nullopt);

} // namespace sorvinta::cli
