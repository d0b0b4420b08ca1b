// sorvinta-convert -o under strace: every output's data is on the disk before it
// gets its name, and the folder is flushed after the last name and before the
// program ends, so nothing it reports done can be lost to a power cut.
#include "SaveTrace.h"
#include "TestSupport.h"

#include <gmock/gmock.h>

using sorvinta::test::SaveTrace;
using sorvinta::test::TempDir;
using sorvinta::test::TraceSaves;
using sorvinta::test::WriteFile;
using ::testing::ElementsAreArray;
namespace fs = std::filesystem;

namespace {

TEST(DurableSave, OutputsAreFlushedThenNamedThenTheirFolderIsFlushedBeforeTheEnd) {
    // A new output without a name is linked to its own name, or, to replace an
    // older one, to a hidden name first and renamed; a hidden file is renamed.
    const struct {
        const char* what;
        std::vector<std::string> inputs;
        std::vector<std::string> anonymous, hidden; // the steps of either form
    } cases[] = {
        {"one new output",
         {"b.wml"},
         {"flush data", "link b.wml", "flush folder", "exit"},
         {"flush data", "rename b.wml", "flush folder", "exit"}},
        {"a batch replacing an older output",
         {"a.wml", "b.wml", "c.wml"},
         {"flush data", "hide", "rename a.wml", "link b.wml", "link c.wml", "flush folder", "exit"},
         {"flush data", "rename a.wml", "rename b.wml", "rename c.wml", "flush folder", "exit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir.file("convtable.txt"), "\xE0\r\n0430\r\n");
        fs::create_directories(dir.file("out"));
        WriteFile(dir.file("out/a.wml"), "older output");
        std::vector<std::string> argv{SORVINTA_CONVERT, "-o", "out"};
        for (const std::string& input : c.inputs) {
            WriteFile(dir.file(input), "\xE0");
            argv.push_back(input);
        }
        const SaveTrace trace = TraceSaves(argv, dir.path(), dir.path() / "out");
        if (!trace.skipped.empty())
            GTEST_SKIP() << trace.skipped;
        EXPECT_EQ(trace.status, 0);
        const bool anonymous = sorvinta::test::OffersAnonymousFiles(dir.path() / "out");
        EXPECT_THAT(trace.steps, ElementsAreArray(anonymous ? c.anonymous : c.hidden));
    }
}

} // namespace
