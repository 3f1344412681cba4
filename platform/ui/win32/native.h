#pragma once
// The Win32 backend's escape hatch, for its own code and for tests that check what only
// Win32 can say (window styles, the frame, native texts). Nothing above the form layer
// includes it.

#include <windows.h>

#include <functional>

#include "platform/ui/component.h"

namespace orv::ui {

class MenuItem;
class PopupMenu;

namespace win32 {

// The window of a form (the top-level window) or a control; null for components
// without one (actions, menus).
HWND HandleOf(const Component* component);
// Where a component's children lie: a form's client window, a panel, else its window.
HWND ClientHandleOf(const Component* component);
// The component a window stands for; null for windows that are none of the layer's.
Component* ComponentOf(HWND window);
// The menu of a popup menu.
HMENU MenuOf(const PopupMenu* menu);
// Closes the open menu as if `item` was chosen with the mouse; false when the menu is
// not open.
bool ChooseFromOpenMenu(PopupMenu* menu, MenuItem* item);
// Runs `call` from the event loop once the current message is handled.
void PostCall(std::function<void()> call);

}  // namespace win32
}  // namespace orv::ui
