// The test driver on the Win32 backend: mouse input goes to the window under the point
// as the messages a click makes, keys are posted to the focused window and go through
// the message loop's keyboard handling (the dialog manager, TranslateMessage) as typed
// keys do; modal forms and message boxes are found by polling from the event loop.

#include <windows.h>

#include <map>

#include "common/cp1251.h"
#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/win32/native.h"
#include "platform/ui/win32/window.h"
#include "ui_driver.h"

namespace orv::test::driver {
namespace {

// The window whose client pixels are the component's.
HWND clientOf(const Component* target) {
    // A form's client pixels have a handle of their own; closing and activating a form go by
    // HandleOf instead.
    if (dynamic_cast<const ui::Form*>(target) != nullptr)
        return ui::win32::ClientHandleOf(target);
    return ui::win32::HandleOf(target);
}

// The deepest visible window under a client point of `window`, and the point in it.
HWND windowAt(HWND window, POINT& at) {
    // ChildWindowFromPointEx looks only at direct children, so each round goes one level down and
    // moves the point into the child's coordinates: with a child at (10, 20), (15, 30) becomes (5,
    // 10). It stops where no child lies under the point. The caller's point is changed and belongs
    // with the returned window.
    for (;;) {
        HWND child = ChildWindowFromPointEx(
            window, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == window)
            return window;
        MapWindowPoints(window, child, &at, 1);
        window = child;
    }
}

LPARAM pointParam(POINT at) {
    // x goes in the low word and y in the high one. The cast keeps a negative coordinate's low 16
    // bits, so -1 travels as 0xFFFF and is read back as -1 by code that takes the word as signed.
    return MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
}

// A mouse message as the window system sends it to the window under the point.
void sendMouse(const Component* target, Point at, UINT message, WPARAM buttons) {
    POINT point{at.x, at.y};
    HWND window = windowAt(clientOf(target), point);
    // A window disabled by a modal run takes no input.
    if (!IsWindowEnabled(GetAncestor(window, GA_ROOT)))
        return;
    // A click makes the window under it the focus where it takes it, as a real one does.
    if (message == WM_LBUTTONDOWN)
        SendMessageW(window, WM_MOUSEACTIVATE,
                     reinterpret_cast<WPARAM>(GetAncestor(window, GA_ROOT)),
                     MAKELPARAM(HTCLIENT, message));
    // SendMessageW returns only after the window has handled the message. If a click opens a modal
    // form, the call lasts until that form closes, so WhenModal or Later must be set up before the
    // click.
    SendMessageW(window, message, buttons, pointParam(point));
}

// Letters use their upper-case character code as virtual key. A value without a case gives 0.
WORD virtualKey(Key key) {
    switch (key) {
        case Key::Left:
            return VK_LEFT;
        case Key::Right:
            return VK_RIGHT;
        case Key::Up:
            return VK_UP;
        case Key::Down:
            return VK_DOWN;
        case Key::Home:
            return VK_HOME;
        case Key::End:
            return VK_END;
        case Key::PageUp:
            return VK_PRIOR;
        case Key::PageDown:
            return VK_NEXT;
        case Key::Tab:
            return VK_TAB;
        case Key::Enter:
            return VK_RETURN;
        case Key::Escape:
            return VK_ESCAPE;
        case Key::Space:
            return VK_SPACE;
        case Key::Backspace:
            return VK_BACK;
        case Key::Delete:
            return VK_DELETE;
        case Key::F2:
            return VK_F2;
        case Key::A:
            return 'A';
        case Key::Q:
            return 'Q';
        case Key::X:
            return 'X';
        case Key::Z:
            return 'Z';
    }
    return 0;
}

// The modifiers held in the thread's keyboard state while `run` runs.
template <class Run>
void withModifiers(unsigned modifiers, Run run) {
    // The state has one byte for each of 256 virtual keys, with the high bit, 0x80, set while the
    // key is down.
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE state[256];
    std::copy(std::begin(saved), std::end(saved), state);
    // A modifier that wasn't asked for is set to up, so one already held in the saved state can't
    // leak into the test's key.
    auto hold = [&](bool on, int vk) { state[vk] = on ? 0x80 : 0; };
    hold(modifiers & Shift, VK_SHIFT);
    hold(modifiers & Control, VK_CONTROL);
    hold(modifiers & Alt, VK_MENU);
    SetKeyboardState(state);
    run();
    SetKeyboardState(saved);
}

void postKey(HWND window, Key key, unsigned modifiers) {
    if (window == nullptr)
        return;
    const WORD vk = virtualKey(key);
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    // These keys share their scan codes with the numeric keypad and are told apart only by the
    // extended bit.
    const bool extended = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN ||
                          vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT ||
                          vk == VK_DELETE;
    // Bits 0 to 15 hold the repeat count, 1, the scan code starts at bit 16, and bit 24 marks an
    // extended key. Left, with scan code 0x4B, gives 0x014B0001. The release adds bits 30 and 31,
    // for a key that was down and is going up: 0xC14B0001.
    const LPARAM down = 1 | static_cast<LPARAM>(scan) << 16 | (extended ? 1 << 24 : 0);
    const LPARAM up = down | static_cast<LPARAM>(0xC0000000u);
    withModifiers(modifiers, [&] {
        // Windows reports a key pressed with Alt as a system key, which is what menu shortcuts
        // listen for.
        const UINT downMessage = (modifiers & Alt) ? WM_SYSKEYDOWN : WM_KEYDOWN;
        const UINT upMessage = (modifiers & Alt) ? WM_SYSKEYUP : WM_KEYUP;
        PostMessageW(window, downMessage, vk, down);
        PostMessageW(window, upMessage, vk, up);
        // The messages must be handled in here, while the modifiers are set; once withModifiers
        // restores the state, Ctrl+A would be seen as a plain A.
        ui::win32::ProcessPending();
    });
}

// The component's open in-place editor or entry: a visible EDIT child; null when none.
HWND editorOf(const Component* target) {
    for (HWND child = GetWindow(ui::win32::HandleOf(target), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        // Class names ignore case in Windows, so the comparison does too. A longer name is cut to
        // 15 characters and can't match by accident.
        if (IsWindowVisible(child) && lstrcmpiW(name, L"Edit") == 0)
            return child;
    }
    return nullptr;
}

// Where keys for the component go: the child of it with the focus, its editor or entry,
// or itself.
HWND keyTargetOf(const Component* target) {
    HWND window = ui::win32::HandleOf(target);
    // GetFocus knows only this thread's windows, and IsChild accepts a descendant at any depth but
    // not the window itself. A target that has the focus itself therefore still goes on to its
    // editor.
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window, focus))
        return focus;
    if (HWND editor = editorOf(target))
        return editor;
    return window;
}

void typeInto(HWND window, const std::string& cp1251Text) {
    if (window == nullptr)
        return;
    // Each character is posted as a finished WM_CHAR with no key messages around it, and handled
    // before the next, so a handler that changes the text is done by then.
    for (char16_t c : cp1251::toUtf16(cp1251Text)) {
        PostMessageW(window, WM_CHAR, c, 1);
        ui::win32::ProcessPending();
    }
}

std::string windowText(HWND window) {
    // The length leaves out the closing null, so one more is allotted; it may also be larger than
    // the real text, so the string is then cut to what was copied. "Да" takes a buffer of 3 and
    // ends with 2.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    // wchar_t is 16 bits wide on Windows, so the same buffer can be viewed as char16_t.
    return cp1251::fromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// The message box of this thread that is up, if any.
HWND shownMessageBox() {
    HWND found = nullptr;
    // The callback is a plain function pointer and can capture nothing, so the address of `found`
    // travels through the LPARAM. Returning FALSE ends the search at the first match.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            // #32770 is the window class of the system's dialogs, message boxes among them.
            if (IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

ui::Form* shownModalForm() {
    auto* app = ui::Application::Instance();
    if (app == nullptr)
        return nullptr;
    // Walked from the end, so of several visible modal forms the one latest in the list is
    // answered.
    for (auto it = app->Forms().rbegin(); it != app->Forms().rend(); ++it) {
        if ((*it)->Modal() && (*it)->Visible())
            return *it;
    }
    return nullptr;
}

// Timers of Later and WhenModal, by id.
std::map<UINT_PTR, std::function<void()>>& timers() {
    // SetTimer's callback receives only an id, so this map leads from the id to the action. An
    // entry lives until stopTimer erases it.
    static std::map<UINT_PTR, std::function<void()>> all;
    return all;
}

void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = timers().find(id);
    // A timer message already queued can still arrive after KillTimer, so an id no longer in the
    // map is passed over.
    if (found == timers().end())
        return;
    // Copied, because the action may call stopTimer, which would destroy the stored function while
    // it runs.
    std::function<void()> action = found->second;
    action();
}

UINT_PTR startTimer(int ms, std::function<void()> action) {
    // With no window Windows picks the id itself. The delay is at least 1, since a negative one
    // would turn into a huge unsigned value. The timer repeats until stopTimer.
    const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(std::max(ms, 1)), onTimer);
    // Storing the action after the timer starts is early enough: the callback runs only when this
    // thread dispatches messages.
    timers()[id] = std::move(action);
    return id;
}

void stopTimer(UINT_PTR id) {
    KillTimer(nullptr, id);
    timers().erase(id);
}

// Sends a held button's mouse message: to the window that has the mouse captured, else
// to the window under the point.
void sendHeldMouse(Component* target, Point at, UINT message, WPARAM keys) {
    POINT point{at.x, at.y};
    HWND window = clientOf(target);
    // Capture keeps a drag with the window that took it even when the mouse leaves that window.
    // The point is moved into its coordinates and may become negative or exceed its size.
    if (HWND captured = GetCapture()) {
        MapWindowPoints(window, captured, &point, 1);
        window = captured;
    } else {
        window = windowAt(window, point);
    }
    SendMessageW(window, message, keys, pointParam(point));
}

}  // namespace

// Windows needs no application object before windows are made, so there is nothing to start.
void StartWindowSystem() {}

// Each half looks for the window under the point anew, so if the press changes what lies there,
// the release goes to the new window. The button counts as held in the press only.
void Click(Component* target, Point at) {
    sendMouse(target, at, WM_LBUTTONDOWN, MK_LBUTTON);
    sendMouse(target, at, WM_LBUTTONUP, 0);
}

void Click(Component* target) {
    RECT client;
    GetClientRect(clientOf(target), &client);
    // A client rectangle starts at (0, 0), so right and bottom are its size: 100 by 20 is clicked
    // at (50, 10).
    Click(target, Point{client.right / 2, client.bottom / 2});
}

void DoubleClick(Component* target, Point at) {
    Click(target, at);
    // The double click message takes the place of the second press.
    sendMouse(target, at, WM_LBUTTONDBLCLK, MK_LBUTTON);
    sendMouse(target, at, WM_LBUTTONUP, 0);
}

// Starts a drag: the pressed window may capture the mouse here, and MouseMove and MouseRelease
// then follow the capture.
void MousePress(Component* target, Point at) {
    sendMouse(target, at, WM_LBUTTONDOWN, MK_LBUTTON);
}

void MouseMove(Component* target, Point to) {
    sendHeldMouse(target, to, WM_MOUSEMOVE, MK_LBUTTON);
}

void MouseRelease(Component* target, Point at) {
    sendHeldMouse(target, at, WM_LBUTTONUP, 0);
}

void RightClick(Component* target, Point at) {
    POINT point{at.x, at.y};
    HWND window = windowAt(clientOf(target), point);
    SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, pointParam(point));
    SendMessageW(window, WM_RBUTTONUP, 0, pointParam(point));
    // What DefWindowProc makes of the release, for windows that take the button up.
    POINT screen = point;
    // WM_CONTEXTMENU carries screen coordinates, unlike the button messages: (5, 10) in a window
    // whose client area starts at (300, 200) becomes (305, 210).
    ClientToScreen(window, &screen);
    SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

void PressKey(Key key, unsigned modifiers) {
    // With no focused window in this thread the key is dropped.
    postKey(GetFocus(), key, modifiers);
}

void PressKey(Component* target, Key key, unsigned modifiers) {
    postKey(keyTargetOf(target), key, modifiers);
}

void Type(const std::string& cp1251Text) {
    typeInto(GetFocus(), cp1251Text);
}

void Type(Component* target, const std::string& cp1251Text) {
    typeInto(keyTargetOf(target), cp1251Text);
}

Component* Focused() {
    HWND focus = GetFocus();
    return focus != nullptr ? ui::win32::ComponentOf(focus) : nullptr;
}

bool ActivateWindow(ui::Form* form) {
    HWND window = ui::win32::HandleOf(form);
    // Windows may refuse to bring a background program to the front, so the window is also made
    // active within its thread, and that is what the result reports.
    SetForegroundWindow(window);
    SetActiveWindow(window);
    ui::win32::ProcessPending();
    return GetActiveWindow() == window;
}

void CloseByWindowSystem(ui::Form* form) {
    SendMessageW(ui::win32::HandleOf(form), WM_CLOSE, 0, 0);
}

void ProcessEvents() {
    ui::win32::ProcessPending();
}

void Later(std::function<void()> action, int ms) {
    if (ms <= 0) {
        ui::win32::PostCall(std::move(action));
        return;
    }
    // The timer's id is known only once startTimer returns, after the lambda is made, so both
    // share a holder that is filled in afterwards.
    auto id = std::make_shared<UINT_PTR>(0);
    *id = startTimer(ms, [id, action = std::move(action)] {
        // Stopped first, because the timer repeats and the action may handle messages itself,
        // which would run it a second time.
        stopTimer(*id);
        action();
    });
}

ui::Picture Grab(const Component* target) {
    HWND window = clientOf(target);
    // Repaints the window and its children at once, so the copy doesn't pick up stale pixels.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rect;
    GetClientRect(window, &rect);
    const int width = rect.right;
    const int height = rect.bottom;
    // An empty client area has no bitmap to make and gives an empty picture.
    if (width <= 0 || height <= 0)
        return {};
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first; a positive one would turn the picture upside
    // down. At 32 bits a pixel the rows have no padding, so the pixels can be copied as one block.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    // GDI may hold drawing back in a batch; the flush makes sure the copy is done before the bits
    // are read directly.
    GdiFlush();
    std::vector<std::uint32_t> pixels(
        static_cast<const std::uint32_t*>(bits),
        static_cast<const std::uint32_t*>(bits) + std::size_t(width) * height);
    // GDI doesn't fill in the top byte, so it is set to opaque: 0x00336699 becomes 0xFF336699.
    for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    // A bitmap can't be deleted while selected, so the old one goes back first. The bits go with
    // the bitmap, which is why the pixels were copied out before.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return ui::Picture(width, height, std::move(pixels), false);
}

void WhenModal(std::function<void(const std::optional<ShownBox>& box)> action) {
    // Polled from the event loop: the modal window shows from inside its own run.
    const HWND boxBefore = shownMessageBox();
    ui::Form* formBefore = shownModalForm();
    auto id = std::make_shared<UINT_PTR>(0);
    *id = startTimer(1, [id, boxBefore, formBefore, action = std::move(action)] {
        if (HWND box = shownMessageBox(); box != nullptr && box != boxBefore) {
            // Stopped before the action, which may run messages and would otherwise be called
            // again for the same box.
            stopTimer(*id);
            // The icon's control: 20 on Windows, 0x440 on Wine.
            auto icon = reinterpret_cast<HICON>(SendDlgItemMessageW(box, 0x14, STM_GETICON, 0, 0));
            if (icon == nullptr)
                icon = reinterpret_cast<HICON>(SendDlgItemMessageW(box, 0x440, STM_GETICON, 0, 0));
            const bool okOnly =
                GetDlgItem(box, IDOK) != nullptr && GetDlgItem(box, IDCANCEL) == nullptr &&
                GetDlgItem(box, IDYES) == nullptr && GetDlgItem(box, IDNO) == nullptr;
            HWND textWindow = GetDlgItem(box, 0xFFFF);
            action(ShownBox{windowText(box), textWindow != nullptr ? windowText(textWindow) : "",
                            icon != nullptr && icon == LoadIconW(nullptr, IDI_HAND), okOnly});
            return;
        }
        ui::Form* form = shownModalForm();
        if (form != nullptr && form != formBefore) {
            stopTimer(*id);
            action(std::nullopt);
        }
    });
}

void AnswerBox() {
    // Posted, so the call returns at once and the box closes when its own loop takes the message.
    if (HWND box = shownMessageBox())
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

bool InplaceEditor(Component* target, std::string& text, ui::Rect& bounds) {
    HWND editor = editorOf(target);
    if (editor == nullptr)
        return false;
    text = windowText(editor);
    RECT at;
    GetWindowRect(editor, &at);
    // The window's rectangle is in screen coordinates; its two corners are mapped as two points.
    // With the client area at (300, 200), (310, 220)-(390, 240) becomes (10, 20)-(90, 40), a size
    // of 80 by 20.
    MapWindowPoints(HWND_DESKTOP, ui::win32::HandleOf(target), reinterpret_cast<POINT*>(&at), 2);
    bounds = ui::Rect{at.left, at.top, at.right - at.left, at.bottom - at.top};
    return true;
}

bool VerticalScrollBarShown(Component* target) {
    // Windows sets this style bit when it shows a window's standard scroll bar and clears it when
    // it hides the bar, so the style gives the present state.
    return (GetWindowLongW(ui::win32::HandleOf(target), GWL_STYLE) & WS_VSCROLL) != 0;
}

bool HorizontalScrollBarShown(Component* target) {
    return (GetWindowLongW(ui::win32::HandleOf(target), GWL_STYLE) & WS_HSCROLL) != 0;
}

bool ChooseMenuItem(ui::PopupMenu* menu, ui::MenuItem* item) {
    return ui::win32::ChooseFromOpenMenu(menu, item);
}

}  // namespace orv::test::driver
