/*
 * Paints a widget as one-pixel bands running from a start to an end colour, then draws an optional
 * one-line caption on top. Each setter stores its value and calls update(), so several changes in
 * a row can share one repaint. paintEvent reads the stored values afresh and asks Blend for the
 * colour of each band.
 */
#include "vcl/GradientPanel.h"

#include <QPainter>

TGradientPanel::TGradientPanel(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradientPanel::setColorStart(const QColor& color)
{
    colorStart_ = color;
    update();
}

void TGradientPanel::setColorEnd(const QColor& color)
{
    colorEnd_ = color;
    update();
}

void TGradientPanel::setDirection(Direction direction)
{
    direction_ = direction;
    update();
}

void TGradientPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TGradientPanel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void TGradientPanel::setPadding(int padding)
{
    padding_ = padding;
    update();
}

QColor TGradientPanel::Blend(const QColor& start, const QColor& end, int at, int length)
{
    // A single band would make the divisor below zero.
    if (length <= 1)
        return start;
    // Multiplying before the integer division keeps the steps even: 0 to 255 over 5 bands gives 0,
    // 63, 127, 191, 255. Alpha is not mixed, so every band is opaque, as WA_OpaquePaintEvent
    // requires.
    const auto mix = [at, last = length - 1](int a, int b) { return a + (b - a) * at / last; };
    return QColor(mix(start.red(), end.red()), mix(start.green(), end.green()), mix(start.blue(), end.blue()));
}

void TGradientPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // One band per pixel row or column keeps the edges exact, which QLinearGradient does not.
    const bool down = direction_ == drTopToBottom;
    const int length = down ? height() : width();
    for (int at = 0; at < length; ++at) {
        const QColor band = Blend(colorStart_, colorEnd_, at, length);
        if (down)
            painter.fillRect(0, at, width(), 1, band);
        else
            painter.fillRect(at, 0, 1, height(), band);
    }
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QRect area = rect().adjusted(padding_, padding_, -padding_, -padding_);
        painter.drawText(area, static_cast<int>(alignment_) | Qt::TextSingleLine, caption_);
    }
}
