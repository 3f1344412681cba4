/*
 * Measures one direction of a grid: it turns cell indices into pixels and back, and works out how
 * far the scrolled cells may move. Fixed cells are laid out from pixel 0, and the cell at first_
 * follows them directly, whatever was scrolled past. Changing either count leaves first_ alone, so
 * the caller must bring it back into range.
 */
#include "grid_axis.h"

#include <algorithm>
#include <stdexcept>

namespace orv::ui {

GridAxis::GridAxis(const char* name, int count, int defaultExtent, int fixed)
    : name_(name),
      extents_(count, defaultExtent),
      defaultExtent_(defaultExtent),
      fixed_(fixed),
      first_(fixed) {}

bool GridAxis::setCount(int count) {
    count = std::max(count, 1);
    if (count == this->count())
        return false;
    // With 2 fixed cells, a new count of 2 leaves 1 fixed, and a count of 1 leaves none.
    if (count <= fixed_)
        fixed_ = count - 1;
    extents_.resize(count, defaultExtent_);
    return true;
}

bool GridAxis::setFixed(int count) {
    if (count < 0 || count >= this->count()) {
        throw std::out_of_range("Fixed " + name_ + " count must be less than " + name_ + " count");
    }
    if (count == fixed_)
        return false;
    fixed_ = count;
    return true;
}

void GridAxis::checkNormal(int index) const {
    if (index < fixed_ || index >= count())
        throw std::out_of_range("Grid index out of range");
}

void GridAxis::setDefaultExtent(int extent) {
    defaultExtent_ = extent;
    std::fill(extents_.begin(), extents_.end(), extent);
}

int GridAxis::extent(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("Grid index out of range");
    return extents_[index];
}

void GridAxis::setExtent(int index, int extent) {
    if (index < 0 || index >= count())
        throw std::out_of_range("Grid index out of range");
    extents_[index] = extent;
}

int GridAxis::fixedExtent() const {
    int extent = 0;
    for (int i = 0; i < fixed_; ++i) extent += extents_[i] + lineWidth_;
    return extent;
}

int GridAxis::start(int index) const {
    if (index < 0 || index >= count())
        return -1;
    int pixel = 0;
    if (index < fixed_) {
        for (int i = 0; i < index; ++i) pixel += extents_[i] + lineWidth_;
        return pixel;
    }
    if (index < first_)
        return -1;
    pixel = fixedExtent();
    for (int i = first_; i < index; ++i) pixel += extents_[i] + lineWidth_;
    return pixel;
}

int GridAxis::hit(int pixel) const {
    if (pixel < 0)
        return -1;
    const int boundary = fixedExtent();
    // A pixel over the fixed cells is searched among those alone; beyond them the search starts at
    // first_, so cells scrolled away are never hit.
    int line = pixel < boundary ? 0 : boundary;
    const int from = pixel < boundary ? 0 : first_;
    const int to = pixel < boundary ? fixed_ : count();
    for (int i = from; i < to; ++i) {
        line += extents_[i] + lineWidth_;
        if (pixel < line)
            return i;
    }
    return -1;
}

int GridAxis::maxFirst(int view) const {
    const int boundary = fixedExtent();
    // The added line width lets the last line fall outside the view. Five cells of 20, one of them
    // fixed, with lines of 1 and a view of 62: line goes 63, 42, 21 and then 0, below the boundary
    // of 21, so the result is 3.
    int line = view + lineWidth_;
    int result = count() - 1;
    for (int i = count() - 1; i >= fixed_; --i) {
        line -= extents_[i] + lineWidth_;
        if (line < boundary)
            break;
        result = i;
    }
    return std::max(result, fixed_);
}

int GridAxis::lastFullyVisible(int view) const {
    return lastFullyVisibleFrom(first_, view);
}

int GridAxis::lastFullyVisibleFrom(int first, int view) const {
    int line = fixedExtent();
    // A first cell too large for the view still counts, so the result is never below `first`.
    int last = first;
    for (int i = first; i < count(); ++i) {
        line += extents_[i] + lineWidth_;
        if (line > view + lineWidth_)
            break;
        last = i;
    }
    return last;
}

std::vector<int> GridAxis::visible(int view) const {
    std::vector<int> cells;
    for (int i = 0; i < fixed_ && i < count(); ++i) cells.push_back(i);
    int line = fixedExtent();
    for (int i = first_; i < count() && line < view; ++i) {
        cells.push_back(i);
        line += extents_[i] + lineWidth_;
    }
    return cells;
}

int GridAxis::clampFirst(int index, int view) const {
    // maxFirst never returns less than fixed_, which keeps the bounds in the order std::clamp
    // requires.
    return std::clamp(index, fixed_, maxFirst(view));
}

int GridAxis::firstShowing(int index, int view) const {
    if (index < fixed_)
        return first_;
    if (index < first_)
        return clampFirst(index, view);
    int first = first_;
    // Stops at index itself when that cell is larger than the view, or where clampFirst allows no
    // further step.
    while (first < index && index > lastFullyVisibleFrom(first, view)) {
        const int next = clampFirst(first + 1, view);
        if (next == first)
            break;
        first = next;
    }
    return first;
}

}  // namespace orv::ui
