#include "QueueMirror.h"

#include "FileNames.h"

#include <QListWidget>

namespace sorvinta {

void QueueMirror::entryAppended(const std::string& path) {
    if (gathering_)
        gathered_.push_back(path);
    else
        addItems({path});
}

void QueueMirror::entryRemoved(std::size_t index) {
    delete list_->takeItem(static_cast<int>(index));
    list_->viewport()->update();
}

void QueueMirror::entriesCleared() {
    gathered_.clear();
    list_->clear();
}

// Every entry is a full row of one height, so that laying the list out (before
// each paint of a batch run) costs no measuring of its texts.
void QueueMirror::addItems(const std::vector<std::string>& paths) {
    if (rowHeight_ == 0) {
        list_->addItem(QStringLiteral("X"));
        rowHeight_ = list_->sizeHintForRow(0);
        delete list_->takeItem(0);
    }
    const QFont font = list_->font();
    for (const std::string& path : paths) {
        auto* item = new QListWidgetItem;
        ShowPathOn(item, path, font);
        item->setSizeHint(QSize(RowWidth, rowHeight_));
        list_->addItem(item);
    }
}

void QueueMirror::showGathered() {
    gathering_ = false;
    if (!gathered_.empty())
        addItems(gathered_);
    gathered_.clear();
}

} // namespace sorvinta
