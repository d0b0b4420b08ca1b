#include "ConvertCommand.h"

#include "ConvTable.h"
#include "DataFolders.h"
#include "Decode.h"
#include "Error.h"
#include "Jobs.h"
#include "OpenFileLimit.h"
#include "OutputCommitter.h"
#include "OutputPath.h"
#include "ProgressLine.h"
#include "StreamConverter.h"
#include "StreamDecoder.h"
#include "TableCommand.h"
#include "TempFileCleanup.h"
#include "TextFile.h"
#include "TextInput.h"
#include "Unconverted.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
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

// The characters a file's conversion left as they are, as the warning tells them:
// "page.wml: 3 characters left as they are, not in the table: U+0098 at 4:17, ...".
std::string describeUnconverted(const std::string& name, const Unconverted& found) {
    std::string note =
        name + ": " + std::to_string(found.count) +
        (found.count == 1 ? " character left as it is" : " characters left as they are") +
        ", not in the table: ";
    for (std::size_t k = 0; k < found.first.size(); ++k) {
        const UnconvertedPlace& place = found.first[k];
        note += (k > 0 ? ", " : "") + DescribeCharacter(place.character) + " at " +
                std::to_string(place.line) + ":" + std::to_string(place.column);
    }
    if (found.count > found.first.size())
        note += ", …";
    return note;
}

// The decoders of -d, one for each encoding of the texts.
struct Decoding {
    Decoding(const ConvTable& table, bool all)
        : cp1251Index(table, TextEncoding::Windows1251, all),
          utf8Index(table, TextEncoding::Utf8, all), cp1251(cp1251Index), utf8(utf8Index) {}

    DecodeIndex cp1251Index, utf8Index;
    StreamDecoder cp1251, utf8;
};

// Converts the files one after the other, going on after a failed one.
class Conversion {
public:
    Conversion(const CommandLine& line, const ConvTable& table, std::vector<Job> jobs)
        : line_(line), jobs_(std::move(jobs)), index_(table), converter_(index_), utf8Index_(table),
          utf8Converter_(utf8Index_),
          progress_(!line.quiet && ::isatty(STDERR_FILENO), stderr, inputCount(), totalBytes()) {
        if (line.decode)
            decoding_.emplace(table, line.all);
    }

    int run() {
        if (line_.outputDir)
            convertIntoFolder();
        else
            convertToStandardOutput();
        return failed_ ? SomeFileFailed : AllConverted;
    }

private:
    // The places of so many characters left as they are go into the warning.
    static constexpr std::size_t PlacesShown = 3;

    int inputCount() const { return jobs_.empty() ? 1 : static_cast<int>(jobs_.size()); }

    std::uint64_t totalBytes() const {
        std::uint64_t total = 0;
        for (const Job& job : jobs_)
            total += job.input == "-" ? 0 : fileSize(job.input);
        return total;
    }

    // Runs one file's conversion; gives its failure's message, empty when none.
    template <class Step> std::string attempt(int number, Step step) {
        progress_.startFile(number);
        try {
            step();
            return {};
        } catch (const Error& error) {
            return error.detailed();
        }
    }

    void report(const std::string& failure) {
        failed_ = true;
        progress_.clear();
        std::fprintf(stderr, "%s: %s\n", ProgramName, Sentence(failure).c_str());
    }

    // Characters left as they are: a warning, or with --strict a failure.
    void warn(const std::string& note) {
        failed_ = failed_ || line_.strict;
        progress_.clear();
        std::fprintf(stderr, "%s: %s\n", ProgramName, note.c_str());
    }

    void convertToStandardOutput() {
        const std::string name = jobs_.empty() ? "-" : jobs_.front().input;
        std::string note;
        const std::string failure = attempt(1, [&] { note = toStandardOutput(name); });
        if (!failure.empty())
            report(failure);
        else if (!note.empty())
            warn(note);
    }

    // The files are converted in order, their outputs flushed and put in place
    // behind the conversion; a file that may be an output still on its way is
    // read only once that output is in place, as if each file were done before
    // the next one starts.
    void convertIntoFolder() {
        OutputCommitter committer([this](const std::string& failure) { report(failure); },
                                  [this](const std::string& note) { warn(note); },
                                  OutputsWithinOpenFileLimit(OutputCommitter::DefaultInFlight));
        for (std::size_t i = 0; i < jobs_.size(); ++i) {
            const Job& job = jobs_[i];
            committer.settle(ExtractFileName(job.input));
            committer.settle(ExtractFileName(RealPath(job.input)));
            std::unique_ptr<SafeFileWriter> out;
            std::string note;
            const std::string failure =
                attempt(static_cast<int>(i + 1), [&] { out = intoFolder(job, note); });
            if (failure.empty())
                committer.add(std::move(out), note);
            else
                committer.addFailure(failure);
        }
        committer.finish();
    }

    // Each text in its own encoding, written back in it. Gives the warning of
    // the characters it left as they are, empty when none (or not looked for).
    std::string convert(InputFile& in, const std::string& name, const WriteBlock& write) {
        TextInput text(in, name == "-" ? "standard input" : name, line_.encoding);
        if (decoding_)
            return decode(in, text, write);
        const bool utf8 = text.encoding() == TextEncoding::Utf8;
        std::optional<UnconvertedFinder> unconverted;
        if (!line_.quiet || line_.strict) {
            if (utf8)
                unconverted.emplace(utf8Index_, PlacesShown);
            else
                unconverted.emplace(index_, PlacesShown);
        }
        // An invalid byte of a UTF-8 text further on fails the file.
        (utf8 ? utf8Converter_ : converter_)
            .convert(text.reader(), write, [&](std::uint64_t done) { progress_.update(done); },
                     {utf8 ? &text.name() : nullptr, unconverted ? &*unconverted : nullptr});
        progress_.finishFile(in.size());
        if (!unconverted || unconverted->result().count == 0)
            return {};
        return describeUnconverted(text.name(), unconverted->result());
    }

    // -d: the text's references back into characters, in its own encoding.
    std::string decode(InputFile& in, TextInput& text, const WriteBlock& write) {
        const bool utf8 = text.encoding() == TextEncoding::Utf8;
        (utf8 ? decoding_->utf8 : decoding_->cp1251)
            .decode(
                text.reader(), write, [&](std::uint64_t done) { progress_.update(done); },
                utf8 ? &text.name() : nullptr);
        progress_.finishFile(in.size());
        return {};
    }

    std::string toStandardOutput(const std::string& name) {
        InputFile in = name == "-" ? InputFile::standardInput(name) : InputFile(name);
        return convert(in, name, [](std::string_view bytes) { WriteAllTo(STDOUT_FILENO, bytes); });
    }

    // The input is opened first, so a missing one leaves the folder alone; it is
    // read to its end into the new file before that replaces the old output,
    // which may be the input itself.
    std::unique_ptr<SafeFileWriter> intoFolder(const Job& job, std::string& note) {
        InputFile in(job.input);
        CreateFolder(ExtractFilePath(job.output)); // a subfolder of a walked folder
        auto out = std::make_unique<SafeFileWriter>(job.output);
        note = convert(in, job.input, [&](std::string_view bytes) { out->write(bytes); });
        return out;
    }

    const CommandLine& line_;
    const std::vector<Job> jobs_;
    CodeIndex index_;
    StreamConverter converter_;
    Utf8CodeIndex utf8Index_;
    StreamConverter utf8Converter_;
    ProgressLine progress_;
    std::optional<Decoding> decoding_; // with -d
    bool failed_ = false;
};

void loadTable(const CommandLine& line, const std::optional<InstalledTables>& installed,
               ConvTable& table) {
    const TableSource source = ChooseTable(line, installed);
    LoadConvTable(table, source.path, source.nameInError);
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
    if (line.checkTable)
        return RunTableCheck(line, installed);
    InstallTempFileCleanup();
    RaiseOpenFileLimit();
    return RunConversion(line, installed);
}

int RunConversion(const CommandLine& line, const std::optional<InstalledTables>& installed) {
    ConvTable table;
    std::vector<Job> jobs;
    try {
        loadTable(line, installed, table);
        jobs = PlanJobs(line); // two inputs that would share an output are refused here
        if (line.outputDir)
            CreateFolder(*line.outputDir);
    } catch (const Error& error) {
        std::fprintf(stderr, "%s: %s\n", ProgramName, Sentence(error.detailed()).c_str());
        return CannotStart;
    }
    return Conversion(line, table, std::move(jobs)).run();
}

} // namespace sorvinta::cli
