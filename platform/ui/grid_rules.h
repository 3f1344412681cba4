#pragma once
// GridRules: everything a string grid decides, apart from drawing and the window system,
// so both backends share one behaviour and it is tested without a window. The backend
// turns its events into the calls below (keys as GridKey, points in viewport pixels,
// i.e. inside the grid's border) and carries out what the rules ask of it through
// GridView: repaint, show or move the in-place editor, move the focus, report a click.
//
// Geometry: the columns and the rows are each a GridAxis (grid_axis.h), the columns
// scrolled from LeftCol, the rows from TopRow. The line width is the grid line width when
// vertical (horizontal) lines are on for fixed or normal cells, else 0. The grid scrolls
// by whole cells; a scroll bar shows when the cells cannot all be shown, one bar may call
// for the other.
//
// Click: when the mouse button, pressed on a normal cell (which becomes the current cell
// at once), is released, and on every keyboard move of the current cell. Setting Col or
// Row, changing the counts or a double click reports nothing.
//
// Editing (goEditing) works on the current cell only, never on a fixed one: a typed
// character opens the editor with that character in place of the text; Enter or a click
// on the current cell opens it with the whole text selected, so that what is typed
// replaces it; F2 opens it with the caret at the text's end, or moves the caret there in
// the open editor. The editor writes the cell on every keystroke, so Cells reads what is
// typed so far. It closes on Enter or Escape (which restores the text), when the current
// cell moves (a keyboard move from the editor reopens it on the new cell), on a click on
// a fixed cell or outside the cells, and when another control of the window takes the
// focus.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "color.h"
#include "geometry.h"
#include "grid_axis.h"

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

struct GridCell {
    int col = 0;
    int row = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The keys the grid and its editor act on; the backend maps its own key codes.
enum class GridKey {
    Other,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Tab,
    Backtab,
    Enter,
    Escape,
    F2
};

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Where the editor's caret and selection are when an arrow key reaches it: Left and Right
// leave the cell from the text's edge or when the whole text is selected.
struct EditorCaret {
    int position = 0;
    int length = 0;
    int selected = 0;  // characters selected
};

// One scroll bar as the view shows it: in whole cells, 0 being the first normal cell.
struct GridScrollBar {
    bool shown = false;
    int maximum = 0;
    int page = 1;
    int value = 0;
    friend bool operator==(const GridScrollBar&, const GridScrollBar&) = default;
};

// The cells as a backend draws them, in viewport pixels: the background, the fills in
// order, the texts (each clipped to its cell and starting kTextMargin pixels right of
// and below its corner), then a dotted frame round the focused cell.
struct GridPaint {
    static constexpr int kTextMargin = 2;
    struct Fill {
        Rect rect;
        TColor color;
    };
    struct Text {
        Rect cell;
        std::string text;  // Windows-1251
        TColor color;
    };
    TColor background = clWindow;
    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::optional<Rect> focusFrame;
    TColor focusColor = clWindowText;
};

// The colours a grid is drawn in.
struct GridColors {
    TColor cells;  // the grid's colour
    TColor fixed;  // FixedColor
    TColor text;   // the font's
};

// What the rules ask of the backend.
class GridView {
public:
    virtual ~GridView() = default;
    virtual void Invalidate() = 0;  // repaint the cells
    // The editor over `cell` (viewport pixels) with `text`, focused, all of it selected
    // or the caret at its end.
    virtual void ShowEditor(const Rect& cell, const std::string& text, bool selectAll) = 0;
    virtual void MoveEditor(const Rect& cell) = 0;
    // A new text for the open editor, the caret at its end.
    virtual void SetEditorText(const std::string& text) = 0;
    // Hides the editor; when it had the focus, the grid takes it first so it stays here.
    virtual void HideEditor() = 0;
    virtual void FocusGrid() = 0;
    // Tab from the editor: the focus goes to the next (previous) control of the window.
    virtual void FocusNextControl(bool forward) = 0;
    virtual void ScrollBarsChanged() = 0;  // see HorizontalBar, VerticalBar
    virtual void Clicked() = 0;            // the grid's OnClick
};

class GridRules {
public:
    // 5 × 5 cells of 64 × 24 with one fixed row and column and the default options.
    explicit GridRules(GridView& view);

    int ColCount() const { return cols_.count(); }
    void SetColCount(int count);  // below 1 becomes 1
    int RowCount() const { return rows_.count(); }
    void SetRowCount(int count);
    // Setting a fixed count makes the first normal cell current (no click).
    int FixedCols() const { return cols_.fixed(); }
    void SetFixedCols(int count);  // throws std::out_of_range unless below ColCount
    int FixedRows() const { return rows_.fixed(); }
    void SetFixedRows(int count);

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
    void SetScrollBars(TScrollStyle style);

    // Texts are Windows-1251.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    // The current cell; setting it reports no click. Throws on a fixed or missing cell.
    int Col() const { return current_.col; }
    void SetCol(int col);
    int Row() const { return current_.row; }
    void SetRow(int row);
    int LeftCol() const { return cols_.first(); }
    void SetLeftCol(int col);
    int TopRow() const { return rows_.first(); }
    void SetTopRow(int row);

    bool EditorMode() const { return editing_; }
    void SetEditorMode(bool editing);

    // A cell's rectangle in viewport pixels; empty when the cell is scrolled away.
    Rect CellRect(int col, int row) const;
    // The cell at a viewport position; false when there is none.
    bool MouseToCell(Point position, int& col, int& row) const;

    // ---- for the backend ----
    // The room inside the grid's border and the width of a scroll bar.
    void SetClientSize(int width, int height, int scrollBarWidth);
    // The room for cells: the client size less the scroll bars shown.
    int ViewWidth() const;
    int ViewHeight() const;
    const GridScrollBar& HorizontalBar() const { return hBar_; }
    const GridScrollBar& VerticalBar() const { return vBar_; }
    // The cells to draw, fixed ones first.
    std::vector<int> VisibleCols() const { return cols_.visible(ViewWidth()); }
    std::vector<int> VisibleRows() const { return rows_.visible(ViewHeight()); }
    bool IsFixed(GridCell cell) const {
        return cell.col < cols_.fixed() || cell.row < rows_.fixed();
    }
    bool InSelection(GridCell cell) const;
    // What to draw; `focused`: the grid or its editor has the window's focus.
    GridPaint Paint(const GridColors& colors, bool focused) const;

    // Input. Mouse calls are for the left button; `hadFocus` is whether the grid or its
    // editor had the window's focus before the press.
    void MousePress(Point at, bool hadFocus);
    void MouseMove(Point at);  // while the left button is down
    void MouseRelease();
    void DoubleClick(Point at);
    // A key pressed in the grid itself (not its editor); false when the grid leaves it to
    // the window (Tab without goTabs, keys it does not use).
    bool KeyDown(GridKey key, KeyModifiers modifiers);
    // A printable character typed in the grid: opens the editor on it. False when the
    // grid does not edit.
    bool CharTyped(const std::string& cp1251Text);
    // A key pressed in the editor; false leaves it to the editor.
    bool EditorKey(GridKey key, KeyModifiers modifiers, EditorCaret caret);
    // The editor's text after the user changed it.
    void EditorEdited(const std::string& cp1251Text);
    // Another control of the window took the focus from the grid or its editor.
    void FocusMovedAway();

private:
    enum class EditStart { CaretAtEnd, SelectAll };

    void SetCount(GridAxis& axis, int count);
    void SetFixed(GridAxis& axis, int count);
    void Scroll(GridAxis& axis, int first, int view);
    void Initialize();
    void LayoutChanged();
    void UpdateScrollBars();
    void ClampCells();
    void EnsureVisible(GridCell cell);
    void MoveCurrent(GridCell cell, bool moveAnchor, bool keepEditing);
    bool MoveByKey(GridKey key, KeyModifiers modifiers, bool keepEditing);
    void ShowEditor(EditStart start);
    void HideEditor();
    void PlaceEditor();

    GridView& view_;
    GridAxis cols_{"column", 5, 64, 1};
    GridAxis rows_{"row", 5, 24, 1};
    std::map<std::pair<int, int>, std::string> cells_;
    TGridOptions options_ = kDefaultGridOptions;
    int gridLineWidth_ = 1;
    TScrollStyle scrollBars_ = ssBoth;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int scrollBarWidth_ = 0;
    GridScrollBar hBar_;
    GridScrollBar vBar_;
    GridCell current_{1, 1};
    GridCell anchor_{1, 1};
    bool selecting_ = false;  // a mouse press on a cell awaits its release
    bool editing_ = false;
    GridCell editCell_;
    std::string textBeforeEdit_;
};

}  // namespace orv::ui
