#pragma once
// StringGrid: a grid of texts addressed as (column, row) from 0, with fixed rows and
// columns at the top and left, per-column widths and per-row heights, a current cell,
// range selection and in-place editing, as the original's string grid had them. What it
// does is GridRules' (grid_rules.h); this class draws it and turns Qt's events into it.

#include <QAbstractScrollArea>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "control.h"
#include "grid_rules.h"

class QLineEdit;

namespace orv::ui {

class StringGrid : public Control<QAbstractScrollArea>, private GridView {
    Q_OBJECT

public:
    // 5 × 5 cells of 64 × 24 with one fixed row and column, the default options, a
    // sunken border and scroll bars as needed.
    StringGrid(QWidget* parent, const char* name);

    int ColCount() const { return rules_.ColCount(); }
    void SetColCount(int count) { rules_.SetColCount(count); }  // below 1 becomes 1
    int RowCount() const { return rules_.RowCount(); }
    void SetRowCount(int count) { rules_.SetRowCount(count); }  // below 1 becomes 1
    // Setting a fixed count makes the first normal cell current (no OnClick).
    int FixedCols() const { return rules_.FixedCols(); }
    void SetFixedCols(int count) { rules_.SetFixedCols(count); }  // throws unless below ColCount
    int FixedRows() const { return rules_.FixedRows(); }
    void SetFixedRows(int count) { rules_.SetFixedRows(count); }  // throws unless below RowCount

    // Setting a default size gives every column (row) that size.
    int DefaultColWidth() const { return rules_.DefaultColWidth(); }
    void SetDefaultColWidth(int width) { rules_.SetDefaultColWidth(width); }
    int DefaultRowHeight() const { return rules_.DefaultRowHeight(); }
    void SetDefaultRowHeight(int height) { rules_.SetDefaultRowHeight(height); }
    int ColWidths(int col) const { return rules_.ColWidths(col); }
    // Throws on an index out of range.
    void SetColWidths(int col, int width) { rules_.SetColWidths(col, width); }
    int RowHeights(int row) const { return rules_.RowHeights(row); }
    void SetRowHeights(int row, int height) { rules_.SetRowHeights(row, height); }
    int GridLineWidth() const { return rules_.GridLineWidth(); }
    void SetGridLineWidth(int width) { rules_.SetGridLineWidth(width); }

    TGridOptions Options() const { return rules_.Options(); }
    void SetOptions(TGridOptions options) { rules_.SetOptions(options); }
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    void SetScrollBars(TScrollStyle style) { rules_.SetScrollBars(style); }
    void SetBorderStyle(TBorderStyle style);  // bsNone or bsSingle (2-pixel sunken edge)

    // Texts are Windows-1251.
    std::string Cells(int col, int row) const { return rules_.Cells(col, row); }
    void SetCells(int col, int row, const std::string& text) { rules_.SetCells(col, row, text); }

    // The current cell; setting it fires no OnClick. Throws on a fixed or missing cell.
    int Col() const { return rules_.Col(); }
    void SetCol(int col) { rules_.SetCol(col); }
    int Row() const { return rules_.Row(); }
    void SetRow(int row) { rules_.SetRow(row); }
    // First scrolled column and row shown.
    int LeftCol() const { return rules_.LeftCol(); }
    void SetLeftCol(int col) { rules_.SetLeftCol(col); }
    int TopRow() const { return rules_.TopRow(); }
    void SetTopRow(int row) { rules_.SetTopRow(row); }

    bool EditorMode() const { return rules_.EditorMode(); }
    void SetEditorMode(bool editing) { rules_.SetEditorMode(editing); }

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
    // GridView
    void Invalidate() override;
    void ShowEditor(const Rect& cell, const std::string& text, bool selectAll) override;
    void MoveEditor(const Rect& cell) override;
    void SetEditorText(const std::string& text) override;
    void HideEditor() override;
    void FocusGrid() override;
    void FocusNextControl(bool forward) override;
    void ScrollBarsChanged() override;
    void Clicked() override;

    bool HasFocusWithin() const;
    void ClientResized();
    // Ends the edit when the focus left the grid for another control of the window.
    void FocusLeft(Qt::FocusReason reason);
    void DrawCell(QPainter& painter, GridCell cell, const QRect& rect, bool focused) const;

    QLineEdit* editor_;
    GridRules rules_;
    TColor fixedColor_ = clBtnFace;
    bool forwardingKey_ = false;  // a key sent on to the editor may come back to the grid
};

}  // namespace orv::ui
