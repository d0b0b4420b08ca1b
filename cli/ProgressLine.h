// The progress display on a terminal: one line on standard error, redrawn a few
// times a second with the file's number, the total, the share of bytes done and
// the rate. A disabled one prints nothing at all.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace sorvinta::cli {

class ProgressLine {
public:
    // totalBytes may be 0 when unknown (standard input); the share is then left out.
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

private:
    using Clock = std::chrono::steady_clock;

    void draw();

    bool enabled_;
    std::FILE* out_;
    int totalFiles_;
    std::uint64_t totalBytes_;
    int file_ = 0;
    std::uint64_t doneBefore_ = 0; // bytes of the finished files
    std::uint64_t done_ = 0;       // doneBefore_ plus the current file's
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDraw_ = start_;
    bool shown_ = false;
};

} // namespace sorvinta::cli
