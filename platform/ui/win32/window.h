#pragma once
// The Win32 windows of the form layer: one window class of our own for forms, panels,
// pictures and self-drawn controls, the standard controls (BUTTON, STATIC, EDIT)
// subclassed, and every window tied to a MessageTarget that sees its messages
// first. A parent hands the notifications its children send it (WM_COMMAND,
// WM_DRAWITEM, WM_CTLCOLOR…, WM_NOTIFY) back to the child's target, so each control
// handles its own.

#include <windows.h>

#include <functional>

#include "platform/ui/geometry.h"

namespace orv::ui::win32 {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // A message to the target's own window; true when handled (`result` then answers).
    virtual bool OnMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; }
    // A notification the window sent its parent.
    virtual bool OnNotification(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
};

HINSTANCE Instance();

// A window of the layer's own class ("OrvendaWindow"), tied to `target`, made at `bounds`
// in its parent.
HWND CreateOwnWindow(MessageTarget* target, DWORD exStyle, DWORD style, HWND parent,
                     const wchar_t* text = L"", const Rect& bounds = {});
// A window of a standard class, subclassed and tied to `target`, made at `bounds`.
HWND CreateStandardWindow(MessageTarget* target, const wchar_t* className, DWORD exStyle,
                          DWORD style, HWND parent, const wchar_t* text = L"",
                          const Rect& bounds = {});
// What the standard class of a window made by CreateStandardWindow does with a message.
LRESULT CallStandardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Loads the common controls (tooltips, up-down arrows) once; false when they cannot be.
bool LoadCommonControls();
// Unties and destroys the window (a no-op on null).
void DestroyTied(HWND window);

MessageTarget* TargetOf(HWND window);

// Handles messages until `done` says so, a WM_QUIT arrives (it is posted again for the
// outer loops) or the program is ending. Tab, Enter and the arrow keys go through the
// dialog manager of the active window.
void RunLoopUntil(const std::function<bool()>& done);
// Handles what is waiting, without blocking.
void ProcessPending();
// Wakes the innermost loop so that it checks its condition again.
void WakeLoop();

}  // namespace orv::ui::win32
