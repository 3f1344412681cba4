#pragma once
// StringGrid: a grid of texts addressed as (column, row) from 0, with fixed rows and
// columns at the top and left, per-column widths and per-row heights, a current cell,
// range selection and in-place editing, as the original's string grid had them.
//
// What the grid does (clicks, keys, editing, scrolling; see grid_rules.h for the rules
// in full) is GridRules', written once; each backend draws what Paint describes and
// feeds the rules its window system's events.
//
// OnClick fires when the mouse button, pressed on a normal cell (which becomes the
// current cell at once), is released, and on every keyboard move of the current cell.
// Setting Col or Row, changing the counts or a double click fires nothing.

#include <memory>
#include <string>

#include "control.h"
#include "geometry.h"
#include "grid_rules.h"

namespace orv::ui {

class StringGrid : public Control {
public:
    // 5 × 5 cells of 64 × 24 with one fixed row and column, the default options, a
    // sunken border and scroll bars as needed.
    StringGrid(Component* parent, const char* name);
    ~StringGrid() override;

    int ColCount() const { return rules_->ColCount(); }
    void SetColCount(int count);  // below 1 becomes 1
    int RowCount() const { return rules_->RowCount(); }
    void SetRowCount(int count);  // below 1 becomes 1
    // Setting a fixed count makes the first normal cell current (no OnClick).
    int FixedCols() const { return rules_->FixedCols(); }
    void SetFixedCols(int count);  // throws unless below ColCount
    int FixedRows() const { return rules_->FixedRows(); }
    void SetFixedRows(int count);  // throws unless below RowCount

    // Setting a default size gives every column (row) that size.
    int DefaultColWidth() const { return rules_->DefaultColWidth(); }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return rules_->DefaultRowHeight(); }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const { return rules_->ColWidths(col); }
    void SetColWidths(int col, int width);  // throws on an index out of range
    int RowHeights(int row) const { return rules_->RowHeights(row); }
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return rules_->GridLineWidth(); }
    void SetGridLineWidth(int width);

    TGridOptions Options() const { return rules_->Options(); }
    void SetOptions(TGridOptions options);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    void SetScrollBars(TScrollStyle style);
    void SetBorderStyle(TBorderStyle style);  // bsNone or bsSingle (2-pixel sunken edge)

    // Texts are Windows-1251.
    std::string Cells(int col, int row) const { return rules_->Cells(col, row); }
    void SetCells(int col, int row, const std::string& text);

    // The current cell; setting it fires no OnClick. Throws on a fixed or missing cell.
    int Col() const { return rules_->Col(); }
    void SetCol(int col);
    int Row() const { return rules_->Row(); }
    void SetRow(int row);
    // First scrolled column and row shown.
    int LeftCol() const { return rules_->LeftCol(); }
    void SetLeftCol(int col);
    int TopRow() const { return rules_->TopRow(); }
    void SetTopRow(int row);

    bool EditorMode() const { return rules_->EditorMode(); }
    void SetEditorMode(bool editing);

    // A cell's rectangle in viewport pixels (inside the border); empty when the cell is
    // scrolled away.
    Rect CellRect(int col, int row) const { return rules_->CellRect(col, row); }
    // The cell at a viewport position; false when there is none.
    bool MouseToCell(Point position, int& col, int& row) const {
        return rules_->MouseToCell(position, col, row);
    }
    // Where the viewport lies in the grid's own pixels (inside the border).
    Point ViewportOrigin() const;

    NotifyEvent OnClick;

    // ---- for the backends ----
    GridRules& Rules() { return *rules_; }
    // What to draw; `focused`: the grid or its editor has the window's focus.
    GridPaint Paint(bool focused) const;

private:
    // The backend's constructor makes the window part, then calls this.
    void Attach(GridView& view);

    GridView* view_ = nullptr;
    std::unique_ptr<GridRules> rules_;
    TColor fixedColor_ = clBtnFace;
};

}  // namespace orv::ui
