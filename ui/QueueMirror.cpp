#include "QueueMirror.h"

#include "FileControls.h"

#include <QListWidget>

namespace sorvinta {

void QueueMirror::entryAppended(const std::string& path) {
    if (gathering_)
        gathered_ << FromLocalPath(path);
    else
        addItems({FromLocalPath(path)});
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
void QueueMirror::addItems(const QStringList& paths) {
    if (rowHeight_ == 0) {
        list_->addItem(QStringLiteral("X"));
        rowHeight_ = list_->sizeHintForRow(0);
        delete list_->takeItem(0);
    }
    for (const QString& path : paths) {
        auto* item = new QListWidgetItem(path);
        item->setSizeHint(QSize(RowWidth, rowHeight_));
        list_->addItem(item);
    }
}

void QueueMirror::showGathered() {
    gathering_ = false;
    if (!gathered_.isEmpty())
        addItems(gathered_);
    gathered_.clear();
}

} // namespace sorvinta
