// Questions about what the window paints, for the tests that look at the screen.
//
//   const QImage screen = OnScreen(form);   // what the screen holds now
//   const QImage truth = Rendered(form);    // what the controls would paint now
//   QVERIFY(SameIn(screen, truth, AreaOf(form, form->L1)));
//   QVERIFY(HasInk(screen, AreaOf(form, form->L1)));
//
// On the offscreen platform a window's screen is the backing store that Qt has
// flushed, so OnScreen shows only what was really painted, not what is pending.
#pragma once

#include <QImage>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <map>

namespace sorvinta::test {

inline QImage OnScreen(QWidget* window) {
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

inline QImage Rendered(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A control's rectangle in its window's coordinates.
inline QRect AreaOf(const QWidget* window, const QWidget* control) {
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

inline bool SameIn(const QImage& a, const QImage& b, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// The bounding box of the pixels that differ between two pictures of one size.
inline QRect ChangedArea(const QImage& a, const QImage& b) {
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

// The colour that fills most of an area.
inline QRgb FillColour(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (const auto& [colour, count] : counts)
        if (count > mostCount)
            most = colour, mostCount = count;
    return most;
}

// True when some pixel of the area is clearly darker than the area's fill: text
// or a drawing stands there.
inline bool HasInk(const QImage& image, const QRect& area) {
    const int background = qGray(FillColour(image, area));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (background - qGray(image.pixel(x, y)) > 80)
                return true;
    return false;
}

} // namespace sorvinta::test
