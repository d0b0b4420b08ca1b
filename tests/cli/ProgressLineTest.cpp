// The progress line's text, from the counts it keeps as files start and finish.
#include "ProgressLine.h"

#include <gtest/gtest.h>

using namespace sorvinta::cli;

namespace {

constexpr std::uint64_t MB = 1'000'000;

} // namespace

TEST(ProgressLine, CountsEachFinishedFileOnce) {
    ProgressLine line(false, stderr, 2, 200 * MB);
    const struct {
        const char* step;
        std::function<void()> act;
        const char* shown; // after one second of the run
    } steps[] = {
        {"first file begins", [&] { line.startFile(1); }, "1/2  0%  0 MB/s"},
        {"40 MB of it read", [&] { line.update(40 * MB); }, "1/2  20%  40 MB/s"},
        {"first file done", [&] { line.finishFile(100 * MB); }, "1/2  50%  100 MB/s"},
        {"second file begins", [&] { line.startFile(2); }, "2/2  50%  100 MB/s"},
        {"30 MB of it read", [&] { line.update(30 * MB); }, "2/2  65%  130 MB/s"},
        {"second file done", [&] { line.finishFile(100 * MB); }, "2/2  100%  200 MB/s"},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(FormatProgress(line.counts(), 1.0), std::string("\r\033[K") + step.shown)
            << step.step;
    }
}

TEST(FormatProgress, ShowsTheShareOrTheMegabytesDone) {
    const struct {
        ProgressCounts counts;
        double seconds;
        const char* shown;
    } cases[] = {
        {{3, 10, 42 * MB, 100 * MB}, 0.5, "3/10  42%  84 MB/s"},
        {{1, 1, 7 * MB, 0}, 2.0, "1/1  7 MB  4 MB/s"},            // standard input: no total
        {{1, 1, 150 * MB, 100 * MB}, 1.0, "1/1  100%  150 MB/s"}, // a file that grew
        {{1, 1, 0, 100 * MB}, 0.0, "1/1  0%  0 MB/s"},            // the very start
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatProgress(c.counts, c.seconds), std::string("\r\033[K") + c.shown);
}
