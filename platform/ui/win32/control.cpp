/*
 * Applies a control's position, visibility, enabling, focus and hint to its native window and
 * reads the same state back from that window, so no copy is kept here. A control without a window
 * reads as an empty rectangle that is neither visible, enabled nor focused. Font and colour
 * changes go through RefreshAppearance, and ControlPart::AppearanceChanged then hands the window
 * the cached font handle and has it repainted.
 */
#include "platform/ui/control.h"

#include <windows.h>

#include <commctrl.h>

#include "native_part.h"
#include "platform/ui/form.h"

namespace orv::ui {
namespace win32 {

ControlPart::ControlPart(Control* owner) : Native(owner) {}

Control* ControlPart::control() const {
    return static_cast<Control*>(component);
}

void ControlPart::AppearanceChanged() {
    if (window == nullptr)
        return;
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(control()->Font())),
                 FALSE);
    InvalidateRect(window, nullptr, TRUE);
}

}  // namespace win32

void Control::SetBounds(int left, int top, int width, int height) {
    if (HWND window = win32::WindowOf(this)) {
        // Negative sizes are clamped, so a width of -5 becomes 0.
        SetWindowPos(window, nullptr, left, top, std::max(width, 0), std::max(height, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    BoundsChanged();
}

Rect Control::BoundsRect() const {
    HWND window = win32::WindowOf(this);
    if (window == nullptr)
        return {};
    RECT rect;
    GetWindowRect(window, &rect);
    // The count of 2 converts both corners from screen to parent coordinates, the system SetBounds
    // takes: screen position 110,220 in a parent whose client origin is 100,200 gives 10,20.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

bool Control::Visible() const {
    HWND window = win32::WindowOf(this);
    // Tests the control's own style bit, so a control on a hidden form can still count as visible.
    return window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::SetVisible(bool visible) {
    if (HWND window = win32::WindowOf(this))
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

bool Control::Enabled() const {
    HWND window = win32::WindowOf(this);
    return window != nullptr && IsWindowEnabled(window);
}

void Control::SetEnabled(bool enabled) {
    if (HWND window = win32::WindowOf(this)) {
        EnableWindow(window, enabled);
        InvalidateRect(window, nullptr, TRUE);
    }
}

void Control::ApplyHint() {
    HWND window = win32::WindowOf(this);
    Form* form = ParentForm();
    if (window == nullptr || form == nullptr)
        return;
    HWND tooltip = win32::TooltipOf(form);
    if (tooltip == nullptr)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(window);
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    // The old tool, identified by hwnd and uId, goes first: a repeated call replaces the hint, and
    // an empty or switched-off one just stays removed.
    SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!showHint_ || hint_.empty())
        return;
    std::wstring text = win32::Wide(hint_);
    tool.lpszText = text.data();
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Control::ApplyFont() {
    win32::RefreshAppearance(this);
}

void Control::ApplyColor() {
    win32::RefreshAppearance(this);
}

bool Control::Focused() const {
    HWND window = win32::WindowOf(this);
    HWND focus = GetFocus();
    // IsChild covers controls whose focus sits in an inner window.
    return window != nullptr && focus != nullptr && (focus == window || IsChild(window, focus));
}

void Control::SetFocus() {
    if (HWND window = win32::WindowOf(this))
        ::SetFocus(window);
}

}  // namespace orv::ui
