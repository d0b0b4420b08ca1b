// The file queue: the ordered list of full paths a batch run converts, head
// first, never holding two paths that are equal ignoring case.
//
//   FileQueue queue;
//   queue.add(FullPathOf("/texts", "a.wml"));   // true: "/texts/a.wml" appended
//   queue.add("/TEXTS/A.WML");                  // false: already queued
//   queue.addAll("/texts", {"a.wml", "b.wml"}); // 1: only "/texts/b.wml" appended
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvinta {

// The path of a listed file: the directory, one "/" and the name. The "/" is
// always inserted, so a file of the root "/" is "//name".
std::string FullPathOf(const std::string& directory, const std::string& name);

// Told of every change, so that a list on screen can mirror the queue.
class FileQueueObserver {
public:
    virtual ~FileQueueObserver() = default;
    virtual void entryAppended(const std::string& path) = 0;
    virtual void entryRemoved(std::size_t index) = 0;
    virtual void entriesCleared() = 0;
};

class FileQueue {
public:
    // The longest entry, in bytes; a path the system can open is never longer.
    static constexpr std::size_t MaxEntryLength = 4095;

    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The entry at a 0-based index; index must be below count().
    const std::string& entry(std::size_t index) const { return entries_.at(index); }
    const std::string& head() const { return entry(0); }
    const std::vector<std::string>& entries() const { return entries_; }

    // Add one: appends path unless an equal entry is queued; tells which.
    // Throws "Unable to insert a line" for an entry over MaxEntryLength.
    bool add(const std::string& path);

    // Add all: adds the full path of each name of the directory in turn, each
    // compared with every entry queued at that moment, those just added included.
    // Gives the number appended. When one is refused, those before it stay.
    std::size_t addAll(const std::string& directory, const std::vector<std::string>& names);

    // Deletes the entry at index (below count()); the later ones move up.
    void removeAt(std::size_t index);
    void removeHead() { removeAt(0); }
    void clear();

    // The observer (or none) told of every later change; it must outlive the queue's use.
    void setObserver(FileQueueObserver* observer) { observer_ = observer; }

private:
    std::vector<std::string> entries_;
    // The folded keys of the entries, so the duplicate test costs one look-up
    // instead of a comparison with every entry.
    std::unordered_set<std::u32string> keys_;
    FileQueueObserver* observer_ = nullptr;
};

} // namespace sorvinta
