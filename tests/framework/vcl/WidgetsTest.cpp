/*
 * Draws a gradient panel, a button and a link label into images to check their pixels, and sends
 * mouse and key events to count the clicked signals. A function ending in _data fills a table, and
 * the test of the same name runs once for each row, fetching its values by column name. The tests
 * share no state, since each builds its own widget.
 */
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "support/Pixels.h"
#include "vcl/ColorButton.h"
#include "vcl/GradientPanel.h"
#include "vcl/LinkLabel.h"

// addColumn and QFETCH handle a cell by its metatype, so the flag type must be declared before it
// can be a column.
Q_DECLARE_METATYPE(Qt::Alignment)

class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void gradientRunsFromStartToEnd_data();
    void gradientRunsFromStartToEnd();
    void gradientCaptionIsPlacedByAlignmentAndPadding_data();
    void gradientCaptionIsPlacedByAlignmentAndPadding();
    void colorButtonPressedTurnsBevelAndMovesCaptionDown();
    void colorButtonClicksOnceAndDoesNotStayDown();
    void linkLabelClicks_data();
    void linkLabelClicks();
};

void WidgetsTest::gradientRunsFromStartToEnd_data()
{
    // clang-format off
    QTest::addColumn<int>("direction");
    QTest::addColumn<QSize>("size");
    // 51 rows make 50 steps. Red falls from 0xE9 (233) to 0 and 233 / 50 is 4, so neighbouring
    // rows may differ by 4 or 5.
    QTest::newRow("top to bottom") << int(TGradientPanel::drTopToBottom) << QSize(40, 51);
    QTest::newRow("left to right") << int(TGradientPanel::drLeftToRight) << QSize(60, 12);
    // clang-format on
}

void WidgetsTest::gradientRunsFromStartToEnd()
{
    QFETCH(int, direction);
    QFETCH(QSize, size);
    TGradientPanel panel;
    panel.resize(size);
    panel.setColorStart(QColor(0xE9, 0xE9, 0xE9));
    panel.setColorEnd(QColor(0x00, 0x00, 0x80));
    panel.setDirection(static_cast<TGradientPanel::Direction>(direction));
    const QImage image = Grab(&panel);

    const bool down = direction == TGradientPanel::drTopToBottom;
    const int length = down ? size.height() : size.width();
    const int across = down ? size.width() : size.height();
    // Lets one loop serve both directions: along runs with the gradient and side across it, so
    // along is y for top to bottom and x for left to right.
    const auto at = [&](int along, int side) { return down ? At(image, side, along) : At(image, along, side); };
    QCOMPARE(at(0, 0), 0xE9E9E9u);
    // The far corner must have the end colour exactly; a gradient spread over length instead of
    // length - 1 would stop one step short.
    QCOMPARE(at(length - 1, across - 1), 0x000080u);
    for (int along = 0; along < length; ++along) {
        for (int side = 1; side < across; ++side)
            QCOMPARE(at(along, side), at(along, 0));
        // Evenly: every step darkens by the same amount, give or take rounding.
        if (along > 0) {
            const int step = qRed(at(along - 1, 0)) - qRed(at(along, 0));
            QVERIFY2(step >= 0xE9 / (length - 1) && step <= 0xE9 / (length - 1) + 1,
                     qPrintable(QString::number(along)));
        }
    }
}

void WidgetsTest::gradientCaptionIsPlacedByAlignmentAndPadding_data()
{
    // clang-format off
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::newRow("top left") << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("bottom right") << Qt::Alignment(Qt::AlignRight | Qt::AlignBottom);
    QTest::newRow("centre") << Qt::Alignment(Qt::AlignCenter);
    // clang-format on
}

void WidgetsTest::gradientCaptionIsPlacedByAlignmentAndPadding()
{
    QFETCH(Qt::Alignment, alignment);
    constexpr int padding = 6;
    TGradientPanel panel;
    panel.resize(200, 60);
    // With both ends black the background has no red, so a red pixel belongs to the white caption,
    // its softened edges included.
    panel.setColorStart(Qt::black);
    panel.setColorEnd(Qt::black);
    QPalette p = panel.palette();
    p.setColor(QPalette::WindowText, Qt::white);
    panel.setPalette(p);
    QFont f("Liberation Sans");
    f.setPixelSize(14);
    panel.setFont(f);
    panel.setCaption("HH");
    panel.setAlignment(alignment);
    panel.setPadding(padding);
    const QImage image = Grab(&panel);

    const QRect text = BoundingBox(image, image.rect(), [](const QColor& c) { return c.red() > 0; });
    QVERIFY(!text.isEmpty());
    const int lineHeight = QFontMetrics(f).height();
    // Qt::AlignCenter holds neither the left nor the right flag, so the centre row falls through
    // to the last branch.
    if (alignment & Qt::AlignLeft) {
        // Ink may start in columns 6 to 8, since a glyph can have a little space of its own at the
        // side.
        QVERIFY(text.left() >= padding && text.left() <= padding + 2);
        QVERIFY(text.top() >= padding && text.top() <= padding + lineHeight / 2);
    } else if (alignment & Qt::AlignRight) {
        QVERIFY(text.right() <= 199 - padding && text.right() >= 199 - padding - 2);
        QVERIFY(text.bottom() <= 59 - padding && text.bottom() >= 59 - padding - lineHeight / 2);
    } else {
        QVERIFY(qAbs(text.center().x() - 100) <= 2);
        QVERIFY(qAbs(text.center().y() - 30) <= 3);
    }
}

void WidgetsTest::colorButtonPressedTurnsBevelAndMovesCaptionDown()
{
    TColorButton button;
    button.resize(65, 30);
    button.setText("Schlie\u00DFen");
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    button.setFont(font);
    const QColor face(0xF2, 0xF2, 0xF2);
    const QImage up = Grab(&button);
    button.setDown(true);
    const QImage down = Grab(&button);

    for (const QImage* image : {&up, &down}) {
        // A one-pixel black border all round.
        for (const QPoint& p : {QPoint(0, 0), QPoint(32, 0), QPoint(64, 15), QPoint(32, 29), QPoint(0, 15)})
            QCOMPARE(At(*image, p.x(), p.y()), 0x000000u);
        // The face: lighter above than below, and the same whether pressed or not.
        QVERIFY(qRed(At(*image, 6, 5)) > qRed(At(*image, 6, 24)));
        QCOMPARE(At(*image, 6, 24), At(up, 6, 24));
    }
    // Three pixels of bevel, lighter than the face on the top and left, darker on the bottom and
    // right; pressed, the sides swap.
    for (int i = 1; i <= 3; ++i) {
        // Column and row 0 are the border, so i covers the bevel at 1 to 3; 64 - i and 29 - i are
        // the same places counted from the far edges.
        QVERIFY(qRed(At(up, i, 15)) > face.red() && qRed(At(up, 32, i)) > face.red());
        QVERIFY(qRed(At(up, 64 - i, 15)) < face.red() - 60 && qRed(At(up, 32, 29 - i)) < face.red() - 60);
        QCOMPARE(At(down, i, 15), At(up, 64 - i, 15));
        QCOMPARE(At(down, 64 - i, 15), At(up, i, 15));
    }
    // Columns 4 and 60 are the first and last of the face. Equal shades there fit a face that
    // changes with height but not sideways.
    QCOMPARE(At(up, 4, 5), At(up, 60, 5));

    // Columns 4 to 60 and rows 4 to 25 are what border and bevel leave. Without this limit the
    // black border would count as ink.
    const QRect inner(4, 4, 57, 22);
    const auto ink = [](const QColor& c) { return c.red() < 100; };
    const QRect textUp = BoundingBox(up, inner, ink);
    const QRect textDown = BoundingBox(down, inner, ink);
    QVERIFY(!textUp.isEmpty());
    QVERIFY(qAbs(textUp.center().x() - 32) <= 2 && qAbs(textUp.center().y() - 15) <= 2);
    // The whole box is compared, so the caption must move by exactly one row and keep its size.
    QCOMPARE(textDown, textUp.translated(0, 1));
}

void WidgetsTest::colorButtonClicksOnceAndDoesNotStayDown()
{
    TColorButton button;
    button.resize(65, 30);
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 15));
    QVERIFY(button.isDown());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(30, 15));
    QVERIFY(!button.isDown());
    QCOMPARE(clicks.count(), 1);
    // Neither a click nor Tab may give the button the focus.
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
}

void WidgetsTest::linkLabelClicks_data()
{
    // clang-format off
    // Steps: p/r press/release of the primary button inside, R release outside, d the double
    // click event, s/t press/release of the secondary button, k Return and Space keys.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("clicks");
    QTest::newRow("click") << "pr" << 1;
    // Qt sends the second press of a double click as a double click event, so the release after it
    // must not count as another click.
    QTest::newRow("double click") << "prdr" << 1;
    // A plain press comes before the double click event here: the first pr counts 1, and d has to
    // cancel the pending p so that the last r adds nothing.
    QTest::newRow("double click with a second press") << "prpdr" << 1;
    QTest::newRow("two clicks") << "prpr" << 2;
    QTest::newRow("released elsewhere") << "pR" << 0;
    QTest::newRow("secondary button") << "st" << 0;
    QTest::newRow("release without press") << "r" << 0;
    QTest::newRow("keys") << "k" << 0;
    // clang-format on
}

void WidgetsTest::linkLabelClicks()
{
    QFETCH(QString, steps);
    QFETCH(int, clicks);
    TLinkLabel label;
    label.setText("eMail: info@korvell.example");
    label.adjustSize();
    QSignalSpy spy(&label, &TLinkLabel::clicked);
    const QPointF inside(5, 5);
    const QPointF outside(label.width() + 20, 5);
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, QPointF at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, label.mapToGlobal(at), button, held, Qt::NoModifier);
        // Goes straight to the label and is handled before the call returns, so the table fixes
        // the exact order and Qt does not turn two quick presses into a double click.
        QApplication::sendEvent(&label, &event);
    };
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'p': send(QEvent::MouseButtonPress, Qt::LeftButton, inside); break;
        case 'r': send(QEvent::MouseButtonRelease, Qt::LeftButton, inside); break;
        case 'R': send(QEvent::MouseButtonRelease, Qt::LeftButton, outside); break;
        case 'd': send(QEvent::MouseButtonDblClick, Qt::LeftButton, inside); break;
        case 's': send(QEvent::MouseButtonPress, Qt::RightButton, inside); break;
        case 't': send(QEvent::MouseButtonRelease, Qt::RightButton, inside); break;
        case 'k':
            // Sent to the label directly, so the keys reach it even though it takes no focus.
            QTest::keyClick(&label, Qt::Key_Return);
            QTest::keyClick(&label, Qt::Key_Space);
            break;
        }
    }
    QCOMPARE(spy.count(), clicks);
    QCOMPARE(label.focusPolicy(), Qt::NoFocus);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
}

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
