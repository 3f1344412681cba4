/*
 * Links components with their windows in both directions, and gives controls a common way to
 * recognize a click and fill a rectangle. WindowOf and ContainerOf only look, and return null
 * while there is nothing; HandleOf and ClientHandleOf first have the form make its windows. A
 * ClickTracker must be fed presses, releases and capture losses alike, since its one flag carries
 * the press from one message to the next.
 */
#include <windows.h>

#include "native.h"
#include "native_part.h"

namespace orv::ui {

void Component::NativeDeleter::operator()(Native* native) const {
    delete native;
}

Component::Native::~Native() {
    win32::DestroyTied(window);
}

void Component::Native::AppearanceChanged() {
    win32::Redraw(window);
}

namespace win32 {

HWND ContainerOf(const Component* parent) {
    const Component::Native* native = parent != nullptr ? parent->NativePart() : nullptr;
    return native != nullptr ? native->Container() : nullptr;
}

HWND WindowOf(const Component* component) {
    const Component::Native* native = component != nullptr ? component->NativePart() : nullptr;
    return native != nullptr ? native->window : nullptr;
}

// Asking for a handle makes the windows of the form the component lies on.
HWND HandleOf(const Component* component) {
    if (component != nullptr)
        RealizeFormOf(component);
    return WindowOf(component);
}

HWND ClientHandleOf(const Component* component) {
    if (component != nullptr)
        RealizeFormOf(component);
    return ContainerOf(component);
}

Component* ComponentOf(HWND window) {
    // Starts at the window itself and climbs, so a window nested inside a control finds that
    // control.
    for (HWND w = window; w != nullptr; w = GetParent(w)) {
        if (auto* native = dynamic_cast<Component::Native*>(TargetOf(w)))
            return native->component;
    }
    return nullptr;
}

void RefreshAppearance(Component* component) {
    if (Component::Native* native = component->NativePart())
        native->AppearanceChanged();
    for (Component* child : component->Components()) RefreshAppearance(child);
}

bool ClickTracker::Answer(HWND window, UINT message, LPARAM lParam, const NotifyEvent& onClick,
                          LRESULT& result) {
    if (!Feed(window, message, lParam))
        return false;
    CallEvent(onClick);
    result = 0;
    return true;
}

bool ClickTracker::Feed(HWND window, UINT message, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            pressed_ = true;
            SetCapture(window);
            return false;
        case WM_LBUTTONUP: {
            const bool wasPressed = pressed_;
            // Cleared before the capture is released, as that sends WM_CAPTURECHANGED back here at
            // once.
            pressed_ = false;
            if (GetCapture() == window)
                ReleaseCapture();
            RECT client;
            GetClientRect(window, &client);
            // Signed, because captured releases can fall left of or above the window: 0xFFFB is
            // -5, not 65531.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            return wasPressed && PtInRect(&client, at);
        }
        case WM_CAPTURECHANGED:
            pressed_ = false;
            return false;
        default:
            return false;
    }
}

void FillColor(HDC dc, const RECT& rect, TColor color) {
    const COLORREF previous = SetBkColor(dc, ColorRef(color));
    // With no text, ETO_OPAQUE just fills the rectangle with the background color, without a
    // brush.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

}  // namespace win32
}  // namespace orv::ui
