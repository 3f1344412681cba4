// The string grid's rules without a window: clicks, keyboard moves, range selection,
// editing, scrolling by whole cells and the scroll bars, as both backends carry them out.
// A recording view stands in for the window.

#include "platform/ui/grid_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orv::ui {
namespace {

using Cells = std::vector<std::pair<int, int>>;

class RecordingView : public GridView {
public:
    void Invalidate() override {}
    void ShowEditor(const Rect& cell, const std::string& text, bool all) override {
        editorShown = true;
        editorRect = cell;
        editorText = text;
        selectAll = all;
    }
    void MoveEditor(const Rect& cell) override { editorRect = cell; }
    void SetEditorText(const std::string& text) override {
        editorText = text;
        selectAll = false;  // the caret at its end
    }
    void HideEditor() override { editorShown = false; }
    void FocusGrid() override { ++gridFocused; }
    void FocusNextControl(bool forward) override { focusMoves.push_back(forward); }
    void ScrollBarsChanged() override { ++barChanges; }
    void Clicked() override { clicks.emplace_back(rules->Col(), rules->Row()); }

    const GridRules* rules = nullptr;
    bool editorShown = false;
    Rect editorRect;
    std::string editorText;
    bool selectAll = false;
    int gridFocused = 0;
    std::vector<bool> focusMoves;
    int barChanges = 0;
    Cells clicks;
};

constexpr int kBar = 16;
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kControl{.control = true};

class GridRulesTest : public ::testing::Test {
protected:
    GridRulesTest() { view.rules = &grid; }

    // The selection window's cadet grid: 3 × 10 cells of 225 × 24, nothing fixed, in a
    // client of 701 × 261 (705 × 265 less a 2-pixel edge).
    void cadetGrid(int clientHeight = 261) {
        grid.SetColCount(3);
        grid.SetRowCount(10);
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetDefaultColWidth(225);
        grid.SetDefaultRowHeight(24);
        grid.SetClientSize(701, clientHeight, kBar);
    }

    // The table editor's grid: 4 × 31 cells of 170 × 15 (the first column 30, the last
    // 300), first row and column fixed, editable, 696 × 596 inside its edge.
    void tableGrid() {
        grid.SetColCount(4);
        grid.SetRowCount(31);
        grid.SetDefaultColWidth(170);
        grid.SetDefaultRowHeight(15);
        grid.SetOptions(kDefaultGridOptions | goEditing);
        grid.SetColWidths(0, 30);
        grid.SetColWidths(3, 300);
        grid.SetClientSize(696, 596, kBar);
    }

    Point centre(int col, int row) const {
        const Rect rect = grid.CellRect(col, row);
        return {rect.left + rect.width / 2, rect.top + rect.height / 2};
    }

    void click(int col, int row, bool hadFocus = true) {
        grid.MousePress(centre(col, row), hadFocus);
        grid.MouseRelease();
    }

    RecordingView view;
    GridRules grid{view};
};

TEST_F(GridRulesTest, CellRectanglesAddTheLineWidthPerColumnAndRow) {
    tableGrid();
    EXPECT_EQ(grid.CellRect(0, 0), (Rect{0, 0, 30, 15}));
    EXPECT_EQ(grid.CellRect(2, 5), (Rect{202, 80, 170, 15}));
    EXPECT_EQ(grid.CellRect(3, 30), (Rect{373, 480, 300, 15}));
    grid.SetGridLineWidth(3);
    EXPECT_EQ(grid.CellRect(2, 2), (Rect{206, 36, 170, 15}));
    // Without any vertical lines the columns touch.
    grid.SetGridLineWidth(1);
    grid.SetOptions(goFixedHorzLine | goHorzLine);
    EXPECT_EQ(grid.CellRect(2, 1), (Rect{200, 16, 170, 15}));
}

TEST_F(GridRulesTest, ClickIsReportedOnReleaseAndThePressedCellIsCurrentAtOnce) {
    cadetGrid();
    grid.MousePress({226 + 5, 4 * 25 + 5}, false);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_TRUE(view.clicks.empty());
    EXPECT_EQ(view.gridFocused, 1);
    grid.MouseRelease();
    click(1, 4);  // the current cell clicked again is chosen again
    EXPECT_EQ(view.clicks, (Cells{{1, 4}, {1, 4}}));
}

TEST_F(GridRulesTest, DraggingSelectsFromThePressedCellAndADoubleClickIsOneClick) {
    cadetGrid();
    grid.MousePress(centre(2, 4), true);
    grid.MouseMove(centre(0, 1));
    grid.MouseRelease();
    EXPECT_EQ(view.clicks, (Cells{{2, 4}}));
    EXPECT_TRUE(grid.InSelection({1, 2}));
    EXPECT_FALSE(grid.InSelection({1, 5}));

    // Press, release, double click, release.
    click(1, 2);
    grid.DoubleClick(centre(1, 2));
    grid.MouseRelease();
    EXPECT_EQ(view.clicks, (Cells{{2, 4}, {1, 2}}));
    EXPECT_FALSE(view.editorShown);  // the cadet grid does not edit

    // Without range selection a drag moves the current cell along.
    grid.SetOptions(goVertLine);
    grid.MousePress(centre(0, 0), true);
    grid.MouseMove(centre(2, 3));
    grid.MouseRelease();
    EXPECT_EQ(view.clicks.back(), std::make_pair(2, 3));
    EXPECT_FALSE(grid.InSelection({0, 0}));
}

TEST_F(GridRulesTest, PressOnAFixedCellOrOutsideTheCellsChoosesNothingAndEndsTheEdit) {
    tableGrid();
    grid.SetCells(2, 3, "old");
    click(2, 3);
    click(2, 3);  // the current cell again: edit its text, all of it selected
    ASSERT_TRUE(view.editorShown);
    EXPECT_TRUE(view.selectAll);
    EXPECT_EQ(view.editorText, "old");
    EXPECT_TRUE(grid.EditorKey(GridKey::F2, kNone, {0, 3, 3}));  // F2: the caret to the end
    EXPECT_FALSE(view.selectAll);
    EXPECT_EQ(view.editorText, "old");
    for (const Point at : {centre(2, 0), centre(0, 5), Point{690, 10}, Point{100, 590}}) {
        SCOPED_TRACE(at.y);
        grid.MousePress(at, true);
        grid.MouseRelease();
        EXPECT_FALSE(grid.EditorMode());
        EXPECT_FALSE(view.editorShown);
        EXPECT_EQ(grid.Col(), 2);
        EXPECT_EQ(grid.Row(), 3);
    }
    EXPECT_EQ(view.clicks, (Cells{{2, 3}}));
    EXPECT_EQ(view.gridFocused, 5);
}

TEST_F(GridRulesTest, TheCurrentCellClickedOpensTheEditorOnlyWhenTheGridHadTheFocus) {
    tableGrid();
    click(1, 1, false);  // the first normal cell is current from the start
    EXPECT_FALSE(view.editorShown);
    EXPECT_EQ(view.clicks.size(), 1u);
    click(1, 1, true);
    EXPECT_TRUE(view.editorShown);
    EXPECT_TRUE(view.selectAll);
    EXPECT_EQ(view.editorRect, grid.CellRect(1, 1));
    EXPECT_EQ(view.clicks.size(), 1u);
}

TEST_F(GridRulesTest, EveryKeyboardMoveOfTheCurrentCellIsAClick) {
    cadetGrid();
    const struct {
        GridKey key;
        KeyModifiers modifiers;
    } keys[] = {
        {GridKey::Down, kNone},   {GridKey::Right, kNone},
        {GridKey::Up, kNone},     {GridKey::Up, kNone},  // nowhere to go: no move, no click
        {GridKey::End, kNone},    {GridKey::Home, kNone},
        {GridKey::End, kControl}, {GridKey::PageUp, kNone},
    };
    for (const auto& k : keys) EXPECT_TRUE(grid.KeyDown(k.key, k.modifiers));
    EXPECT_EQ(view.clicks, (Cells{{0, 1}, {1, 1}, {1, 0}, {2, 0}, {0, 0}, {2, 9}, {2, 0}}));
    // Keys the grid has no use for go to the window.
    EXPECT_FALSE(grid.KeyDown(GridKey::Other, kNone));
    EXPECT_FALSE(grid.KeyDown(GridKey::F2, kNone));
    EXPECT_FALSE(grid.KeyDown(GridKey::Enter, kNone));
}

TEST_F(GridRulesTest, ShiftWithAnArrowExtendsTheSelection) {
    tableGrid();
    grid.KeyDown(GridKey::Right, kShift);
    grid.KeyDown(GridKey::Down, kShift);
    EXPECT_TRUE(grid.InSelection({1, 1}));
    EXPECT_TRUE(grid.InSelection({2, 2}));
    grid.KeyDown(GridKey::Down, kNone);
    EXPECT_FALSE(grid.InSelection({1, 1}));
    EXPECT_EQ(view.clicks, (Cells{{2, 1}, {2, 2}, {2, 3}}));
}

TEST_F(GridRulesTest, TabLeavesTheGridUnlessTabsMoveBetweenCells) {
    tableGrid();
    EXPECT_FALSE(grid.KeyDown(GridKey::Tab, kNone));
    EXPECT_FALSE(grid.KeyDown(GridKey::Backtab, kShift));
    grid.SetOptions(grid.Options() | goTabs);
    EXPECT_TRUE(grid.KeyDown(GridKey::Tab, kNone));
    grid.KeyDown(GridKey::Tab, kNone);
    grid.KeyDown(GridKey::Tab, kNone);  // past the last column: next row
    grid.KeyDown(GridKey::Backtab, kShift);
    EXPECT_EQ(view.clicks, (Cells{{2, 1}, {3, 1}, {1, 2}, {3, 1}}));
}

TEST_F(GridRulesTest, ProgramMovesAndCountChangesReportNoClick) {
    cadetGrid();
    grid.SetRow(9);
    grid.SetCol(2);
    grid.SetRowCount(5);  // moves the current cell
    EXPECT_EQ(grid.Row(), 4);
    grid.SetColCount(0);  // below 1 becomes 1
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_TRUE(view.clicks.empty());
    EXPECT_THROW(grid.SetRow(5), std::out_of_range);
    EXPECT_THROW(grid.SetFixedCols(1), std::out_of_range);
    EXPECT_THROW(grid.SetColWidths(1, 10), std::out_of_range);
}

TEST_F(GridRulesTest, TypingReplacesTheTextAndEveryEditReachesTheCell) {
    tableGrid();
    grid.SetCells(2, 3, "old");
    click(2, 3);
    EXPECT_FALSE(grid.CharTyped(""));
    EXPECT_TRUE(grid.CharTyped("a"));
    ASSERT_TRUE(view.editorShown);
    EXPECT_EQ(view.editorText, "a");
    EXPECT_EQ(grid.Cells(2, 3), "a");
    grid.EditorEdited("abc");
    EXPECT_EQ(grid.Cells(2, 3), "abc");
    // The program writes the edited cell: the editor shows it.
    grid.SetCells(2, 3, "254");
    EXPECT_EQ(view.editorText, "254");
    EXPECT_FALSE(grid.KeyDown(GridKey::Down, kNone));  // the editor has the keys
    EXPECT_TRUE(grid.EditorKey(GridKey::Enter, kNone, {}));
    EXPECT_FALSE(view.editorShown);
    EXPECT_EQ(grid.Cells(2, 3), "254");

    // Escape restores the text the edit started from.
    EXPECT_TRUE(grid.KeyDown(GridKey::F2, kNone));
    EXPECT_FALSE(view.selectAll);
    grid.EditorEdited("254 more");
    EXPECT_TRUE(grid.EditorKey(GridKey::Escape, kNone, {}));
    EXPECT_EQ(grid.Cells(2, 3), "254");
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_TRUE(grid.KeyDown(GridKey::Enter, kNone));  // Enter opens it all selected
    EXPECT_TRUE(view.selectAll);
    EXPECT_EQ(view.clicks.size(), 1u);
    grid.SetOptions(kDefaultGridOptions);  // editing off ends the edit
    EXPECT_FALSE(view.editorShown);
}

TEST_F(GridRulesTest, AGridWithoutEditingIsNeverEdited) {
    cadetGrid();
    EXPECT_FALSE(grid.CharTyped("a"));
    grid.SetEditorMode(true);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_FALSE(view.editorShown);
}

TEST_F(GridRulesTest, ArrowsInTheEditorMoveItFromTheTextsEdges) {
    tableGrid();
    grid.SetCells(1, 1, "first");
    grid.SetCells(1, 2, "next");
    const struct {
        GridKey key;
        EditorCaret caret;
        bool moves;
    } cases[] = {
        {GridKey::Down, {2, 5, 0}, true},   {GridKey::PageDown, {2, 5, 0}, true},
        {GridKey::Right, {2, 5, 0}, false}, {GridKey::Right, {5, 5, 0}, true},
        {GridKey::Left, {0, 5, 0}, true},   {GridKey::Left, {0, 5, 2}, false},
        {GridKey::Left, {5, 5, 5}, true},   {GridKey::Home, {5, 5, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        grid.SetCol(c.key == GridKey::Left ? 2 : 1);
        grid.SetRow(1);
        grid.SetEditorMode(true);
        const auto before = view.clicks.size();
        EXPECT_EQ(grid.EditorKey(c.key, kNone, c.caret), c.moves);
        EXPECT_EQ(view.clicks.size(), before + (c.moves ? 1 : 0));
        EXPECT_TRUE(view.editorShown);
        EXPECT_EQ(view.editorRect, grid.CellRect(grid.Col(), grid.Row()));
    }
    // The editor reopens on the new cell with all its text selected.
    grid.SetCol(1);
    grid.SetRow(1);
    grid.EditorKey(GridKey::Down, kNone, {});
    EXPECT_EQ(view.editorText, "next");
    EXPECT_TRUE(view.selectAll);
}

TEST_F(GridRulesTest, TabFromTheEditorEndsTheEditAndLeavesTheGrid) {
    tableGrid();
    grid.SetEditorMode(true);
    grid.EditorEdited("typed");
    EXPECT_TRUE(grid.EditorKey(GridKey::Tab, kNone, {}));
    EXPECT_FALSE(view.editorShown);
    grid.SetEditorMode(true);
    grid.EditorKey(GridKey::Backtab, kShift, {});
    EXPECT_EQ(view.focusMoves, (std::vector<bool>{true, false}));
    EXPECT_EQ(grid.Cells(1, 1), "typed");

    grid.SetOptions(grid.Options() | goTabs);
    grid.SetEditorMode(true);
    grid.EditorKey(GridKey::Tab, kNone, {});
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_TRUE(view.editorShown);

    grid.FocusMovedAway();
    EXPECT_FALSE(view.editorShown);
    EXPECT_FALSE(grid.EditorMode());
}

TEST_F(GridRulesTest, ScrollsByWholeRowsWhenTheCellsDoNotFit) {
    // Ten rows of 24 + 1 fit in 250 pixels, not in 246 (a 2-pixel edge around 250).
    cadetGrid(250);
    EXPECT_FALSE(grid.VerticalBar().shown);
    grid.SetClientSize(701, 246, kBar);
    EXPECT_TRUE(grid.VerticalBar().shown);
    EXPECT_FALSE(grid.HorizontalBar().shown);
    EXPECT_EQ(grid.ViewWidth(), 701 - kBar);

    grid.SetClientSize(701, 96, kBar);  // room for three whole rows
    EXPECT_EQ(grid.VerticalBar(), (GridScrollBar{true, 7, 3, 0}));
    grid.SetRow(9);
    EXPECT_EQ(grid.TopRow(), 7);
    EXPECT_EQ(grid.VerticalBar().value, 7);
    EXPECT_EQ(grid.CellRect(0, 0), Rect{});
    EXPECT_EQ(grid.CellRect(0, 7), (Rect{0, 0, 225, 24}));
    grid.KeyDown(GridKey::PageUp, kNone);
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.TopRow(), 6);
    grid.KeyDown(GridKey::Home, kControl);
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_EQ(view.clicks.size(), 2u);
    grid.SetTopRow(50);  // the bar's end: the last rows fill the view
    EXPECT_EQ(grid.TopRow(), 7);
}

TEST_F(GridRulesTest, FixedCellsStayWhileScrollingAndTheEditorFollowsItsCell) {
    tableGrid();
    grid.SetClientSize(400, 96, kBar);
    EXPECT_TRUE(grid.HorizontalBar().shown);
    EXPECT_TRUE(grid.VerticalBar().shown);
    grid.SetEditorMode(true);
    grid.SetRow(30);  // the editor moves along with the current cell
    EXPECT_GT(grid.TopRow(), 1);
    EXPECT_EQ(grid.CellRect(0, 0), (Rect{0, 0, 30, 15}));
    EXPECT_EQ(grid.CellRect(1, grid.TopRow()).top, 16);
    EXPECT_EQ(view.editorRect, grid.CellRect(1, 30));
    int col = -1;
    int row = -1;
    ASSERT_TRUE(grid.MouseToCell({40, 20}, col, row));
    EXPECT_EQ(row, grid.TopRow());
    // Scrolled away, the edited cell loses its editor.
    grid.SetRow(1);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(view.editorRect, grid.CellRect(1, 1));
    grid.SetTopRow(10);
    EXPECT_FALSE(view.editorShown);
    EXPECT_FALSE(grid.EditorMode());

    grid.SetScrollBars(ssNone);
    EXPECT_FALSE(grid.HorizontalBar().shown);
    EXPECT_FALSE(grid.VerticalBar().shown);
    EXPECT_EQ(grid.ViewHeight(), 96);
}

// The colour a point is drawn in: the last fill over it, else the background.
TColor colourAt(const GridPaint& paint, Point at) {
    TColor colour = paint.background;
    for (const GridPaint::Fill& fill : paint.fills) {
        if (fill.rect.contains(at))
            colour = fill.color;
    }
    return colour;
}

TEST_F(GridRulesTest, DrawsFixedCellsRaisedLinesAndTheSelection) {
    tableGrid();
    grid.SetCells(2, 1, "text");
    grid.KeyDown(GridKey::Down, kShift);  // (1, 1) to (1, 2) selected, (1, 2) current
    const GridColors colours{.cells = clWindow, .fixed = clMoneyGreen, .text = clNavy};
    const GridPaint unfocused = grid.Paint(colours, false);
    const struct {
        Point at;
        TColor colour;
    } cases[] = {
        {{15, 40}, clMoneyGreen},   // fixed cell (0, 2)
        {{0, 40}, clBtnHighlight},  // its raised left edge
        {{29, 40}, clBtnShadow},    // and its right one
        {{30, 40}, clBlack},        // the line right of a fixed cell
        {{100, 15}, clBlack},       // the line below a fixed cell
        {{201, 40}, clSilver},      // the line between normal cells
        {{100, 20}, clHighlight},   // (1, 1), selected
        {{100, 40}, clHighlight},   // (1, 2), current, shown selected without the focus
        {{250, 40}, clWindow},      // (2, 2)
        {{690, 40}, clWindow},      // right of the cells
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourAt(unfocused, c.at), c.colour) << c.at.x << "," << c.at.y;
    EXPECT_FALSE(unfocused.focusFrame);
    ASSERT_EQ(unfocused.texts.size(), 1u);
    EXPECT_EQ(unfocused.texts[0].cell, grid.CellRect(2, 1));
    EXPECT_EQ(unfocused.texts[0].text, "text");
    EXPECT_TRUE(unfocused.texts[0].color == clNavy);

    // With the focus the current cell is framed, not highlighted; the editor hides the frame.
    const GridPaint focused = grid.Paint(colours, true);
    EXPECT_EQ(colourAt(focused, {100, 40}), clWindow);
    EXPECT_EQ(focused.focusFrame, grid.CellRect(1, 2));
    grid.SetEditorMode(true);
    EXPECT_FALSE(grid.Paint(colours, true).focusFrame);

    // Lines switched off take the cells' colours; a silver grid gets grey lines.
    grid.SetOptions(goHorzLine | goVertLine);
    const GridPaint plain =
        grid.Paint({.cells = clSilver, .fixed = clMoneyGreen, .text = clNavy}, false);
    EXPECT_EQ(colourAt(plain, {30, 40}), clMoneyGreen);
    EXPECT_EQ(colourAt(plain, {201, 40}), clGray);
    EXPECT_EQ(colourAt(plain, {0, 40}), clMoneyGreen);  // fixed cells are flat without their lines
}

}  // namespace
}  // namespace orv::ui
