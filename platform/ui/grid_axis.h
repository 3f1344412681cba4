#pragma once
// GridAxis: one direction of a string grid, its columns or its rows, in pixels along
// that direction. Plain C++, so the grid's geometry is tested without a window system.
//
// Cells are indexed from 0; the first `fixed` ones stay in view, the others are shown
// from `first` on (LeftCol / TopRow). Cell i starts at the sum of (extent + line width)
// over the cells shown before it; the line after a cell belongs to it when hit. A view
// is the length in pixels the grid has for its cells in this direction.

#include <string>
#include <vector>

namespace orv::ui {

class GridAxis {
public:
    // `name` ("column", "row") goes into the error texts.
    GridAxis(const char* name, int count, int defaultExtent, int fixed);

    int count() const { return static_cast<int>(extents_.size()); }
    // Below 1 becomes 1; new cells take the default extent and the fixed count shrinks
    // to leave one normal cell. False when the count stays.
    bool setCount(int count);
    int fixed() const { return fixed_; }
    // Throws std::out_of_range unless 0 <= count < count(). False when it stays.
    bool setFixed(int count);
    // Throws std::out_of_range unless `index` is a normal (not fixed) cell.
    void checkNormal(int index) const;
    int first() const { return first_; }
    void setFirst(int index) { first_ = index; }

    int defaultExtent() const { return defaultExtent_; }
    // Every cell takes the new default.
    void setDefaultExtent(int extent);
    // Both throw std::out_of_range on an index outside the cells.
    int extent(int index) const;
    void setExtent(int index, int extent);
    int lineWidth() const { return lineWidth_; }
    void setLineWidth(int width) { lineWidth_ = width; }

    // Where cell `index` starts; -1 when it is scrolled away or missing.
    int start(int index) const;
    // The cell at `pixel`; -1 when there is none.
    int hit(int pixel) const;
    // The last `first` that still fills the view (the last cell's own line may fall
    // outside it).
    int maxFirst(int view) const;
    // The last scrolled cell wholly in view.
    int lastFullyVisible(int view) const;
    // The cells drawn in the view: the fixed ones, then the scrolled ones from `first`.
    std::vector<int> visible(int view) const;
    // `index` kept within the normal cells' scrolling range for the view.
    int clampFirst(int index, int view) const;
    // The `first` that brings normal cell `index` wholly into view, scrolling as
    // little as it can (whole cells at a time).
    int firstShowing(int index, int view) const;

private:
    int fixedExtent() const;
    int lastFullyVisibleFrom(int first, int view) const;

    std::string name_;
    std::vector<int> extents_;
    int defaultExtent_;
    int fixed_;
    int first_;
    int lineWidth_ = 0;
};

}  // namespace orv::ui
