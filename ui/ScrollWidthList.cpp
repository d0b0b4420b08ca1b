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
    // A fixed scroll bar: one that came and went with the range would change the
    // viewport's width, and with it the range, over and over.
    setHorizontalScrollBarPolicy(pixels > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    updateGeometries();
}

void ScrollWidthList::updateGeometries() {
    QListWidget::updateGeometries();
    const int range = std::max(0, scrollWidth_ - viewport()->width());
    horizontalScrollBar()->setRange(0, range);
}

} // namespace sorvinta
