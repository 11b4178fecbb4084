/*
 * Drives a string grid through its own calls, its Qt model and simulated keys, wheel and scroll
 * bar, and compares what it stores with what it shows. Two row numberings meet here: the grid
 * counts its fixed row, while the Qt model and view leave it out and show it as the horizontal
 * header. The helpers convert between the two, so with one fixed row, grid row 7 is model row 6.
 * Tests that depend on scrolling, focus or pixels show the grid first, and the others work on a
 * hidden one.
 */
#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "support/Pixels.h"
#include "vcl/Grids.h"

namespace {
// The text is kept as single bytes, with \xDF for the sharp s, because it is compared with the
// exception's own byte string.
const AnsiString FixedRowsMessage = "Die Anzahl fester Zeilen mu\xDF kleiner als die Zeilenanzahl sein";

// A shown grid in the stored layout's shape, with room for about ten rows.
std::unique_ptr<TStringGrid> MakeGrid(int rows)
{
    auto grid = std::make_unique<TStringGrid>();
    grid->SetColCount(4);
    grid->SetDefaultColWidth(120);
    grid->SetRowCount(rows);
    grid->resize(500, 11 * grid->DefaultRowHeight());
    grid->show();
    // Scroll ranges and visible rectangles depend on the final layout, so the helper waits for the
    // window. A timeout only warns, and the test then goes on with the grid as it is.
    if (!QTest::qWaitForWindowExposed(grid.get()))
        qWarning("grid not exposed");
    return grid;
}

QModelIndex ViewIndex(const TStringGrid& grid, int col, int row)
{
    // A row inside the fixed rows has no model index: with one fixed row, row 0 would become -1,
    // which gives an invalid index and so an empty text in Shown. Header texts are read through
    // headerData instead.
    return grid.model()->index(row - grid.FixedRows(), col);
}

QString Shown(const TStringGrid& grid, int col, int row) { return ViewIndex(grid, col, row).data().toString(); }

void MoveTo(TStringGrid& grid, int col, int row)
{
    // The index is computed from the current number of fixed rows, so a test sets those before it
    // moves.
    const QModelIndex index = ViewIndex(grid, col, row);
    grid.setCurrentIndex(index);
    grid.scrollTo(index);
}

bool RowFullyShown(const TStringGrid& grid, int row)
{
    // The current column is used for the test rectangle. A cell that is only partly inside the
    // viewport does not count as shown.
    return grid.viewport()->rect().contains(grid.visualRect(ViewIndex(grid, grid.Col(), row)));
}

// The rows, grid line included, that fit whole into the viewport.
int RowsThatFit(const TStringGrid& grid) { return grid.viewport()->height() / grid.rowHeight(0); }

// The grid's own colour and the header's, set apart from Qt's defaults.
void SetColours(TStringGrid& grid)
{
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Base, QColor(0xE0F0FF));
    palette.setColor(QPalette::Button, QColor(0xC8C8C8));
    grid.setPalette(palette);
}

// Every pixel of the area in the image has the colour.
bool AllOf(const QImage& image, const QRect& area, QRgb colour)
{
    // The search collects the pixels that differ from the colour, so a null box means that none
    // does. The mask drops the alpha byte, which may differ between a grabbed image and a palette
    // colour.
    return BoundingBox(image, area, [&](const QColor& c) { return (c.rgb() & 0xFFFFFF) != (colour & 0xFFFFFF); })
        .isNull();
}

// The ways in which wholeRows brings the grid to a scroll position; each has one row in its data
// table.
enum class Scroll { CtrlEnd, ThumbToBottom, PageDowns, Wheel, TallerAtEnd, ThumbInMiddle };
}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name without that ending, which then runs once for each row.
class GridTest : public QObject {
    Q_OBJECT

private slots:
    void defaultsAndProperties()
    {
        TStringGrid grid;
        QCOMPARE(grid.ColCount(), 5);
        QCOMPARE(grid.RowCount(), 5);
        QCOMPARE(grid.FixedRows(), 1);
        QCOMPARE(grid.FixedCols(), 0);
        QCOMPARE(grid.DefaultColWidth(), 64);
        QCOMPARE(grid.DefaultRowHeight(), 24);
        QCOMPARE(grid.Col(), 0);
        QCOMPARE(grid.Row(), 1);

        // As a stored layout sets them.
        QVERIFY(grid.setProperty("colCount", 4));
        // setProperty returns true only for a property the class declares, so the check also fails
        // when a name is misspelt or the declaration is gone.
        QVERIFY(grid.setProperty("rowCount", 2));
        QVERIFY(grid.setProperty("defaultColWidth", 120));
        QVERIFY(grid.setProperty("defaultRowHeight", 18));
        QVERIFY(grid.setProperty("fixedRows", 0));
        QCOMPARE(grid.ColCount(), 4);
        QCOMPARE(grid.model()->columnCount(), 4);
        QCOMPARE(grid.RowCount(), 2);
        QCOMPARE(grid.ColWidth(3), 120);
        QCOMPARE(grid.DefaultRowHeight(), 18);
        // The cell is as wide and high as set; the 1-pixel grid line lies beyond it.
        QCOMPARE(grid.visualRect(ViewIndex(grid, 3, 1)).size(), QSize(120, 18));
        // The view's own sizes include the grid line: 120 + 1 and 18 + 1.
        QCOMPARE(grid.columnWidth(3), 121);
        QCOMPARE(grid.rowHeight(0), 19);
        QCOMPARE(grid.FixedRows(), 0);
    }

    void rowCountClamped_data()
    {
        // clang-format off
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("fixedRows");
        // At least one row remains, and the fixed rows must stay fewer than the rows. Hence a
        // request for -3, 0 or 1 gives one row and takes the default fixed row away, while 2 still
        // leaves room for it.
        QTest::newRow("negative") << -3 << 1 << 0;
        QTest::newRow("zero") << 0 << 1 << 0;
        QTest::newRow("one") << 1 << 1 << 0;
        QTest::newRow("two") << 2 << 2 << 1;
        QTest::newRow("many") << 25001 << 25001 << 1;
        // clang-format on
    }
    void rowCountClamped()
    {
        QFETCH(int, requested);
        TStringGrid grid;
        grid.SetRowCount(requested);
        QTEST(grid.RowCount(), "rowCount");
        QTEST(grid.FixedRows(), "fixedRows");
        // For 25001 rows with one fixed, the model has 25000. For a single row without a fixed one
        // it has 1, and the header is hidden.
        QCOMPARE(grid.model()->rowCount(), grid.RowCount() - grid.FixedRows());
        QCOMPARE(grid.horizontalHeader()->isHidden(), grid.FixedRows() == 0);
    }

    void cellsBeyondRowCountKept()
    {
        auto grid = MakeGrid(2);
        // Reading a cell far outside the two rows gives an empty text and is no error.
        QCOMPARE(grid->Cell(3, 20000), AnsiString());
        grid->SetCell(2, 7, "Ulm");
        grid->SetCell(0, 1, "first");
        QCOMPARE(grid->Cell(2, 7), AnsiString("Ulm"));
        // Writing to row 7 stores the text but does not lengthen the table: of the two rows one is
        // fixed, so the model still has one.
        QCOMPARE(grid->model()->rowCount(), 1);

        grid->SetRowCount(8);
        QCOMPARE(Shown(*grid, 2, 7), QString("Ulm"));

        // Lowering the count to 3 hides row 7 without deleting its text, which must come back in
        // the view once the count is 10.
        grid->SetRowCount(3);
        QCOMPARE(grid->Cell(2, 7), AnsiString("Ulm"));
        grid->SetRowCount(10);
        QCOMPARE(Shown(*grid, 2, 7), QString("Ulm"));
        QCOMPARE(Shown(*grid, 0, 1), QString("first"));
        QCOMPARE(Shown(*grid, 2, 9), QString());
    }

    // Texts written and rewritten across the store's pages, shorter and longer than before, one
    // far beyond the others and one of 10000 bytes, read back as written; also after the
    // columns were lowered and then raised beyond any count before.
    void cellTextsKept()
    {
        TStringGrid grid;
        // The map mirrors the grid and holds the last text written to each cell, so a rewritten
        // cell is compared with its newest text only.
        std::map<std::pair<int, int>, std::string> written;
        auto write = [&](int col, int row, const std::string& text) {
            grid.SetCell(col, row, text);
            written[{col, row}] = text;
        };
        // The lengths vary with row and column: at row 780, column 0 gets no filler (5460 % 60 is
        // 0) and column 1 gets one b. The grid keeps its default five rows, so these cells all lie
        // beyond the row count.
        for (int r = 780; r < 860; ++r)
            for (int c = 0; c < 5; ++c)
                write(c, r, std::to_string(r) + std::string(static_cast<std::size_t>((r * 7 + c) % 60), char('a' + c)));
        // The same cell is written four times, growing, emptied and filled again; mittel is what
        // must remain.
        for (const char* text : {"kurz", "ein deutlich l\xE4ngerer Text als alle zuvor", "", "mittel"})
            write(2, 810, text);
        write(1, 20000, std::string(10000, 'L'));
        write(4, 0, "Kopf");
        auto check = [&] {
            for (const auto& [cell, text] : written)
                QCOMPARE(grid.Cell(cell.first, cell.second), AnsiString(text));
            // The cells just before and after the written block, and one beside the long text,
            // must still be empty. This catches a text that lands in a neighbouring cell.
            QCOMPARE(grid.Cell(0, 779), AnsiString());
            QCOMPARE(grid.Cell(0, 860), AnsiString());
            QCOMPARE(grid.Cell(2, 20000), AnsiString());
        };
        check();
        // Three columns cut off columns 3 and 4, whose texts must survive. Eight is more than the
        // five there were at first, so columns 5 to 7 are new and must read as empty.
        grid.SetColCount(3);
        grid.SetColCount(8);
        check();
        QCOMPARE(grid.Cell(5, 810), AnsiString());
        QCOMPARE(grid.Cell(7, 20000), AnsiString());
    }

    void clearRow()
    {
        auto grid = MakeGrid(4);
        for (int c = 0; c < 4; ++c) {
            grid->SetCell(c, 2, "x" + std::to_string(c));
            grid->SetCell(c, 3, "keep");
        }
        grid->ClearRow(2);
        // Clearing a row beyond the row count must pass without an error.
        grid->ClearRow(500);  // never written
        for (int c = 0; c < 4; ++c) {
            // Both the stored text and the shown one are checked, since a cleared cell could
            // otherwise stay visible in the view.
            QCOMPARE(grid->Cell(c, 2), AnsiString());
            QCOMPARE(Shown(*grid, c, 2), QString());
            QCOMPARE(grid->Cell(c, 3), AnsiString("keep"));
        }
    }

    void fixedRowsRefused_data()
    {
        // clang-format off
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("fixed");
        QTest::addColumn<bool>("rowCountMessage");
        QTest::newRow("equal to row count") << 2 << 2 << true;
        QTest::newRow("above row count") << 2 << 5 << true;
        // SetRowCount(1) has already brought the fixed rows down to 0, so asking for 1 is refused
        // as equal to the row count.
        QTest::newRow("single row") << 1 << 1 << true;
        QTest::newRow("more than one") << 5 << 2 << false;
        QTest::newRow("negative") << 5 << -1 << false;
        // clang-format on
    }
    void fixedRowsRefused()
    {
        QFETCH(int, rowCount);
        QFETCH(int, fixed);
        QFETCH(bool, rowCountMessage);
        TStringGrid grid;
        grid.SetRowCount(rowCount);
        const int before = grid.FixedRows();
        try {
            grid.SetFixedRows(fixed);
            QFAIL("not refused");
        } catch (const EInvalidGridOperation& e) {
            // The text is compared only where the fixed rows would reach the row count. For 2 of 5
            // and for -1 it is enough that this exception type is thrown.
            if (rowCountMessage)
                QCOMPARE(e.Message(), FixedRowsMessage);
        }
        // A refused call must leave the old number in place: 0 for the single row, 1 for the
        // others.
        QCOMPARE(grid.FixedRows(), before);
    }

    // Any change of the fixed rows goes to the first cell below them, at the top.
    void fixedRowsChangeGoesToTop_data()
    {
        // clang-format off
        QTest::addColumn<int>("startFixed");
        QTest::addColumn<int>("newFixed");  // -1: by SetRowCount(1)
        QTest::addColumn<int>("row");
        QTest::newRow("1 to 0") << 1 << 0 << 0;
        QTest::newRow("0 to 1") << 0 << 1 << 1;
        QTest::newRow("by row count 1") << 1 << -1 << 0;
        // clang-format on
    }
    void fixedRowsChangeGoesToTop()
    {
        QFETCH(int, startFixed);
        QFETCH(int, newFixed);
        QFETCH(int, row);
        auto grid = MakeGrid(1000);
        grid->SetFixedRows(startFixed);
        MoveTo(*grid, 2, 900);
        // Proves that the grid is scrolled far down; otherwise the later checks for the top would
        // pass without any movement.
        QVERIFY(grid->TopRow() > 800);

        if (newFixed < 0)
            grid->SetRowCount(1);
        else
            grid->SetFixedRows(newFixed);
        QCOMPARE(grid->Col(), 0);
        QCOMPARE(grid->Row(), row);
        // TopRow counts the fixed row and the scroll bar does not: with one fixed row the top is
        // row 1 while the bar stands at 0.
        QCOMPARE(grid->TopRow(), row);
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
    }

    void rowCountAndCurrentCell_data()
    {
        // clang-format off
        QTest::addColumn<int>("newCount");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("topKept");
        // The current row is 80. With 50 or 80 rows it no longer exists and the last row, 49 or
        // 79, takes its place. With 81 rows it is itself the last, so neither it nor the top has
        // to move.
        QTest::newRow("below current") << 50 << 49 << false;
        QTest::newRow("at current") << 80 << 79 << false;
        QTest::newRow("just above current") << 81 << 80 << true;
        QTest::newRow("raised") << 300 << 80 << true;
        // clang-format on
    }
    void rowCountAndCurrentCell()
    {
        QFETCH(int, newCount);
        QFETCH(int, row);
        QFETCH(bool, topKept);
        auto grid = MakeGrid(200);
        MoveTo(*grid, 2, 80);
        const int top = grid->TopRow();

        grid->SetRowCount(newCount);
        // Only the row is adjusted; the column stays at 2.
        QCOMPARE(grid->Col(), 2);
        QCOMPARE(grid->Row(), row);
        QVERIFY(RowFullyShown(*grid, row));
        if (topKept)
            QCOMPARE(grid->TopRow(), top);
    }

    void shorterTableScrollsUpOnlyAsNeeded()
    {
        auto grid = MakeGrid(100);
        MoveTo(*grid, 1, 95);
        // Ctrl+End scrolls to the last row, 99, and Up then moves to 98 without scrolling. So the
        // row that is removed next is not the current one.
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grid.get(), Qt::Key_Up);
        QCOMPARE(grid->Row(), 98);
        const int top = grid->TopRow();

        grid->SetRowCount(99);
        QCOMPARE(grid->Row(), 98);
        // Without row 99 the view would end one row short, so it moves up by exactly one row and
        // fills the gap.
        QCOMPARE(grid->TopRow(), top - 1);
        QVERIFY(RowFullyShown(*grid, 98));
    }

    // The grid scrolls by whole rows: the top row always starts at the top. At the end the last
    // row is whole, and what is left below it stays empty in the grid's own colour.
    void wholeRows_data()
    {
        // clang-format off
        QTest::addColumn<Scroll>("scroll");
        QTest::addColumn<bool>("atEnd");
        QTest::newRow("Ctrl+End") << Scroll::CtrlEnd << true;
        QTest::newRow("thumb to the bottom") << Scroll::ThumbToBottom << true;
        QTest::newRow("Page Down to the end") << Scroll::PageDowns << true;
        QTest::newRow("wheel to the end") << Scroll::Wheel << true;
        QTest::newRow("made taller at the end") << Scroll::TallerAtEnd << true;
        QTest::newRow("thumb in the middle") << Scroll::ThumbInMiddle << false;
        // clang-format on
    }
    void wholeRows()
    {
        QFETCH(Scroll, scroll);
        QFETCH(bool, atEnd);
        auto grid = MakeGrid(300);
        SetColours(*grid);
        QScrollBar* bar = grid->verticalScrollBar();
        // If the height were a whole multiple of the row height, no strip would be left at the
        // bottom and the check of its colour would have nothing to look at.
        QVERIFY(grid->viewport()->height() % grid->rowHeight(0) != 0);  // a part row is left
        switch (scroll) {
        case Scroll::CtrlEnd: QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier); break;
        case Scroll::ThumbToBottom: bar->setSliderPosition(bar->maximum()); break;
        case Scroll::PageDowns:
            // The limit of 300 steps ends the loop even if the grid stops moving; the comparisons
            // below then fail instead of the test hanging.
            for (int k = 0; k < 300 && grid->Row() < 299; ++k)
                QTest::keyClick(grid.get(), Qt::Key_PageDown);
            break;
        case Scroll::Wheel:
            for (int k = 0; k < 300 && bar->value() < bar->maximum(); ++k) {
                const QPointF at(10, 10);
                // A vertical angle of -120 is one notch of an ordinary wheel, turned towards the
                // user, which scrolls down.
                QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(grid->viewport(), &wheel);
            }
            break;
        case Scroll::TallerAtEnd:
            QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
            // Making the grid taller by a third of a row changes the space left at the end after
            // the scrolling is done, so the grid has to realign on the resize itself.
            grid->resize(grid->width(), grid->height() + grid->rowHeight(0) / 3);
            break;
        case Scroll::ThumbInMiddle: bar->setSliderPosition(bar->maximum() / 2); break;
        }
        QCOMPARE(bar->value() == bar->maximum(), atEnd);
        const int top = grid->TopRow();
        // If nine rows fit, the top row at the end is 300 - 9 = 291, which shows rows 291 to 299.
        // In the middle the bar's value is a model row, and the fixed row adds 1.
        QCOMPARE(top, atEnd ? 300 - RowsThatFit(*grid) : bar->maximum() / 2 + 1);
        // rowAt and rowViewportPosition count model rows, so the grid's top row is top - 1 here.
        // Position 0 means that it is not cut off above.
        QCOMPARE(grid->rowAt(0), top - 1);
        QCOMPARE(grid->rowViewportPosition(top - 1), 0);
        if (!atEnd)
            return;

        // Model row 298 is the last one, grid row 299. Its position plus its height is the first
        // pixel below it.
        const int below = grid->rowViewportPosition(298) + grid->rowHeight(298);
        QVERIFY(below < grid->viewport()->height());
        const QImage image = Grab(grid.get());
        const QRect viewport = grid->viewport()->geometry();
        // The strip is measured inside the viewport, but the image shows the whole grid, so the
        // viewport's offset is added.
        const QRect empty(viewport.left(), viewport.top() + below, viewport.width(), viewport.height() - below);
        QVERIFY(AllOf(image, empty, grid->palette().color(QPalette::Base).rgb()));
    }

    // Only the header cells are on the button face; beyond the last column the fixed row is the
    // grid's own colour, like the rows below it.
    void beyondTheLastColumn_data()
    {
        // clang-format off
        QTest::addColumn<int>("rows");
        QTest::newRow("rows fit") << 3;
        QTest::newRow("with a scroll bar") << 300;
        // clang-format on
    }
    void beyondTheLastColumn()
    {
        QFETCH(int, rows);
        auto grid = MakeGrid(rows);
        SetColours(*grid);
        // Four columns of 90 pixels with their lines take 364 of the 500, which leaves free space
        // to the right of the last column.
        grid->SetDefaultColWidth(90);
        grid->SetCell(0, 0, "BLZ");
        const QImage image = Grab(grid.get());
        const QRect header = grid->horizontalHeader()->geometry();
        const int end = header.left() + 4 * (90 + 1);
        // Guards the colour checks: without space beyond the last column their areas would hold no
        // pixels to judge.
        QVERIFY(end < header.right());
        const QRgb base = grid->palette().color(QPalette::Base).rgb();
        const QRgb button = grid->palette().color(QPalette::Button).rgb();

        QVERIFY(AllOf(image, QRect(QPoint(end, header.top()), header.bottomRight()), base));
        const QRect viewport = grid->viewport()->geometry();
        QVERIFY(AllOf(image, QRect(QPoint(end, viewport.top()), viewport.bottomRight()), base));
        // Each header cell inside its lines, away from the text.
        for (int c = 0; c < 4; ++c)
            QVERIFY(AllOf(image, QRect(header.left() + c * 91 + 40, header.top(), 40, header.height() - 1), button));
    }

    void fixedRowIsHeader_data()
    {
        // clang-format off
        QTest::addColumn<int>("fixed");
        QTest::newRow("fixed") << 1;
        QTest::newRow("not fixed") << 0;
        // clang-format on
    }
    void fixedRowIsHeader()
    {
        QFETCH(int, fixed);
        auto grid = MakeGrid(3);
        grid->SetFixedRows(fixed);
        grid->SetCell(0, 0, "BLZ");
        grid->SetCell(2, 0, "Ort");
        grid->SetCell(2, 1, "M\xFCnchen");
        QAbstractItemModel* model = grid->model();

        QCOMPARE(model->rowCount(), 3 - fixed);
        // The byte \xFC in the cell must reach the view as the Unicode letter.
        QCOMPARE(Shown(*grid, 2, 1), QString::fromUtf8("München"));
        if (fixed == 1) {
            QVERIFY(!grid->horizontalHeader()->isHidden());
            // As a fixed row, row 0 is read from the header data; once it is not fixed, the same
            // text is an ordinary cell in model row 0.
            QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("Ort"));
        } else {
            QVERIFY(grid->horizontalHeader()->isHidden());
            QCOMPARE(model->index(0, 2).data().toString(), QString("Ort"));
        }
        MoveTo(*grid, 2, 2);
        // Ctrl+Home goes to the first row below the fixed ones, and Up must not leave it: row 1
        // with a fixed row, row 0 without.
        QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid->Row(), fixed);
        QTest::keyClick(grid.get(), Qt::Key_Up);
        QCOMPARE(grid->Row(), fixed);
    }

    void typingChangesNothing()
    {
        auto grid = MakeGrid(3);
        grid->SetCell(0, 1, "1000");
        grid->SetCell(1, 2, "abc");
        MoveTo(*grid, 0, 1);
        // Item views in Qt can use typed characters to search and move the current cell, so the
        // position is checked below as well as the texts.
        QTest::keyClicks(grid.get(), "a9");
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space})
            QTest::keyClick(grid.get(), key);
        // F2 above and a double click here are usual ways to start editing in Qt; an editor would
        // show up as a QLineEdit child.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(ViewIndex(*grid, 0, 1)).center());

        QCOMPARE(grid->Cell(0, 1), AnsiString("1000"));
        QCOMPARE(grid->Cell(1, 2), AnsiString("abc"));
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(grid->Col(), 0);
        QVERIFY(grid->findChildren<QLineEdit*>().isEmpty());
    }

    void shiftArrowsSelectRange()
    {
        auto grid = MakeGrid(10);
        MoveTo(*grid, 1, 2);
        QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(grid->Row(), 3);
        QCOMPARE(grid->Col(), 2);
        // From column 1, row 2 to column 2, row 3 the selection covers two rows by two columns, so
        // 4 cells. An arrow key without Shift reduces it to the new current cell.
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 4);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 1);
    }

    void tabLeavesGrid()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new TStringGrid;
        auto* edit = new QLineEdit;
        // Adding the widgets to the window's layout makes them its children, so the window deletes
        // both when it goes out of scope.
        layout->addWidget(grid);
        layout->addWidget(edit);
        window.show();
        window.activateWindow();
        // A widget gets the keyboard focus only in an active window, so the focus checks have to
        // wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QVERIFY(grid->hasFocus());

        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(edit->hasFocus());
        QCOMPARE(grid->Col(), 0);
    }

    void accessibleTable()
    {
        QAccessible::setActive(true);
        auto grid = MakeGrid(3);
        grid->SetCell(1, 0, "Bankname");
        grid->SetCell(1, 2, "Sparkasse");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid.get());
        QVERIFY(iface);
        QAccessibleTableInterface* table = iface->tableInterface();
        QVERIFY(table);
        // The fixed row is not counted as a table row, so three grid rows give 2, and cellAt(1, 1)
        // is grid row 2.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 4);
        QAccessibleInterface* cell = table->cellAt(1, 1);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QString("Sparkasse"));
        // The header row reads as the column's description (Qt 6.4 leaks the header cell
        // objects that columnHeaderCells() makes, so they are not asked for here).
        QCOMPARE(table->columnDescription(1), QString("Bankname"));
    }

    void updateShowsOnceAtEnd()
    {
        auto grid = MakeGrid(2);
        QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(grid->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(grid->model(), &QAbstractItemModel::modelReset);

        grid->BeginUpdate();
        // Updates nest: the first EndUpdate closes only the inner one, and the view hears nothing
        // until the second.
        grid->BeginUpdate();
        // Row r gets its text in column r % 4, so r1 is in column 1 and r99 in column 3.
        for (int r = 0; r < 100; ++r)
            grid->SetCell(r % 4, r, "r" + std::to_string(r));
        grid->SetRowCount(50);
        grid->SetRowCount(100);
        grid->EndUpdate();
        QCOMPARE(changed.count() + inserted.count() + reset.count(), 0);
        QCOMPARE(grid->model()->rowCount(), 1);

        grid->EndUpdate();
        // The detour over 50 rows must not be visible: the model goes from 1 row to 99 in a single
        // insertion.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(changed.count() + reset.count(), 1);  // row 1 was shown before
        QCOMPARE(grid->model()->rowCount(), 99);
        QCOMPARE(Shown(*grid, 1, 1), QString("r1"));
        QCOMPARE(Shown(*grid, 3, 99), QString("r99"));
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("r0"));
        QCOMPARE(grid->Row(), 1);
    }

    void fixedRowsLostDuringUpdate()
    {
        auto grid = MakeGrid(20);
        MoveTo(*grid, 3, 15);
        {
            TGridUpdate update(*grid);
            grid->SetRowCount(1);
            // Row already follows the new count inside the update, although the view is told
            // later.
            QCOMPARE(grid->Row(), 0);
            // Raising the count again does not bring the fixed row back, so afterwards the model
            // has all 30 rows and the header stays hidden.
            grid->SetRowCount(30);
        }
        QCOMPARE(grid->FixedRows(), 0);
        QVERIFY(grid->horizontalHeader()->isHidden());
        QCOMPARE(grid->model()->rowCount(), 30);
        QCOMPARE(grid->Row(), 0);
        QCOMPARE(grid->Col(), 0);
        QCOMPARE(grid->TopRow(), 0);
    }

    void failedUpdateKeepsWhatWasWritten()
    {
        auto grid = MakeGrid(3);
        try {
            TGridUpdate update(*grid);
            grid->SetCell(0, 1, "a");
            grid->SetCell(1, 2, "b");
            // The grid has columns 0 to 3, so this write throws and the one after it is not
            // reached. Leaving the block destroys the guard, which ends the update and shows a and
            // b.
            grid->SetCell(4, 2, "beyond the columns");
            grid->SetCell(2, 2, "c");
            QFAIL("column 4 accepted");
        } catch (const EInvalidGridOperation&) {
        }
        QCOMPARE(grid->Cell(0, 1), AnsiString("a"));
        QCOMPARE(grid->Cell(1, 2), AnsiString("b"));
        QCOMPARE(grid->Cell(2, 2), AnsiString());
        QCOMPARE(Shown(*grid, 1, 2), QString("b"));

        // The update ended with the guard: writes show at once again.
        grid->SetCell(3, 1, "d");
        QCOMPARE(Shown(*grid, 3, 1), QString("d"));
    }
};

// Supplies main with the application object and runs the slots. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(GridTest)
#include "GridTest.moc"
