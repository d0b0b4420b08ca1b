#include "ConvertCommand.h"

#include "ConvTable.h"
#include "DataFolders.h"
#include "Error.h"
#include "OpenFileLimit.h"
#include "OutputCommitter.h"
#include "OutputPath.h"
#include "ProgressLine.h"
#include "StreamConverter.h"
#include "TempFileCleanup.h"
#include "TextFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvinta::cli {

namespace {

// The path with every symbolic link resolved; empty when it does not exist.
std::string RealPath(const std::string& path) {
    std::error_code missing;
    return std::filesystem::canonical(path, missing).string();
}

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
        if (line_.outputDir)
            convertIntoFolder();
        else
            convertToStandardOutput();
        return failed_ ? SomeFileFailed : AllConverted;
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

    // Runs one file's conversion; gives its failure's message, empty when none.
    template <class Step> std::string attempt(int number, Step step) {
        progress_.startFile(number);
        try {
            step();
            return {};
        } catch (const Error& error) {
            return error.what();
        }
    }

    void report(const std::string& failure) {
        failed_ = true;
        progress_.clear();
        std::fprintf(stderr, "%s: %s\n", ProgramName, ErrorReportText(failure).c_str());
    }

    void convertToStandardOutput() {
        const std::string name = line_.files.empty() ? "-" : line_.files.front();
        const std::string failure = attempt(1, [&] { toStandardOutput(name); });
        if (!failure.empty())
            report(failure);
    }

    // The files are converted in order, their outputs flushed and put in place
    // behind the conversion; a file that may be an output still on its way is
    // read only once that output is in place, as if each file were done before
    // the next one starts.
    void convertIntoFolder() {
        OutputCommitter committer([this](const std::string& failure) { report(failure); },
                                  OutputsWithinOpenFileLimit(OutputCommitter::DefaultInFlight));
        for (std::size_t i = 0; i < line_.files.size(); ++i) {
            const std::string& file = line_.files[i];
            committer.settle(ExtractFileName(file));
            committer.settle(ExtractFileName(RealPath(file)));
            std::unique_ptr<SafeFileWriter> out;
            const std::string failure =
                attempt(static_cast<int>(i + 1), [&] { out = intoFolder(file); });
            if (failure.empty())
                committer.add(std::move(out));
            else
                committer.addFailure(failure);
        }
        committer.finish();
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
    std::unique_ptr<SafeFileWriter> intoFolder(const std::string& file) {
        InputFile in(file);
        auto out = std::make_unique<SafeFileWriter>(OutputPathFor(*line_.outputDir, file));
        convert(in, [&](std::string_view bytes) { out->write(bytes); });
        return out;
    }

    const CommandLine& line_;
    CodeIndex index_;
    StreamConverter converter_;
    ProgressLine progress_;
    bool failed_ = false;
};

void loadTable(const CommandLine& line, const std::optional<InstalledTables>& installed,
               ConvTable& table) {
    if (line.tablePath)
        LoadConvTable(table, *line.tablePath);
    else if (installed && FindFileIgnoringCase(".", TableFileName).empty())
        LoadConvTable(table, ChooseInstalledTable(*installed));
    else
        LoadConvTable(table);
}

} // namespace

int RunCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    try {
        line = ParseCommandLine(args);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s: %s\n%s\n", ProgramName, error.what(), UsageLine);
        return CannotStart;
    }
    const auto installed = FindInstalledTables(ExecutableFolder(), UserTableFolder());
    if (line.help) {
        std::fputs(HelpText(installed).c_str(), stdout);
        return AllConverted;
    }
    if (line.version) {
        std::puts(VersionText);
        return AllConverted;
    }
    InstallTempFileCleanup();
    RaiseOpenFileLimit();
    return RunConversion(line, installed);
}

int RunConversion(const CommandLine& line, const std::optional<InstalledTables>& installed) {
    ConvTable table;
    try {
        loadTable(line, installed, table);
        if (line.outputDir)
            CreateFolder(*line.outputDir);
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", ErrorReportText(error.what()).c_str());
        return CannotStart;
    }
    return Conversion(line, table).run();
}

} // namespace sorvinta::cli
