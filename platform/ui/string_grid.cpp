#include "string_grid.h"

namespace orv::ui {

void StringGrid::Attach(GridView& view) {
    view_ = &view;
    rules_ = std::make_unique<GridRules>(view);
    ownColor_ = clWindow;
}

StringGrid::~StringGrid() {
    // The window part goes while the rules it reports to are still here.
    SetNative(nullptr);
}

void StringGrid::SetColCount(int count) {
    rules_->SetColCount(count);
}

void StringGrid::SetRowCount(int count) {
    rules_->SetRowCount(count);
}

void StringGrid::SetFixedCols(int count) {
    rules_->SetFixedCols(count);
}

void StringGrid::SetFixedRows(int count) {
    rules_->SetFixedRows(count);
}

void StringGrid::SetDefaultColWidth(int width) {
    rules_->SetDefaultColWidth(width);
}

void StringGrid::SetDefaultRowHeight(int height) {
    rules_->SetDefaultRowHeight(height);
}

void StringGrid::SetColWidths(int col, int width) {
    rules_->SetColWidths(col, width);
}

void StringGrid::SetRowHeights(int row, int height) {
    rules_->SetRowHeights(row, height);
}

void StringGrid::SetGridLineWidth(int width) {
    rules_->SetGridLineWidth(width);
}

void StringGrid::SetOptions(TGridOptions options) {
    rules_->SetOptions(options);
}

void StringGrid::SetFixedColor(TColor color) {
    fixedColor_ = color;
    view_->Invalidate();
}

void StringGrid::SetScrollBars(TScrollStyle style) {
    rules_->SetScrollBars(style);
}

void StringGrid::SetCells(int col, int row, const std::string& text) {
    rules_->SetCells(col, row, text);
}

void StringGrid::SetCol(int col) {
    rules_->SetCol(col);
}

void StringGrid::SetRow(int row) {
    rules_->SetRow(row);
}

void StringGrid::SetLeftCol(int col) {
    rules_->SetLeftCol(col);
}

void StringGrid::SetTopRow(int row) {
    rules_->SetTopRow(row);
}

void StringGrid::SetEditorMode(bool editing) {
    rules_->SetEditorMode(editing);
}

GridPaint StringGrid::Paint(bool focused) const {
    const GridRules& rules = *rules_;
    const TGridOptions options = rules.Options();
    const int vertLine = rules.VertLineWidth();
    const int horzLine = rules.HorzLineWidth();
    const TColor color = Color();
    const TColor gridColor = color == clSilver ? clGray : clSilver;
    const bool raised = (options & (goFixedVertLine | goFixedHorzLine)) != 0;
    GridPaint paint;
    paint.background = color;
    for (const int row : rules.VisibleRows()) {
        for (const int col : rules.VisibleCols()) {
            const GridCell cell{col, row};
            const Rect rect = rules.CellRect(col, row);
            const bool fixed = rules.IsFixed(cell);
            const bool focusedCell = focused && cell == rules.Current();
            const bool highlighted = !fixed && rules.InSelection(cell) && !focusedCell;
            const TColor background = highlighted ? clHighlight : fixed ? fixedColor_ : color;
            const TColor text = highlighted ? clHighlightText : Font().color;
            paint.fills.push_back({rect, background});
            if (fixed && raised) {
                // Fixed cells look raised: light top and left, shadow bottom and right.
                paint.fills.push_back({{rect.left, rect.top, rect.width, 1}, clBtnHighlight});
                paint.fills.push_back({{rect.left, rect.top, 1, rect.height}, clBtnHighlight});
                paint.fills.push_back({{rect.left, rect.bottom() - 1, rect.width, 1}, clBtnShadow});
                paint.fills.push_back({{rect.right() - 1, rect.top, 1, rect.height}, clBtnShadow});
            }
            if (std::string content = rules.Cells(col, row); !content.empty())
                paint.texts.push_back({rect, std::move(content), text});
            if (focusedCell && !rules.EditorMode()) {
                paint.focusFrame = rect;
                paint.focusColor = text;
            }
            // The lines right of and below the cell, the corner included; a line that is
            // off takes the cell's colour.
            const TColor cellColor = fixed ? fixedColor_ : color;
            const TColor lineColor = fixed ? clBlack : gridColor;
            if (vertLine > 0) {
                const bool drawn = options & (fixed ? goFixedVertLine : goVertLine);
                paint.fills.push_back({{rect.right(), rect.top, vertLine, rect.height + horzLine},
                                       drawn ? lineColor : cellColor});
            }
            if (horzLine > 0) {
                const bool drawn = options & (fixed ? goFixedHorzLine : goHorzLine);
                paint.fills.push_back({{rect.left, rect.bottom(), rect.width + vertLine, horzLine},
                                       drawn ? lineColor : cellColor});
            }
        }
    }
    return paint;
}

}  // namespace orv::ui
