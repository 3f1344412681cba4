#pragma once
// StringGrid: a grid of texts addressed as (column, row) from 0, with fixed rows and
// columns at the top and left, per-column widths and per-row heights, a current cell,
// range selection and in-place editing, as the original's string grid had them.
//
// Geometry (viewport pixels, i.e. inside the grid's border): the columns and the rows
// are each a GridAxis (grid_axis.h), the columns scrolled from LeftCol, the rows from
// TopRow. The line width is GridLineWidth when vertical (horizontal) lines are on for
// fixed or normal cells, else 0. The grid scrolls by whole cells.
//
// OnClick fires when the mouse button, pressed on a normal cell (which becomes the
// current cell at once), is released, and on every keyboard move of the current cell.
// Setting Col or Row, changing the counts or a double click fires nothing.
//
// Editing (goEditing) works on the current cell only, never on a fixed one: a typed
// character opens the editor with that character in place of the text; F2, Enter or a
// click on the current cell opens it on the text as it is. The editor writes the cell
// on every keystroke, so Cells reads what is typed so far. It closes on Enter or Escape
// (which restores the text), when the current cell moves (a keyboard move from the
// editor reopens it on the new cell), on a click on a fixed cell or outside the cells,
// and when another control of the window takes the focus.

#include <string>

#include "control.h"
#include "geometry.h"

namespace orv::ui {

enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goEditing = 1u << 5,
    goTabs = 1u << 6,  // Tab moves between cells instead of leaving the grid
};
using TGridOptions = unsigned;
inline constexpr TGridOptions kDefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class StringGrid : public Control {
public:
    // 5 × 5 cells of 64 × 24 with one fixed row and column, the default options, a
    // sunken border and scroll bars as needed.
    StringGrid(Component* parent, const char* name);
    ~StringGrid() override;

    int ColCount() const;
    void SetColCount(int count);  // below 1 becomes 1
    int RowCount() const;
    void SetRowCount(int count);  // below 1 becomes 1
    // Setting a fixed count makes the first normal cell current (no OnClick).
    int FixedCols() const;
    void SetFixedCols(int count);  // throws unless below ColCount
    int FixedRows() const;
    void SetFixedRows(int count);  // throws unless below RowCount

    // Setting a default size gives every column (row) that size.
    int DefaultColWidth() const;
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);  // throws on an index out of range
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const;
    void SetGridLineWidth(int width);

    TGridOptions Options() const;
    void SetOptions(TGridOptions options);
    TColor FixedColor() const;
    void SetFixedColor(TColor color);
    void SetScrollBars(TScrollStyle style);
    void SetBorderStyle(TBorderStyle style);  // bsNone or bsSingle (2-pixel sunken edge)

    // Texts are Windows-1251.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    // The current cell; setting it fires no OnClick. Throws on a fixed or missing cell.
    int Col() const;
    void SetCol(int col);
    int Row() const;
    void SetRow(int row);
    // First scrolled column and row shown.
    int LeftCol() const;
    void SetLeftCol(int col);
    int TopRow() const;
    void SetTopRow(int row);

    bool EditorMode() const;
    void SetEditorMode(bool editing);

    // A cell's rectangle in viewport pixels (inside the border); empty when the cell is
    // scrolled away.
    Rect CellRect(int col, int row) const;
    // The cell at a viewport position; false when there is none.
    bool MouseToCell(Point position, int& col, int& row) const;
    // Where the viewport lies in the grid's own pixels (inside the border).
    Point ViewportOrigin() const;

    NotifyEvent OnClick;
};

}  // namespace orv::ui
