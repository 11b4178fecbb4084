/*
 * Draws a button entirely from a few stored values. Each setter stores its value, bounded where it
 * is a number, and calls update(), which schedules a repaint. paintEvent then derives the face and
 * bevel tones from the one base colour with Lighter and Darker and paints in layers: face, bevel,
 * border, caption.
 */
#include "vcl/ColorButton.h"

#include <QPainter>
#include <algorithm>

#include "vcl/GradientPanel.h"

namespace {
// The face runs from this tone above to this tone below its colour.
constexpr int FaceTopContrast = 5;
constexpr int FaceBottomContrast = 1;

int Contrast(int value) { return std::clamp(value, 0, 9); }
}  // namespace

TColorButton::TColorButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt does not clear the background for this widget, so paintEvent must cover every pixel; the
    // face rows do.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColorButton::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void TColorButton::setBorderColor(const QColor& color)
{
    borderColor_ = color;
    update();
}

void TColorButton::setBevelWidth(int width)
{
    bevelWidth_ = std::max(0, width);
    update();
}

void TColorButton::setContrastHighlight(int contrast)
{
    contrastHighlight_ = Contrast(contrast);
    update();
}

void TColorButton::setContrastShadow(int contrast)
{
    contrastShadow_ = Contrast(contrast);
    update();
}

QColor TColorButton::Lighter(const QColor& color, int contrast)
{
    // Moves each channel by c tenths of its distance to 255, rounded down: 242 at contrast 5 gives
    // 242 + 65 / 10 = 248.
    const auto up = [c = Contrast(contrast)](int v) { return v + (255 - v) * c / 10; };
    return QColor(up(color.red()), up(color.green()), up(color.blue()));
}

QColor TColorButton::Darker(const QColor& color, int contrast)
{
    const auto down = [c = Contrast(contrast)](int v) { return v * (10 - c) / 10; };
    return QColor(down(color.red()), down(color.green()), down(color.blue()));
}

QSize TColorButton::sizeHint() const
{
    const QSize caption = fontMetrics().size(Qt::TextSingleLine, text());
    const int frame = 2 * (1 + bevelWidth_);
    return {std::max(75, caption.width() + frame + 8), std::max(25, caption.height() + frame + 4)};
}

void TColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();

    // The face shading stays the same when pressed; only the bevel turns over.
    const QColor faceTop = Lighter(color_, FaceTopContrast);
    const QColor faceBottom = Darker(color_, FaceBottomContrast);
    for (int y = 0; y < h; ++y)
        painter.fillRect(0, y, w, 1, TGradientPanel::Blend(faceTop, faceBottom, y, h));

    const bool pressed = isDown();
    const QColor light = Lighter(color_, contrastHighlight_);
    const QColor dark = Darker(color_, contrastShadow_);
    const QColor& topLeft = pressed ? dark : light;
    const QColor& bottomRight = pressed ? light : dark;
    // Each pass draws one ring further in. The top and left strips stop one pixel short, so the
    // top right and bottom left corners take the bottomRight tone. The break stops when a small
    // button has no room left.
    for (int i = 0; i < bevelWidth_; ++i) {
        const int left = 1 + i, top = 1 + i, right = w - 2 - i, bottom = h - 2 - i;
        if (right < left || bottom < top)
            break;
        painter.fillRect(left, top, right - left, 1, topLeft);
        painter.fillRect(left, top, 1, bottom - top, topLeft);
        painter.fillRect(left, bottom, right - left + 1, 1, bottomRight);
        painter.fillRect(right, top, 1, bottom - top + 1, bottomRight);
    }

    painter.setPen(borderColor_);
    // A one-pixel outline covers one pixel more than the given width and height, hence w - 1 and h
    // - 1.
    painter.drawRect(0, 0, w - 1, h - 1);

    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    const int inset = 1 + bevelWidth_;
    QRect area = rect().adjusted(inset, inset, -inset, -inset);
    if (pressed)
        area.translate(0, 1);
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
}
