#include "ProgressLine.h"

namespace sorvinta::cli {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(200);

} // namespace

ProgressLine::ProgressLine(bool enabled, std::FILE* out, int totalFiles, std::uint64_t totalBytes)
    : enabled_(enabled), out_(out), totalFiles_(totalFiles), totalBytes_(totalBytes) {}

void ProgressLine::startFile(int number) {
    file_ = number;
    done_ = doneBefore_;
}

void ProgressLine::update(std::uint64_t fileBytesDone) {
    done_ = doneBefore_ + fileBytesDone;
    if (!enabled_)
        return;
    const auto now = Clock::now();
    if (now - lastDraw_ < RedrawInterval)
        return;
    lastDraw_ = now;
    draw();
}

void ProgressLine::finishFile(std::uint64_t fileSize) {
    doneBefore_ += fileSize;
    update(fileSize);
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
    const double rate = seconds > 0 ? static_cast<double>(done_) / 1e6 / seconds : 0;
    if (totalBytes_ > 0) {
        const auto percent = static_cast<unsigned>(done_ * 100 / totalBytes_);
        std::fprintf(out_, "\r\033[K%d/%d  %u%%  %.0f MB/s", file_, totalFiles_,
                     percent > 100 ? 100 : percent, rate);
    } else {
        std::fprintf(out_, "\r\033[K%d/%d  %.0f MB  %.0f MB/s", file_, totalFiles_,
                     static_cast<double>(done_) / 1e6, rate);
    }
    std::fflush(out_);
    shown_ = true;
}

} // namespace sorvinta::cli
