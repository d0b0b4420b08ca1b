/*
 * Runs RunBatch against real files in a temporary folder and compares the effects the view
 * recorded, the entries still queued and the contents of the output folder. A test writes its
 * inputs and queues them, runs the batch once, then reads the results. A file that fails stays at
 * the head of the queue with those behind it, so the queue tells where a run stopped.
 */
#include "BatchRun.h"
#include "OutputPath.h"

#include "RecordingView.h"
#include "TestSupport.h"

#include <gmock/gmock.h>

using namespace sorvinta;
using sorvinta::test::FolderEntries;
using sorvinta::test::ReadFile;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

namespace {

using sorvinta::test::Finished;
using sorvinta::test::RecordingView;

class BatchRunTest : public ::testing::Test {
protected:
    // The order of these members matters: out is built from dir, and view from out.
    TempDir dir;
    // Two levels that the fixture does not create, so a run has to make the parent as well.
    const std::string out = dir.file("out/Ready");
    RecordingView view{out};
    FileQueue queue;
    const ConvTable table{{"\xE0", "0430"}};

    std::string input(const std::string& name, std::string_view bytes) {
        WriteFile(dir.file(name), bytes);
        return dir.file(name);
    }
    void run() { RunBatch(view, queue, out, table); }
};

} // namespace

// The separator is added without a look at how the folder ends, hence the double slash for
// "/out/". Only a slash ends the directory part of the input: a backslash or colon stays in the
// name.
TEST(OutputPathFor, InsertsOneSeparatorAlways) {
    EXPECT_EQ(OutputPathFor("/out", "/in/a.wml"), "/out/a.wml");
    EXPECT_EQ(OutputPathFor("/out/", "/in/a.wml"), "/out//a.wml");
    EXPECT_EQ(OutputPathFor("/", "//a.wml"), "//a.wml");
    EXPECT_EQ(OutputPathFor("out", "/in/a\\b:c.wml"), "out/a\\b:c.wml");
}

TEST_F(BatchRunTest, ConvertsTheQueueHeadFirst) {
    // The explicit length 8 keeps the bytes from the null on in the input; the conversion ends at
    // that null, so "tail" is missing from the output.
    queue.add(input("two.txt", std::string("\xE0\rb\0tail", 8)));
    queue.add(input("one.txt", "x\ny"));
    queue.add(input("three.txt", ""));
    run();
    // The empty third file reports no progress. The names after "done:" are in name order, not in
    // the order of conversion.
    EXPECT_THAT(view.effects,
                ElementsAre("labels on", "total 3", //
                            "number 1", "repaint", "busy", "progress 25-100", "done: two.txt",
                            "number 2", "repaint", "busy", "progress 25-100",
                            "done: one.txt two.txt", //
                            "number 3", "repaint", "busy", "done: one.txt three.txt two.txt",
                            "labels off", "run done"));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(ReadFile(out + "/two.txt"), "&#x0430;\r\nb");
    EXPECT_EQ(ReadFile(out + "/one.txt"), "x\r\ny");
    EXPECT_EQ(ReadFile(out + "/three.txt"), "");
}

TEST_F(BatchRunTest, EmptyQueueCreatesTheFolderAndEnds) {
    run();
    EXPECT_TRUE(fs::is_directory(out));
    EXPECT_THAT(view.effects, ElementsAre("labels on", "total 0", "labels off", "run done"));
}

TEST_F(BatchRunTest, EmptyFolderTextFailsBeforeAnyEffect) {
    queue.add(input("a.txt", "a"));
    // Calls RunBatch directly because run always passes out.
    EXPECT_THROW_MSG(RunBatch(view, queue, "", table), "Unable to create directory");
    EXPECT_THAT(view.effects, IsEmpty());
    EXPECT_EQ(queue.count(), 1u);
}

TEST_F(BatchRunTest, MissingFileStopsTheRunAndLeavesTheRestQueued) {
    queue.add(input("a.txt", "a"));
    const std::string missing = dir.file("gone.txt");
    queue.add(missing);
    queue.add(input("c.txt", "c"));
    EXPECT_THROW_MSG(run(), "Cannot open file " + missing);
    EXPECT_THAT(queue.entries(), ElementsAre(missing, dir.file("c.txt")));
    EXPECT_THAT(FolderEntries(out), ElementsAre("a.txt"));
    // The failed file's busy look is undone, then the indicators go; no end message.
    EXPECT_THAT(
        std::vector<std::string>(view.effects.end() - 5, view.effects.end()),
        ElementsAre("number 2", "repaint", "busy", "failed, status " + Finished, "labels off"));
    // This is the text a.txt left on finishing, put back over the busy text of the second file.
    EXPECT_EQ(view.status, Finished);
}

TEST_F(BatchRunTest, OutputThatCannotBeCreatedStopsTheRun) {
    queue.add(input("a.txt", "\xE0"));
    // A directory in the output's place makes the creation fail, even for root. The input is
    // already read by then, so "progress 100-100" comes before the failure.
    fs::create_directories(out + "/a.txt");
    EXPECT_THROW_MSG(run(), "Cannot create file " + out + "/a.txt");
    EXPECT_THAT(view.effects,
                ElementsAre("labels on", "total 1", "number 1", "repaint", "busy",
                            "progress 100-100", "failed, status Готово", "labels off"));
    EXPECT_THAT(queue.entries(), ElementsAre(dir.file("a.txt")));
    EXPECT_TRUE(fs::is_directory(out + "/a.txt"));
}

TEST_F(BatchRunTest, SameNameTwiceKeepsTheLaterConversion) {
    fs::create_directories(dir.file("d1"));
    fs::create_directories(dir.file("d2"));
    // The full paths differ, so the queue takes both, yet both map to out/x.txt.
    queue.add(input("d1/x.txt", "first"));
    queue.add(input("d2/x.txt", "second"));
    run();
    EXPECT_THAT(FolderEntries(out), ElementsAre("x.txt"));
    EXPECT_EQ(ReadFile(out + "/x.txt"), "second");
}

TEST_F(BatchRunTest, InputInTheOutputFolderIsReplacedByItsConversion) {
    fs::create_directories(out);
    // Input and output are the same path here. Two bytes become sixteen, so the result is right
    // only if the input is not overwritten while it is still being read.
    queue.add(input("out/Ready/self.txt", "\xE0\xE0"));
    run();
    EXPECT_THAT(FolderEntries(out), ElementsAre("self.txt"));
    EXPECT_EQ(ReadFile(out + "/self.txt"), "&#x0430;&#x0430;");
}
