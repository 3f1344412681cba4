#include "window.h"

#include <commctrl.h>

#include <mutex>
#include <unordered_map>

#include "native.h"
#include "platform/ui/form.h"

namespace orv::ui::win32 {
namespace {

constexpr wchar_t kClassName[] = L"OrvendaWindow";

// What each of the layer's windows is tied to: the target that sees its messages first
// and, for a standard control, its class's own procedure. Held in the process rather
// than in window properties, which Wine keeps in its server: every message looks here.
struct Tie {
    MessageTarget* target = nullptr;
    WNDPROC standard = nullptr;
};

std::mutex tiesGuard;
std::unordered_map<HWND, Tie> ties;

Tie tieOf(HWND window) {
    const std::lock_guard<std::mutex> lock(tiesGuard);
    const auto found = ties.find(window);
    return found != ties.end() ? found->second : Tie{};
}

void tie(HWND window, const Tie& to) {
    const std::lock_guard<std::mutex> lock(tiesGuard);
    ties[window] = to;
}

void untie(HWND window) {
    const std::lock_guard<std::mutex> lock(tiesGuard);
    ties.erase(window);
}

// The child a notification came from: WM_COMMAND and WM_CTLCOLOR… name it in lParam,
// WM_DRAWITEM and WM_NOTIFY in their structures, scroll messages in lParam (null for a
// window's own scroll bars).
HWND notifyingChild(UINT message, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_HSCROLL:
        case WM_VSCROLL:
            return reinterpret_cast<HWND>(lParam);
        case WM_DRAWITEM:
            return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        case WM_NOTIFY:
            return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        default:
            return nullptr;
    }
}

// Gives the target of the window's messages the first word, and the target of a child
// its notifications.
bool dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (MessageTarget* target = TargetOf(window)) {
        if (target->OnMessage(window, message, wParam, lParam, result))
            return true;
    }
    // A scroll message from the window's own bars has a null lParam and ends here; the second test
    // keeps a window from being taken for its own child.
    if (HWND child = notifyingChild(message, lParam); child != nullptr && child != window) {
        if (MessageTarget* target = TargetOf(child))
            return target->OnNotification(message, wParam, lParam, result);
    }
    return false;
}

LRESULT CALLBACK ownWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        tie(window, Tie{static_cast<MessageTarget*>(create->lpCreateParams), nullptr});
    }
    LRESULT result = 0;
    if (dispatch(window, message, wParam, lParam, result))
        return result;
    if (message == WM_NCDESTROY)
        untie(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Whether the window lies on a form with a context menu of its own.
bool formHasMenu(HWND window) {
    // The cast gives null for a root window without a component as well as for one whose component
    // is not a Form; both count as having no menu.
    const auto* form = dynamic_cast<const Form*>(ComponentOf(GetAncestor(window, GA_ROOT)));
    return form != nullptr && form->GetPopupMenu() != nullptr;
}

// The class's own procedure `standard` handles the message; without one, the default.
LRESULT callStandard(WNDPROC standard, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return standard != nullptr ? CallWindowProcW(standard, window, message, wParam, lParam)
                               : DefWindowProcW(window, message, wParam, lParam);
}

// A standard control's messages come here first (its window procedure replaced at
// creation), then go on to the class's own procedure.
LRESULT CALLBACK standardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (dispatch(window, message, wParam, lParam, result))
        return result;
    // The form's context menu opens anywhere in the window, over an entry too, instead of
    // the entry's own.
    if (message == WM_CONTEXTMENU && formHasMenu(window))
        return SendMessageW(GetParent(window), message, wParam, lParam);
    const WNDPROC standard = tieOf(window).standard;
    if (message == WM_NCDESTROY)
        untie(window);
    return callStandard(standard, window, message, wParam, lParam);
}

void registerClasses() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = ownWindowProc;
        windowClass.hInstance = Instance();
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

// GetMessageW takes WM_QUIT off the queue, so the fact is kept here. It is never reset: a loop
// started later returns without handling a message.
bool quitSeen = false;
int quitCode = 0;

void dispatchMessage(MSG& message) {
    // Keyboard navigation within the window the message is for.
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
        HWND top = GetAncestor(message.hwnd, GA_ROOT);
        // IsDialogMessageW translates and dispatches what it accepts, so such a message must not
        // be dispatched a second time below.
        if (top != nullptr && IsDialogMessageW(top, &message))
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

HWND CreateOwnWindow(MessageTarget* target, DWORD exStyle, DWORD style, HWND parent,
                     const wchar_t* text, const Rect& bounds) {
    registerClasses();
    return CreateWindowExW(exStyle, kClassName, text, style, bounds.left, bounds.top, bounds.width,
                           bounds.height, parent, nullptr, Instance(), target);
}

HWND CreateStandardWindow(MessageTarget* target, const wchar_t* className, DWORD exStyle,
                          DWORD style, HWND parent, const wchar_t* text, const Rect& bounds) {
    registerClasses();
    HWND window =
        CreateWindowExW(exStyle, className, text, style, bounds.left, bounds.top, bounds.width,
                        bounds.height, parent, nullptr, Instance(), nullptr);
    if (window != nullptr) {
        tie(window,
            Tie{target, reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC))});
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(standardWindowProc));
    }
    return window;
}

LRESULT CallStandardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return callStandard(tieOf(window).standard, window, message, wParam, lParam);
}

bool LoadCommonControls() {
    // Loaded on first need: the library registers its classes as it loads, a cost a
    // window of standard controls alone need not pay before it is on the screen.
    static const bool loaded = [] {
        using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        HMODULE library = LoadLibraryW(L"comctl32.dll");
        FARPROC found =
            library != nullptr ? GetProcAddress(library, "InitCommonControlsEx") : nullptr;
        if (found == nullptr)
            return false;
        const auto init = reinterpret_cast<Init>(reinterpret_cast<void*>(found));
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS |
                                                           ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
        return init(&controls) != FALSE;
    }();
    return loaded;
}

void DestroyTied(HWND window) {
    if (window == nullptr || !IsWindow(window))
        return;
    {
        // Its target hears nothing more; a standard control still ends as its class does.
        const std::lock_guard<std::mutex> lock(tiesGuard);
        if (const auto found = ties.find(window); found != ties.end())
            found->second.target = nullptr;
    }
    DestroyWindow(window);
}

MessageTarget* TargetOf(HWND window) {
    return tieOf(window).target;
}

void RunLoopUntil(const std::function<bool()>& done) {
    MSG message;
    // The condition is tested only between messages, and GetMessageW blocks, so a change that
    // comes without a message needs WakeLoop to be noticed.
    while (!quitSeen && !done()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            quitSeen = true;
            quitCode = static_cast<int>(message.wParam);
            break;
        }
        if (got < 0)
            break;
        dispatchMessage(message);
    }
    if (quitSeen)
        PostQuitMessage(quitCode);
}

void ProcessPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatchMessage(message);
    }
}

void WakeLoop() {
    // With a null window the message goes to the queue of the calling thread, so this works only
    // from the thread that runs the loop. No window procedure sees it; its arrival just lets
    // GetMessageW return.
    PostMessageW(nullptr, WM_NULL, 0, 0);
}

}  // namespace orv::ui::win32
