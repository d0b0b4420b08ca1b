/*
 * Keeps the ordered paths and the set of their folded keys in step, and tells the observer, if one
 * is set, after each change is made.
 */
#include "FileQueue.h"

#include "CaseFold.h"
#include "Error.h"

namespace sorvinta {

std::string FullPathOf(const std::string& directory, const std::string& name) {
    return directory + "/" + name;
}

bool FileQueue::add(const std::string& path) {
    if (path.size() > MaxEntryLength)
        throw Error("Unable to insert a line");
    if (!keys_.insert(FoldedKey(path)).second)
        return false;
    entries_.push_back(path);
    if (observer_ != nullptr)
        observer_->entryAppended(path);
    return true;
}

std::size_t FileQueue::addAll(const std::string& directory, const std::vector<std::string>& names) {
    std::size_t added = 0;
    for (const std::string& name : names)
        added += add(FullPathOf(directory, name)) ? 1 : 0;
    return added;
}

void FileQueue::removeAt(std::size_t index) {
    // The key is computed from the entry, so this must come before the entry is erased; at()
    // throws on a bad index with nothing changed yet.
    keys_.erase(FoldedKey(entries_.at(index)));
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    if (observer_ != nullptr)
        observer_->entryRemoved(index);
}

void FileQueue::clear() {
    entries_.clear();
    keys_.clear();
    if (observer_ != nullptr)
        observer_->entriesCleared();
}

} // namespace sorvinta
