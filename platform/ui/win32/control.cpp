/*
 * Holds a control's bounds, visibility and enabled state in its part, so they can be set before
 * there is a window. Realize makes the window once there is a container, then applies what was
 * waiting: the disabled state, the font and the hint. A second call does nothing, so the
 * constructor and the form's own pass may both ask. The setters store the value first and then
 * change the window, if there is one.
 */
#include "platform/ui/control.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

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

void ControlPart::Realize(HWND container) {
    if (window != nullptr || container == nullptr)
        return;
    window = MakeWindow(container);
    if (window == nullptr)
        return;
    Realized();
    // A new window starts enabled, so only the disabled state needs passing on.
    if (!enabled)
        EnableWindow(window, FALSE);
    AppearanceChanged();
    ApplyHint();
}

void ControlPart::RealizeIfParentHasWindow() {
    if (HWND container = ContainerOf(control()->Parent()))
        Realize(container);
}

void ControlPart::ApplyHint() {
    Form* form = control()->ParentForm();
    // While the form waits for its first paint nothing is registered; the form calls this again
    // for each control afterwards.
    if (window == nullptr || form == nullptr || HintsPending(form))
        return;
    const bool shown = control()->ShowHint() && !control()->Hint().empty();
    // A hint to be removed does not cause a tooltip window to be made.
    HWND tooltip = shown ? TooltipOf(form) : TooltipIfMade(form);
    if (tooltip == nullptr)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(window);
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    // Taken out before it is added, so a changed hint replaces the old one instead of standing
    // beside it.
    SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!shown)
        return;
    std::wstring text = Wide(control()->Hint());
    tool.lpszText = text.data();
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ControlPart::Place(const Rect& rect) {
    // Negative sizes become 0: a width of -5 is held and applied as 0.
    bounds = Rect{rect.left, rect.top, std::max(rect.width, 0), std::max(rect.height, 0)};
    if (window == nullptr) {
        ResizedWithoutWindow();
        return;
    }
    SetWindowPos(window, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Redraw(HWND window) {
    // InvalidateRect with no window would redraw every window on the screen.
    if (window != nullptr)
        InvalidateRect(window, nullptr, TRUE);
}

}  // namespace win32

namespace {

win32::ControlPart* partOf(const Control* control) {
    return static_cast<win32::ControlPart*>(control->NativePart());
}

}  // namespace

void Control::SetBounds(int left, int top, int width, int height) {
    partOf(this)->Place(Rect{left, top, width, height});
    BoundsChanged();
}

Rect Control::BoundsRect() const {
    HWND window = win32::WindowOf(this);
    if (window == nullptr)
        return partOf(this)->bounds;
    RECT rect;
    GetWindowRect(window, &rect);
    // From screen to parent coordinates: with the parent's client area at 100,200, a window at
    // 110,220 gives 10,20.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

bool Control::Visible() const {
    // The control's own setting, which stays true while its form is hidden.
    return partOf(this)->visible;
}

void Control::SetVisible(bool visible) {
    partOf(this)->visible = visible;
    // SW_SHOWNA shows the window without activating it.
    if (HWND window = win32::WindowOf(this))
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

bool Control::Enabled() const {
    return partOf(this)->enabled;
}

void Control::SetEnabled(bool enabled) {
    partOf(this)->enabled = enabled;
    if (HWND window = win32::WindowOf(this)) {
        EnableWindow(window, enabled);
        InvalidateRect(window, nullptr, TRUE);
    }
}

void Control::ApplyHint() {
    partOf(this)->ApplyHint();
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
    // Focus in a window nested inside the control counts as the control's.
    return window != nullptr && focus != nullptr && (focus == window || IsChild(window, focus));
}

void Control::SetFocus() {
    if (HWND window = win32::WindowOf(this))
        ::SetFocus(window);
}

}  // namespace orv::ui
