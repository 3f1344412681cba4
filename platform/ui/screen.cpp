#include "screen.h"

namespace orv::ui {
namespace {

const ScreenOverride* screenOverride = nullptr;

Rect screenBounds() {
    return screenOverride != nullptr ? screenOverride->screen : NativeScreen::Bounds();
}

}  // namespace

int Screen::Width() {
    return screenBounds().width;
}

int Screen::Height() {
    return screenBounds().height;
}

Rect Screen::WorkArea(const Rect& window) {
    return screenOverride != nullptr ? screenOverride->workArea : NativeScreen::WorkArea(window);
}

Point FitIntoWorkArea(const Rect& window, const Rect& workArea) {
    Point at{window.left, window.top};
    // Past the right or bottom edge: back in; then the top-left corner, which wins when
    // the window is larger than the work area.
    if (at.x + window.width > workArea.right())
        at.x = workArea.right() - window.width;
    if (at.y + window.height > workArea.bottom())
        at.y = workArea.bottom() - window.height;
    if (at.x < workArea.left)
        at.x = workArea.left;
    if (at.y < workArea.top)
        at.y = workArea.top;
    return at;
}

ScreenOverride::ScreenOverride(const Rect& screen, const Rect& workArea)
    : screen(screen), workArea(workArea), previous_(screenOverride) {
    screenOverride = this;
}

ScreenOverride::~ScreenOverride() {
    screenOverride = previous_;
}

}  // namespace orv::ui
