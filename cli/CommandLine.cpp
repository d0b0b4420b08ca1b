/*
 * Turns the arguments into a CommandLine, or throws UsageError with a one-line reason, and builds
 * the help text. Parser::run() takes the arguments in order: an option is looked up by its long or
 * short name, given a value if takesValue() says so, and stored by apply(), while the rest are
 * collected as files. The position next_ is shared with value(), which may take the following
 * argument. Rules about combinations are checked only after the last argument, so the order of
 * options doesn't matter to them. No file is opened here.
 */
#include "CommandLine.h"

#include <cctype>

namespace sorvinta::cli {

namespace {

// Long and short spellings both end up as one of these, so the rest of the parser handles an
// option once. Unknown is the lookups' answer for a name they don't have, and the parser turns it
// into a UsageError.
enum class Option {
    Table,
    OutputDir,
    Encoding,
    Recursive,
    Quiet,
    Strict,
    Decode,
    All,
    CheckTable,
    Help,
    Version,
    Unknown
};

// Letters are case-sensitive. Strict, All, CheckTable and Version have no letter and can be given
// only by their long names.
Option shortOption(char c) {
    switch (c) {
    case 't':
        return Option::Table;
    case 'o':
        return Option::OutputDir;
    case 'e':
        return Option::Encoding;
    case 'r':
        return Option::Recursive;
    case 'q':
        return Option::Quiet;
    case 'd':
        return Option::Decode;
    case 'h':
        return Option::Help;
    default:
        return Option::Unknown;
    }
}

// Expects the name without its dashes and without "=value". Only the full name matches: "out" is
// not taken for "output-dir".
Option longOption(const std::string& name) {
    if (name == "table")
        return Option::Table;
    if (name == "output-dir")
        return Option::OutputDir;
    if (name == "encoding")
        return Option::Encoding;
    if (name == "recursive")
        return Option::Recursive;
    if (name == "quiet")
        return Option::Quiet;
    if (name == "strict")
        return Option::Strict;
    if (name == "decode")
        return Option::Decode;
    if (name == "all")
        return Option::All;
    if (name == "check-table")
        return Option::CheckTable;
    if (name == "help")
        return Option::Help;
    if (name == "version")
        return Option::Version;
    return Option::Unknown;
}

EncodingChoice encodingNamed(const std::string& value) {
    std::string name;
    // Case is ignored, so "UTF-8" and "Windows-1251" match. The cast to unsigned char is needed
    // because std::tolower is undefined for negative values, which a byte beyond ASCII may be. The
    // error below quotes the value as it was typed.
    for (const char c : value)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "auto")
        return EncodingChoice::Auto;
    if (name == "cp1251" || name == "windows-1251")
        return EncodingChoice::Windows1251;
    if (name == "utf-8" || name == "utf8")
        return EncodingChoice::Utf8;
    throw UsageError("unknown encoding '" + value + "' (auto, cp1251 or utf-8)");
}

// Decides whether an option uses up the text after it, for both spellings. A new option with a
// value must be listed here as well as in apply(), or it would be treated as a plain switch.
bool takesValue(Option option) {
    return option == Option::Table || option == Option::OutputDir || option == Option::Encoding;
}

// A repeated option with a value overwrites the earlier one, so the last wins; a switch given
// twice simply stays on. For switches, value is empty and ignored.
void apply(CommandLine& line, Option option, const std::string& value) {
    switch (option) {
    case Option::Table:
        line.tablePath = value;
        break;
    case Option::OutputDir:
        line.outputDir = value;
        break;
    case Option::Encoding:
        line.encoding = encodingNamed(value);
        break;
    case Option::Recursive:
        line.recursive = true;
        break;
    case Option::Quiet:
        line.quiet = true;
        break;
    case Option::Strict:
        line.strict = true;
        break;
    case Option::Decode:
        line.decode = true;
        break;
    case Option::All:
        line.all = true;
        break;
    case Option::CheckTable:
        line.checkTable = true;
        break;
    case Option::Help:
        line.help = true;
        break;
    case Option::Version:
        line.version = true;
        break;
    // Both callers throw on Unknown before they get here.
    case Option::Unknown:
        break;
    }
}

// Walks the arguments one by one; an option's value may be the next argument.
class Parser {
public:
    // Keeps a reference, not a copy: the vector must outlive the parser.
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    CommandLine run() {
        bool options = true;
        // There is no increment in the header because value() advances next_ too; one here would
        // skip arguments.
        for (next_ = 0; next_ < args_.size();) {
            const std::string& arg = args_[next_++];
            // The first "--" is dropped and makes everything after it a file, even "-r" or another
            // "--". A lone "-" fails the size test below and also lands among the files.
            if (options && arg == "--")
                options = false;
            else if (options && arg.starts_with("--"))
                parseLong(arg);
            else if (options && arg.size() > 1 && arg[0] == '-')
                parseShort(arg);
            else
                line_.files.push_back(arg);
        }
        // Waits for the whole line, since "-r -o out" and "-o out -r" must be judged alike.
        check();
        return line_;
    }

private:
    void parseLong(const std::string& arg) {
        const std::size_t equals = arg.find('=');
        // For "--table=my.txt" equals is 7, so the name is the 5 characters from position 2,
        // "table". Without "=", npos as the length takes the rest. Only the first "=" splits, so a
        // value may contain more of them.
        const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
        const Option option = longOption(name);
        if (option == Option::Unknown)
            throw UsageError("unknown option '--" + name + "'");
        if (!takesValue(option)) {
            if (equals != std::string::npos)
                throw UsageError("option '--" + name + "' takes no value");
            apply(line_, option, {});
            return;
        }
        // "--table=" passes on an empty value rather than taking the next argument.
        if (equals != std::string::npos)
            apply(line_, option, arg.substr(equals + 1));
        else
            apply(line_, option, value("--" + name));
    }

    void parseShort(const std::string& arg) {
        // Switches may share one dash: "-rqo out" sets r and q, then o finds nothing glued to it
        // and takes "out".
        for (std::size_t i = 1; i < arg.size(); ++i) {
            const Option option = shortOption(arg[i]);
            if (option == Option::Unknown)
                throw UsageError(std::string("unknown option '-") + arg[i] + "'");
            if (!takesValue(option)) {
                apply(line_, option, {});
                continue;
            }
            // Everything after a letter that needs a value belongs to that value, even if it looks
            // like more options: "-or" names the folder "r". An "=" is not removed here, unlike in
            // the long form.
            const std::string glued = arg.substr(i + 1);
            apply(line_, option, glued.empty() ? value(std::string("-") + arg[i]) : glued);
            return;
        }
    }

    // Takes the next argument whatever it looks like: "-o -r" names a folder "-r". Advancing next_
    // keeps run() from reading it again as an option or file.
    std::string value(const std::string& option) {
        if (next_ >= args_.size())
            throw UsageError("option '" + option + "' needs a value");
        return args_[next_++];
    }

    void check() const {
        // Help and version are answered even beside options that clash. Unknown options and
        // lacking values have already thrown by now.
        if (line_.help || line_.version)
            return;
        // Comes before the --check-table branch, which returns early and would otherwise skip the
        // test for -d.
        checkDecoding();
        if (line_.checkTable) {
            if (!line_.files.empty() || line_.outputDir)
                throw UsageError("--check-table checks the table only: no FILE and no -o");
            return;
        }
        if (line_.recursive && !line_.outputDir)
            throw UsageError("-r needs an output folder (-o DIR) to mirror the folders into");
        // No file at all passes too, as does a single one: both go to standard output.
        if (!line_.outputDir && line_.files.size() > 1)
            throw UsageError("more than one file needs an output folder (-o DIR)");
        if (line_.outputDir) {
            for (const std::string& file : line_.files) {
                if (file == "-")
                    throw UsageError(
                        "standard input ('-') goes to standard output, not into -o DIR");
            }
        }
    }

    void checkDecoding() const {
        // Not reached for --help or --version, as check() returns before calling this.
        if (line_.all && !line_.decode)
            throw UsageError("--all decodes references: it needs -d");
        if (line_.decode && line_.strict)
            throw UsageError("--strict tells characters left unconverted: not with -d");
        if (line_.decode && line_.checkTable)
            throw UsageError("--check-table checks the table only: not with -d");
    }

    const std::vector<std::string>& args_;
    // Index of the first argument not yet used; run() and value() both move it forward.
    std::size_t next_ = 0;
    CommandLine line_;
};

// The help of -t: where the table comes from without it.
std::string tableHelp(const std::optional<InstalledTables>& installed) {
    // Lines the continuation up with the description column of the help text in HelpText().
    const std::string indent = "\n                         ";
    std::string help =
        "  -t, --table FILE       the conversion table; without it, convtable.txt of the" + indent +
        "current directory (its name found ignoring case)";
    // The places are named in the order they are tried. An empty userFolder drops only its own
    // part; with no installed tables, the text names the current directory alone.
    if (installed && !installed->userFolder.empty())
        help += ", else" + indent + "your own table, when you have one:" + indent +
                installed->userFolder + "/convtable.txt";
    if (installed)
        help += ", else" + indent + "the table shipped with the program:" + indent +
                installed->shippedTable;
    return help + "\n";
}

} // namespace

// The parser lives only for this expression, so its reference to args stays valid. UsageError
// passes through to the caller.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    return Parser(args).run();
}

std::string HelpText(const std::optional<InstalledTables>& installed) {
    // The std::string makes + work on the C string UsageLine. The literals are raw, so quotes need
    // no escapes and the "\n" in the printf example is shown as typed; they are split in two to
    // let tableHelp() put in the -t entry.
    return std::string(UsageLine) + R"HELP(

Converts Windows-1251 and UTF-8 texts into WML numeric character references:
every character that the conversion table lists becomes "&#x" + its code + ";",
every other one is copied. A text ends at its first NUL byte, and every line
break (CR LF, lone CR, lone LF) becomes CR LF. A text is written back in its
own encoding. With -d, the same table turns such references back into the
characters.

)HELP" + tableHelp(installed) +
           R"HELP(  -o, --output-dir DIR   write each FILE's conversion into DIR under the FILE's
                         own name, replacing what is there; DIR and its missing
                         parents are created first. Two FILEs whose outputs would
                         be one file are refused before anything is converted
  -r, --recursive        with -o: a FILE that is a folder stands for its plain
                         files, hidden ones left out, each written to its place
                         in the same tree under DIR (site/a/b.wml to DIR/a/b.wml)
  -e, --encoding ENC     auto (the default), cp1251 or utf-8: how the texts
                         are read. auto takes a text for UTF-8 when it starts
                         with UTF-8's byte-order mark, or when its first 64 KiB
                         (for standard input, the first block read) are valid
                         UTF-8 holding a letter beyond ASCII; for Windows-1251
                         otherwise. A UTF-8 text with an invalid byte further on
                         fails; a UTF-16 text is refused. The table is recognised
                         the same way, whatever -e says.
  -q, --quiet            no progress line (it is only shown on a terminal) and
                         no warnings
      --strict           a file whose output still holds characters beyond
                         ASCII that the table does not list fails (its output
                         is written all the same); without it, such a file
                         gets a warning naming the first few and where they are
      --check-table      check the table (-t FILE, or the one a conversion would
                         read) and list its problems: characters with blanks,
                         codes that are no hexadecimal numbers, characters
                         listed twice, codes of other characters, a last line
                         without its code; exit status 0 for none, 1 for
                         warnings only, 2 for errors
  -d, --decode           the way back: every reference whose code the table
                         gives for a character becomes that character; every
                         other byte is copied. The code is compared by value:
                         "&#x0430;", "&#x430;", "&#X430;" and "&#1072;" all match
                         the code 0430 (a code that is not hex only its very
                         text). When several pairs give one code, the first from
                         the top wins. Named entities (&amp;) and malformed
                         references stay. A text of references only is plain
                         ASCII, which auto reads as Windows-1251: add -e utf-8
                         for a UTF-8 result.
      --all              with -d, a reference the table does not give becomes
                         its character too, when the text's encoding holds it
                         (&#60; and &#38; as well, which a page's markup may
                         need as they are)
  -h, --help             show this help
      --version          show the version

Without -o, one FILE is converted to standard output; with no FILE, or "-",
standard input is.

Errors name the file and the system's reason ("Cannot open file a.wml: No
such file or directory", "out/a.wml: Stream write error (No space left on
device)").

Decoding (prints "Привет!"):
  printf '&#x041F;&#x0440;&#x0438;&#x0432;&#x0435;&#x0442;!\n' |
    sorvinta-convert -d -e utf-8

Exit status:
  0  every file converted
  1  some file failed (the others are still converted), or with --strict left
     characters unconverted
  2  a usage error, a table that cannot be opened, an empty output folder name,
     or two inputs with one output
)HELP";
}

} // namespace sorvinta::cli
