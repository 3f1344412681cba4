#pragma once
// The Win32 backend's part of a component (Component::Native): the window that stands
// for it, and the handling of that window's messages. Each kind of control derives its
// own part; a component without a window (an action list) has none.
//
// As the original form library did, a form's windows are made when they are first
// needed (the form is shown, or someone asks for a handle), not when the objects are
// created: until then each part holds what its window will be made with, and a form
// never shown costs no window at all.

#include <windows.h>

#include <string>

#include "gdi.h"
#include "platform/ui/component.h"
#include "platform/ui/geometry.h"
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
    // Makes the window in `container`, its parent's window, from what the part holds.
    // Components without a window of their own do nothing.
    virtual void Realize(HWND /*container*/) {}

    Component* component;
    HWND window = nullptr;
};

namespace win32 {

// The part of a control: its bounds, visibility and enabling while it has no window;
// its window takes the control's font (WM_SETFONT) and redraws when the font or the
// colour in effect changes.
struct ControlPart : Component::Native {
    explicit ControlPart(Control* owner);
    void AppearanceChanged() override;
    Control* control() const;

    // Makes the window at the bounds held (MakeWindow), lets the kind of control finish it
    // (Realized), then gives it the state, font and hint held.
    void Realize(HWND container) final;
    // Makes the window now when its parent has one already (a control added to a form
    // on the screen); each control's constructor ends with it.
    void RealizeIfParentHasWindow();
    // The control's own window, made at `bounds`; WS_VISIBLE as Shown() says.
    virtual HWND MakeWindow(HWND container) = 0;
    DWORD Shown() const { return visible ? WS_VISIBLE : 0; }
    virtual void Realized() {}
    // The bounds changed while there was no window to tell (a window hears WM_SIZE).
    virtual void ResizedWithoutWindow() {}
    // The control's hint as the form's tooltip shows it (none without ShowHint).
    void ApplyHint();
    // Moves and sizes the window, or only notes the bounds while there is none.
    void Place(const Rect& rect);

    Rect bounds;
    bool visible = true;
    bool enabled = true;
};

// Makes the windows of the form `component` lies on (the form's, then each control's,
// in the order they were created), unless they are there; false when it lies on none.
bool RealizeFormOf(const Component* component);

// Redraws a window; nothing without one.
void Redraw(HWND window);

// The tooltip window of a form, made on first use; it shows the hints of its controls.
HWND TooltipOf(const Form* form);
// The form's tooltip window; null when none was needed yet.
HWND TooltipIfMade(const Form* form);
// Whether the form was just shown for the first time and its hints wait for its first
// picture to be painted.
bool HintsPending(const Form* form);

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
    // Feed for a window that is all click target: on the release that makes a click, runs
    // `onClick` and answers the message (true, `result` 0).
    bool Answer(HWND window, UINT message, LPARAM lParam, const NotifyEvent& onClick,
                LRESULT& result);

private:
    bool pressed_ = false;
};

// Fills `rect` of `dc` with a colour.
void FillColor(HDC dc, const RECT& rect, TColor color);

// Answers WM_PAINT: `paint` draws into the window's paint DC, between BeginPaint and
// EndPaint.
template <typename Paint>
void PaintWindow(HWND window, Paint paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    paint(dc);
    EndPaint(window, &ps);
}

}  // namespace win32
}  // namespace orv::ui
