// sorvinta-convert as a user runs it: the real executable, its standard streams
// in files, its exit status.
#include "TestSupport.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>

using sorvinta::test::FolderEntries;
using sorvinta::test::ReadFile;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

struct Call {
    std::vector<std::string> args;
    std::string input;                   // standard input
    std::optional<rlimit> fileSizeLimit; // a disk that fills up
    std::optional<rlimit> openFileLimit; // ulimit -n
};

// Runs the program in dir with the call's arguments and standard input.
Outcome run(const TempDir& dir, const Call& call) {
    const std::string in = dir.file(".stdin"), out = dir.file(".stdout"), err = dir.file(".stderr");
    WriteFile(in, call.input);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fds[] = {::open(in.c_str(), O_RDONLY),
                           ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                           ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        for (int i = 0; i < 3; ++i)
            ::dup2(fds[i], i);
        if (call.fileSizeLimit)
            ::setrlimit(RLIMIT_FSIZE, &*call.fileSizeLimit);
        if (call.openFileLimit)
            ::setrlimit(RLIMIT_NOFILE, &*call.openFileLimit);
        if (::chdir(dir.path().c_str()) != 0)
            ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(SORVINTA_CONVERT)};
        for (const std::string& arg : call.args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(SORVINTA_CONVERT, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(out),
                    ReadFile(err)};
    for (const auto& name : {in, out, err})
        fs::remove(name);
    return outcome;
}

// The table of every test: а and А become references, nothing else does.
const std::string Table = "\xE0\r\n0430\r\n\xC0\r\n0410\r\n";

class ConvertCommandTest : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(dir.file("convtable.txt"), Table); }

    Outcome run(std::vector<std::string> args, std::string input = {}) {
        return ::run(dir, {std::move(args), std::move(input), std::nullopt, std::nullopt});
    }

    // A call and what it gives: standard output exactly, a part of standard error.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string out, err;
    };
    void expectEach(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const std::string shown = ::testing::PrintToString(c.args);
            const Outcome outcome = run(c.args, c.input);
            EXPECT_EQ(outcome.status, c.status) << shown;
            EXPECT_EQ(outcome.out, c.out) << shown;
            EXPECT_THAT(outcome.err, HasSubstr(c.err)) << shown;
        }
    }

    TempDir dir;
};

TEST_F(ConvertCommandTest, OptionsAndExitStatuses) {
    WriteFile(dir.file("in.wml"), "\xE0!");
    WriteFile(dir.file("-dash.wml"), "\xC0");
    WriteFile(dir.file("my.tab"), "!\r\n21\r\n");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out, err; // standard output exactly; a part of standard error
        bool usage = false;   // the usage line follows the reason
    } cases[] = {
        {{"--version"}, 0, "sorvinta-convert 1.0\n", ""},
        {{"in.wml"}, 0, "&#x0430;!", ""},
        {{"-q", "in.wml"}, 0, "&#x0430;!", ""},
        {{"-t", "my.tab", "in.wml"}, 0, "\xE0&#x21;", ""},
        {{"--table", "my.tab", "in.wml"}, 0, "\xE0&#x21;", ""},
        {{"--table=my.tab", "in.wml"}, 0, "\xE0&#x21;", ""},
        {{"-qtmy.tab", "in.wml"}, 0, "\xE0&#x21;", ""},
        {{"in.wml", "--quiet"}, 0, "&#x0430;!", ""},
        {{"--", "-dash.wml"}, 0, "&#x0410;", ""},
        {{"in.wml", "in.wml"}, 2, "", "more than one file", true},
        {{"-x", "in.wml"}, 2, "", "unknown option '-x'", true},
        {{"--frobnicate"}, 2, "", "unknown option '--frobnicate'", true},
        {{"--quiet=yes"}, 2, "", "takes no value", true},
        {{"in.wml", "-t"}, 2, "", "option '-t' needs a value", true},
        {{"-o", "out", "-"}, 2, "", "standard input", true},
        {{"-t", "none.tab", "in.wml"},
         2,
         "",
         "Cannot open file none.tab: No such file or directory.\n"},
        {{"-t", "none.tab", "-o", "out", "in.wml"},
         2,
         "",
         "Cannot open file none.tab: No such file or directory.\n"},
        {{"-o", "", "in.wml"}, 2, "", "Unable to create directory.\n"},
        {{"missing.wml"},
         1,
         "",
         "sorvinta-convert: Cannot open file missing.wml: No such file or directory.\n"},
        {{"."}, 1, "", "sorvinta-convert: Cannot open file .: Is a directory.\n"},
    };
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.args);
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, c.status) << shown;
        EXPECT_EQ(outcome.out, c.out) << shown;
        EXPECT_THAT(outcome.err, HasSubstr(c.err)) << shown;
        if (c.usage) {
            EXPECT_THAT(outcome.err, HasSubstr("Usage: sorvinta-convert")) << shown;
        }
    }
    EXPECT_THAT(FolderEntries(dir.path()),
                ElementsAre("-dash.wml", "convtable.txt", "in.wml", "my.tab"));
}

TEST_F(ConvertCommandTest, HelpTellsTheOptionsAndExitStatuses) {
    for (const char* option : {"-h", "--help"}) {
        const Outcome outcome = run({option});
        EXPECT_EQ(outcome.status, 0);
        for (const char* part : {"Usage: sorvinta-convert", "--table", "--output-dir", "--quiet",
                                 "--decode", "--all", "--version", "Exit status"})
            EXPECT_THAT(outcome.out, HasSubstr(part)) << option;
    }
}

TEST_F(ConvertCommandTest, StandardInputToStandardOutput) {
    const std::string input("\xE0\n\xC0\r\xE0\r\nz\0ignored", 14);
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
        const Outcome outcome = run(args, input);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, "&#x0430;\r\n&#x0410;\r\n&#x0430;\r\nz");
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(ConvertCommandTest, TableNameIsFoundIgnoringCase) {
    fs::rename(dir.file("convtable.txt"), dir.file("ConvTable.TXT"));
    EXPECT_EQ(run({}, "\xE0").out, "&#x0430;");
    fs::remove(dir.file("ConvTable.TXT"));
    const Outcome outcome = run({}, "\xE0");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "sorvinta-convert: Cannot open file convtable.txt: No such file or directory.\n");
    EXPECT_EQ(outcome.out, "");
}

// Several files, in order, into a folder created with its parents; an older
// output is replaced, keeping its permissions.
TEST_F(ConvertCommandTest, SeveralFilesIntoAFolder) {
    fs::create_directories(dir.file("in/sub"));
    WriteFile(dir.file("in/a.wml"), "\xE0\n");
    WriteFile(dir.file("in/b.txt"), "");
    WriteFile(dir.file("in/c.wml"), "x\ry");
    fs::create_directories(dir.file("out/deep"));
    WriteFile(dir.file("out/deep/c.wml"), "older output");
    fs::permissions(dir.file("out/deep/c.wml"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Outcome outcome = run({"-o", "out/deep", "in/a.wml", "in/b.txt", dir.file("in/c.wml")});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, ""); // no progress line when standard error is no terminal
    EXPECT_THAT(FolderEntries(dir.path() / "out/deep"), ElementsAre("a.wml", "b.txt", "c.wml"));
    EXPECT_EQ(ReadFile(dir.file("out/deep/a.wml")), "&#x0430;\r\n");
    EXPECT_EQ(ReadFile(dir.file("out/deep/b.txt")), "");
    EXPECT_EQ(ReadFile(dir.file("out/deep/c.wml")), "x\r\ny");
    EXPECT_EQ(fs::status(dir.file("out/deep/c.wml")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write |
                  fs::perms::group_read); // the replaced file's
    EXPECT_TRUE(run({"-o", "new/folder"}).status == 0 && fs::is_directory(dir.file("new/folder")));
}

// A file that cannot be read or written is reported; the others are converted.
TEST_F(ConvertCommandTest, FailedFilesDoNotStopTheOthers) {
    WriteFile(dir.file("a.wml"), "\xE0");
    WriteFile(dir.file("c.wml"), "\xC0");
    WriteFile(dir.file("d.wml"), "d");
    fs::create_directories(dir.file("out/d.wml")); // a folder where the output should go
    const Outcome outcome = run({"-o", "out", "a.wml", "in/b.wml", "d.wml", "c.wml"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "sorvinta-convert: Cannot open file in/b.wml: No such file or directory.\n"
              "sorvinta-convert: Cannot create file out/d.wml: Is a directory.\n");
    EXPECT_THAT(FolderEntries(dir.path() / "out"), ElementsAre("a.wml", "c.wml", "d.wml"));
    EXPECT_EQ(ReadFile(dir.file("out/a.wml")), "&#x0430;");
    EXPECT_EQ(ReadFile(dir.file("out/c.wml")), "&#x0410;");
}

// More files than are ever on their way at once, failing in the middle in every
// way a file can: the failures are told in the files' order, every other file is
// converted and nothing is left beside the outputs.
TEST_F(ConvertCommandTest, FailuresAmongManyFiles) {
    const int count = 600;
    const std::map<int, std::string> failures = {
        {7, "sorvinta-convert: Cannot open file f007.wml: No such file or directory.\n"}, // missing
        {300,
         "sorvinta-convert: out/f300.wml: Stream write error (File too large).\n"}, // too big for
                                                                                    // the disk
        {301, "sorvinta-convert: Cannot create file out/f301.wml: Is a directory.\n"}, // a folder
                                                                                       // in the way
        {599, "sorvinta-convert: Cannot open file f599.wml: No such file or directory.\n"},
    };
    std::vector<std::string> args{"-o", "out"};
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d.wml", i);
        args.push_back(name);
        if (i != 7 && i != 599)
            WriteFile(dir.file(name),
                      i == 300 ? std::string(5000, '\xE0') : name + std::string("\xE0"));
    }
    fs::create_directories(dir.file("out/f301.wml"));
    const Outcome outcome = ::run(dir, {args, "", rlimit{1000, 1000}, std::nullopt});
    EXPECT_EQ(outcome.status, 1);
    std::string expectedErr;
    for (const auto& failure : failures)
        expectedErr += failure.second;
    EXPECT_EQ(outcome.err, expectedErr);
    const std::vector<std::string> written = FolderEntries(dir.path() / "out");
    EXPECT_EQ(written.size(), count - 3); // the folder f301.wml stays
    for (const std::string& name : written) {
        EXPECT_NE(name.front(), '.') << name;
        if (name != "f301.wml") {
            EXPECT_EQ(ReadFile(dir.file("out/" + name)), name + "&#x0430;");
        }
    }
}

// Far more files than the process may hold open (ulimit -n 64, the hard limit
// as well, so it cannot be raised): no output fails for want of a descriptor.
TEST_F(ConvertCommandTest, ManyFilesWithinALowOpenFileLimit) {
    fs::create_directories(dir.file("in"));
    std::vector<std::string> args{"-o", "out"}, names;
    for (int i = 0; i < 20000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%05d.wml", i);
        names.push_back(name);
        args.push_back("in/" + names.back());
        WriteFile(dir.file(args.back()), names.back() + "\xE0");
    }
    const Outcome outcome = ::run(dir, {args, "", std::nullopt, rlimit{64, 64}});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err.substr(0, 200), ""); // the first failures tell enough
    EXPECT_EQ(FolderEntries(dir.path() / "out"), names);
    for (const std::string& name : names) {
        ASSERT_EQ(ReadFile(dir.file("out/" + name)), name + "&#x0430;");
    }
}

// Two inputs whose conversions would go to one file are refused before anything
// is converted: the same name from two folders, an input that is an earlier
// input's output, two names of one file.
TEST_F(ConvertCommandTest, TwoInputsWithOneOutputAreRefused) {
    fs::create_directories(dir.file("d1"));
    fs::create_directories(dir.file("d2"));
    fs::create_directories(dir.file("out"));
    WriteFile(dir.file("d1/x.txt"), "\xE0");
    WriteFile(dir.file("d2/x.txt"), "\xC0");
    WriteFile(dir.file("out/x.txt"), "old");
    fs::create_symlink("x.txt", dir.file("out/link.txt"));
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-o", "out", "d1/x.txt", "d2/x.txt"},
         "sorvinta-convert: d1/x.txt and d2/x.txt would both be written to out/x.txt.\n"},
        {{"-o", "out", "--", "d1/x.txt", "out/x.txt"},
         "sorvinta-convert: d1/x.txt and out/x.txt would both be written to out/x.txt.\n"},
        // Two names of one file: the link in the folder and the file it names.
        {{"-o", "out", "d1/x.txt", "link.txt"},
         "sorvinta-convert: d1/x.txt and link.txt would both be written to out/link.txt.\n"},
    };
    WriteFile(dir.file("link.txt"), "\xE0");
    for (const auto& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(c.args);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(ReadFile(dir.file("out/x.txt")), "old"); // nothing converted
        EXPECT_THAT(FolderEntries(dir.path() / "out"), ElementsAre("link.txt", "x.txt"));
    }
}

// Converting into the folder a file lies in replaces the file by its conversion.
TEST_F(ConvertCommandTest, FileReplacesItself) {
    const std::string big = std::string(3 << 20, '\xE0') + "\n"; // several blocks
    WriteFile(dir.file("big.wml"), big);
    WriteFile(dir.file("small.wml"), "\xC0\r");
    const Outcome outcome = run({"-o", ".", "big.wml", dir.file("small.wml")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::string expected;
    for (std::size_t i = 0; i < (3u << 20); ++i)
        expected += "&#x0430;";
    EXPECT_TRUE(ReadFile(dir.file("big.wml")) == expected + "\r\n");
    EXPECT_EQ(ReadFile(dir.file("small.wml")), "&#x0410;\r\n");
    EXPECT_THAT(FolderEntries(dir.path()), ElementsAre("big.wml", "convtable.txt", "small.wml"));
}

// A disk that fills up, made with a file-size limit: the write error is reported,
// the old output stays whole and nothing is left beside it.
TEST_F(ConvertCommandTest, FullDiskKeepsTheOldOutput) {
    WriteFile(dir.file("in.wml"), std::string(5000, '\xE0'));
    fs::create_directories(dir.file("out"));
    WriteFile(dir.file("out/in.wml"), "old");
    const Outcome outcome =
        ::run(dir, {{"-o", "out", "in.wml"}, "", rlimit{1000, 1000}, std::nullopt});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "sorvinta-convert: out/in.wml: Stream write error (File too large).\n");
    EXPECT_EQ(ReadFile(dir.file("out/in.wml")), "old");
    EXPECT_THAT(FolderEntries(dir.path() / "out"), ElementsAre("in.wml"));
}

} // namespace

// Each text is read in the encoding it is in, or in the one -e names, and its
// conversion is written in it. The table of the tests is Windows-1251; a UTF-8
// table serves as well.
TEST_F(ConvertCommandTest, TextsInUtf8AndWindows1251) {
    WriteFile(dir.file("utf8.txt"), "\xD0\xB0\xD0\x90 \xD1\x8F\n"); // "аА я"
    WriteFile(dir.file("cp1251.txt"), "\xE0\xC0 \xFF\n");           // the same in Windows-1251
    WriteFile(dir.file("marked.txt"), "\xEF\xBB\xBF\xD0\xB0");
    WriteFile(dir.file("ascii.txt"), "plain\n");
    WriteFile(dir.file("utf16.txt"), std::string("\xFF\xFE\x30\x04\x0A\x00", 6));
    WriteFile(dir.file("utf8.tab"), "\xD0\xB0\r\n0430\r\n\xD0\x90\r\n0410\r\n");
    expectEach({
        {{"utf8.txt"}, "", 0, "&#x0430;&#x0410; \xD1\x8F\r\n", ""},
        {{"cp1251.txt"}, "", 0, "&#x0430;&#x0410; \xFF\r\n", ""},
        {{"-e", "auto", "utf8.txt"}, "", 0, "&#x0430;&#x0410; \xD1\x8F\r\n", ""},
        {{"marked.txt"}, "", 0, "\xEF\xBB\xBF&#x0430;", ""},
        {{"ascii.txt"}, "", 0, "plain\r\n", ""},
        {{"-e", "utf-8", "ascii.txt"}, "", 0, "plain\r\n", ""},
        // Read as Windows-1251, each byte of a UTF-8 letter is a character.
        {{"-e", "cp1251", "utf8.txt"}, "", 0, "\xD0\xB0\xD0\x90 \xD1\x8F\r\n", ""},
        {{"--encoding=cp1251", "cp1251.txt"}, "", 0, "&#x0430;&#x0410; \xFF\r\n", ""},
        {{"-e", "utf-8", "cp1251.txt"},
         "",
         1,
         "",
         "sorvinta-convert: Invalid UTF-8 in cp1251.txt at byte 1.\n"},
        {{"utf16.txt"},
         "",
         1,
         "",
         "sorvinta-convert: utf16.txt is UTF-16; save it as UTF-8 or Windows-1251.\n"},
        {{}, "\xD0\xB0!", 0, "&#x0430;!", ""},
        {{"-"}, "\xE0!", 0, "&#x0430;!", ""},
        {{"-e", "utf-8", "-"},
         "\xE0!",
         1,
         "",
         "sorvinta-convert: Invalid UTF-8 in standard input at byte 1.\n"},
        {{"-t", "utf8.tab", "cp1251.txt"}, "", 0, "&#x0430;&#x0410; \xFF\r\n", ""},
        {{"-t", "utf8.tab", "utf8.txt"}, "", 0, "&#x0430;&#x0410; \xD1\x8F\r\n", ""},
        {{"-e", "latin1", "utf8.txt"}, "", 2, "", "unknown encoding 'latin1'"},
    });
}

// A text whose first 64 KiB are valid UTF-8 is read as UTF-8; an invalid byte
// further on fails that file, and with -o its old output stays as it was.
TEST_F(ConvertCommandTest, InvalidUtf8LaterFailsTheFile) {
    std::string text;
    while (text.size() < 100000)
        text += "<p>\xD0\xB0 text</p>\r\n";
    const std::size_t invalidAt = text.size() + 1;
    text += "\xFF tail";
    WriteFile(dir.file("late.txt"), text);
    WriteFile(dir.file("fine.txt"), "\xD0\xB0");
    fs::create_directories(dir.file("out"));
    WriteFile(dir.file("out/late.txt"), "old output");
    const Outcome outcome = run({"-o", "out", "late.txt", "fine.txt"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "sorvinta-convert: Invalid UTF-8 in late.txt at byte " +
                               std::to_string(invalidAt) + ".\n");
    EXPECT_EQ(ReadFile(dir.file("out/late.txt")), "old output");
    EXPECT_EQ(ReadFile(dir.file("out/fine.txt")), "&#x0430;");
    EXPECT_THAT(FolderEntries(dir.path() / "out"), ElementsAre("fine.txt", "late.txt"));
}

// --check-table lists the table's problems; its exit status tells the worst.
TEST_F(ConvertCommandTest, CheckTableTellsTheProblemsAndTheirWorst) {
    WriteFile(dir.file("clean.tab"), "\xE0\r\n0430\r\n");
    WriteFile(dir.file("warned.tab"), "\xE0\r\n0430\r\n\xE0\r\n0431\r\n");
    WriteFile(dir.file("broken.tab"), "\xE0 \r\n0430\r\n");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"--check-table", "-t", "clean.tab"},
         0,
         "clean.tab: read as Windows-1251\nclean.tab: no problems found\n"},
        {{"--check-table", "-t", "warned.tab"},
         1,
         "warned.tab: read as Windows-1251\n"
         "warned.tab:3: warning: «а» is listed again: the pair on line 1 serves, this one never "
         "does\n"
         "warned.tab: 0 errors, 1 warning\n"},
        {{"--check-table", "-t", "broken.tab"},
         2,
         "broken.tab: read as Windows-1251\n"
         "broken.tab:1: error: the character line has blanks beside its character: it never "
         "matches\n"
         "broken.tab: error: the table holds no pair that converts a character\n"
         "broken.tab: 2 errors, 0 warnings\n"},
        {{"--check-table"},
         0,
         "convtable.txt: read as Windows-1251\nconvtable.txt: no problems found\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, c.status) << ::testing::PrintToString(c.args);
        EXPECT_EQ(outcome.out, c.out) << ::testing::PrintToString(c.args);
    }
    EXPECT_EQ(run({"--check-table", "-t", "none.tab"}).status, 2);
    EXPECT_EQ(run({"--check-table", "in.wml"}).status, 2);
}

// Characters the table does not list are told after each file with their
// places; -q keeps quiet, --strict fails the file (its output is written).
TEST_F(ConvertCommandTest, CharactersLeftUnconvertedAreTold) {
    WriteFile(dir.file("page.wml"), "\xE0\x98\r\nb\xFF\xC0");
    WriteFile(dir.file("utf8.wml"), "\xD0\xB0\xE2\x82\xAC\n\xC2\x98");
    WriteFile(dir.file("plain.wml"), "\xE0 ascii");
    const std::string told =
        "sorvinta-convert: page.wml: 2 characters left as they are, not in the table: "
        "U+0098 at 1:2, «я» at 2:2\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"page.wml"}, 0, told},
        {{"-q", "page.wml"}, 0, ""},
        {{"--strict", "page.wml"}, 1, told},
        {{"--strict", "-q", "page.wml"}, 1, told},
        {{"--strict", "plain.wml"}, 0, ""},
        {{"utf8.wml"},
         0,
         "sorvinta-convert: utf8.wml: 2 characters left as they are, not in the table: «€» at "
         "1:2, U+0098 at 2:1\n"},
        {{"--strict", "-o", "out", "plain.wml", "page.wml"}, 1, told},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, c.status) << ::testing::PrintToString(c.args);
        EXPECT_EQ(outcome.err, c.err) << ::testing::PrintToString(c.args);
    }
    EXPECT_EQ(ReadFile(dir.file("out/page.wml")), "&#x0430;\x98\r\nb\xFF&#x0410;");
}

// A folder given with -r is walked, hidden names left out, and its tree mirrored
// under the output folder, each output what the file's own conversion gives.
TEST_F(ConvertCommandTest, RecursiveMirrorsTheTree) {
    for (const char* folder : {"site/a/b", "site/.git", "site/a/.cache"})
        fs::create_directories(dir.file(folder));
    const std::map<std::string, std::string> files = {
        {"site/index.wml", "\xE0"},    {"site/a/one.wml", "\xC0\n"},
        {"site/a/b/two.txt", "x\rz"},  {"site/.git/config", "hidden"},
        {"site/a/.cache/c", "hidden"}, {"site/.hidden.wml", "hidden"},
        {"other.wml", "\xE0\xE0"},
    };
    for (const auto& [name, text] : files)
        WriteFile(dir.file(name), text);
    const Outcome outcome = run({"-r", "-o", "out", "site", "other.wml"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::map<std::string, std::string> expected = {{"out/index.wml", "&#x0430;"},
                                                         {"out/a/one.wml", "&#x0410;\r\n"},
                                                         {"out/a/b/two.txt", "x\r\nz"},
                                                         {"out/other.wml", "&#x0430;&#x0430;"}};
    std::map<std::string, std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(dir.file("out")))
        if (entry.is_regular_file())
            written[fs::relative(entry.path(), dir.path()).string()] = ReadFile(entry.path());
    EXPECT_EQ(written, expected);
    // Each the same bytes as the file converted by itself.
    for (const char* name : {"index.wml", "a/one.wml", "a/b/two.txt"})
        EXPECT_EQ(run({"site/" + std::string(name)}).out,
                  ReadFile(dir.file("out/" + std::string(name))))
            << name;
    EXPECT_EQ(run({"-r", "site"}).status, 2); // -r needs -o
}

// The system's reason on a real disk that is full and on one that is read-only,
// both small file systems mounted for the test.
TEST_F(ConvertCommandTest, ErrorsTellTheSystemsReason) {
    const std::string full = dir.file("full"), readOnly = dir.file("ro");
    fs::create_directories(full);
    fs::create_directories(readOnly);
    if (std::system(("mount -t tmpfs -o size=16k tmpfs " + full + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    if (std::system(("mount -t tmpfs -o ro,size=16k tmpfs " + readOnly).c_str()) != 0) {
        EXPECT_EQ(std::system(("umount " + full).c_str()), 0);
        GTEST_SKIP() << "cannot mount a read-only file system here";
    }
    WriteFile(dir.file("big.wml"), std::string(100000, '\xE0'));
    const Outcome fullDisk = run({"-o", "full", "big.wml"});
    const Outcome noRight = run({"-o", "ro", "big.wml"});
    EXPECT_EQ(std::system(("umount " + full + " " + readOnly).c_str()), 0);
    EXPECT_EQ(fullDisk.status, 1);
    EXPECT_EQ(fullDisk.err,
              "sorvinta-convert: full/big.wml: Stream write error (No space left on device).\n");
    EXPECT_EQ(noRight.status, 1);
    EXPECT_EQ(noRight.err,
              "sorvinta-convert: Cannot create file ro/big.wml: Read-only file system.\n");
}

// -d turns the references of a text back into its characters with the same
// table, in the text's encoding; --all decodes every reference to a character
// that encoding holds. The options of the conversion work alike.
TEST_F(ConvertCommandTest, DecodesReferencesBackIntoCharacters) {
    WriteFile(dir.file("page.wml"), "<p>&#x0430;&#X410;&#1072; &#x0431;&amp;\n&#x0430</p>");
    WriteFile(dir.file("utf8.wml"), "\xD1\x8F &#x0430;&#x00DF;");
    WriteFile(dir.file("invalid.wml"), "\xD1\x8F &#x0430;\xFF");
    WriteFile(dir.file("utf8.tab"), "\xD0\xB0\r\n0430\r\n\xC3\x9F\r\n00DF\r\n");
    expectEach({
        {{"-d", "page.wml"}, "", 0, "<p>\xE0\xC0\xE0 &#x0431;&amp;\r\n&#x0430</p>", ""},
        {{"--decode", "-"}, "&#x0410;\r&#x430;", 0, "\xC0\r\n\xE0", ""},
        {{"-d"}, std::string("&#x0430;\0&#x0430;", 17), 0, "\xE0", ""},
        {{"-d", "--all", "page.wml"}, "", 0, "<p>\xE0\xC0\xE0 \xE1&amp;\r\n&#x0430</p>", ""},
        {{"-d", "-e", "utf-8"}, "&#x0430;&#x0451;", 0, "\xD0\xB0&#x0451;", ""},
        {{"-d", "-e", "utf-8", "--all"}, "&#x0430;&#x0451;", 0, "\xD0\xB0\xD1\x91", ""},
        {{"-d", "utf8.wml"}, "", 0, "\xD1\x8F \xD0\xB0&#x00DF;", ""},
        {{"-d", "-t", "utf8.tab", "utf8.wml"}, "", 0, "\xD1\x8F \xD0\xB0\xC3\x9F", ""},
        {{"-d", "-t", "utf8.tab", "page.wml"},
         "",
         0,
         "<p>\xE0&#X410;\xE0 &#x0431;&amp;\r\n&#x0430</p>",
         ""},
        {{"-d", "-q", "-e", "cp1251", "utf8.wml"}, "", 0, "\xD1\x8F \xE0&#x00DF;", ""},
        {{"-d", "-e", "utf-8", "invalid.wml"},
         "",
         1,
         "",
         "sorvinta-convert: Invalid UTF-8 in invalid.wml at byte 12.\n"},
        {{"--all", "page.wml"}, "", 2, "", "--all decodes references: it needs -d"},
        {{"-d", "--strict", "page.wml"}, "", 2, "", "not with -d"},
        {{"-d", "--check-table"}, "", 2, "", "not with -d"},
        {{"-d", "--all=yes"}, "", 2, "", "takes no value"},
    });
}

// The conversion of files into a folder, decoded into another, gives back each
// text as the conversion read it, byte for byte; a walked folder too.
TEST_F(ConvertCommandTest, DecodingIntoAFolderUndoesTheConversion) {
    fs::create_directories(dir.file("site/sub"));
    const std::string big = std::string(3 << 20, '\xE0') + "&amp; \xC0\n"; // several blocks
    WriteFile(dir.file("site/big.wml"), big);
    WriteFile(dir.file("site/sub/small.wml"), "\xC0\xE0\rz");
    ASSERT_EQ(run({"-o", "ref", "-r", "site"}).status, 0);
    EXPECT_EQ(ReadFile(dir.file("ref/sub/small.wml")), "&#x0410;&#x0430;\r\nz");
    const Outcome outcome = run({"-d", "-o", "back", "-r", "ref"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(ReadFile(dir.file("back/big.wml")) ==
                std::string(3 << 20, '\xE0') + "&amp; \xC0\r\n");
    EXPECT_EQ(ReadFile(dir.file("back/sub/small.wml")), "\xC0\xE0\r\nz");
}
