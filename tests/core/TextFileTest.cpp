/*
 * Checks how texts are loaded, normalised and saved, and how paths and error messages are worked
 * on. Line breaks are tested first in memory, whole and in blocks, then through LoadTextFile with
 * its capacity. The save tests run twice, once for each way of making the new file, and look at
 * the content, the permissions and owner, and what is left in the folder. The last save test runs
 * this program again under a trace to see the order of flushing and naming. Tests that touch files
 * work in a temporary folder of their own.
 */
#include "TextFile.h"

#include "SaveTrace.h"
#include "TestSupport.h"

#include <gmock/gmock.h>

#include <optional>

using namespace sorvinta;
using sorvinta::test::ExitCodeUnderFileSizeLimit;
using sorvinta::test::FolderEntries;
using sorvinta::test::ReadFile;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

TEST(NormalizeEditorText, MakesEveryBreakCrLfAndCutsAtNul) {
    // A CR followed by LF is one break, any other CR or LF is one by itself: "\n\r" gives two, and
    // "\r\r\n\n" gives three (CR, CR LF, LF). Strings with a NUL inside need their length spelled
    // out, or the literal would end there.
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"a\nb", "a\r\nb"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {std::string("ab\0cd", 5), "ab"},
        {std::string("a\r\0\n", 4), "a\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeEditorText(c.in), c.out) << c.in;
}

TEST(LineBreakNormalizer, GivesTheSameForEverySplit) {
    const std::string input = std::string("x\r\ny\r\rz\n\r\n\r", 12) + std::string("\0tail", 5);
    const std::string whole = NormalizeEditorText(input);
    // Cuts at both ends are included, so one block may be empty. Cut 2 parts a CR from its LF,
    // which must still make one break; cut 13 leaves "tail" alone in the second block, which must
    // give nothing because the NUL came in the first.
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        LineBreakNormalizer normalizer;
        std::string out;
        normalizer.feed(std::string_view(input).substr(0, cut), out);
        normalizer.feed(std::string_view(input).substr(cut), out);
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
}

// normalize() gives a block that needs no change back as it is, without a copy,
// and otherwise the same as feed() would append, state kept across blocks.
TEST(LineBreakNormalizer, NormalizeKeepsARegularBlockAndMendsTheRest) {
    const std::string input = std::string("x\r\ny\r\rz\n\r\n\r", 12) + std::string("\0tail", 5);
    const std::string whole = NormalizeEditorText(input);
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        LineBreakNormalizer normalizer;
        std::string scratch, out;
        // Each result is appended before scratch is handed in again, since a mended block may lie
        // in scratch.
        out += normalizer.normalize(std::string_view(input).substr(0, cut), scratch);
        out += normalizer.normalize(std::string_view(input).substr(cut), scratch);
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
    const std::string regular = "ab\r\ncd\r\n";
    LineBreakNormalizer normalizer;
    std::string scratch;
    // Compares addresses, not contents: the same pointer shows that the block was not copied.
    EXPECT_EQ(normalizer.normalize(regular, scratch).data(), regular.data());
    // The LF of a CR that ended the block before is dropped, not passed on.
    EXPECT_EQ(normalizer.normalize("a\r", scratch), "a\r\n");
    // Depends on the call before it with the same normalizer: "a\r" already gave the full CR LF,
    // so this LF would make a second break.
    EXPECT_EQ(normalizer.normalize("\nb", scratch), "b");
}

class TextFileTest : public ::testing::Test {
protected:
    TempDir dir;
};

// The saves, with the new file written without a name where the file system
// offers that (true) and through a hidden file as everywhere else (false).
class SaveTest : public ::testing::TestWithParam<bool> {
protected:
    // The switch lies outside the fixture and outlives the test, so TearDown sets it to true again
    // whatever the parameter was.
    void SetUp() override { AllowAnonymousFiles(GetParam()); }
    void TearDown() override { AllowAnonymousFiles(true); }

    TempDir dir;
};

// Runs each SaveTest twice and names the runs Anonymous and Hidden in place of the default
// numbers.
INSTANTIATE_TEST_SUITE_P(NewFile, SaveTest, ::testing::Values(true, false),
                         [](const auto& form) { return form.param ? "Anonymous" : "Hidden"; });

TEST_F(TextFileTest, LoadNormalisesTheFile) {
    WriteFile(dir.file("in.wml"), std::string("a\nb\rc\0d", 7));
    EXPECT_EQ(LoadTextFile(dir.file("in.wml")), "a\r\nb\r\nc");
}

// The capacity counts the text as the editor holds it: breaks made CR LF, cut at the NUL.
TEST_F(TextFileTest, LoadRefusesATextPastTheCapacity) {
    // With a capacity of 8, "abc\r\ndef" just fits and one byte more is refused. "ab\ncd\nef" has
    // 8 bytes on disk but is refused for its two added CRs, while the last file, over a mebibyte
    // long, loads because only the 8 bytes before its NUL count.
    const struct {
        std::string file;
        std::optional<std::string> text; // none: refused
    } cases[] = {
        {"abc\r\ndef", "abc\r\ndef"},
        {"abc\r\ndefg", std::nullopt},
        {"ab\ncd\nef", std::nullopt}, // 10 bytes once the breaks are CR LF
        {std::string("abcdefgh\0", 9) + std::string(1 << 20, 'x'), "abcdefgh"},
    };
    for (const auto& c : cases) {
        WriteFile(dir.file("in.wml"), c.file);
        if (c.text) {
            EXPECT_EQ(LoadTextFile(dir.file("in.wml"), 8), *c.text);
        } else {
            EXPECT_THROW_MSG(LoadTextFile(dir.file("in.wml"), 8), "Text exceeds memo capacity");
        }
    }
}

TEST_F(TextFileTest, LoadFailsForMissingFileAndDirectory) {
    EXPECT_THROW_MSG(LoadTextFile(dir.file("none.wml")),
                     "Cannot open file " + dir.file("none.wml"));
    // A folder must fail with the same message as a missing file, not load as an empty text.
    EXPECT_THROW_MSG(LoadTextFile(dir.path().string()), "Cannot open file " + dir.path().string());
}

TEST_P(SaveTest, WritesExactlyTheText) {
    const std::string text("\xE0\r\n\x01\xFF", 5);
    SaveTextFile(dir.file("out.wml"), text);
    EXPECT_EQ(ReadFile(dir.file("out.wml")), text);
    // Saving an empty text over a longer one must leave a file of no bytes, with no rest of the
    // old content.
    SaveTextFile(dir.file("out.wml"), "");
    EXPECT_EQ(ReadFile(dir.file("out.wml")), "");
    // Only the saved file may be in the folder: a helper file left by either save would show up
    // here.
    EXPECT_THAT(FolderEntries(dir.path()), ElementsAre("out.wml"));
}

TEST_P(SaveTest, BigTextIsWrittenWholeInPiecesTellingTheShare) {
    // Two pieces of 4 MiB and a part of a third; every byte value in its place.
    std::string text(9u << 20, '\0');
    // The pattern repeats every 251 bytes, which does not divide 4 MiB, so a piece written twice
    // or in the wrong place changes the content.
    for (std::size_t at = 0; at < text.size(); ++at)
        text[at] = static_cast<char>(at * 7 % 251);
    std::vector<int> told;
    SaveTextFile(dir.file("out.wml"), text, [&](int percent) { told.push_back(percent); });
    // A plain comparison keeps a failure from printing two texts of 9 MiB.
    EXPECT_TRUE(ReadFile(dir.file("out.wml")) == text);
    // The share is told after each piece and rounded down: 4 of 9 MiB is 44, 8 of 9 is 88, and the
    // rest makes 100.
    EXPECT_THAT(told, ElementsAre(44, 88, 100));
}

TEST_P(SaveTest, NewFileFollowsTheUmask) {
    // The umask belongs to the whole process, so it is put back right after the save. 022 takes
    // the write bit from group and others, which leaves 0644.
    const mode_t saved = ::umask(022);
    SaveTextFile(dir.file("new.wml"), "x");
    ::umask(saved);
    EXPECT_EQ(fs::status(dir.file("new.wml")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_P(SaveTest, KeepsPermissionsOfReplacedFile) {
    WriteFile(dir.file("out.wml"), "old");
    // 0700 differs from the 0644 a new file gets under umask 022, so these bits have to come from
    // the replaced file.
    fs::permissions(dir.file("out.wml"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    SaveTextFile(dir.file("out.wml"), "new");
    EXPECT_EQ(ReadFile(dir.file("out.wml")), "new");
    EXPECT_EQ(fs::status(dir.file("out.wml")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
}

TEST_P(SaveTest, KeepsTheOwnerOfReplacedFile) {
    WriteFile(dir.file("out.wml"), "old");
    // Without the right to change owners there is nothing to compare, so the test is skipped, not
    // failed.
    if (::chown(dir.file("out.wml").c_str(), 1234, 4321) != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    SaveTextFile(dir.file("out.wml"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("out.wml").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 4321u);
}

TEST_P(SaveTest, ThroughSymlinkReplacesTheTarget) {
    fs::create_directory(dir.file("real"));
    WriteFile(dir.file("real/target.wml"), "old");
    // A relative target is resolved from the folder of the link, not from the current folder.
    // Renaming the new file over the link itself would turn the link into a plain file and leave
    // the target old.
    fs::create_symlink("real/target.wml", dir.file("link.wml"));
    SaveTextFile(dir.file("link.wml"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.file("link.wml")));
    EXPECT_EQ(ReadFile(dir.file("real/target.wml")), "new");
    EXPECT_THAT(FolderEntries(dir.path() / "real"), ElementsAre("target.wml"));
}

TEST_P(SaveTest, RefusesWhatCannotBeCreated) {
    fs::create_directory(dir.file("sub"));
    WriteFile(dir.file("ro.wml"), "keep");
    fs::permissions(dir.file("ro.wml"), fs::perms::owner_read);
    // The three ways to fail: the parent folder is missing, the name is a folder, the file is
    // read-only. The last has to be refused even though a rename needs write permission on the
    // folder, not on the file it replaces.
    const std::string targets[] = {dir.file("missing/out.wml"), dir.file("sub"),
                                   dir.file("ro.wml")};
    for (const auto& target : targets)
        EXPECT_THROW_MSG(SaveTextFile(target, "x"), "Cannot create file " + target);
    EXPECT_EQ(ReadFile(dir.file("ro.wml")), "keep");
    EXPECT_THAT(FolderEntries(dir.path()), ElementsAre("ro.wml", "sub"));
}

// A disk that fills mid-write, made with a file-size limit in a child process:
// the error is reported and the old file is untouched, with nothing left beside it.
TEST_P(SaveTest, FailedWriteKeepsTheOldFileWhole) {
    const std::string target = dir.file("out.wml");
    const std::string old(300, 'o');
    WriteFile(target, old);
    // The limit holds in the child only, and its verdict comes back as the exit code. 1000 bytes
    // cannot fit into 100, so the save must throw; the old file of 300 bytes was written before,
    // without the limit.
    const int code = ExitCodeUnderFileSizeLimit(100, [&] {
        try {
            SaveTextFile(target, std::string(1000, 'n'));
        } catch (const Error& error) {
            return std::string(error.what()) == "Stream write error" ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(code, 0) << "1: nothing thrown, 2: another message, -1: the child died";
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_THAT(FolderEntries(dir.path()), ElementsAre("out.wml"));
}

// The save of the window, as strace sees this very test program make it when
// it runs again with the folder in SORVINTA_TRACED_SAVE: a file replaced, then
// a new one, each flushed, named and its folder flushed before the save returns.
TEST(SafeSave, FlushesTheDataThenNamesTheFileThenFlushesTheFolder) {
    // Taken only in the traced run, where the variable is set; without this branch the child would
    // start a trace of its own.
    if (const char* traced = std::getenv("SORVINTA_TRACED_SAVE")) {
        SaveTextFile(std::string(traced) + "/old.wml", "new");
        SaveTextFile(std::string(traced) + "/new.wml", "new");
        // Leaves at once, without the test framework's closing work, so the trace ends right after
        // the second save.
        std::_Exit(0); // the end of the traced run: both saves returned
    }
    TempDir dir;
    WriteFile(dir.file("old.wml"), "old");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The filter is built from the running test's own names, so the child runs this test alone and
    // renaming it needs no change here.
    const auto trace = sorvinta::test::TraceSaves(
        {self, "--gtest_filter=" + std::string(test->test_suite_name()) + "." + test->name()},
        dir.path(), dir.path(), {{"SORVINTA_TRACED_SAVE", dir.path().string()}});
    if (!trace.skipped.empty())
        GTEST_SKIP() << trace.skipped;
    EXPECT_EQ(trace.status, 0);
    if (sorvinta::test::OffersAnonymousFiles(dir.path())) {
        // A link cannot take a name already in use, so replacing old.wml first gives the nameless
        // file a hidden name and then renames it. new.wml is free and is linked directly.
        EXPECT_THAT(trace.steps, ElementsAre("flush data", "hide", "rename old.wml", "flush folder",
                                             "flush data", "link new.wml", "flush folder", "exit"));
    } else {
        // Here the file has a hidden name from the start, so there is no "hide" step and both
        // saves end in a rename.
        EXPECT_THAT(trace.steps,
                    ElementsAre("flush data", "rename old.wml", "flush folder", "flush data",
                                "rename new.wml", "flush folder", "exit"));
    }
    EXPECT_EQ(ReadFile(dir.file("old.wml")), "new");
}

TEST_F(TextFileTest, CreateFolderMakesParentsAndRefusesEmptyName) {
    CreateFolder(dir.file("a/b/c"));
    EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
    // A folder that already exists is no error.
    CreateFolder(dir.file("a/b/c"));
    WriteFile(dir.file("file"), "");
    CreateFolder(dir.file("file/sub")); // fails silently
    EXPECT_THROW_MSG(CreateFolder(""), "Unable to create directory");
}

// Only "/" parts a path: a backslash or a colon belongs to the name. The folder part keeps its
// slash, so "/home/u/" and "a.wml" joined give the path again.
TEST(PathParts, SplitAtTheLastSlashOnly) {
    EXPECT_EQ(ExtractFileName("/home/u/a.wml"), "a.wml");
    EXPECT_EQ(ExtractFileName("//a.wml"), "a.wml");
    EXPECT_EQ(ExtractFileName("a.wml"), "a.wml");
    EXPECT_EQ(ExtractFileName("/dir/c:\\x.wml"), "c:\\x.wml");
    EXPECT_EQ(ExtractFilePath("/home/u/a.wml"), "/home/u/");
    EXPECT_EQ(ExtractFilePath("a.wml"), "");
}

TEST(ErrorReportText, AppendsAFullStopAfterLettersAndDigits) {
    EXPECT_EQ(ErrorReportText("Cannot open file convtable.txt"), "Cannot open file convtable.txt.");
    EXPECT_EQ(ErrorReportText("Stream write error"), "Stream write error.");
    EXPECT_EQ(ErrorReportText("file 7"), "file 7.");
    EXPECT_EQ(ErrorReportText("done!"), "done!");
    EXPECT_EQ(ErrorReportText("(x)"), "(x)");
    EXPECT_EQ(ErrorReportText("end."), "end.");
    EXPECT_EQ(ErrorReportText(""), "");
    // The last letter is two bytes in UTF-8, so a test of the last byte for an ASCII letter or
    // digit would miss it.
    EXPECT_EQ(ErrorReportText("файл"), "файл.");
}
