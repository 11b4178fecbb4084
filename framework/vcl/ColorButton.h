#pragma once
// A push button painted in a colour of its own: a face shaded from lighter to darker downwards,
// a bevel in a lighter and a darker tone of the face colour, and a one-pixel border. It takes no
// keyboard focus and is neither a default nor a cancel button.

#include <QAbstractButton>
#include <QColor>

class TColorButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int contrastHighlight READ contrastHighlight WRITE setContrastHighlight)
    Q_PROPERTY(int contrastShadow READ contrastShadow WRITE setContrastShadow)

public:
    explicit TColorButton(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    int bevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width);
    // Contrasts run from 0 (the face colour itself) to 9 (almost white or black).
    int contrastHighlight() const { return contrastHighlight_; }
    void setContrastHighlight(int contrast);
    int contrastShadow() const { return contrastShadow_; }
    void setContrastShadow(int contrast);

    static QColor Lighter(const QColor& color, int contrast);
    static QColor Darker(const QColor& color, int contrast);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = QColor(0xF2, 0xF2, 0xF2);
    QColor borderColor_ = Qt::black;
    int bevelWidth_ = 3;
    int contrastHighlight_ = 9;
    int contrastShadow_ = 5;
};
