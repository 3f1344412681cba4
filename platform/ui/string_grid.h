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

#include <QAbstractScrollArea>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "control.h"
#include "grid_axis.h"

class QLineEdit;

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

class StringGrid : public Control<QAbstractScrollArea> {
    Q_OBJECT

public:
    // 5 × 5 cells of 64 × 24 with one fixed row and column, the default options, a
    // sunken border and scroll bars as needed.
    StringGrid(QWidget* parent, const char* name);

    int ColCount() const { return cols_.count(); }
    void SetColCount(int count);  // below 1 becomes 1
    int RowCount() const { return rows_.count(); }
    void SetRowCount(int count);  // below 1 becomes 1
    // Setting a fixed count makes the first normal cell current (no OnClick).
    int FixedCols() const { return cols_.fixed(); }
    void SetFixedCols(int count);  // throws unless below ColCount
    int FixedRows() const { return rows_.fixed(); }
    void SetFixedRows(int count);  // throws unless below RowCount

    // Setting a default size gives every column (row) that size.
    int DefaultColWidth() const { return cols_.defaultExtent(); }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return rows_.defaultExtent(); }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const { return cols_.extent(col); }
    void SetColWidths(int col, int width);  // throws on an index out of range
    int RowHeights(int row) const { return rows_.extent(row); }
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    void SetScrollBars(TScrollStyle style);
    void SetBorderStyle(TBorderStyle style);  // bsNone or bsSingle (2-pixel sunken edge)

    // Texts are Windows-1251.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    // The current cell; setting it fires no OnClick. Throws on a fixed or missing cell.
    int Col() const { return current_.col; }
    void SetCol(int col);
    int Row() const { return current_.row; }
    void SetRow(int row);
    // First scrolled column and row shown.
    int LeftCol() const { return cols_.first(); }
    void SetLeftCol(int col);
    int TopRow() const { return rows_.first(); }
    void SetTopRow(int row);

    bool EditorMode() const { return editing_; }
    void SetEditorMode(bool editing);

    // A cell's rectangle in viewport pixels; empty when the cell is scrolled away.
    QRect CellRect(int col, int row) const;
    // The cell at a viewport position; false when there is none.
    bool MouseToCell(QPoint position, int& col, int& row) const;

    NotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int, int) override {}

private:
    struct Cell {
        int col;
        int row;
        friend bool operator==(Cell, Cell) = default;
    };
    enum class EditStart { CaretAtEnd, SelectAll };

    bool IsFixed(Cell cell) const { return cell.col < cols_.fixed() || cell.row < rows_.fixed(); }
    bool InSelection(Cell cell) const;
    bool HasFocusWithin() const;
    QSize ViewSize() const;
    void Initialize();
    // What the column and the row setters share.
    void SetCount(GridAxis& axis, int count);
    void SetFixed(GridAxis& axis, int count);
    void SetDefaultExtent(GridAxis& axis, int extent);
    void SetExtent(GridAxis& axis, int index, int extent);
    void Scroll(GridAxis& axis, int first, int view);
    void LayoutChanged();
    void UpdateScrollBars();
    void ClampCells();
    void EnsureVisible(Cell cell);
    void MoveCurrent(Cell cell, bool moveAnchor, bool keepEditing);
    bool MoveByKey(int key, Qt::KeyboardModifiers modifiers, bool keepEditing);
    // Ends the edit when the focus left the grid for another control of the window.
    void FocusLeft(Qt::FocusReason reason);
    void ShowEditor(EditStart start);
    void ShowEditorWith(const QString& text);
    void HideEditor();
    void PlaceEditor();
    void DrawCell(QPainter& painter, Cell cell, const QRect& rect, bool focused) const;

    GridAxis cols_{"column", 5, 64, 1};
    GridAxis rows_{"row", 5, 24, 1};
    std::map<std::pair<int, int>, std::string> cells_;
    TGridOptions options_ = kDefaultGridOptions;
    int gridLineWidth_ = 1;
    TColor fixedColor_ = clBtnFace;
    TScrollStyle scrollBars_ = ssBoth;
    Cell current_{1, 1};
    Cell anchor_{1, 1};
    bool selecting_ = false;  // a mouse press on a cell awaits its release

    QLineEdit* editor_;
    bool editing_ = false;
    bool forwardingKey_ = false;  // a key sent on to the editor may come back to the grid
    Cell editCell_{0, 0};
    std::string textBeforeEdit_;
};

}  // namespace orv::ui
