// The string grid in a window, through the test driver, so the same checks run on every
// backend: mouse and keyboard reach the rules (grid_rules_test.cpp has them in full), the
// in-place editor edits, the focus leaves and comes back, and the cells are drawn.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/cp1251.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/string_grid.h"
#include "tests/support/ui_driver.h"
#include "ui_fixture.h"

namespace orv::ui::test {
namespace {

namespace driver = orv::test::driver;
using driver::Key;

class GridTest : public UiTest {
protected:
    // The selection window's cadet grid: 3 × 10 cells of 225 × 24, nothing fixed.
    StringGrid* cadetGrid() {
        StringGrid* grid = gridOn("R_vibForm", {720, 330}, {8, 48, 705, 265}, {3, 10}, {225, 24});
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
        grid->SetColWidths(0, 30);
        grid->SetColWidths(3, 300);
        form->Show();
        return grid;
    }

    // A grid of `cells` (columns × rows) of `cellSize` on a new form, which counts its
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
        grid->OnClick = [this] { ++clicks; };
        return grid;
    }

    static Point centre(StringGrid* grid, int col, int row) {
        return grid->CellRect(col, row).center();
    }

    Form* form = nullptr;
    int clicks = 0;
};

TEST_F(GridTest, ClickFiresOnReleaseAndThePressedCellBecomesCurrent) {
    StringGrid* grid = cadetGrid();
    const Point cell{226 + 5, 4 * 25 + 5};  // column 1, row 4
    driver::MousePress(grid, cell);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(clicks, 0);
    driver::MouseRelease(grid, cell);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(driver::Focused(), grid);

    // The current cell clicked again is chosen again.
    driver::Click(grid, cell);
    EXPECT_EQ(clicks, 2);
}

TEST_F(GridTest, DraggingKeepsThePressedCellAndADoubleClickIsOneClick) {
    StringGrid* grid = cadetGrid();
    driver::MousePress(grid, centre(grid, 2, 4));
    driver::MouseMove(grid, centre(grid, 0, 1));
    driver::MouseRelease(grid, centre(grid, 0, 1));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 4);

    driver::DoubleClick(grid, centre(grid, 1, 2));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridTest, PressOnAFixedCellOrOutsideTheCellsChoosesNothing) {
    StringGrid* grid = tableGrid();
    driver::Click(grid, centre(grid, 2, 0));
    driver::Click(grid, centre(grid, 0, 3));
    driver::Click(grid, {690, 10});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridTest, EveryKeyboardMoveOfTheCurrentCellIsAClick) {
    StringGrid* grid = cadetGrid();
    std::vector<std::pair<int, int>> chosen;
    grid->OnClick = [&] { chosen.emplace_back(grid->Col(), grid->Row()); };
    const struct {
        Key key;
        unsigned modifiers;
    } keys[] = {
        {Key::Down, driver::NoModifier}, {Key::Right, driver::NoModifier},
        {Key::Up, driver::NoModifier},  // back to row 0
        {Key::Up, driver::NoModifier},  // nowhere to go: no move, no click
        {Key::End, driver::NoModifier},  {Key::Home, driver::NoModifier},
        {Key::End, driver::Control},
    };
    for (const auto& k : keys) driver::PressKey(grid, k.key, k.modifiers);
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 1}, {1, 0},
                                                       {2, 0}, {0, 0}, {2, 9}};
    EXPECT_EQ(chosen, expected);
}

TEST_F(GridTest, ProgramMovesAndCountChangesFireNoClick) {
    StringGrid* grid = cadetGrid();
    grid->SetRow(9);
    grid->SetCol(2);
    grid->SetRowCount(5);  // moves the current cell
    EXPECT_EQ(grid->Row(), 4);
    grid->SetColCount(0);  // below 1 becomes 1
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_THROW(grid->SetRow(5), std::out_of_range);
    EXPECT_THROW(grid->SetFixedCols(1), std::out_of_range);
}

TEST_F(GridTest, CellsKeepWindows1251TextsAndSizesReset) {
    StringGrid* grid = cadetGrid();
    const std::string surname = cp1251::fromUtf8("Иванов И.И.");
    grid->SetCells(2, 9, surname);
    EXPECT_EQ(grid->Cells(2, 9), surname);
    EXPECT_EQ(grid->Cells(1, 9), "");
    grid->SetColWidths(1, 50);
    grid->SetDefaultColWidth(45);  // every column takes the new default
    EXPECT_EQ(grid->ColWidths(1), 45);
    EXPECT_EQ(grid->CellRect(2, 0), (Rect{92, 0, 45, 24}));
    EXPECT_THROW(grid->SetColWidths(3, 10), std::out_of_range);
}

TEST_F(GridTest, TypingEditsTheCellAtEveryKeystroke) {
    StringGrid* grid = tableGrid();
    grid->SetCells(2, 3, "old");
    driver::Click(grid, centre(grid, 2, 3));
    driver::PressKey(grid, Key::A);  // the first key replaces the text
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(2, 3), "a");
    driver::Type(grid, "bc" + cp1251::fromUtf8("Ж"));
    EXPECT_EQ(grid->Cells(2, 3), "abc" + cp1251::fromUtf8("Ж"));
    EXPECT_EQ(driver::Focused(), grid);

    driver::PressKey(grid, Key::Enter);  // closes the editor, keeps the text
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(2, 3), "abc" + cp1251::fromUtf8("Ж"));
    EXPECT_EQ(clicks, 1);  // only the mouse click
}

TEST_F(GridTest, EscapeRestoresTheTextBeforeEditing) {
    StringGrid* grid = tableGrid();
    grid->SetCells(1, 1, "kept");
    driver::Click(grid, centre(grid, 1, 1));
    driver::PressKey(grid, Key::F2);
    driver::Type(grid, " more");
    EXPECT_EQ(grid->Cells(1, 1), "kept more");
    driver::PressKey(grid, Key::Escape);
    EXPECT_EQ(grid->Cells(1, 1), "kept");
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridTest, ArrowWhileEditingMovesTheEditorAndClicks) {
    StringGrid* grid = tableGrid();
    grid->SetCells(2, 2, "next");
    driver::Click(grid, centre(grid, 2, 1));  // a click chooses the cell
    driver::Click(grid, centre(grid, 2, 1));  // the current cell again: edit
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(clicks, 1);
    driver::PressKey(grid, Key::Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(clicks, 2);
    // The editor opened on the new cell with its text all selected: typing replaces it.
    driver::Type(grid, "x");
    EXPECT_EQ(grid->Cells(2, 2), "x");
}

TEST_F(GridTest, ProgramSetsTheEditedCellAndTheEditorShowsIt) {
    StringGrid* grid = tableGrid();
    driver::Click(grid, centre(grid, 1, 4));
    driver::PressKey(grid, Key::X);
    grid->SetCells(1, 4, "254");
    driver::Type(grid, "0");
    EXPECT_EQ(grid->Cells(1, 4), "2540");
}

TEST_F(GridTest, AClickOnAFixedCellEndsTheEditAndTypingThenReplacesTheCurrentCell) {
    StringGrid* grid = tableGrid();
    grid->SetCells(2, 0, "header");
    grid->SetCells(2, 3, "old");
    driver::Click(grid, centre(grid, 2, 3));
    driver::Click(grid, centre(grid, 2, 3));  // the current cell again: edit its text
    driver::Type(grid, "XY");
    EXPECT_EQ(grid->Cells(2, 3), "oldXY");

    for (const Point fixed : {centre(grid, 2, 0), centre(grid, 0, 5)}) {
        SCOPED_TRACE(fixed.y);
        driver::Click(grid, fixed);
        EXPECT_FALSE(grid->EditorMode());
        EXPECT_EQ(driver::Focused(), grid);
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(grid->Row(), 3);
    }
    // Typing goes to the current cell, replacing its text; the header stays.
    driver::PressKey(grid, Key::Z);
    driver::Type(grid, "w");
    EXPECT_EQ(grid->Cells(2, 3), "zw");
    EXPECT_EQ(grid->Cells(2, 0), "header");
    EXPECT_EQ(clicks, 1);  // only the first click chose a cell
}

TEST_F(GridTest, TheEditorClosesWhenAnotherControlTakesTheFocus) {
    StringGrid* grid = tableGrid();
    auto* button = new Button(form, "Button1");
    button->SetBounds(700, 0, 75, 25);
    form->SetTabOrder({grid, button});
    ASSERT_TRUE(driver::ActivateWindow(form));  // focus changes need an active window
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"a click",
         [&] {
             driver::Click(button, {5, 5});
         }},
        {"Tab", [&] { driver::PressKey(grid, Key::Tab); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        grid->SetFocus();
        grid->SetCells(1, 2, "name");
        grid->SetRow(2);
        driver::PressKey(grid, Key::F2);
        driver::Type(grid, " typed");
        ASSERT_TRUE(grid->EditorMode());
        way.leave();
        EXPECT_EQ(driver::Focused(), button);
        EXPECT_FALSE(grid->EditorMode());
        EXPECT_EQ(grid->Cells(1, 2), "name typed");
    }
    // Back in the grid, typing starts afresh on the current cell.
    grid->SetFocus();
    driver::PressKey(grid, Key::Q);
    EXPECT_EQ(grid->Cells(1, 2), "q");
}

TEST_F(GridTest, GridWithoutEditingIgnoresTyping) {
    StringGrid* grid = cadetGrid();
    grid->SetCells(0, 0, "name");
    driver::PressKey(grid, Key::A);
    driver::PressKey(grid, Key::F2);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(0, 0), "name");
}

TEST_F(GridTest, TabLeavesTheGridUnlessTabsMoveBetweenCells) {
    StringGrid* grid = tableGrid();
    auto* button = new BitBtn(form, "BitBtn1");
    button->SetBounds(768, 800, 75, 25);  // below the client area, still in the tab order
    form->SetTabOrder({grid, button});
    ASSERT_TRUE(driver::ActivateWindow(form));
    grid->SetFocus();
    driver::PressKey(Key::Tab);
    EXPECT_EQ(driver::Focused(), button);

    grid->SetOptions(grid->Options() | goTabs);
    grid->SetFocus();
    driver::PressKey(Key::Tab);
    EXPECT_EQ(driver::Focused(), grid);
    EXPECT_EQ(grid->Col(), 2);
    driver::PressKey(Key::Tab);
    driver::PressKey(Key::Tab);  // past the last column: next row
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(clicks, 3);
}

TEST_F(GridTest, ScrollsByWholeRowsWhenTheCellsDoNotFit) {
    StringGrid* grid = cadetGrid();
    grid->SetHeight(100);  // room for three whole rows
    grid->SetRow(9);
    EXPECT_EQ(grid->TopRow(), 7);
    EXPECT_TRUE(grid->CellRect(0, 0).empty());
    EXPECT_EQ(grid->CellRect(0, 7), (Rect{0, 0, 225, 24}));
    driver::PressKey(grid, Key::Home, driver::Control);
    EXPECT_EQ(grid->TopRow(), 0);
    EXPECT_EQ(clicks, 1);
    // The clicked cell is the one shown there now.
    driver::Click(grid, {5, 30});
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridTest, FixedCellsLinesAndTheSelectionAreDrawn) {
    StringGrid* grid = tableGrid();
    grid->SetFixedColor(clMoneyGreen);
    // Cells (1, 1) to (2, 2) selected, (1, 1) current.
    driver::MousePress(grid, centre(grid, 1, 1));
    driver::MouseMove(grid, centre(grid, 2, 2));
    driver::MouseRelease(grid, centre(grid, 2, 2));
    driver::ProcessEvents();
    const Picture pixels = driver::Grab(grid);
    const Point origin = grid->ViewportOrigin();
    const auto at = [&](int x, int y) {
        return pixels.Pixel(origin.x + x, origin.y + y) & 0xFFFFFFu;
    };
    EXPECT_EQ(at(15, 40), 0xC0DCC0u);                        // a fixed cell of column 0
    EXPECT_EQ(at(30, 40), 0x000000u);                        // the line right of a fixed cell
    EXPECT_EQ(at(201, 40), 0xC0C0C0u);                       // the line between normal cells
    EXPECT_EQ(at(260, 40), RgbOf(clHighlight) & 0xFFFFFFu);  // (2, 2), selected
    EXPECT_EQ(at(100, 60), RgbOf(clWindow) & 0xFFFFFFu);     // (1, 3), not selected
}

}  // namespace
}  // namespace orv::ui::test
