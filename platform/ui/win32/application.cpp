// The Win32 side of the application object: COM for the program's one thread (a
// single-threaded apartment, as the automation of the word processor wants), message
// boxes through MessageBoxW, a hidden window that runs posted calls, and the loops.
#include "platform/ui/application.h"

#include <objbase.h>
#include <windows.h>

#include <csignal>
#include <memory>

#include "native.h"
#include "native_part.h"
#include "picture_bitmap.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modules.h"

namespace orv::ui {

namespace win32 {
namespace {

constexpr UINT kPostedCall = WM_APP + 1;
constexpr UINT kTerminate = WM_APP + 2;

// Runs the calls posted to it, one message each; ends the program when the session
// ends or SIGTERM is raised.
struct CallWindow : MessageTarget {
    bool OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_ENDSESSION && wParam != FALSE) {
            // The system may end the process once this returns: what the program keeps
            // is written now (the end code), and the program ends here.
            runtime::halt();
        }
        if (message == kTerminate || (message == WM_ENDSESSION && wParam != FALSE)) {
            if (auto* app = Application::Instance())
                app->Terminate();
            result = 0;
            return true;
        }
        if (message == WM_QUERYENDSESSION) {
            result = TRUE;
            return true;
        }
        if (message != kPostedCall)
            return false;
        std::unique_ptr<std::function<void()>> call(
            reinterpret_cast<std::function<void()>*>(lParam));
        if (*call)
            CallEvent(*call);
        result = 0;
        return true;
    }
    HWND window = nullptr;
};

CallWindow* callWindow = nullptr;

// SIGTERM, which the C run time raises only from inside the program, ends it cleanly as
// on POSIX: the handler posts, the loop terminates the application.
using SignalHandler = void (*)(int);
SignalHandler previousTerm = SIG_DFL;

void onTerm(int) {
    signal(SIGTERM, onTerm);  // the run time resets the handler on each signal
    if (callWindow != nullptr)
        PostMessageW(callWindow->window, kTerminate, 0, 0);
}

UINT iconStyle(runtime::BoxIcon icon) {
    switch (icon) {
        case runtime::BoxIcon::None:
            return 0;
        case runtime::BoxIcon::Stop:
            return MB_ICONSTOP;
        case runtime::BoxIcon::Information:
            return MB_ICONINFORMATION;
        case runtime::BoxIcon::Warning:
            return MB_ICONWARNING;
    }
    return 0;
}

// Boxes belong to the active form, so they stay above a stay-on-top window and keep
// the program's other windows from input meanwhile.
void presentBox(std::string_view caption, std::string_view text, runtime::BoxIcon icon) {
    HWND owner = nullptr;
    if (auto* app = Application::Instance();
        app != nullptr && app->ActiveForm() != nullptr && app->ActiveForm()->Visible()) {
        owner = HandleOf(app->ActiveForm());
    }
    MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(),
                MB_OK | iconStyle(icon) | (owner == nullptr ? MB_TASKMODAL : 0));
}

}  // namespace

void PostCall(std::function<void()> call) {
    if (callWindow == nullptr)
        return;
    auto* posted = new std::function<void()>(std::move(call));
    if (!PostMessageW(callWindow->window, kPostedCall, 0, reinterpret_cast<LPARAM>(posted)))
        delete posted;
}

}  // namespace win32

struct Application::Native {
    win32::CallWindow calls;
    HRESULT com = E_FAIL;
    HICON icon = nullptr;
    bool quitMain = false;
};

void Application::NativeDeleter::operator()(Native* native) const {
    delete native;
}

void Application::Start(int&, char**) {
    native_.reset(new Native);
    native_->com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A hidden top-level window: posted calls, and the end of the session reaches it.
    native_->calls.window = win32::CreateOwnWindow(&native_->calls, 0, WS_POPUP, nullptr);
    win32::callWindow = &native_->calls;
    runtime::setBoxPresenter(win32::presentBox);
    win32::previousTerm = signal(SIGTERM, win32::onTerm);
}

void Application::Stop() {
    signal(SIGTERM, win32::previousTerm);
    runtime::setBoxPresenter(nullptr);
    win32::callWindow = nullptr;
    // Calls still posted are dropped with the window.
    MSG message;
    while (PeekMessageW(&message, native_->calls.window, win32::kPostedCall, win32::kPostedCall,
                        PM_REMOVE)) {
        delete reinterpret_cast<std::function<void()>*>(message.lParam);
    }
    win32::DestroyTied(native_->calls.window);
    if (native_->icon != nullptr)
        DestroyIcon(native_->icon);
    if (SUCCEEDED(native_->com))
        CoUninitialize();
    native_.reset();
}

void Application::SetIcon(const Picture& icon) {
    // Every form made from now on takes it, and those there are now.
    if (native_->icon != nullptr)
        DestroyIcon(native_->icon);
    native_->icon = win32::IconFromPicture(icon);
    SetClassLongPtrW(native_->calls.window, GCLP_HICON, reinterpret_cast<LONG_PTR>(native_->icon));
}

void Application::RunMainLoop() {
    native_->quitMain = false;
    win32::RunLoopUntil([this] { return native_->quitMain || terminated_; });
}

void Application::QuitMainLoop() {
    native_->quitMain = true;
    win32::WakeLoop();
}

Rect NativeScreen::Bounds() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Rect NativeScreen::WorkArea(const Rect& window) {
    const RECT bounds{window.left, window.top, window.right(), window.bottom()};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT area{};
    if (GetMonitorInfoW(MonitorFromRect(&bounds, MONITOR_DEFAULTTOPRIMARY), &monitor) != 0)
        area = monitor.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

}  // namespace orv::ui
