#pragma once
// The screen the windows appear on: its size, and its work area (the screen less the
// desktop's panels or task bar). A window placed where it does not lie wholly inside the
// work area is moved into it at its own size, so that its top-left corner is inside and
// as much of it as the work area holds shows; a window that lies inside stays exactly
// where it was put. Forms apply this whenever they are moved or resized (form.h).

#include "geometry.h"

namespace orv::ui {

// The primary screen, in pixels.
struct Screen {
    static int Width();
    static int Height();
    // The work area of the screen that shows `window` (a window's outer bounds).
    static Rect WorkArea(const Rect& window);
};

// Where a window of bounds `window` goes to lie inside `workArea` (see above).
Point FitIntoWorkArea(const Rect& window, const Rect& workArea);

// Makes Screen answer as a screen of `size` (left and top 0) with the work area
// `workArea` until destroyed (tests only: a laptop's screen on any machine).
class ScreenOverride {
public:
    ScreenOverride(const Rect& screen, const Rect& workArea);
    ~ScreenOverride();
    ScreenOverride(const ScreenOverride&) = delete;
    ScreenOverride& operator=(const ScreenOverride&) = delete;

    Rect screen;
    Rect workArea;

private:
    const ScreenOverride* previous_;
};

// The backend's share: the primary screen's bounds, and the work area of the screen that
// shows most of `window`.
struct NativeScreen {
    static Rect Bounds();
    static Rect WorkArea(const Rect& window);
};

}  // namespace orv::ui
