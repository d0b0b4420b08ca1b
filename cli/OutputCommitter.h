// The safe saves of a run into a folder, without waiting for each flush in turn.
//
//   OutputCommitter committer(report);
//   auto out = std::make_unique<SafeFileWriter>(path);
//   out->write(...);
//   committer.add(std::move(out)); // flushed by a helper thread, replaced later
//   committer.addFailure(message); // a file that failed, reported in its turn
//   committer.finish();            // every output in place, every failure told
//
// A flush waits for the disk, a millisecond or more per file, and while the file
// system commits it holds up the creation of the next files. So a helper thread
// flushes the written files in batches of a hundred or more, with one wait for
// the disk per batch (SafeFileWriter::FlushTogether), while the caller converts
// the next files. The outputs then replace their targets on the caller's thread
// in the order they were added, each once its own flush has succeeded, and the
// failures are reported in that same order; a file whose flush fails reports
// "Stream write error" and leaves its target alone. Once the last output of a
// batch is in place, each folder the batch's outputs went into is flushed, so
// their new names are on the disk before finish() returns; a folder whose flush
// fails reports "Stream write error". At most inFlight files are on their way
// at a time, so memory and open descriptors stay bounded.
#pragma once

#include "TextFile.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sorvinta::cli {

class OutputCommitter {
public:
    // Told each failure's message (an Error's what()), on the caller's thread.
    using Report = std::function<void(const std::string& message)>;

    static constexpr std::size_t DefaultInFlight = 256;

    explicit OutputCommitter(Report report, std::size_t inFlight = DefaultInFlight);
    // noted is told, in the same order, the note of each output once it is in place.
    OutputCommitter(Report report, Report noted, std::size_t inFlight = DefaultInFlight);
    OutputCommitter(const OutputCommitter&) = delete;
    OutputCommitter& operator=(const OutputCommitter&) = delete;
    // Finishes what is still on its way.
    ~OutputCommitter();

    // A writer that has every byte of its file, with a note to tell once it is in
    // place (none when empty); waits while too many are on their way.
    void add(std::unique_ptr<SafeFileWriter> output, std::string note = {});
    // A file that failed before its output was complete.
    void addFailure(std::string message);
    // Waits until no output on its way has this name part (as given or as the
    // file it really replaces), so that reading a file of that name sees what
    // the outputs before have made of it.
    void settle(const std::string& name);
    // Waits for every flush, replaces the targets and reports the failures.
    void finish();

private:
    struct Entry {
        std::unique_ptr<SafeFileWriter> output; // none for a failure
        std::string name;                       // the name part of its target
        std::string error;                      // set by a failed flush or a failure
        std::string note;                       // told once the output is in place
        bool flushed = false;
        bool endsBatch = false; // the last of the files flushed together
    };

    void enqueue(Entry entry);
    void flushLoop();
    void syncWindow();
    // Replaces the first entry's target (or reports its failure) once it is flushed.
    void retireFirst(std::unique_lock<std::mutex>& lock);
    void complete(Entry& entry);
    void noteUnflushed(const std::string& folder);
    void flushFolders();
    bool onItsWay(const std::string& name) const;

    Report report_;
    Report noted_;
    std::size_t inFlight_;
    std::size_t batch_; // written files that make a batch worth flushing
    std::mutex mutex_;
    std::condition_variable work_, flushed_;
    std::deque<Entry> entries_;  // in the order added; references stay valid
    std::deque<Entry*> toFlush_; // entries the helper has not taken yet
    bool waiting_ = false;       // the caller waits for the first entry
    bool stopping_ = false;
    // Where outputs were put in place since the last folder flush; the caller's thread only.
    std::vector<std::string> unflushedFolders_;
    std::thread flusher_; // last: it starts once everything else is made
};

} // namespace sorvinta::cli
