#include "QueueMirror.h"

#include "FileControls.h"

#include <QListWidget>

namespace sorvinta {

void QueueMirror::entryAppended(const std::string& path) {
    if (gathering_)
        gathered_ << FromLocalPath(path);
    else
        list_->addItem(FromLocalPath(path));
}

void QueueMirror::entryRemoved(std::size_t index) {
    delete list_->takeItem(static_cast<int>(index));
    list_->viewport()->update();
}

void QueueMirror::entriesCleared() {
    gathered_.clear();
    list_->clear();
}

void QueueMirror::showGathered() {
    gathering_ = false;
    if (!gathered_.isEmpty())
        list_->addItems(gathered_);
    gathered_.clear();
}

} // namespace sorvinta
