#pragma once
// The Win32 backend's part of a component (Component::Native): the window that stands
// for it, and the handling of that window's messages. Each kind of control derives its
// own part; a component without a window (an action list) has none.

#include <windows.h>

#include "gdi.h"
#include "platform/ui/component.h"
#include "window.h"

namespace orv::ui {

class Control;
class Form;

struct Component::Native : win32::MessageTarget {
    explicit Native(Component* owner) : component(owner) {}
    ~Native() override;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    // Where child controls are placed: a form's client area, a panel's own window.
    virtual HWND Container() const { return window; }
    // The font or the colour in effect changed (its own or an owner's).
    virtual void AppearanceChanged();

    Component* component;
    HWND window = nullptr;
};

namespace win32 {

// The part of a control: its window takes the control's font (WM_SETFONT) and redraws
// when the font or the colour in effect changes.
struct ControlPart : Component::Native {
    explicit ControlPart(Control* owner);
    void AppearanceChanged() override;
    Control* control() const;
};

// The tooltip window of a form, made on first use; it shows the hints of its controls.
HWND TooltipOf(const Form* form);

// The window children of `parent` are placed in; null when it has none.
HWND ContainerOf(const Component* parent);
// The window of a component; null when it has none.
HWND WindowOf(const Component* component);

// Tells `component` and every component it owns that fonts or colours may have changed.
void RefreshAppearance(Component* component);

// A click as the original's labels, panels and pictures report it: the left button
// pressed on the window and released over it. Feed it the window's mouse messages;
// true on the release that makes a click.
class ClickTracker {
public:
    bool Feed(HWND window, UINT message, LPARAM lParam);

private:
    bool pressed_ = false;
};

// Fills `rect` of `dc` with a colour.
void FillColor(HDC dc, const RECT& rect, TColor color);

}  // namespace win32
}  // namespace orv::ui
