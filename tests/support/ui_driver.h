#pragma once
// A backend-neutral test driver for the form layer's windows: mouse and keyboard input
// as the window system would deliver it, the keyboard focus, pending events, a
// component's pixels, and a hook for the next modal form or message box. Window tests
// written against it and the layer's own types build for every backend (one source
// file per backend: ui_driver_qt.cpp, ui_driver_win32.cpp).
//
// Points are in a component's client pixels: a form's client area, a control's own
// pixels; for a StringGrid the pixels of CellRect (inside the border).

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/component.h"
#include "platform/ui/geometry.h"
#include "platform/ui/picture.h"

namespace orv::ui {
class Control;
class Form;
class MenuItem;
class PopupMenu;
}  // namespace orv::ui

namespace orv::test::driver {

using ui::Component;
using ui::Point;

// Starts the window system's side for the whole test program, once: each test's
// ui::Application then uses it (Qt allows one application per process).
void StartWindowSystem();

// Mouse: the left button unless said otherwise. Click = press and release at one point.
void Click(Component* target, Point at);
void Click(Component* target);  // at the middle of its client area
void DoubleClick(Component* target, Point at);
void MousePress(Component* target, Point at);
void MouseMove(Component* target, Point to);  // with the left button held
void MouseRelease(Component* target, Point at);
// A right click, which opens the context menu (the form's popup menu) when there is one.
// It goes to whatever part of the window lies under the point (an in-place editor, say).
void RightClick(Component* target, Point at);

enum class Key {
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Tab,
    Enter,
    Escape,
    Space,
    Backspace,
    Delete,
    F2,
    A,
    Q,
    X,
    Z,  // letters, typed as the lower-case character
};
enum Modifier : unsigned { NoModifier = 0, Shift = 1, Control = 2, Alt = 4 };

// A key pressed and released, sent to the control with the keyboard focus.
void PressKey(Key key, unsigned modifiers = NoModifier);
// The same, sent to `target` (its open in-place editor, if it has one) wherever the
// focus is.
void PressKey(Component* target, Key key, unsigned modifiers = NoModifier);
// Windows-1251 text typed character by character: to the focused control, or to
// `target` (its open in-place editor, if any).
void Type(const std::string& cp1251Text);
void Type(Component* target, const std::string& cp1251Text);

// The control with the keyboard focus in the program's active form (whether or not the
// window system has activated its window); a control's in-place editor counts as the
// control. Null when there is none.
Component* Focused();
// Makes the form the window system's active window, so focus changes reach it; false
// when the window system does not follow.
bool ActivateWindow(ui::Form* form);

// Asks the form to close as the title bar's close button does.
void CloseByWindowSystem(ui::Form* form);

// Handles the events that are waiting (repaints, posted calls, timers that are due).
void ProcessEvents();
// Runs `action` from the event loop once the current event is handled (later by `ms`).
void Later(std::function<void()> action, int ms = 0);

// The component's pixels as shown (a form: its client area).
ui::Picture Grab(const Component* target);

// A message box that is showing as a real window (message boxes not written to standard
// error nor recorded).
struct ShownBox {
    std::string caption;  // Windows-1251
    std::string text;
    bool stopIcon = false;
    bool okButtonOnly = false;  // one button, OK
};
// Runs `action` once the next modal form or message box is up (from inside its modal
// run); `box` holds the message box, if it is one. The action may answer it (AnswerBox)
// or act on the form.
void WhenModal(std::function<void(const std::optional<ShownBox>& box)> action);
// Answers (closes) the message box that is up.
void AnswerBox();

// A control's open in-place editor (a string grid's): its text (Windows-1251) and its
// bounds in the control's client pixels. False when none is open.
bool InplaceEditor(Component* target, std::string& text, ui::Rect& bounds);
// Whether the control shows its vertical (horizontal) scroll bar.
bool VerticalScrollBarShown(Component* target);
bool HorizontalScrollBarShown(Component* target);

// The open context menu's item, chosen with the mouse; false when the menu is not open.
bool ChooseMenuItem(ui::PopupMenu* menu, ui::MenuItem* item);

}  // namespace orv::test::driver
