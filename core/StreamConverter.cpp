#include "StreamConverter.h"

#include "Error.h"
#include "FileDescriptor.h"
#include "Unconverted.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvinta {

namespace {

// Left unwritten, so that pages a small input never reaches cost nothing.
std::unique_ptr<char[]> UninitializedBuffer(std::size_t size) {
    return std::unique_ptr<char[]>(new char[size]);
}

} // namespace

// Hands full output blocks to write, on a helper thread once there is more than
// one block, so that writing overlaps converting. A few blocks circulate between
// the two threads; the converting side waits when all of them are being written.
class WritePipeline {
    using OutputBlock = StreamConverter::OutputBlock;

public:
    // Borrows its blocks from the converter's spare ones, making what is missing.
    WritePipeline(const WriteBlock& write, std::size_t capacity,
                  std::vector<StreamConverter::OutputBlock>& spare)
        : write_(write), spare_(spare) {
        while (free_.size() < BlockCount && !spare_.empty()) {
            free_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
        while (free_.size() < BlockCount)
            free_.push_back(OutputBlock{UninitializedBuffer(capacity + CodeIndex::Slack), 0});
    }
    WritePipeline(const WritePipeline&) = delete;
    WritePipeline& operator=(const WritePipeline&) = delete;
    // Left early (a read failed): what is still queued is dropped, not written.
    ~WritePipeline() {
        {
            std::lock_guard lock(mutex_);
            full_.clear();
            stopping_ = true;
        }
        changed_.notify_all();
        if (writer_.joinable())
            writer_.join();
        for (OutputBlock& block : free_)
            spare_.push_back(std::move(block));
    }

    // A block to fill; waits for one the writer is done with.
    OutputBlock take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !free_.empty() || failure_; });
        rethrowFailure();
        OutputBlock block = std::move(free_.front());
        free_.pop_front();
        block.length = 0;
        return block;
    }

    // A block taken but never given (its file failed), back among the free ones.
    void keep(OutputBlock block) {
        if (!block.bytes)
            return; // handed on already
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(block));
    }

    // Queues a filled block for writing, starting the writer on the first one.
    void give(OutputBlock block) {
        if (!writer_.joinable())
            writer_ = std::thread([this] { writeLoop(); });
        {
            std::lock_guard lock(mutex_);
            rethrowFailure();
            full_.push_back(std::move(block));
        }
        changed_.notify_all();
    }

    // Writes the last block and waits until everything is written. Output that
    // never filled a block is written right here, with no thread at all.
    void finish(OutputBlock last) {
        if (!writer_.joinable()) {
            // Back among the free blocks before the write, which may throw.
            free_.push_back(std::move(last));
            const OutputBlock& block = free_.back();
            if (block.length > 0)
                write_(std::string_view(block.bytes.get(), block.length));
            return;
        }
        give(std::move(last));
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        writer_.join();
        std::lock_guard lock(mutex_);
        rethrowFailure();
    }

private:
    static constexpr std::size_t BlockCount = 6;

    void rethrowFailure() const {
        if (failure_)
            std::rethrow_exception(failure_);
    }

    void writeLoop() {
        for (;;) {
            OutputBlock block;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !full_.empty() || stopping_; });
                if (full_.empty())
                    return;
                block = std::move(full_.front());
                full_.pop_front();
            }
            try {
                if (block.length > 0)
                    write_(std::string_view(block.bytes.get(), block.length));
            } catch (...) {
                std::lock_guard lock(mutex_);
                failure_ = std::current_exception();
                full_.clear();
                changed_.notify_all();
                return;
            }
            {
                std::lock_guard lock(mutex_);
                free_.push_back(std::move(block));
            }
            changed_.notify_all();
        }
    }

    const WriteBlock& write_;
    std::vector<OutputBlock>& spare_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<OutputBlock> free_, full_;
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::thread writer_;
};

StreamConverter::StreamConverter(const CodeIndex& index, StreamBlockSizes sizes)
    : index_(&index), sizes_(sizes) {
    for (int c = 0; c < 256; ++c) {
        if (const std::string* code = index.code(static_cast<unsigned char>(c)))
            longestReplacement_ = std::max(longestReplacement_, code->size() + 4);
    }
    sizes_.input = std::max<std::size_t>(sizes_.input, 1);
    sizes_.output = std::max(sizes_.output, longestReplacement_);
}

StreamConverter::StreamConverter(const Utf8CodeIndex& index, StreamBlockSizes sizes)
    : utf8_(&index), sizes_(sizes), longestReplacement_(index.longestPerByte()) {
    sizes_.input = std::max<std::size_t>(sizes_.input, 1);
    // Each step takes room / longestReplacement_ bytes: a block then always
    // has room for a whole four-byte sequence.
    sizes_.output = std::max(sizes_.output, 4 * longestReplacement_);
}

void StreamConverter::convert(const ReadBlock& read, const WriteBlock& write,
                              const StreamProgress& progress, StreamOptions options) {
    options_ = options;
    // The buffers live as long as the converter, and every output block comes
    // back to it, so a run over many small files costs no fresh memory per file.
    if (!input_)
        input_ = UninitializedBuffer(sizes_.input);
    normalized_.reserve(2 * sizes_.input); // every lone LF or CR may become two bytes
    WritePipeline pipeline(write, sizes_.output, spareBlocks_);
    OutputBlock out = pipeline.take();
    try {
        convertInto(read, progress, pipeline, out);
    } catch (...) {
        pipeline.keep(std::move(out));
        throw;
    }
    pipeline.finish(std::move(out));
}

// Fills out and hands each full block to the pipeline; out holds the last,
// partly filled block at the end.
void StreamConverter::convertInto(const ReadBlock& read, const StreamProgress& progress,
                                  WritePipeline& pipeline, OutputBlock& out) {
    LineBreakNormalizer normalizer;
    std::uint64_t bytesRead = 0;
    atStart_ = true;
    carry_.clear();
    rawBefore_ = 0;
    lastGot_ = 0;
    blockCarry_.clear();
    while (!normalizer.ended()) {
        const std::size_t got = read(input_.get(), sizes_.input);
        if (got == 0)
            break;
        rawBefore_ = bytesRead;
        lastGot_ = got;
        bytesRead += got;
        blockCarry_ = carry_;
        // Without a carried sequence, a block that needs no change is converted
        // where it was read.
        const std::string_view block(input_.get(), got);
        std::string_view rest;
        if (carry_.empty()) {
            rest = normalizer.normalize(block, normalized_);
        } else {
            normalized_ = carry_;
            normalizer.feed(block, normalized_);
            rest = normalized_;
        }
        carry_.clear();
        while (!rest.empty()) {
            const std::size_t taken = convertPart(rest, out, false);
            if (taken > 0) {
                rest.remove_prefix(taken);
                continue;
            }
            if (utf8_ != nullptr && rest.size() < 4 && BeginsUtf8Sequence(rest)) {
                carry_ = rest; // the rest of this character comes with the next block
                break;
            }
            pipeline.give(std::move(out));
            out = pipeline.take();
        }
        if (progress)
            progress(bytesRead);
    }
    // A sequence cut by the end of the text is no character: its bytes stay.
    if (!carry_.empty() && convertPart(carry_, out, true) == 0) {
        pipeline.give(std::move(out));
        out = pipeline.take();
        convertPart(carry_, out, true);
    }
}

// Each step converts as much as surely fits in the room left, so the block's
// end is never passed, whatever the codes' lengths.
std::size_t StreamConverter::convertPart(std::string_view rest, OutputBlock& out, bool last) {
    const std::size_t room = sizes_.output - out.length;
    const std::size_t take = std::min(rest.size(), room / longestReplacement_);
    if (take == 0)
        return 0;
    char* dst = out.bytes.get() + out.length;
    char* end = nullptr;
    std::size_t taken = take;
    if (index_ != nullptr) {
        end = index_->convertInto(rest.substr(0, take), dst);
        if (options_.unconverted != nullptr)
            options_.unconverted->feed(rest.substr(0, take));
    } else {
        std::uint64_t unconverted = 0;
        const Utf8CodeIndex::Step step =
            utf8_->convertInto(rest.substr(0, take), dst, !last || take < rest.size(), atStart_,
                               UINT64_MAX, options_.invalidUtf8Name != nullptr, &unconverted);
        end = step.end;
        taken = step.consumed;
        if (step.invalid)
            failAtInvalidByte();
        if (options_.unconverted != nullptr)
            options_.unconverted->feedCounted(rest.substr(0, taken), unconverted);
    }
    out.length = static_cast<std::size_t>(end - out.bytes.get());
    if (taken > 0)
        atStart_ = false;
    return taken;
}

// The converter met the invalid byte in the normalised text, whose positions
// are not the file's; the raw bytes of the last block, after the sequence
// carried into it, hold it too, and a plain check of them tells where.
void StreamConverter::failAtInvalidByte() const {
    const std::string& name = *options_.invalidUtf8Name;
    Utf8StreamCheck check(name, rawBefore_ - blockCarry_.size());
    check.feed(blockCarry_);
    check.feed(std::string_view(input_.get(), lastGot_));
    check.finish();
    throw InvalidUtf8(name, rawBefore_ + 1); // not reached: the check found it
}

InputFile::InputFile(const std::string& path) : name_(path) {
    struct stat st {};
    owned_ = OpenInput(path, path, &st);
    fd_ = owned_.get();
    if (S_ISREG(st.st_mode))
        size_ = static_cast<std::uint64_t>(st.st_size);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

InputFile InputFile::standardInput(const std::string& name) {
    InputFile in;
    in.fd_ = STDIN_FILENO;
    in.name_ = name;
    struct stat st {};
    if (::fstat(in.fd_, &st) == 0 && S_ISREG(st.st_mode))
        in.size_ = static_cast<std::uint64_t>(st.st_size);
    return in;
}

std::size_t InputFile::read(char* dst, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(fd_, dst, capacity);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw CannotOpenFile(name_, errno);
    }
}

void WriteAllTo(int fd, std::string_view bytes) {
    if (!WriteAll(fd, bytes))
        throw StreamWriteError("standard output", errno);
}

} // namespace sorvinta
