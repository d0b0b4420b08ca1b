/*
 * Keeps a running byte count over all files and redraws one terminal line from it. Each file goes
 * through startFile, update as it is read, then finishFile, which moves its size into the total
 * that the next file starts from.
 */
#include "ProgressLine.h"

namespace sorvinta::cli {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(200);

} // namespace

std::string FormatProgress(const ProgressCounts& counts, double seconds) {
    const double done = static_cast<double>(counts.doneBytes);
    const double rate = seconds > 0 ? done / 1e6 / seconds : 0;
    char line[128];
    if (counts.totalBytes > 0) {
        // Integer division rounds down, so 299 of 300 bytes shows 99%; the cap below holds the
        // share at 100 when more bytes are read than the total announced.
        const std::uint64_t percent = counts.doneBytes * 100 / counts.totalBytes;
        std::snprintf(line, sizeof line, "\r\033[K%d/%d  %u%%  %.0f MB/s", counts.file,
                      counts.totalFiles, static_cast<unsigned>(percent > 100 ? 100 : percent),
                      rate);
    } else {
        std::snprintf(line, sizeof line, "\r\033[K%d/%d  %.0f MB  %.0f MB/s", counts.file,
                      counts.totalFiles, done / 1e6, rate);
    }
    return line;
}

ProgressLine::ProgressLine(bool enabled, std::FILE* out, int totalFiles, std::uint64_t totalBytes)
    : enabled_(enabled), out_(out) {
    counts_.totalFiles = totalFiles;
    counts_.totalBytes = totalBytes;
}

void ProgressLine::startFile(int number) {
    counts_.file = number;
    counts_.doneBytes = doneBefore_;
}

void ProgressLine::update(std::uint64_t fileBytesDone) {
    // Counted before the enabled test, so counts() is right for a disabled line too.
    counts_.doneBytes = doneBefore_ + fileBytesDone;
    if (!enabled_)
        return;
    const auto now = Clock::now();
    // lastDraw_ begins at the start time, so a run shorter than the interval draws nothing.
    if (now - lastDraw_ < RedrawInterval)
        return;
    lastDraw_ = now;
    draw();
}

void ProgressLine::finishFile(std::uint64_t fileSize) {
    // Must come before the addition: with 10 bytes done before and a file of 5, the reverse order
    // would show 20 instead of 15.
    update(fileSize);
    doneBefore_ += fileSize;
}

void ProgressLine::clear() {
    if (!shown_)
        return;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
    shown_ = false;
}

void ProgressLine::draw() {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    std::fputs(FormatProgress(counts_, seconds).c_str(), out_);
    std::fflush(out_);
    shown_ = true;
}

} // namespace sorvinta::cli
