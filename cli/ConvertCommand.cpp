#include "ConvertCommand.h"

#include "ConvTable.h"
#include "Error.h"
#include "OutputPath.h"
#include "ProgressLine.h"
#include "StreamConverter.h"
#include "TextFile.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvinta::cli {

namespace {

std::uint64_t fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
               ? static_cast<std::uint64_t>(st.st_size)
               : 0;
}

// Converts the files one after the other, going on after a failed one.
class Conversion {
public:
    Conversion(const CommandLine& line, const ConvTable& table)
        : line_(line), index_(table), converter_(index_),
          progress_(!line.quiet && ::isatty(STDERR_FILENO), stderr, inputCount(), totalBytes()) {}

    int run() {
        bool failed = false;
        if (!line_.outputDir) {
            const std::string name = line_.files.empty() ? "-" : line_.files.front();
            failed = !attempt(1, [&] { toStandardOutput(name); });
        }
        for (std::size_t i = 0; line_.outputDir && i < line_.files.size(); ++i) {
            const std::string& file = line_.files[i];
            failed |= !attempt(static_cast<int>(i + 1), [&] { intoFolder(file); });
        }
        return failed ? SomeFileFailed : AllConverted;
    }

private:
    int inputCount() const {
        return line_.files.empty() ? 1 : static_cast<int>(line_.files.size());
    }

    std::uint64_t totalBytes() const {
        std::uint64_t total = 0;
        for (const std::string& file : line_.files)
            total += file == "-" ? 0 : fileSize(file);
        return total;
    }

    // Runs one file's conversion; a failure is reported and the run goes on.
    template <class Step> bool attempt(int number, Step step) {
        progress_.startFile(number);
        try {
            step();
            return true;
        } catch (const Error& error) {
            progress_.clear();
            std::fprintf(stderr, "%s: %s\n", ProgramName, ErrorReportText(error.what()).c_str());
            return false;
        }
    }

    void convert(InputFile& in, const WriteBlock& write) {
        converter_.convert(in.reader(), write, [&](std::uint64_t done) { progress_.update(done); });
        progress_.finishFile(in.size());
    }

    void toStandardOutput(const std::string& name) {
        InputFile in = name == "-" ? InputFile::standardInput(name) : InputFile(name);
        convert(in, [](std::string_view bytes) { WriteAllTo(STDOUT_FILENO, bytes); });
    }

    // The input is opened first, so a missing one leaves the folder alone; it is
    // read to its end into the new file before that replaces the old output,
    // which may be the input itself.
    void intoFolder(const std::string& file) {
        InputFile in(file);
        SafeFileWriter out(OutputPathFor(*line_.outputDir, file));
        convert(in, [&](std::string_view bytes) { out.write(bytes); });
        out.commit();
    }

    const CommandLine& line_;
    CodeIndex index_;
    StreamConverter converter_;
    ProgressLine progress_;
};

void loadTable(const CommandLine& line, ConvTable& table) {
    if (line.tablePath)
        LoadConvTable(table, *line.tablePath);
    else
        LoadConvTable(table);
}

} // namespace

int RunConversion(const CommandLine& line) {
    ConvTable table;
    try {
        loadTable(line, table);
        if (line.outputDir)
            CreateFolder(*line.outputDir);
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", ErrorReportText(error.what()).c_str());
        return CannotStart;
    }
    return Conversion(line, table).run();
}

} // namespace sorvinta::cli
