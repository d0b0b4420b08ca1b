#include "OutputCommitter.h"

#include "Error.h"

#include <algorithm>

namespace sorvinta::cli {

OutputCommitter::OutputCommitter(Report report, std::size_t inFlight)
    : OutputCommitter(std::move(report), Report(), inFlight) {}

OutputCommitter::OutputCommitter(Report report, Report noted, std::size_t inFlight)
    : report_(std::move(report)), noted_(std::move(noted)),
      inFlight_(std::max<std::size_t>(inFlight, 1)),
      batch_(std::max<std::size_t>(inFlight_ / 2, 1)), flusher_([this] { flushLoop(); }) {}

OutputCommitter::~OutputCommitter() {
    finish();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    flusher_.join();
}

void OutputCommitter::add(std::unique_ptr<SafeFileWriter> output, std::string note) {
    Entry entry;
    entry.name = ExtractFileName(output->target());
    entry.output = std::move(output);
    entry.note = std::move(note);
    enqueue(std::move(entry));
}

void OutputCommitter::addFailure(std::string message) {
    Entry entry;
    entry.error = std::move(message);
    entry.flushed = true;
    enqueue(std::move(entry));
}

void OutputCommitter::enqueue(Entry entry) {
    std::unique_lock lock(mutex_);
    while (!entries_.empty() && (entries_.size() >= inFlight_ || entries_.front().flushed))
        retireFirst(lock);
    entries_.push_back(std::move(entry));
    if (entries_.back().flushed)
        return;
    toFlush_.push_back(&entries_.back());
    lock.unlock();
    work_.notify_one();
}

void OutputCommitter::settle(const std::string& name) {
    std::unique_lock lock(mutex_);
    while (onItsWay(name))
        retireFirst(lock);
}

void OutputCommitter::finish() {
    std::unique_lock lock(mutex_);
    while (!entries_.empty())
        retireFirst(lock);
}

bool OutputCommitter::onItsWay(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.output && entry.name == name; });
}

// Flushes the written files together once there are enough of them for one wait
// to be worth it, or as soon as the caller waits for one; while a batch waits
// for the disk, the next one gathers.
void OutputCommitter::flushLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] {
            return stopping_ || toFlush_.size() >= batch_ || (waiting_ && !toFlush_.empty());
        });
        if (toFlush_.empty())
            return;
        std::vector<Entry*> batch(toFlush_.begin(), toFlush_.end());
        toFlush_.clear();
        lock.unlock();
        std::vector<SafeFileWriter*> writers;
        for (Entry* entry : batch)
            writers.push_back(entry->output.get());
        std::vector<std::string> errors = SafeFileWriter::FlushTogether(writers);
        lock.lock();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i]->error = std::move(errors[i]);
            batch[i]->flushed = true;
        }
        batch.back()->endsBatch = true;
        flushed_.notify_all();
    }
}

// The lock is let go while the target is replaced and the failure reported, so
// that the helper goes on flushing meanwhile; only this thread removes entries.
void OutputCommitter::retireFirst(std::unique_lock<std::mutex>& lock) {
    if (!entries_.front().flushed) {
        waiting_ = true;
        work_.notify_one();
        flushed_.wait(lock, [&] { return entries_.front().flushed; });
        waiting_ = false;
    }
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    lock.unlock();
    complete(entry);
    lock.lock();
}

void OutputCommitter::complete(Entry& entry) {
    if (entry.output && entry.error.empty()) {
        try {
            entry.output->replace();
            noteUnflushed(entry.output->folder());
        } catch (const Error& failure) {
            entry.error = failure.detailed();
        }
    }
    if (!entry.error.empty())
        report_(entry.error);
    else if (!entry.note.empty() && noted_)
        noted_(entry.note);
    if (entry.endsBatch)
        flushFolders();
}

void OutputCommitter::noteUnflushed(const std::string& folder) {
    if (std::find(unflushedFolders_.begin(), unflushedFolders_.end(), folder) ==
        unflushedFolders_.end())
        unflushedFolders_.push_back(folder);
}

// Once per batch: one flush of a folder puts every name given in it on the disk.
void OutputCommitter::flushFolders() {
    for (const std::string& folder : unflushedFolders_) {
        try {
            FlushFolder(folder);
        } catch (const Error& failure) {
            report_(failure.detailed());
        }
    }
    unflushedFolders_.clear();
}

} // namespace sorvinta::cli
