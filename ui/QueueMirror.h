// Keeps a list box showing the file queue, entry for entry, as the queue changes.
// Appends can be gathered and shown in one insertion, so that adding thousands
// of files costs the list one update instead of one per file:
//
//   QueueMirror mirror(ListBox1);
//   queue.setObserver(&mirror);
//   { QueueMirror::Gathered gathered(mirror); queue.addAll(directory, names); }
#pragma once

#include "FileQueue.h"

#include <string>
#include <vector>

class QListWidget;

namespace sorvinta {

class QueueMirror : public FileQueueObserver {
public:
    explicit QueueMirror(QListWidget* list) : list_(list) {}

    void entryAppended(const std::string& path) override;
    void entryRemoved(std::size_t index) override;
    void entriesCleared() override;

    // While one lives, appended entries wait and reach the list together when it
    // ends, also when the adding stopped at an error.
    class Gathered {
    public:
        explicit Gathered(QueueMirror& mirror) : mirror_(mirror) { mirror_.gathering_ = true; }
        ~Gathered() { mirror_.showGathered(); }
        Gathered(const Gathered&) = delete;
        Gathered& operator=(const Gathered&) = delete;

    private:
        QueueMirror& mirror_;
    };

private:
    // Wider than any screen: a path is never cut short by its row.
    static constexpr int RowWidth = 16384;

    void showGathered();
    void addItems(const std::vector<std::string>& paths);

    QListWidget* list_;
    bool gathering_ = false;
    std::vector<std::string> gathered_;
    int rowHeight_ = 0;
};

} // namespace sorvinta
