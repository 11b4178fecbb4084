#pragma once
// A panel filled with a two-colour gradient and an optional caption; no bevel, no border.

#include <QColor>
#include <QString>
#include <QWidget>

class TGradientPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor colorStart READ colorStart WRITE setColorStart)
    Q_PROPERTY(QColor colorEnd READ colorEnd WRITE setColorEnd)
    Q_PROPERTY(Direction direction READ direction WRITE setDirection)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int padding READ padding WRITE setPadding)

public:
    enum Direction { drTopToBottom, drLeftToRight };
    Q_ENUM(Direction)

    explicit TGradientPanel(QWidget* parent = nullptr);

    QColor colorStart() const { return colorStart_; }
    void setColorStart(const QColor& color);
    QColor colorEnd() const { return colorEnd_; }
    void setColorEnd(const QColor& color);
    Direction direction() const { return direction_; }
    void setDirection(Direction direction);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    int padding() const { return padding_; }
    void setPadding(int padding);

    // The colour of the band at a distance from the start edge, of a gradient `length` long:
    // the first band is exactly the start colour, the last exactly the end colour.
    static QColor Blend(const QColor& start, const QColor& end, int at, int length);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colorStart_ = Qt::white;
    QColor colorEnd_ = Qt::black;
    Direction direction_ = drTopToBottom;
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    int padding_ = 0;
};
