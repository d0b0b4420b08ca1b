// The committer of a run into a folder, with real safe saves: outputs flushed
// in batches on a helper thread, yet put in place and reported in their order.
#include "OutputCommitter.h"

#include "TestSupport.h"

#include <gmock/gmock.h>

#include <set>

using namespace sorvinta;
using namespace sorvinta::cli;
using sorvinta::test::ReadFile;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;
namespace fs = std::filesystem;

namespace {

std::string name(int i) {
    return "f" + std::to_string(100 + i);
}

} // namespace

// Forty files, four on their way at a time, so that many batches are flushed
// while later files are added. Failures come after several flushes: two files
// that failed while being converted, and one whose output cannot be put in
// place (a folder took its name meanwhile). Each failure is reported once every
// output before it is in place and before any output after it is.
TEST(OutputCommitter, FailuresAfterSeveralFlushesKeepTheOrderOfTheFiles) {
    TempDir dir;
    const std::set<int> convertFailures = {17, 33};
    const int blocked = 25;
    std::vector<std::string> reports;
    std::vector<bool> inPlaceBefore, laterInPlace;
    auto out = [&](int i) { return dir.file(name(i)); };
    auto failureOf = [&](int i) {
        return convertFailures.count(i) ? "failure " + name(i)
                                        : "Cannot create file " + out(i) + ": Is a directory";
    };
    {
        OutputCommitter committer(
            [&](const std::string& message) {
                reports.push_back(message);
                const std::size_t number = message.rfind("f1") + 2; // the file's name, f1NN
                const int i = std::stoi(message.substr(number, 2));
                inPlaceBefore.push_back(fs::is_regular_file(out(i - 1)));
                laterInPlace.push_back(fs::exists(out(i + 1)));
            },
            4);
        for (int i = 0; i < 40; ++i) {
            if (convertFailures.count(i)) {
                committer.addFailure(failureOf(i));
                continue;
            }
            auto writer = std::make_unique<SafeFileWriter>(out(i));
            writer->write(name(i));
            if (i == blocked) {
                fs::create_directories(out(i) + "/inside");
            }
            committer.add(std::move(writer));
        }
        committer.finish();
    }
    EXPECT_THAT(reports, ::testing::ElementsAre(failureOf(17), failureOf(blocked), failureOf(33)));
    EXPECT_THAT(inPlaceBefore, ::testing::Each(true));
    EXPECT_THAT(laterInPlace, ::testing::Each(false));
    for (int i = 0; i < 40; ++i) {
        if (i != blocked && !convertFailures.count(i)) {
            EXPECT_EQ(ReadFile(out(i)), name(i));
        }
    }
    EXPECT_TRUE(fs::is_directory(out(blocked) + "/inside"));
}
