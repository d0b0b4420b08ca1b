// What a batch run does when files, folders and disks misbehave: the message
// the user sees, and that nothing was lost on the way.
#include "BatchRun.h"
#include "OutputPath.h"

#include "RecordingView.h"
#include "TestSupport.h"

#include <gmock/gmock.h>


using namespace sorvinta;
using sorvinta::test::ExitCodeUnderFileSizeLimit;
using sorvinta::test::FolderEntries;
using sorvinta::test::ReadFile;
using sorvinta::test::RecordingView;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace fs = std::filesystem;

namespace {

class BatchFaultTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string out = dir.file("out");
    RecordingView view{dir.path()};
    FileQueue queue;
    const ConvTable table{{"\xE0", "0430"}};

    std::string input(const std::string& name, std::string_view bytes) {
        WriteFile(dir.file(name), bytes);
        return dir.file(name);
    }
    // Runs and gives the message the run failed with, or "" when it completed.
    std::string runFailure() {
        try {
            RunBatch(view, queue, out, table);
        } catch (const Error& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(BatchFaultTest, FilesThatCannotBeReadStopTheRunAtThemselves) {
    fs::create_directory(dir.file("folder.wml"));
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"a directory", dir.file("folder.wml")},
        {"a file that vanished after queueing", dir.file("gone.wml")},
        // Reading the start of a process's own memory fails, even for root.
        {"a file that cannot be read", "/proc/self/mem"},
    };
    for (const auto& c : cases) {
        queue.clear();
        queue.add(input("first.wml", "\xE0"));
        queue.add(c.path);
        queue.add(input("last.wml", "x"));
        EXPECT_EQ(runFailure(), "Cannot open file " + c.path) << c.name;
        EXPECT_THAT(queue.entries(), ElementsAre(c.path, dir.file("last.wml"))) << c.name;
        EXPECT_EQ(ReadFile(out + "/first.wml"), "&#x0430;") << c.name;
    }
}

TEST_F(BatchFaultTest, OutputsThatCannotBeWrittenKeepWhatWasThere) {
    WriteFile(dir.file("plain-file"), "not a folder");
    fs::create_directory(out);
    WriteFile(out + "/ro.wml", "keep me");
    fs::permissions(out + "/ro.wml", fs::perms::owner_read);
    const struct {
        const char* name;
        std::string folder, file;
    } cases[] = {
        {"the folder is a file", dir.file("plain-file"), "a.wml"},
        // Nobody may create files in /proc, root included.
        {"the folder cannot be written", "/proc", "a.wml"},
        {"the existing output is read-only", out, "ro.wml"},
    };
    for (const auto& c : cases) {
        queue.clear();
        queue.add(input(c.file, "\xE0"));
        out = c.folder;
        const std::string target = OutputPathFor(c.folder, dir.file(c.file));
        EXPECT_EQ(runFailure(), "Cannot create file " + target) << c.name;
        EXPECT_EQ(queue.count(), 1u) << c.name;
    }
    EXPECT_EQ(ReadFile(dir.file("plain-file")), "not a folder");
    EXPECT_EQ(ReadFile(dir.file("out/ro.wml")), "keep me");
    EXPECT_THAT(FolderEntries(dir.path() / "out"), ElementsAre("ro.wml"));
}

// A disk that fills while the second output is written, made with a file-size
// limit in a child process: the run reports it, the old output is whole, no
// temporary file is left, and the queue is as the run left it.
TEST_F(BatchFaultTest, DiskFullKeepsTheOldOutputAndTheQueue) {
    fs::create_directory(out);
    WriteFile(out + "/big.wml", "previous output");
    queue.add(input("small.wml", "\xE0"));
    queue.add(input("big.wml", std::string(5000, '\xE0')));
    queue.add(input("after.wml", "x"));
    const int code = ExitCodeUnderFileSizeLimit(1000, [&] {
        const bool asExpected = runFailure() == "Stream write error" && queue.count() == 2 &&
                                queue.head() == dir.file("big.wml");
        return asExpected ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "the run did not fail with Stream write error at big.wml";
    EXPECT_EQ(ReadFile(out + "/big.wml"), "previous output");
    EXPECT_EQ(ReadFile(out + "/small.wml"), "&#x0430;");
    EXPECT_THAT(FolderEntries(out), ElementsAre("big.wml", "small.wml"));
}

// 500 queued files, every seventh unreadable: each run stops at the next bad one;
// with those removed the rest converts, each output equal to the command line's.
TEST_F(BatchFaultTest, LongQueueStopsAtEachBadFileThenMatchesTheCommandLine) {
    const std::string sample = "<p>\xC0\xE1\xE2 text\r\n\xFF\n\r\xE0\xE0";
    std::vector<std::string> bad, good;
    for (int i = 0; i < 500; ++i) {
        const std::string name = "f" + std::to_string(1000 + i) + ".wml";
        const std::string path = dir.file("in/" + name);
        if (i % 7 == 6) {
            bad.push_back(path);
        } else {
            fs::create_directories(dir.file("in"));
            WriteFile(path, sample + std::to_string(i));
            good.push_back(path);
        }
        queue.add(path);
    }
    for (const auto& missing : bad) {
        EXPECT_EQ(runFailure(), "Cannot open file " + missing);
        ASSERT_EQ(queue.head(), missing);
        queue.removeHead();
    }
    EXPECT_EQ(runFailure(), "");
    EXPECT_EQ(queue.count(), 0u);

    WriteFile(dir.file("convtable.txt"), "\xE0\r\n0430\r\n");
    std::string command = std::string(SORVINTA_CONVERT_EXE) + " -q -t " + dir.file("convtable.txt") +
                          " -o " + dir.file("cli") + " " + dir.file("in") + "/*.wml";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_THAT(FolderEntries(out), ElementsAreArray(FolderEntries(dir.file("cli"))));
    for (const auto& name : FolderEntries(out))
        ASSERT_EQ(ReadFile(out + "/" + name), ReadFile(dir.file("cli/" + name))) << name;
}

} // namespace
