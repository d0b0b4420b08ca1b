// The progress display on a terminal: one line on standard error, redrawn a few
// times a second with the file's number, the total, the share of bytes done and
// the rate. A disabled one prints nothing at all.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace sorvinta::cli {

// What the line tells.
struct ProgressCounts {
    int file = 0; // the current file's number, 1-based
    int totalFiles = 0;
    std::uint64_t doneBytes = 0;  // of the finished files and the current one
    std::uint64_t totalBytes = 0; // 0 when unknown (standard input)
};

// The line as drawn, after seconds of the run: "\r\033[K3/10  42%  120 MB/s",
// or with the megabytes done instead of the share when the total is unknown.
std::string FormatProgress(const ProgressCounts& counts, double seconds);

class ProgressLine {
public:
    ProgressLine(bool enabled, std::FILE* out, int totalFiles, std::uint64_t totalBytes);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { clear(); }

    // Begins file number (1-based); bytes of the files before it count as done.
    void startFile(int number);
    // The bytes of the current file read so far.
    void update(std::uint64_t fileBytesDone);
    // Ends the current file, whose size now counts as done.
    void finishFile(std::uint64_t fileSize);
    // Removes the line, so that a message can be printed in its place.
    void clear();

    const ProgressCounts& counts() const { return counts_; }

private:
    using Clock = std::chrono::steady_clock;

    void draw();

    bool enabled_;
    std::FILE* out_;
    ProgressCounts counts_;
    std::uint64_t doneBefore_ = 0; // bytes of the finished files
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDraw_ = start_;
    bool shown_ = false;
};

} // namespace sorvinta::cli
