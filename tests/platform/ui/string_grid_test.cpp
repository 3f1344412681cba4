#include <functional>

#include "common/cp1251.h"
#include "platform/ui/buttons.h"
#include "platform/ui/picture.h"
#include "platform/ui/string_grid.h"
#include "ui_fixture.h"

namespace orv::ui::test {
namespace {

class GridTest : public UiTest {
protected:
    // The selection window's cadet grid: 3 × 10 cells of 225 × 24, nothing fixed.
    StringGrid* cadetGrid() {
        // Everything fits without scrolling: ten rows take 10 × 25 = 250 of the 265 pixels, three
        // columns 3 × 226 = 678 of the 705.
        StringGrid* grid = gridOn("R_vibForm", {720, 330}, {8, 48, 705, 265}, {3, 10}, {225, 24});
        // With nothing fixed, the current cell starts at (0, 0) and Home can reach column 0.
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        form->Show();
        return grid;
    }

    // The table editor's grid: 4 × 31 cells, first row and column fixed, editable.
    StringGrid* tableGrid() {
        StringGrid* grid =
            gridOn("Pelvora2006Form", {693, 503}, {0, 0, 700, 600}, {4, 31}, {170, 15});
        grid->SetOptions(kDefaultGridOptions | goEditing);
        // Single widths come after the counts and the default width: an index outside the grid
        // throws, and setting the default resets every column.
        grid->SetColWidths(0, 30);
        grid->SetColWidths(3, 300);
        form->Show();
        return grid;
    }

    // A grid of `cells` (columns, rows) of `cellSize` on a new form, which counts its
    // clicks; the caller shows the form.
    StringGrid* gridOn(const char* formName, Point client, Rect bounds, Point cells,
                       Point cellSize) {
        form = app.CreateForm<Form>(formName);
        form->SetClientSize(client.x, client.y);
        auto* grid = new StringGrid(form, "StringGrid1");
        grid->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
        grid->SetColCount(cells.x);
        grid->SetRowCount(cells.y);
        grid->SetDefaultColWidth(cellSize.x);
        grid->SetDefaultRowHeight(cellSize.y);
        // The handler captures the fixture. A test that assigns its own OnClick replaces it, and
        // clicks then stays as it was.
        grid->OnClick = [this] { ++clicks; };
        return grid;
    }

    static void click(StringGrid* grid, Point at) { driver::Click(grid, at); }

    Form* form = nullptr;
    int clicks = 0;
};

TEST_F(GridTest, CellPositionsAddTheLineWidthPerColumnAndRow) {
    StringGrid* grid = tableGrid();
    EXPECT_EQ(grid->CellRect(0, 0), (Rect{0, 0, 30, 15}));
    EXPECT_EQ(grid->CellRect(1, 0), (Rect{31, 0, 170, 15}));
    // Column 2 starts after 30 + 1 + 170 + 1 = 202 pixels and row 5 after 5 × 16 = 80.
    EXPECT_EQ(grid->CellRect(2, 5), (Rect{202, 80, 170, 15}));
    EXPECT_EQ(grid->CellRect(3, 30), (Rect{373, 480, 300, 15}));
    grid->SetGridLineWidth(3);
    // With lines of 3, column 2 starts at 30 + 3 + 170 + 3 = 206 and row 2 at 2 × 18 = 36.
    EXPECT_EQ(grid->CellRect(2, 2), (Rect{206, 36, 170, 15}));
    // Without any vertical lines the columns touch.
    grid->SetGridLineWidth(1);
    // This replaces the whole option set, leaving horizontal lines alone. Column 2 then starts at
    // 30 + 170 = 200, while row 1 still starts at 16.
    grid->SetOptions(goFixedHorzLine | goHorzLine);
    EXPECT_EQ(grid->CellRect(2, 1), (Rect{200, 16, 170, 15}));
}

// The full table of cases is the axis's (grid_axis_test.cpp); here the grid's wiring.
TEST_F(GridTest, PixelsMapToCellsWithTheLineAfterACellBelongingToIt) {
    StringGrid* grid = tableGrid();
    const struct {
        int x;
        int col;
    } cases[] = {{30, 0}, {31, 1}, {674, -1}};
    // Column 0 covers x 0 to 29 and its line is x 30, so 30 still gives column 0 and 31 gives
    // column 1. The last column with its line ends at 673, so 674 is outside and gives -1.
    for (const auto& c : cases) {
        // The start value -2 is no possible answer here, so a result that was not written shows
        // up.
        int col = -2;
        int row = -2;
        grid->MouseToCell(Point{c.x, 20}, col, row);
        EXPECT_EQ(col, c.col) << "x " << c.x;
        // The row is found even when the column is not: y 20 lies in row 1, which covers 16 to 30.
        EXPECT_EQ(row, 1) << "x " << c.x;
    }
}

TEST_F(GridTest, ClickFiresOnReleaseAndThePressedCellBecomesCurrent) {
    StringGrid* grid = cadetGrid();
    // Column 1 starts at 225 + 1 = 226 and row 4 at 4 × 25 = 100; the 5 pixels more land well
    // inside the cell.
    const Point cell{226 + 5, 4 * 25 + 5};  // column 1, row 4 inside the sunken edge
    driver::MousePress(grid, cell);
    // The press alone moves the current cell, while OnClick waits for the release.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(clicks, 0);
    driver::MouseRelease(grid, cell);
    EXPECT_EQ(clicks, 1);

    // The current cell clicked again is chosen again.
    click(grid, cell);
    EXPECT_EQ(clicks, 2);
}

TEST_F(GridTest, DraggingKeepsThePressedCellAndADoubleClickIsOneClick) {
    StringGrid* grid = cadetGrid();
    driver::MousePress(grid, grid->CellRect(2, 4).center());
    driver::MouseMove(grid, grid->CellRect(0, 1).center());
    driver::MouseRelease(grid, grid->CellRect(0, 1).center());
    // The release over another cell still gives one click, and the current cell stays where the
    // press was.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 4);

    // A double click arrives as press, release, double click, release.
    driver::DoubleClick(grid, grid->CellRect(1, 2).center());
    // The double click adds one click to the one before, although it contains two presses.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridTest, PressOnAFixedCellOrOutsideTheCellsChoosesNothing) {
    StringGrid* grid = tableGrid();
    click(grid, grid->CellRect(2, 0).center());
    click(grid, grid->CellRect(0, 3).center());
    // The cells and their lines end at x 673, so 690 is inside the grid but to the right of its
    // last column.
    click(grid, Point{690, 10});
    EXPECT_EQ(clicks, 0);
    // The current cell is still the first one that is not fixed, where the grid started.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridTest, EveryKeyboardMoveOfTheCurrentCellIsAClick) {
    StringGrid* grid = cadetGrid();
    std::vector<std::pair<int, int>> chosen;
    // Replaces the counting handler to record where the current cell is at the moment of each
    // click. It must already have moved by then.
    grid->OnClick = [&] { chosen.emplace_back(grid->Col(), grid->Row()); };
    driver::PressKey(grid, driver::Key::Down);
    driver::PressKey(grid, driver::Key::Right);
    driver::PressKey(grid, driver::Key::Up);  // back to row 0
    driver::PressKey(grid, driver::Key::Up);  // nowhere to go: no move, no click
    driver::PressKey(grid, driver::Key::End);
    driver::PressKey(grid, driver::Key::Home);
    driver::PressKey(grid, driver::Key::End, driver::Control);
    // Seven keys give six entries, because the second Up at row 0 moves nothing. Ctrl+End goes to
    // the last column and the last row, (2, 9).
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 1}, {1, 0},
                                                       {2, 0}, {0, 0}, {2, 9}};
    EXPECT_EQ(chosen, expected);
}

TEST_F(GridTest, ProgramMovesAndCountChangesFireNoClick) {
    StringGrid* grid = cadetGrid();
    grid->SetRow(9);
    grid->SetCol(2);
    EXPECT_EQ(grid->Row(), 9);
    // Five rows leave 0 to 4, so the current row 9 is pulled back to 4. That is a move without a
    // click.
    grid->SetRowCount(5);  // moves the current cell
    EXPECT_EQ(grid->Row(), 4);
    grid->SetColCount(1);
    EXPECT_EQ(grid->Col(), 0);
    grid->SetCol(0);
    EXPECT_EQ(clicks, 0);
    // A row past the end throws, whereas a shrinking count pulls the current row back.
    EXPECT_THROW(grid->SetRow(5), std::out_of_range);
}

TEST_F(GridTest, ColumnCountBelowOneBecomesOne) {
    StringGrid* grid = cadetGrid();
    grid->SetColCount(0);
    EXPECT_EQ(grid->ColCount(), 1);
    grid->SetRowCount(-3);
    EXPECT_EQ(grid->RowCount(), 1);
    // One column is left, and the grid refuses to make all of its columns fixed.
    EXPECT_THROW(grid->SetFixedCols(1), std::out_of_range);
}

TEST_F(GridTest, CellsKeepWindows1251TextsAndSizesReset) {
    StringGrid* grid = cadetGrid();
    const std::string surname = cp1251::fromUtf8("Иванов И.И.");
    grid->SetCells(2, 9, surname);
    EXPECT_EQ(grid->Cells(2, 9), surname);
    // A cell that was never set reads as an empty text.
    EXPECT_EQ(grid->Cells(1, 9), "");
    grid->SetColWidths(1, 50);
    grid->SetDefaultColWidth(45);  // every column takes the new default
    EXPECT_EQ(grid->ColWidths(1), 45);
    // The columns are 0 to 2, so 3 is the first index that throws.
    EXPECT_THROW(grid->SetColWidths(3, 10), std::out_of_range);
}

TEST_F(GridTest, TypingEditsTheCellAtEveryKeystroke) {
    StringGrid* grid = tableGrid();
    grid->SetCells(2, 3, "old");
    // This first click just chooses the cell. The editor opens with the key that follows.
    click(grid, grid->CellRect(2, 3).center());
    driver::PressKey(grid, driver::Key::A);  // the first key replaces the text
    ASSERT_TRUE(grid->EditorMode());
    // The cell already holds the new text while the editor is still open, so a reader of Cells
    // need not wait for the edit to end.
    EXPECT_EQ(grid->Cells(2, 3), "a");
    driver::Type(grid, "bc");
    EXPECT_EQ(grid->Cells(2, 3), "abc");
    // The letter is typed as its single Windows-1251 byte and must come back from the cell
    // unchanged.
    driver::Type(grid, cp1251::fromUtf8("Ж"));
    EXPECT_EQ(grid->Cells(2, 3), "abc" + cp1251::fromUtf8("Ж"));
    EXPECT_TRUE(grid->EditorMode());

    driver::PressKey(grid, driver::Key::Enter);  // closes the editor, keeps the text
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(2, 3), "abc" + cp1251::fromUtf8("Ж"));
    EXPECT_EQ(clicks, 1);  // only the mouse click
}

TEST_F(GridTest, EscapeRestoresTheTextBeforeEditing) {
    StringGrid* grid = tableGrid();
    grid->SetCells(1, 1, "kept");
    click(grid, grid->CellRect(1, 1).center());
    // F2 keeps the text and typing goes on at its end, unlike a letter key on a closed editor,
    // which replaces the text.
    driver::PressKey(grid, driver::Key::F2);
    driver::Type(grid, " more");
    EXPECT_EQ(grid->Cells(1, 1), "kept more");
    // The cell has already taken " more", so Escape has to write the earlier text back and not
    // merely close the editor.
    driver::PressKey(grid, driver::Key::Escape);
    EXPECT_EQ(grid->Cells(1, 1), "kept");
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridTest, ArrowWhileEditingMovesTheEditorAndClicks) {
    StringGrid* grid = tableGrid();
    grid->SetCells(2, 2, "next");
    click(grid, grid->CellRect(2, 1).center());  // a click chooses the cell
    click(grid, grid->CellRect(2, 1).center());  // the current cell again: edit
    ASSERT_TRUE(grid->EditorMode());
    // Where editing is allowed, the second click on the current cell opens the editor and does not
    // count as choosing.
    EXPECT_EQ(clicks, 1);
    // The editor stays open and follows the current cell to (2, 2), taking that cell's text and
    // bounds. The move counts as the second click.
    driver::PressKey(grid, driver::Key::Down);
    EXPECT_EQ(grid->Row(), 2);
    std::string text;
    Rect bounds;
    ASSERT_TRUE(driver::InplaceEditor(grid, text, bounds));
    EXPECT_EQ(text, "next");
    EXPECT_EQ(bounds, grid->CellRect(2, 2));
    EXPECT_EQ(clicks, 2);
}

TEST_F(GridTest, ProgramSetsTheEditedCellAndTheEditorShowsIt) {
    StringGrid* grid = tableGrid();
    click(grid, grid->CellRect(1, 4).center());
    driver::PressKey(grid, driver::Key::X);
    // The cell is set while its editor is open. The editor must take the new text, since the next
    // key would otherwise write the old "x" back with the 0 added.
    grid->SetCells(1, 4, "254");
    std::string text;
    Rect bounds;
    ASSERT_TRUE(driver::InplaceEditor(grid, text, bounds));
    EXPECT_EQ(text, "254");
    driver::Type(grid, "0");
    EXPECT_EQ(grid->Cells(1, 4), "2540");
}

// As a user meets a window that has just opened: its grid has the focus and the first
// normal cell is current; he clicks that cell and types.
TEST_F(GridTest, AClickOnTheCurrentCellThenTypingReplacesItsText) {
    StringGrid* grid = tableGrid();
    grid->SetCells(1, 1, cp1251::fromUtf8("Абрамов"));
    ASSERT_TRUE(driver::ActivateWindow(form));
    grid->SetFocus();
    click(grid, grid->CellRect(1, 1).center());
    ASSERT_TRUE(grid->EditorMode());
    driver::Type("Ivanov E2E");  // to whatever has the focus: the editor
    EXPECT_EQ(grid->Cells(1, 1), "Ivanov E2E");
    driver::PressKey(driver::Key::Enter);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 1), "Ivanov E2E");
}

TEST_F(GridTest, AClickOnAFixedCellEndsTheEditAndTypingThenReplacesTheCurrentCell) {
    StringGrid* grid = tableGrid();
    grid->SetCells(2, 0, "header");
    grid->SetCells(2, 3, "old");
    click(grid, grid->CellRect(2, 3).center());
    click(grid, grid->CellRect(2, 3).center());  // the current cell again: edit its text
    driver::Type(grid, "XY");
    EXPECT_EQ(grid->Cells(2, 3), "XY");  // it opened all selected

    for (const Point fixed : {grid->CellRect(2, 0).center(), grid->CellRect(0, 5).center()}) {
        SCOPED_TRACE(fixed.y);
        click(grid, fixed);
        EXPECT_FALSE(grid->EditorMode());
        EXPECT_EQ(driver::Focused(), grid);
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(grid->Row(), 3);
    }
    // Typing goes to the current cell, replacing its text; the header stays.
    driver::PressKey(grid, driver::Key::Z);
    driver::Type(grid, "w");
    EXPECT_EQ(grid->Cells(2, 3), "zw");
    EXPECT_EQ(grid->Cells(2, 0), "header");
    EXPECT_EQ(clicks, 1);  // only the first click chose a cell
}

TEST_F(GridTest, TheEditorClosesWhenAnotherControlTakesTheFocus) {
    StringGrid* grid = tableGrid();
    auto* button = new Button(form, "Button1");
    button->SetBounds(700, 0, 75, 25);
    button->SetVisible(true);
    // The tab order puts the button right after the grid, so that Tab leads to it.
    form->SetTabOrder({grid, button});
    ASSERT_TRUE(driver::ActivateWindow(form));  // focus events need an active window
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"a click",
         [&] {
             driver::Click(button, {37, 12});
         }},
        {"Tab", [&] { driver::PressKey(grid, driver::Key::Tab); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Each round leaves the focus on the button and a changed text behind, so focus, text and
        // current cell are set up again.
        grid->SetFocus();
        grid->SetCells(1, 2, "name");
        grid->SetRow(2);
        driver::PressKey(grid, driver::Key::F2);
        driver::Type(grid, " typed");
        ASSERT_TRUE(grid->EditorMode());
        way.leave();
        Component* focused = driver::Focused();
        EXPECT_EQ(focused, button) << (focused != nullptr ? focused->Name() : "nothing");
        EXPECT_FALSE(grid->EditorMode());
        // Losing the focus closes the editor and keeps what was typed, as Enter does and Escape
        // does not.
        EXPECT_EQ(grid->Cells(1, 2), "name typed");
    }
    // Back in the grid, typing starts afresh on the current cell.
    grid->SetFocus();
    driver::PressKey(grid, driver::Key::Q);
    EXPECT_EQ(grid->Cells(1, 2), "q");
}

TEST_F(GridTest, GridWithoutEditingIgnoresTyping) {
    StringGrid* grid = cadetGrid();
    grid->SetCells(0, 0, "name");
    // The default options have no goEditing, so neither a letter nor F2 opens the editor.
    driver::PressKey(grid, driver::Key::A);
    driver::PressKey(grid, driver::Key::F2);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(0, 0), "name");
}

TEST_F(GridTest, TabLeavesTheGridUnlessTabsMoveBetweenCells) {
    StringGrid* grid = tableGrid();
    auto* button = new BitBtn(form, "BitBtn1");
    button->SetBounds(768, 800, 75, 25);  // below the client area, still in the tab order
    button->SetVisible(true);
    form->SetTabOrder({grid, button});
    grid->SetFocus();
    driver::PressKey(grid, driver::Key::Tab);
    EXPECT_EQ(driver::Focused(), button);

    // With goTabs the key walks the cells: (1, 1) to (2, 1), (3, 1) and then (1, 2), passing over
    // the fixed column. These three moves are the three clicks; the earlier Tab that left the grid
    // adds none.
    grid->SetOptions(grid->Options() | goTabs);
    grid->SetFocus();
    driver::PressKey(grid, driver::Key::Tab);
    EXPECT_EQ(driver::Focused(), grid);
    EXPECT_EQ(grid->Col(), 2);
    driver::PressKey(grid, driver::Key::Tab);
    driver::PressKey(grid, driver::Key::Tab);  // past the last column: next row
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(clicks, 3);
}

TEST_F(GridTest, ScrollsByWholeRowsWhenTheCellsDoNotFit) {
    StringGrid* grid = cadetGrid();
    // Exactly ten rows of 24 + 1: they fit without a border and need a scroll bar with one.
    grid->SetBorderStyle(bsNone);
    // Ten rows need exactly 250 pixels. The border takes some of them away, so the same height
    // then needs a scroll bar.
    grid->SetHeight(250);
    EXPECT_FALSE(driver::VerticalScrollBarShown(grid));
    grid->SetBorderStyle(bsSingle);
    EXPECT_TRUE(driver::VerticalScrollBarShown(grid));
    // Cell positions count from inside the border, so the first cell stays at (0, 0).
    EXPECT_EQ(grid->CellRect(0, 0), (Rect{0, 0, 225, 24}));

    grid->SetHeight(100);  // room for three whole rows
    grid->SetRow(9);
    // Rows 7, 8 and 9 fill the three places, so the current row becomes the last one in view.
    EXPECT_EQ(grid->TopRow(), 7);
    // A row scrolled out of view has an empty rectangle.
    EXPECT_TRUE(grid->CellRect(0, 0).empty());
    EXPECT_EQ(grid->CellRect(0, 7), (Rect{0, 0, 225, 24}));
    driver::PressKey(grid, driver::Key::Home, driver::Control);
    EXPECT_EQ(grid->TopRow(), 0);
    // Ctrl+Home moved the current cell and counts as a click; SetRow did not.
    EXPECT_EQ(clicks, 1);
}

TEST_F(GridTest, FixedRowsAndColumnsStayWhileScrolling) {
    StringGrid* grid = tableGrid();
    grid->SetHeight(100);
    grid->SetRow(30);
    EXPECT_GT(grid->TopRow(), 1);
    EXPECT_EQ(grid->CellRect(0, 0), (Rect{0, 0, 30, 15}));
    // The fixed row takes 15 pixels and its line one, so the first scrolled row starts at 16
    // whatever its number is.
    EXPECT_EQ(grid->CellRect(1, grid->TopRow()).top, 16);
    int col = -1;
    int row = -1;
    // The point lies in column 1, x 31 to 200, and in the first 15 pixels below the fixed row.
    ASSERT_TRUE(grid->MouseToCell(Point{40, 20}, col, row));
    EXPECT_EQ(row, grid->TopRow());
}

TEST_F(GridTest, FixedCellsLinesAndTheSelectionAreDrawn) {
    StringGrid* grid = tableGrid();
    grid->SetFixedColor(clMoneyGreen);
    // Cells (1, 1) to (2, 2) selected, (2, 1) current.
    driver::MousePress(grid, grid->CellRect(2, 1).center());
    driver::MouseMove(grid, grid->CellRect(1, 2).center());
    driver::MouseRelease(grid, grid->CellRect(1, 2).center());
    // Pending painting has to finish first, or the picture could show the grid before the
    // selection.
    driver::ProcessEvents();
    const Picture pixels = driver::Grab(grid);  // the cells' pixels
    // Drops the alpha byte, so that the colours compare as plain 24-bit values. In the points
    // below y 40 lies in row 2, which covers 32 to 46, and y 60 in row 3, which covers 48 to 62.
    const auto at = [&](int x, int y) { return pixels.Pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(at(15, 40), 0xC0DCC0u);                        // a fixed cell of column 0
    EXPECT_EQ(at(30, 40), 0x000000u);                        // the line right of a fixed cell
    EXPECT_EQ(at(201, 40), 0xC0C0C0u);                       // the line between normal cells
    EXPECT_EQ(at(260, 40), RgbOf(clHighlight) & 0xFFFFFFu);  // (2, 2), selected
    EXPECT_EQ(at(100, 60), RgbOf(clWindow) & 0xFFFFFFu);     // (1, 3), not selected
}

}  // namespace
}  // namespace orv::ui::test
