// The splitter between the two editors of the page "Один файл": dragging it
// resizes the panes live; the lower pane keeps at least 30 pixels, and an upper
// pane dragged to 30 pixels or less collapses to nothing.
#pragma once

#include <QSplitter>

namespace sorvinta {

class EditorSplitter : public QSplitter {
public:
    // The heights at or below which the upper pane collapses, and that the lower
    // one never goes below.
    static constexpr int CollapseAt = 30;
    static constexpr int LowerMinimum = 30;

    explicit EditorSplitter(QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

} // namespace sorvinta
