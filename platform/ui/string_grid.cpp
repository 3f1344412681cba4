/*
 * Passes the grid's setters on to GridRules, which holds the counts, sizes, texts and current
 * cell, while the fixed cells' colour stays in the grid itself. Attach has to come first, since
 * the setters and Paint go through rules_, which is null until then. Paint joins the two: the
 * rules' description, made with the grid's colours.
 */
#include "string_grid.h"

namespace orv::ui {

void StringGrid::Attach(GridView& view) {
    view_ = &view;
    rules_ = std::make_unique<GridRules>(view);
    ownColor_ = clWindow;
}

// Members are destroyed before base classes, so a window part left to the base would outlive
// rules_.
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

// The rules get this colour only as an argument of Paint, so the repaint is asked of the view
// here.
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
    return rules_->Paint({.cells = Color(), .fixed = fixedColor_, .text = Font().color}, focused);
}

}  // namespace orv::ui
