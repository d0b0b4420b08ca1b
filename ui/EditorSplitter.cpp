#include "EditorSplitter.h"

#include <QMouseEvent>
#include <QSplitterHandle>

namespace sorvinta {

namespace {

// Qt's own handle collapses a pane only once it is dragged well below the
// pane's minimum; this one snaps the upper pane shut at CollapseAt.
class EditorSplitterHandle : public QSplitterHandle {
public:
    explicit EditorSplitterHandle(QSplitter* parent) : QSplitterHandle(Qt::Vertical, parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            grabOffset_ = event->position().toPoint().y();
        QSplitterHandle::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) {
            QSplitterHandle::mouseMoveEvent(event);
            return;
        }
        const int pos =
            splitter()->mapFromGlobal(event->globalPosition().toPoint()).y() - grabOffset_;
        moveSplitter(pos <= EditorSplitter::CollapseAt ? 0 : pos);
    }

private:
    int grabOffset_ = 0;
};

} // namespace

EditorSplitter::EditorSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    setOpaqueResize(true);
}

QSplitterHandle* EditorSplitter::createHandle() {
    return new EditorSplitterHandle(this);
}

} // namespace sorvinta
