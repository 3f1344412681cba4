#include "grid_rules.h"

#include <algorithm>

namespace orv::ui {

GridRules::GridRules(GridView& view) : view_(view) {
    // The view may still be under construction: nothing is asked of it before its first
    // SetClientSize.
    cols_.setLineWidth(gridLineWidth_);
    rows_.setLineWidth(gridLineWidth_);
}

// ---- properties ----------------------------------------------------------------------

void GridRules::SetColCount(int count) {
    SetCount(cols_, count);
}

void GridRules::SetRowCount(int count) {
    SetCount(rows_, count);
}

void GridRules::SetCount(GridAxis& axis, int count) {
    if (!axis.setCount(count))
        return;
    // Clamping comes first: it closes an editor whose cell has gone before LayoutChanged tries to
    // place it. The scroll position is put right later, in UpdateScrollBars.
    ClampCells();
    LayoutChanged();
}

void GridRules::SetFixedCols(int count) {
    SetFixed(cols_, count);
}

void GridRules::SetFixedRows(int count) {
    SetFixed(rows_, count);
}

void GridRules::SetFixed(GridAxis& axis, int count) {
    if (axis.setFixed(count))
        Initialize();
}

void GridRules::Initialize() {
    // New fixed counts put the current cell and the view at the first normal cell.
    HideEditor();
    cols_.setFirst(cols_.fixed());
    rows_.setFirst(rows_.fixed());
    current_ = anchor_ = GridCell{cols_.fixed(), rows_.fixed()};
    LayoutChanged();
}

void GridRules::SetDefaultColWidth(int width) {
    cols_.setDefaultExtent(width);
    LayoutChanged();
}

void GridRules::SetDefaultRowHeight(int height) {
    rows_.setDefaultExtent(height);
    LayoutChanged();
}

void GridRules::SetColWidths(int col, int width) {
    cols_.setExtent(col, width);
    LayoutChanged();
}

void GridRules::SetRowHeights(int row, int height) {
    rows_.setExtent(row, height);
    LayoutChanged();
}

void GridRules::SetGridLineWidth(int width) {
    gridLineWidth_ = std::max(width, 0);
    LayoutChanged();
}

void GridRules::SetOptions(TGridOptions options) {
    options_ = options;
    if (!(options_ & goEditing))
        HideEditor();
    if (!(options_ & goRangeSelect))
        anchor_ = current_;
    LayoutChanged();
}

void GridRules::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    LayoutChanged();
}

std::string GridRules::Cells(int col, int row) const {
    // A cell never written has no entry and reads as empty. The indices are not checked against
    // the counts, and texts stay stored when the counts shrink, so they show again once the grid
    // grows back.
    const auto found = cells_.find({col, row});
    return found == cells_.end() ? std::string() : found->second;
}

void GridRules::SetCells(int col, int row, const std::string& text) {
    cells_[{col, row}] = text;
    // An open editor shows what the cell now holds.
    if (editing_ && editCell_ == GridCell{col, row})
        view_.SetEditorText(text);
    view_.Invalidate();
}

void GridRules::SetCol(int col) {
    cols_.checkNormal(col);
    if (col != current_.col)
        MoveCurrent({col, current_.row}, true, editing_);
}

void GridRules::SetRow(int row) {
    rows_.checkNormal(row);
    if (row != current_.row)
        MoveCurrent({current_.col, row}, true, editing_);
}

void GridRules::SetLeftCol(int col) {
    Scroll(cols_, col, ViewWidth());
}

void GridRules::SetTopRow(int row) {
    Scroll(rows_, row, ViewHeight());
}

void GridRules::Scroll(GridAxis& axis, int first, int view) {
    first = axis.clampFirst(first, view);
    if (first == axis.first())
        return;
    axis.setFirst(first);
    UpdateScrollBars();
    PlaceEditor();
    view_.Invalidate();
}

void GridRules::SetEditorMode(bool editing) {
    if (editing) {
        ShowEditor(EditStart::SelectAll);
    } else {
        HideEditor();
    }
}

Rect GridRules::CellRect(int col, int row) const {
    const int x = cols_.start(col);
    // A start of -1 means the cell is missing or scrolled off before the first shown one, and the
    // result is then an empty rectangle. A cell past the far edge still gets a real one.
    const int y = rows_.start(row);
    if (x < 0 || y < 0)
        return {};
    return Rect{x, y, cols_.extent(col), rows_.extent(row)};
}

bool GridRules::MouseToCell(Point position, int& col, int& row) const {
    col = cols_.hit(position.x);
    row = rows_.hit(position.y);
    return col >= 0 && row >= 0;
}

bool GridRules::InSelection(GridCell cell) const {
    // The anchor may lie on either side of the current cell: anchor column 5 and current column 2
    // select columns 2 to 5.
    return cell.col >= std::min(anchor_.col, current_.col) &&
           cell.col <= std::max(anchor_.col, current_.col) &&
           cell.row >= std::min(anchor_.row, current_.row) &&
           cell.row <= std::max(anchor_.row, current_.row);
}

// ---- layout --------------------------------------------------------------------------

void GridRules::SetClientSize(int width, int height, int scrollBarWidth) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == clientWidth_ && height == clientHeight_ && scrollBarWidth == scrollBarWidth_)
        return;
    clientWidth_ = width;
    clientHeight_ = height;
    scrollBarWidth_ = scrollBarWidth;
    UpdateScrollBars();
    PlaceEditor();
    view_.Invalidate();
}

int GridRules::ViewWidth() const {
    return std::max(clientWidth_ - (vBar_.shown ? scrollBarWidth_ : 0), 0);
}

int GridRules::ViewHeight() const {
    return std::max(clientHeight_ - (hBar_.shown ? scrollBarWidth_ : 0), 0);
}

void GridRules::LayoutChanged() {
    // An axis has one line width for its fixed and normal cells alike, so lines switched on for
    // either take up room in both. With goVertLine alone and a width of 1, the header columns are
    // spaced by 1 pixel too.
    const bool vertLines = (options_ & (goFixedVertLine | goVertLine)) != 0;
    const bool horzLines = (options_ & (goFixedHorzLine | goHorzLine)) != 0;
    cols_.setLineWidth(vertLines ? gridLineWidth_ : 0);
    rows_.setLineWidth(horzLines ? gridLineWidth_ : 0);
    UpdateScrollBars();
    PlaceEditor();
    view_.Invalidate();
}

void GridRules::UpdateScrollBars() {
    const int bar = scrollBarWidth_;
    const bool mayV = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const bool mayH = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    // A bar is needed when the cells cannot all be shown; one bar may call for the other.
    bool needV = mayV && rows_.maxFirst(clientHeight_) > rows_.fixed();
    const bool needH = mayH && cols_.maxFirst(clientWidth_ - (needV ? bar : 0)) > cols_.fixed();
    // The horizontal bar takes height, so rows that fitted before may now need the vertical bar.
    // needH is not tested again, since a narrower view cannot make the columns fit.
    if (needH && !needV)
        needV = mayV && rows_.maxFirst(clientHeight_ - bar) > rows_.fixed();

    const GridScrollBar oldH = hBar_;
    const GridScrollBar oldV = vBar_;
    // ViewWidth and ViewHeight read these flags, so they must be set before the two calls below.
    hBar_.shown = needH;
    vBar_.shown = needV;
    const int width = ViewWidth();
    const int height = ViewHeight();
    // A larger view or fewer cells lowers the last useful scroll position. Clamping pulls the
    // cells back into the free room, and must come before measure, which reads first().
    cols_.setFirst(cols_.clampFirst(cols_.first(), width));
    rows_.setFirst(rows_.clampFirst(rows_.first(), height));
    const auto measure = [](GridScrollBar& scrollBar, const GridAxis& axis, int view) {
        // Bars count cells, not pixels, from the first normal one. With 1 fixed cell, maxFirst 7,
        // first 4 and cell 6 the last wholly in view, the maximum is 6, the page 3 and the value
        // 3.
        scrollBar.maximum = axis.maxFirst(view) - axis.fixed();
        scrollBar.page = std::max(1, axis.lastFullyVisible(view) - axis.first() + 1);
        scrollBar.value = axis.first() - axis.fixed();
    };
    measure(hBar_, cols_, width);
    measure(vBar_, rows_, height);
    if (!(hBar_ == oldH) || !(vBar_ == oldV))
        view_.ScrollBarsChanged();
}

void GridRules::ClampCells() {
    const auto clampCell = [this](GridCell cell) {
        return GridCell{std::clamp(cell.col, cols_.fixed(), ColCount() - 1),
                        std::clamp(cell.row, rows_.fixed(), RowCount() - 1)};
    };
    current_ = clampCell(current_);
    anchor_ = clampCell(anchor_);
    if (editing_ && !(editCell_ == current_))
        HideEditor();
}

void GridRules::EnsureVisible(GridCell cell) {
    SetLeftCol(cols_.firstShowing(cell.col, ViewWidth()));
    SetTopRow(rows_.firstShowing(cell.row, ViewHeight()));
}

// ---- moves ---------------------------------------------------------------------------

void GridRules::MoveCurrent(GridCell cell, bool moveAnchor, bool keepEditing) {
    // The editor closes before current_ changes and reopens only after scrolling, because
    // ShowEditor works on current_ and gives up on a cell scrolled away. Text typed so far is not
    // lost: EditorEdited has already stored it.
    HideEditor();
    current_ = cell;
    if (moveAnchor || !(options_ & goRangeSelect))
        anchor_ = cell;
    EnsureVisible(cell);
    if (keepEditing)
        ShowEditor(EditStart::SelectAll);
    view_.Invalidate();
}

bool GridRules::MoveByKey(GridKey key, KeyModifiers modifiers, bool keepEditing) {
    // The switch may step outside the grid; the clamp after it brings the target back to the
    // normal cells. True means the key is one of the grid's moves, even when the target is the
    // current cell and nothing happens.
    const int lastCol = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    // A page is the number of rows wholly in view, rows 4 to 6 giving 3, and at least 1 so that a
    // very low view still moves.
    const int page = std::max(1, rows_.lastFullyVisible(ViewHeight()) - rows_.first() + 1);
    GridCell target = current_;
    switch (key) {
        case GridKey::Up:
            --target.row;
            break;
        case GridKey::Down:
            ++target.row;
            break;
        case GridKey::Left:
            --target.col;
            break;
        case GridKey::Right:
            ++target.col;
            break;
        case GridKey::PageUp:
            target.row -= page;
            break;
        case GridKey::PageDown:
            target.row += page;
            break;
        case GridKey::Home:
            target.col = cols_.fixed();
            if (modifiers.control)
                target.row = rows_.fixed();
            break;
        case GridKey::End:
            target.col = lastCol;
            if (modifiers.control)
                target.row = lastRow;
            break;
        case GridKey::Tab:
            // Tab wraps at the end of a row, and from the last row back to the first normal cell;
            // Backtab mirrors this.
            if (++target.col > lastCol) {
                target.col = cols_.fixed();
                if (++target.row > lastRow)
                    target.row = rows_.fixed();
            }
            break;
        case GridKey::Backtab:
            if (--target.col < cols_.fixed()) {
                target.col = lastCol;
                if (--target.row < rows_.fixed())
                    target.row = lastRow;
            }
            break;
        default:
            return false;
    }
    target.col = std::clamp(target.col, cols_.fixed(), lastCol);
    target.row = std::clamp(target.row, rows_.fixed(), lastRow);
    if (target == current_)
        return true;
    // Shift extends the selection by leaving the anchor behind; with Tab and Backtab the anchor
    // moves along regardless.
    const bool extend = modifiers.shift && key != GridKey::Backtab && key != GridKey::Tab;
    MoveCurrent(target, !extend, keepEditing);
    view_.Clicked();
    return true;
}

// ---- editing -------------------------------------------------------------------------

void GridRules::ShowEditor(EditStart start) {
    if (!(options_ & goEditing) || IsFixed(current_))
        return;
    const Rect rect = CellRect(current_.col, current_.row);
    if (rect.empty())
        return;  // scrolled away: nothing to edit in
    editCell_ = current_;
    // Escape puts this text back, so it is taken before any typing reaches the cell.
    textBeforeEdit_ = Cells(current_.col, current_.row);
    editing_ = true;
    view_.ShowEditor(rect, textBeforeEdit_, start == EditStart::SelectAll);
    view_.Invalidate();
}

void GridRules::HideEditor() {
    if (!editing_)
        return;
    // Cleared before the view is called, so a FocusMovedAway caused by the hiding returns at once.
    // No text is saved here, because EditorEdited stores it as it is typed.
    editing_ = false;
    view_.HideEditor();
    view_.Invalidate();
}

void GridRules::PlaceEditor() {
    if (!editing_)
        return;
    const Rect rect = CellRect(editCell_.col, editCell_.row);
    // An edit cell that lost its rectangle ends the edit, as the editor would otherwise stay over
    // some other cell.
    if (rect.empty()) {
        HideEditor();
        return;
    }
    view_.MoveEditor(rect);
}

// Writes the text directly, since SetCells would send it back into the editor it came from.
void GridRules::EditorEdited(const std::string& cp1251Text) {
    if (editing_)
        cells_[{editCell_.col, editCell_.row}] = cp1251Text;
}

void GridRules::FocusMovedAway() {
    // The edit ends, as the original's did on exit.
    HideEditor();
}

// ---- input ---------------------------------------------------------------------------

void GridRules::MousePress(Point at, bool hadFocus) {
    GridCell hit;
    const bool onCell = MouseToCell(at, hit.col, hit.row);
    if (!onCell || IsFixed(hit)) {
        // A header or the empty room is never edited: the edit ends, the current cell stays.
        HideEditor();
        view_.FocusGrid();
        return;
    }
    if (hit == current_ && (options_ & goEditing) && hadFocus) {
        // The editor opens on the whole text selected, so what is typed next replaces it,
        // as after a click on another cell; a further click places the caret.
        if (!editing_)
            ShowEditor(EditStart::SelectAll);
        return;
    }
    HideEditor();
    view_.FocusGrid();
    selecting_ = true;
    MoveCurrent(hit, true, false);
}

void GridRules::MouseMove(Point at) {
    if (!selecting_)
        return;
    GridCell hit;
    if (!MouseToCell(at, hit.col, hit.row) || IsFixed(hit))
        return;
    if (options_ & goRangeSelect) {
        anchor_ = hit;  // the selection grows from the pressed cell, which stays current
        view_.Invalidate();
    } else if (!(hit == current_)) {
        MoveCurrent(hit, true, false);
    }
}

void GridRules::MouseRelease() {
    if (!selecting_)
        return;
    selecting_ = false;
    view_.Clicked();
}

void GridRules::DoubleClick(Point at) {
    // The first click of the pair was the click; the second one only opens the editor.
    GridCell hit;
    if (MouseToCell(at, hit.col, hit.row) && hit == current_ && !editing_)
        ShowEditor(EditStart::CaretAtEnd);
}

bool GridRules::KeyDown(GridKey key, KeyModifiers modifiers) {
    if (editing_)
        return false;
    if ((key == GridKey::Tab || key == GridKey::Backtab) && !(options_ & goTabs))
        return false;
    if (MoveByKey(key, modifiers, false))
        return true;
    if ((options_ & goEditing) && (key == GridKey::Enter || key == GridKey::F2)) {
        ShowEditor(key == GridKey::F2 ? EditStart::CaretAtEnd : EditStart::SelectAll);
        return true;
    }
    return false;
}

bool GridRules::CharTyped(const std::string& cp1251Text) {
    if (!(options_ & goEditing) || editing_ || cp1251Text.empty())
        return false;
    // The order matters: ShowEditor saves the old text for Escape, and only then does the typed
    // text replace it. It may also refuse, for a cell without a rectangle, and the typed text is
    // then declined.
    ShowEditor(EditStart::CaretAtEnd);
    if (!editing_)
        return false;
    view_.SetEditorText(cp1251Text);
    cells_[{editCell_.col, editCell_.row}] = cp1251Text;
    view_.Invalidate();
    return true;
}

bool GridRules::EditorKey(GridKey key, KeyModifiers modifiers, EditorCaret caret) {
    if (!editing_)
        return false;
    const bool allSelected = caret.selected == caret.length && caret.length > 0;
    const bool noSelection = caret.selected == 0;
    switch (key) {
        case GridKey::Escape:
            SetCells(editCell_.col, editCell_.row, textBeforeEdit_);
            HideEditor();
            return true;
        case GridKey::Enter:
            HideEditor();
            return true;
        case GridKey::F2:
            // The selection goes; the caret stays at the text's end for adding to it.
            view_.SetEditorText(Cells(editCell_.col, editCell_.row));
            return true;
        case GridKey::Up:
        case GridKey::Down:
        case GridKey::PageUp:
        case GridKey::PageDown:
            MoveByKey(key, modifiers, true);
            return true;
        case GridKey::Left:
            if (allSelected || (noSelection && caret.position == 0)) {
                MoveByKey(key, modifiers, true);
                return true;
            }
            return false;
        case GridKey::Right:
            if (allSelected || (noSelection && caret.position == caret.length)) {
                MoveByKey(key, modifiers, true);
                return true;
            }
            return false;
        case GridKey::Tab:
        case GridKey::Backtab:
            if (!(options_ & goTabs)) {
                // The focus moves on from the grid, not from its editor, which ends.
                HideEditor();
                view_.FocusNextControl(key == GridKey::Tab && !modifiers.shift);
                return true;
            }
            MoveByKey(key, modifiers, true);
            return true;
        default:
            return false;
    }
}

// ---- drawing -------------------------------------------------------------------------

GridPaint GridRules::Paint(const GridColors& colors, bool focused) const {
    const int vertLine = cols_.lineWidth();
    const int horzLine = rows_.lineWidth();
    const TColor color = colors.cells;
    // Silver lines would vanish on silver cells, so they turn gray there.
    const TColor gridColor = color == clSilver ? clGray : clSilver;
    const bool raised = (options_ & (goFixedVertLine | goFixedHorzLine)) != 0;
    GridPaint paint;
    paint.background = color;
    const std::vector<int> cols = VisibleCols();
    for (const int row : VisibleRows()) {
        for (const int col : cols) {
            const GridCell cell{col, row};
            const Rect rect = CellRect(col, row);
            const bool fixed = IsFixed(cell);
            const bool focusedCell = focused && cell == current_;
            // The focused current cell stays out of the highlight and gets the focus frame
            // instead, unless it is being edited. Without the focus it is highlighted like the
            // rest of the selection.
            const bool highlighted = !fixed && InSelection(cell) && !focusedCell;
            const TColor background = highlighted ? clHighlight : fixed ? colors.fixed : color;
            const TColor text = highlighted ? clHighlightText : colors.text;
            // Later fills lie over earlier ones, as the raised edges do over this background, so
            // the list has to be drawn in order.
            paint.fills.push_back({rect, background});
            if (fixed && raised) {
                // Fixed cells look raised: light top and left, shadow bottom and right.
                paint.fills.push_back({{rect.left, rect.top, rect.width, 1}, clBtnHighlight});
                paint.fills.push_back({{rect.left, rect.top, 1, rect.height}, clBtnHighlight});
                paint.fills.push_back({{rect.left, rect.bottom() - 1, rect.width, 1}, clBtnShadow});
                paint.fills.push_back({{rect.right() - 1, rect.top, 1, rect.height}, clBtnShadow});
            }
            if (std::string content = Cells(col, row); !content.empty())
                paint.texts.push_back({rect, std::move(content), text});
            if (focusedCell && !editing_) {
                paint.focusFrame = rect;
                paint.focusColor = text;
            }
            // The lines right of and below the cell, the corner included; a line that is
            // off takes the cell's colour.
            const TColor cellColor = fixed ? colors.fixed : color;
            const TColor lineColor = fixed ? clBlack : gridColor;
            // For a cell of 64 by 24 at 0, 0 with lines of 1, the vertical fill is 1 by 25 at 64,
            // 0 and the horizontal one 65 by 1 at 0, 24. Both cover the corner, and the horizontal
            // one, added later, wins there.
            if (vertLine > 0) {
                const bool drawn = options_ & (fixed ? goFixedVertLine : goVertLine);
                paint.fills.push_back({{rect.right(), rect.top, vertLine, rect.height + horzLine},
                                       drawn ? lineColor : cellColor});
            }
            if (horzLine > 0) {
                const bool drawn = options_ & (fixed ? goFixedHorzLine : goHorzLine);
                paint.fills.push_back({{rect.left, rect.bottom(), rect.width + vertLine, horzLine},
                                       drawn ? lineColor : cellColor});
            }
        }
    }
    return paint;
}

}  // namespace orv::ui
