// A list box with a horizontal scroll range of its own: lines wider than the list
// scroll into view up to that width and no further. Without a range there is no
// horizontal scrolling at all.
#pragma once

#include <QListWidget>

namespace sorvinta {

class ScrollWidthList : public QListWidget {
public:
    explicit ScrollWidthList(QWidget* parent = nullptr);

    int scrollWidth() const { return scrollWidth_; }
    void setScrollWidth(int pixels);

protected:
    void updateGeometries() override;

private:
    int scrollWidth_ = 0;
};

} // namespace sorvinta
