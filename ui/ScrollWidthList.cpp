#include "ScrollWidthList.h"

#include <QScrollBar>

#include <algorithm>

namespace sorvinta {

ScrollWidthList::ScrollWidthList(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ScrollWidthList::setScrollWidth(int pixels) {
    scrollWidth_ = pixels;
    setHorizontalScrollBarPolicy(pixels > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateGeometries();
}

void ScrollWidthList::updateGeometries() {
    QListWidget::updateGeometries();
    const int range = std::max(0, scrollWidth_ - viewport()->width());
    horizontalScrollBar()->setRange(0, range);
}

} // namespace sorvinta
