// The string grid's geometry along one direction, without a window system: where cells
// start, which cell a pixel hits, how far the grid scrolls, and the rules for counts,
// fixed cells and extents.

#include "platform/ui/grid_axis.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace orv::ui {
namespace {

// The table editor's columns: 30, 170, 170 and 300 pixels, the first fixed.
GridAxis tableColumns(int lineWidth = 1) {
    GridAxis axis("column", 4, 170, 1);
    axis.setExtent(0, 30);
    axis.setExtent(3, 300);
    axis.setLineWidth(lineWidth);
    return axis;
}

// The table editor's rows: 31 of 15 pixels, the first fixed.
GridAxis tableRows() {
    GridAxis axis("row", 31, 15, 1);
    axis.setLineWidth(1);
    return axis;
}

// The selection window's cadet rows: 10 of 24 pixels, none fixed.
GridAxis cadetRows() {
    GridAxis axis("row", 10, 24, 0);
    axis.setLineWidth(1);
    return axis;
}

TEST(GridAxis, CellsStartAfterTheCellsAndLinesBeforeThem) {
    const struct {
        GridAxis axis;
        int index;
        int start;
    } cases[] = {
        {tableColumns(), 0, 0},    {tableColumns(), 1, 31},  {tableColumns(), 2, 202},
        {tableColumns(), 3, 373},  {tableRows(), 5, 80},     {tableRows(), 30, 480},
        {tableColumns(3), 2, 206},                            // wider lines
        {tableColumns(0), 2, 200},                            // no lines: the cells touch
        {tableColumns(), 4, -1},   {tableColumns(), -1, -1},  // no such cell
    };
    for (const auto& c : cases) EXPECT_EQ(c.axis.start(c.index), c.start) << c.index;
}

TEST(GridAxis, APixelHitsTheCellWhoseLineFollowsIt) {
    const GridAxis columns = tableColumns();
    const struct {
        int x;
        int col;
    } cases[] = {{0, 0},   {29, 0},  {30, 0},  {31, 1},   {200, 1}, {201, 1},
                 {202, 2}, {672, 3}, {673, 3}, {674, -1}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(columns.hit(c.x), c.col) << "x " << c.x;
}

TEST(GridAxis, ScrollsByWholeCellsOnlyWhenTheCellsDoNotFit) {
    GridAxis rows = cadetRows();
    // Ten rows of 24 and the nine lines between them fit in 249 pixels: the last
    // row's own line may fall outside.
    EXPECT_EQ(rows.maxFirst(250), 0);
    EXPECT_EQ(rows.maxFirst(249), 0);
    EXPECT_EQ(rows.maxFirst(248), 1);
    // Room for three whole rows: showing the last row scrolls to row 7 and no further.
    EXPECT_EQ(rows.maxFirst(96), 7);
    EXPECT_EQ(rows.firstShowing(9, 96), 7);
    EXPECT_EQ(rows.firstShowing(2, 96), 0);  // already in view
    rows.setFirst(7);
    EXPECT_EQ(rows.lastFullyVisible(96), 9);
    EXPECT_EQ(rows.start(0), -1);
    EXPECT_EQ(rows.start(7), 0);
    EXPECT_EQ(rows.firstShowing(0, 96), 0);  // back up to a cell above
    EXPECT_EQ(rows.clampFirst(12, 96), 7);
    EXPECT_EQ(rows.clampFirst(-1, 96), 0);
}

TEST(GridAxis, FixedCellsStayWhileTheOthersScroll) {
    GridAxis rows = tableRows();
    rows.setFirst(rows.firstShowing(30, 96));
    EXPECT_GT(rows.first(), 1);
    EXPECT_EQ(rows.start(0), 0);
    EXPECT_EQ(rows.start(rows.first()), 16);
    EXPECT_EQ(rows.hit(20), rows.first());
    EXPECT_EQ(rows.start(1), -1);
    EXPECT_EQ(rows.firstShowing(0, 96), rows.first());  // a fixed cell is always shown
}

TEST(GridAxis, TheCellsDrawnAreTheFixedOnesThenThoseFromTheFirstOn) {
    GridAxis rows = tableRows();
    rows.setFirst(5);
    EXPECT_EQ(rows.visible(50), (std::vector<int>{0, 5, 6, 7}));
}

TEST(GridAxis, CountsFixedCellsAndExtentsFollowTheGridsRules) {
    GridAxis columns("column", 5, 64, 1);
    EXPECT_FALSE(columns.setCount(5));
    EXPECT_TRUE(columns.setCount(0));  // below one becomes one, and no cell stays fixed
    EXPECT_EQ(columns.count(), 1);
    EXPECT_EQ(columns.fixed(), 0);
    try {
        columns.setFixed(1);
        ADD_FAILURE() << "a fixed count as large as the count was taken";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Fixed column count must be less than column count");
    }
    EXPECT_TRUE(columns.setCount(3));
    EXPECT_EQ(columns.extent(2), 64);  // new cells take the default
    EXPECT_TRUE(columns.setFixed(2));
    EXPECT_FALSE(columns.setFixed(2));
    EXPECT_THROW(columns.checkNormal(1), std::out_of_range);
    EXPECT_NO_THROW(columns.checkNormal(2));
    EXPECT_THROW(columns.checkNormal(3), std::out_of_range);
    columns.setExtent(1, 50);
    columns.setDefaultExtent(45);  // every cell takes the new default
    EXPECT_EQ(columns.extent(1), 45);
    EXPECT_THROW(columns.setExtent(3, 10), std::out_of_range);
    EXPECT_THROW(columns.extent(-1), std::out_of_range);
    EXPECT_THROW(GridAxis("row", 2, 24, 0).setFixed(2), std::out_of_range);
}

}  // namespace
}  // namespace orv::ui
