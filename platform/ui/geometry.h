#pragma once
// Points and rectangles in pixels, as the form layer's interface names them: client
// pixels of a form or a control unless a function says otherwise.

namespace orv::ui {

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Point, Point) = default;
};

// Left and top are inclusive; a rectangle holds width × height pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }   // the first column after it
    constexpr int bottom() const { return top + height; }  // the first row after it
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right() && p.y >= top && p.y < bottom();
    }
    constexpr Point center() const { return {left + width / 2, top + height / 2}; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace orv::ui
