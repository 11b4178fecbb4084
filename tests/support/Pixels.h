#pragma once
// Reading back what a widget painted.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>

inline QImage Grab(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

inline std::uint32_t At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The smallest rectangle holding every pixel that passes the test.
template <class Test>
QRect BoundingBox(const QImage& image, const QRect& area, Test test)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(QColor(image.pixel(x, y))))
                box |= QRect(x, y, 1, 1);
    return box;
}
