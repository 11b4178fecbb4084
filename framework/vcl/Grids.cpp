/*
 * Shows a grid of single-byte strings through QTableView, with an optional fixed row drawn by the
 * horizontal header. Texts live in a paged store of slots that point into byte blocks; the model
 * and the header read them from there on demand. Setters change the grid's own counts at once,
 * while the model holds the counts last published, so a batch of changes reaches the view together
 * when the outermost update ends. Grid rows include the fixed row and model rows do not, so
 * crossing between the two adds or subtracts the fixed count.
 */
#include "vcl/Grids.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "vcl/Cp1252.h"

namespace {
const char* const FixedRowsTooMany = "Die Anzahl fester Zeilen mu\xDF kleiner als die Zeilenanzahl sein";
const char* const FixedRowsUnsupported = "Nur 0 oder 1 feste Zeilen sind m\xF6glich";
// The octal escape is needed here: a hex escape takes in all hex digits that follow, so \xDF
// before the letter e would be read as one larger number.
const char* const IndexOutOfRange = "Gitterindex au\337erhalb des g\xFCltigen Bereichs";

// Texts share blocks of this size; a longer one than a sixteenth of it gets a block of its own.
constexpr std::size_t TextBlock = 64 * 1024;

constexpr int TextOffset = 2;
// Column widths and row heights are those of the cells; the grid line lies beyond them.
constexpr int GridLine = 1;
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;

// Disabled is tested first, so a disabled cell in an active window still gets the disabled
// colours.
QPalette::ColorGroup GroupOf(const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

// Draws a cell's text at a fixed offset, clipped at the cell's edge, never elided with "...".
class CellDelegate : public QAbstractItemDelegate {
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette::ColorGroup group = GroupOf(option);
        const bool selected = option.state & QStyle::State_Selected;
        // Unselected cells keep the viewport's Base fill.
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(TextOffset, TextOffset, 0, 0), TextFlags,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies just the base part (rectangle, state, palette) from the item option; the
            // background colour belongs to the focus option and is set separately.
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            const QWidget* widget = option.widget;
            (widget ? widget->style() : QApplication::style())
                ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    // Answers with the size the cell already has, so the hint asks for no change; sizes are set
    // through the headers.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return option.rect.size(); }
};
}  // namespace

namespace GridInternal {

// What the view sees. It keeps the counts last shown, so that changes made while the grid is
// updating reach the view only when the update ends.
class Model : public QAbstractTableModel {
public:
    // Reads the grid's counts as it is built, so these must be in place before. The grid is also
    // the QObject parent and so owns the model.
    explicit Model(TStringGrid& grid)
        : QAbstractTableModel(&grid), grid_(grid), rows_(grid.rowCount_ - grid.fixedRows_), cols_(grid.colCount_),
          fixed_(grid.fixedRows_)
    {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // View row 0 is grid row 1 when one row is fixed. The text comes straight from the store,
        // so a repaint during an update sees new texts within the old counts.
        return AnsiToQt(grid_.Stored(index.column(), index.row() + fixed_));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || fixed_ == 0)
            return {};
        return AnsiToQt(grid_.Stored(section, 0));
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

    // The fixed count the view currently works with. It can differ from the grid's own count
    // during an update, so view positions must be converted with this one.
    int Fixed() const { return fixed_; }

    // Grid row to view row; -1 for the fixed row.
    int ViewRow(int row) const { return row - fixed_; }

    // Takes grid rows. With one fixed row, a change to row 0 alone signals the header; then first
    // is 0 and last is -1, so no cell signal follows. Rows past those shown are cut off in the
    // same way.
    void CellsChanged(int col, int firstRow, int lastCol, int lastRow)
    {
        if (firstRow < fixed_) {
            emit headerDataChanged(Qt::Horizontal, col, lastCol);
            firstRow = fixed_;
        }
        const int first = ViewRow(firstRow);
        const int last = std::min(ViewRow(lastRow), rows_ - 1);
        if (first <= last && col < cols_)
            emit dataChanged(index(first, col), index(last, std::min(lastCol, cols_ - 1)), {Qt::DisplayRole});
    }

    // Brings the view to the grid's counts with one signal pair per kind of change.
    void Sync(int rows, int cols, int fixed, bool cellsChanged)
    {
        // A different fixed count shifts the grid row behind each view row, which row insertions
        // cannot express, so the model is reset. The view then rereads the texts, which makes the
        // cell signals below unnecessary.
        if (fixed != fixed_) {
            beginResetModel();
            rows_ = rows;
            cols_ = cols;
            fixed_ = fixed;
            endResetModel();
            return;
        }
        // Qt requires the count to change between the begin and end calls. Going from 5 to 7
        // columns announces 5 to 6 as inserted; going from 7 to 5 announces 5 to 6 as removed.
        if (cols > cols_) {
            beginInsertColumns({}, cols_, cols - 1);
            cols_ = cols;
            endInsertColumns();
        } else if (cols < cols_) {
            beginRemoveColumns({}, cols, cols_ - 1);
            cols_ = cols;
            endRemoveColumns();
        }
        if (rows > rows_) {
            beginInsertRows({}, rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginRemoveRows({}, rows, rows_ - 1);
            rows_ = rows;
            endRemoveRows();
        }
        // The dirty flag does not say which cells changed, so the whole area is announced. It
        // comes last, when the indexes fit the new counts.
        if (cellsChanged) {
            emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1), {Qt::DisplayRole});
            if (fixed_ > 0)
                emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
        }
    }

private:
    TStringGrid& grid_;
    int rows_;
    int cols_;
    int fixed_;
};

// Shows grid row 0 while it is fixed, drawn like a cell on the button face.
class FixedRowHeader : public QHeaderView {
public:
    explicit FixedRowHeader(TStringGrid& grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid) {}

protected:
    // Only the header cells are on the button face; beyond the last column the fixed row is
    // the grid's own colour, like the rows below it.
    void paintEvent(QPaintEvent* event) override
    {
        QHeaderView::paintEvent(event);
        // Right edge of the last column in viewport coordinates: columns 200 pixels long, scrolled
        // by 50, end at 150, and the fill covers the viewport from there on.
        const int end = length() - offset();
        if (end >= viewport()->width())
            return;
        QPainter painter(viewport());
        painter.fillRect(QRect(end, 0, viewport()->width() - end, viewport()->height()),
                         grid_.viewport()->palette().brush(grid_.viewport()->backgroundRole()));
    }

    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->fillRect(rect, grid_.palette().brush(QPalette::Button));
        painter->setPen(grid_.LineColor());
        // The section is one grid line larger than the cell, so the lines take its last pixel
        // column and row; the text rectangle below stops short of them.
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setFont(grid_.font());
        painter->setPen(grid_.palette().color(QPalette::ButtonText));
        const QRect cell = rect.adjusted(TextOffset, TextOffset, -1, -1);
        painter->drawText(cell, TextFlags, AnsiToQt(grid_.Stored(logicalIndex, 0)));
    }

private:
    TStringGrid& grid_;
};

// Returns the slot for an index, creating its page and slots when needed. Page memory starts
// uninitialised and just the first "made" slots are valid: with 3 made, asking for slot 5 clears 3
// to 5 and sets the count to 6. Growing the page list moves the pages but not their slot arrays.
CellTexts::Slot& CellTexts::SlotIn(std::vector<Page>& pages, std::size_t index)
{
    const std::size_t page = index / PageSlots, k = index % PageSlots;
    if (page >= pages.size())
        pages.resize(page + 1);
    Page& p = pages[page];
    if (!p.cells)
        p.cells = std::make_unique_for_overwrite<Slot[]>(PageSlots);
    if (k >= p.made) {
        std::fill(p.cells.get() + p.made, p.cells.get() + k + 1, Slot{nullptr, 0, 0});
        p.made = k + 1;
    }
    return p.cells[k];
}

void CellTexts::Assign(std::size_t index, std::string_view text)
{
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("cell text too long");
    Slot& slot = SlotIn(pages_, index);
    const auto size = static_cast<std::uint32_t>(text.size());
    if (size > slot.room) {
        // Growth at least doubles the room, so a text that lengthens step by step rarely needs new
        // memory: room 10 and size 12 give 20, size 30 gives 30. The old bytes stay in their block
        // unused.
        const auto room = static_cast<std::uint32_t>(
            std::clamp<std::size_t>(2 * std::size_t{slot.room}, size, std::numeric_limits<std::uint32_t>::max()));
        // Taken before the slot is touched, so a failed allocation leaves the old text in place.
        char* bytes = Take(room);
        std::memcpy(bytes, text.data(), size);
        slot = {bytes, size, room};
        return;
    }
    // The text may be a view into this same slot, hence memmove. An empty text can meet a slot
    // without memory, whose null pointer must not be passed on.
    if (size != 0)
        std::memmove(slot.data, text.data(), size);
    slot.size = size;
}

// Sets sizes to zero but keeps the room for later texts. Slots not yet made are skipped, as their
// memory is uninitialised, and nothing is allocated, which the noexcept relies on.
void CellTexts::Clear(std::size_t first, std::size_t count) noexcept
{
    for (std::size_t i = first; i < first + count; ++i) {
        const std::size_t page = i / PageSlots, k = i % PageSlots;
        if (page < pages_.size() && k < pages_[page].made)
            pages_[page].cells[k].size = 0;
    }
}

// Renumbers the slots for a longer row; the text bytes stay where they are. The new stride must
// not be smaller than the old one, or rows would overlap. The new pages are built aside, so a
// failed allocation leaves the store as it was.
void CellTexts::Widen(std::size_t oldStride, std::size_t newStride)
{
    std::vector<Page> wider;
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        for (std::size_t k = 0; k < pages_[page].made; ++k) {
            const Slot& slot = pages_[page].cells[k];
            // A slot without room has nothing to carry over. An emptied one that still has room is
            // kept, so its memory can be used again.
            if (slot.room == 0)
                continue;
            const std::size_t index = page * PageSlots + k;
            // From stride 4 to 6, index 9 is row 2, column 1 and becomes 13.
            SlotIn(wider, index / oldStride * newStride + index % oldStride) = slot;
        }
    }
    pages_ = std::move(wider);
}

// Hands out bytes that are not returned singly; the blocks own them. The addresses stay valid when
// the block list grows, because it holds pointers to the blocks.
char* CellTexts::Take(std::size_t bytes)
{
    // Above 4096 bytes a text gets a block of exactly its size, and the shared block in use stays
    // open for the next short texts.
    if (bytes > TextBlock / 16) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        return blocks_.back().get();
    }
    // The rest of the previous shared block is given up. It is under 4096 bytes, since a request
    // that did not fit was at most that long.
    if (bytes > freeBytes_) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(TextBlock));
        free_ = blocks_.back().get();
        freeBytes_ = TextBlock;
    }
    char* const taken = free_;
    free_ += bytes;
    freeBytes_ -= bytes;
    return taken;
}

}  // namespace GridInternal

using GridInternal::FixedRowHeader;
using GridInternal::Model;

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent)
{
    // -1 marks a column that follows the default width. The list must be as long as the column
    // count before any width is applied.
    colWidths_.assign(colCount_, -1);
    model_ = new Model(*this);
    header_ = new FixedRowHeader(*this);
    header_->setSectionResizeMode(QHeaderView::Fixed);
    header_->setSectionsMovable(false);
    header_->setSectionsClickable(false);
    header_->setHighlightSections(false);
    header_->setStretchLastSection(false);
    // Without this the style's minimum would widen narrow columns; a width of 0 must leave just
    // the grid line.
    header_->setMinimumSectionSize(0);
    header_->setDefaultSectionSize(defaultColWidth_ + GridLine);
    header_->setFixedHeight(defaultRowHeight_ + GridLine);
    setHorizontalHeader(header_);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(defaultRowHeight_ + GridLine);

    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of the next cell.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setDragEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);  // TopRow reads the bar
    // Starts on the first row below the fixed ones. Publish needs the model set by now, as it
    // moves the current cell through the selection model.
    SetCurrentTarget(0, fixedRows_);
    Publish();
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == colCount_)
        return;
    // Rows are laid out anew when they get wider; until a text is stored, as wide as the columns.
    if (count > stride_ || cells_.Empty()) {
        if (!cells_.Empty())
            cells_.Widen(stride_, count);
        // The stride stays when columns are removed, so their texts stay stored: going from 5
        // columns to 3 and back to 5 shows them again.
        stride_ = count;
    }
    // Unlike the texts, the widths of removed columns are dropped; columns added later start at
    // the default.
    colWidths_.resize(count, -1);
    // Both are read before the layout is published, because removing columns from the view can
    // move its current cell.
    const int col = Col();
    const int row = Row();
    colCount_ = count;
    if (col >= count) {
        SetCurrentTarget(count - 1, row);
        scrollToTargetPending_ = true;
    }
    LayoutChanged();
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == rowCount_)
        return;
    rowCount_ = count;
    // Keeps at least one row that scrolls: a single row left with one fixed makes the fixed count
    // 0.
    if (fixedRows_ >= count)
        ChangeFixedRows(count - 1);
    // Comes after the fixed rows are settled, so that Row() already answers with a target set
    // there.
    if (Row() >= count) {
        SetCurrentTarget(Col(), count - 1);
        scrollToTargetPending_ = true;
    }
    LayoutChanged();
}

// Both checks come before any change, so a refused count leaves the grid as it was.
void TStringGrid::SetFixedRows(int count)
{
    if (count >= rowCount_)
        throw EInvalidGridOperation(FixedRowsTooMany);
    if (count < 0 || count > 1)
        throw EInvalidGridOperation(FixedRowsUnsupported);
    if (count == fixedRows_)
        return;
    ChangeFixedRows(count);
    LayoutChanged();
}

void TStringGrid::ChangeFixedRows(int count)
{
    // Any change moves the current cell below the fixed rows and scrolls to the top.
    fixedRows_ = count;
    // The target is a grid row: with one fixed row it is row 1, the first in the view. It replaces
    // a target still waiting, and the scroll to the top replaces a pending scroll to that target.
    SetCurrentTarget(0, fixedRows_);
    scrollTopPending_ = true;
    scrollToTargetPending_ = false;
}

void TStringGrid::CheckIndex(int col, int row) const
{
    // Rows have no upper limit here, so a text may be stored below the last row; it shows once the
    // row count reaches it.
    if (col < 0 || col >= colCount_ || row < 0)
        throw EInvalidGridOperation(IndexOutOfRange);
}

AnsiString TStringGrid::Cell(int col, int row) const
{
    CheckIndex(col, row);
    return AnsiString(Stored(col, row));
}

void TStringGrid::SetCell(int col, int row, std::string_view text)
{
    CheckIndex(col, row);
    // The text is stored at once even during an update, so Cell() returns it immediately; just the
    // signal waits.
    cells_.Assign(Index(col, row), text);
    if (updateCount_ > 0)
        cellsDirty_ = true;
    else
        model_->CellsChanged(col, row, col, row);
}

void TStringGrid::ClearRow(int row)
{
    CheckIndex(0, row);
    cells_.Clear(Index(0, row), static_cast<std::size_t>(colCount_));
    if (updateCount_ > 0)
        cellsDirty_ = true;
    else
        model_->CellsChanged(0, row, colCount_ - 1, row);
}

void TStringGrid::SetDefaultRowHeight(int px)
{
    px = std::max(px, 1);
    if (px == defaultRowHeight_)
        return;
    defaultRowHeight_ = px;
    // A section holds the cell and its grid line, so a height of 18 makes sections of 19 pixels,
    // in the header as well.
    verticalHeader()->setDefaultSectionSize(px + GridLine);
    header_->setFixedHeight(px + GridLine);
    updateGeometries();
}

void TStringGrid::SetDefaultColWidth(int px)
{
    px = std::max(px, 0);
    defaultColWidth_ = px;
    // Columns with a width of their own fall back to the default too. That is why an unchanged
    // value does not return early.
    std::fill(colWidths_.begin(), colWidths_.end(), -1);
    header_->setDefaultSectionSize(px + GridLine);
    ApplyColWidths();
}

int TStringGrid::ColWidth(int col) const
{
    CheckIndex(col, 0);
    return colWidths_[col] < 0 ? defaultColWidth_ : colWidths_[col];
}

void TStringGrid::SetColWidth(int col, int px)
{
    CheckIndex(col, 0);
    colWidths_[col] = std::max(px, 0);
    ApplyColWidths();
}

void TStringGrid::ApplyColWidths()
{
    // Columns not yet shown get their width when an update brings them.
    const int shown = std::min<int>(header_->count(), colCount_);
    // During an update the header and the grid can differ in columns, so the loop stops at the
    // smaller count; a larger one would overrun either the sections or the width list.
    for (int c = 0; c < shown; ++c)
        header_->resizeSection(c, ColWidth(c) + GridLine);
}

// The style hint QTableView uses for its own grid, so the lines of the fixed row match those of
// the cells.
QColor TStringGrid::LineColor() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
}

int TStringGrid::Col() const
{
    // A waiting target answers first, so a caller inside an update reads where the current cell
    // will be.
    if (targetPending_)
        return targetCol_;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

int TStringGrid::Row() const
{
    if (targetPending_)
        return targetRow_;
    const QModelIndex current = currentIndex();
    // The current index is a view row and needs the fixed count the view was built with; a waiting
    // target is already a grid row.
    return (current.isValid() ? current.row() : 0) + model_->Fixed();
}

int TStringGrid::TopRow() const
{
    // Scrolling goes by whole rows, so the bar names the row shown at the top.
    return verticalScrollBar()->value() + model_->Fixed();
}

void TStringGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0)
        KeepTopRowWhole();
}

void TStringGrid::updateGeometries()
{
    // The base class may set the row offset again here, so it is corrected afterwards.
    QTableView::updateGeometries();
    KeepTopRowWhole();
}

void TStringGrid::KeepTopRowWhole()
{
    // At the end of its range Qt aligns the last row with the bottom edge, which cuts the top
    // row. The grid scrolls by whole rows: the top row starts at the top, and what is left
    // below the last row stays empty.
    QHeaderView* rows = verticalHeader();
    if (rows->count() == 0)
        return;
    // With rows of 20 pixels and the bar at 5, the offset becomes 100. A bar value without a row
    // gives a negative position and is left alone.
    const int top = rows->sectionPosition(rows->logicalIndex(verticalScrollBar()->value()));
    if (top < 0 || rows->offset() == top)
        return;
    rows->setOffset(top);
    // Moving the header's offset does not repaint the cells, which are placed by it.
    viewport()->update();
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    // Cells are selected with the mouse and with Shift and the arrow keys only.
    if (event->matches(QKeySequence::SelectAll)) {
        // Accepted, so that the key does not travel on to the parent widget.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Takes grid coordinates and just records them; Publish makes the move. A later call replaces an
// earlier one.
void TStringGrid::SetCurrentTarget(int col, int row)
{
    targetPending_ = true;
    targetCol_ = col;
    targetRow_ = row;
}

void TStringGrid::LayoutChanged()
{
    layoutDirty_ = true;
    if (updateCount_ == 0)
        Publish();
}

void TStringGrid::EndUpdate()
{
    // Updates nest: from a count of 2 the first call gives 1 and returns, the second gives 0 and
    // publishes. A call without an open update does nothing.
    if (updateCount_ == 0 || --updateCount_ > 0)
        return;
    Publish();
}

// Carries waiting changes to the view in a fixed order: counts, widths, extents, current cell,
// scrolling. Each step relies on those before it.
void TStringGrid::Publish()
{
    if (layoutDirty_ || cellsDirty_) {
        model_->Sync(rowCount_ - fixedRows_, colCount_, fixedRows_, cellsDirty_);
        header_->setVisible(fixedRows_ > 0);
        if (layoutDirty_)
            ApplyColWidths();
        // Scrolling below needs the new extents now, not at the next layout pass.
        updateGeometries();
    }
    layoutDirty_ = false;
    cellsDirty_ = false;

    if (targetPending_ || !currentIndex().isValid()) {
        const int col = targetPending_ ? targetCol_ : 0;
        // Converted after the sync, because the model must already have the new fixed count.
        const int row = targetPending_ ? model_->ViewRow(targetRow_) : 0;
        // Cleared before the move, whose signals can reach handlers that ask for Col() or Row();
        // these then get the real current cell.
        targetPending_ = false;
        selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
    }
    // Runs after the current cell is set, since that can scroll the view by itself.
    if (scrollTopPending_) {
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    }
    // Last, so that a target set after a change of the fixed rows wins over the scroll to the top.
    if (scrollToTargetPending_)
        scrollTo(currentIndex());
    scrollTopPending_ = false;
    scrollToTargetPending_ = false;
}

// Empty on purpose of behaviour: typed letters would otherwise make the base class jump to a
// matching cell.
void TStringGrid::keyboardSearch(const QString&) {}
