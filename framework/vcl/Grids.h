#pragma once
// The string grid of our window layer: a read-only table of 8-bit texts on a QTableView.
// The texts live in the grid's own store; the view asks for them only for the cells it
// paints, so that tens of thousands of rows cost neither objects nor signals per cell.

#include <QTableView>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "rtl/SysUtils.h"

class TStringGrid;

// A refused change of the grid's layout or an index outside it.
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};

namespace GridInternal {
class Model;
class FixedRowHeader;

// The cells' texts by index. Cells come in pages, and the texts' bytes in blocks, that never
// move once made, so that filling tens of thousands of cells costs neither an allocation per
// text nor copies as the store grows; a page is made only when one of its cells is written.
// A cell keeps its room for the next text; a longer one gets new room, at least twice the old,
// so that what a cell leaves behind stays below what it holds.
class CellTexts {
public:
    // Empty for a cell never written.
    std::string_view At(std::size_t index) const noexcept
    {
        const std::size_t page = index / PageSlots, k = index % PageSlots;
        if (page >= pages_.size() || k >= pages_[page].made)
            return {};
        const Slot& slot = pages_[page].cells[k];
        return {slot.data, slot.size};
    }
    // Whether no text was ever stored.
    bool Empty() const noexcept { return pages_.empty(); }
    void Assign(std::size_t index, std::string_view text);
    // Empties the cells among count from first.
    void Clear(std::size_t first, std::size_t count) noexcept;
    // Lays rows of oldStride cells out again with newStride, which is larger.
    void Widen(std::size_t oldStride, std::size_t newStride);

private:
    struct Slot {
        char* data;
        std::uint32_t size;
        std::uint32_t room;
    };
    static constexpr std::size_t PageSlots = 4096;
    // The cells from `made` on are not made yet and read as empty, so that a page needs no
    // pass of its own before they are written.
    struct Page {
        std::unique_ptr<Slot[]> cells;
        std::size_t made = 0;
    };

    static Slot& SlotIn(std::vector<Page>& pages, std::size_t index);
    char* Take(std::size_t bytes);

    std::vector<Page> pages_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t freeBytes_ = 0;
};
}  // namespace GridInternal

// While FixedRows is 1, grid row 0 is shown by the horizontal header, so that it never scrolls
// and cannot hold the current cell; view row r is then grid row r + 1. Only 0 or 1 fixed rows
// are supported, and there is never a fixed column.
class TStringGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int colCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int rowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int fixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int defaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int defaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)

public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // At least 1; a smaller value is taken as 1. A current column beyond a lowered count moves
    // to the new last column.
    int ColCount() const { return colCount_; }
    void SetColCount(int count);

    // At least 1. Rows beyond the count keep their texts. A count not above FixedRows lowers
    // FixedRows to count - 1. A current row beyond the new count moves to the new last row.
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);

    // 0 or 1, and below RowCount; anything else raises EInvalidGridOperation. A change moves
    // the current cell to the first cell below the fixed rows and scrolls to the top.
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    int FixedCols() const { return 0; }

    // Cells[col, row]. col must lie within ColCount, row may be at or beyond RowCount; a cell
    // never written reads as empty.
    AnsiString Cell(int col, int row) const;
    void SetCell(int col, int row, std::string_view text);
    // Sets every cell of the row, within ColCount, to the empty text.
    void ClearRow(int row);

    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int px);
    // Setting the default width gives every column that width.
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int px);
    int ColWidth(int col) const;
    void SetColWidth(int col, int px);

    // The current cell and the first non-fixed row shown at the top, in grid coordinates.
    int Col() const;
    int Row() const;
    int TopRow() const;

    // While updating, cell writes and count changes are only stored; the last EndUpdate shows
    // them in one go.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    // Typing does not look for items.
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    friend class GridInternal::Model;
    friend class GridInternal::FixedRowHeader;

    void CheckIndex(int col, int row) const;
    std::size_t Index(int col, int row) const { return static_cast<std::size_t>(row) * stride_ + col; }
    void KeepTopRowWhole();
    void SetCurrentTarget(int col, int row);
    void ChangeFixedRows(int count);
    void LayoutChanged();
    void Publish();
    void ApplyColWidths();
    QColor LineColor() const;
    std::string_view Stored(int col, int row) const { return cells_.At(Index(col, row)); }

    GridInternal::Model* model_;
    GridInternal::FixedRowHeader* header_;

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    std::vector<int> colWidths_;  // per column, -1 = the default width

    // Row-major with stride_ columns; once a text is stored stride_ only grows, so that texts
    // of columns beyond a lowered ColCount survive like those of hidden rows.
    GridInternal::CellTexts cells_;
    int stride_ = 5;

    int updateCount_ = 0;
    bool cellsDirty_ = false;
    bool layoutDirty_ = false;
    // A move of the current cell not yet shown (grid coordinates).
    bool targetPending_ = false;
    int targetCol_ = 0;
    int targetRow_ = 0;
    bool scrollTopPending_ = false;
    bool scrollToTargetPending_ = false;
};

// Brackets a batch of grid changes; the view is told once, also when the batch fails.
class TGridUpdate {
public:
    explicit TGridUpdate(TStringGrid& grid) : grid_(grid) { grid_.BeginUpdate(); }
    ~TGridUpdate() { grid_.EndUpdate(); }
    TGridUpdate(const TGridUpdate&) = delete;
    TGridUpdate& operator=(const TGridUpdate&) = delete;

private:
    TStringGrid& grid_;
};
