// A form is a top-level window of the layer's class with one child, its client window,
// inset by the inner border; controls are children of the client window. The frame is
// the system's own for the border style (the classic one where Windows draws it so).
// The windows are made when the form is first shown or its handle is asked for; until
// then the part holds the caption, the position and the sizes.
#include "platform/ui/form.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "native.h"
#include "native_part.h"
#include "picture_bitmap.h"
#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"

namespace orv::ui {
namespace {

struct WindowStyle {
    DWORD style;
    DWORD exStyle;
};

// The styles the original library gave each border style.
WindowStyle styleOf(TBorderStyle border, TBorderIcons icons, TFormStyle formStyle) {
    // WS_EX_CONTROLPARENT lets the search for tab stops descend into the client window and on to
    // the controls in it.
    WindowStyle result{WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    const bool systemMenu = (icons & biSystemMenu) != 0;
    switch (border) {
        case bsNone:
            result.style |= WS_POPUP;
            break;
        case bsSingle:
        case bsSizeable:
            result.style |= WS_OVERLAPPED | WS_CAPTION;
            result.style |= border == bsSizeable ? WS_THICKFRAME : WS_BORDER;
            // The minimise and maximise boxes depend on the system menu, as Windows shows them
            // only together with WS_SYSMENU. Icons holding biMinimize without biSystemMenu give a
            // caption with no buttons.
            if (systemMenu) {
                result.style |= WS_SYSMENU;
                if (icons & biMinimize)
                    result.style |= WS_MINIMIZEBOX;
                if (icons & biMaximize)
                    result.style |= WS_MAXIMIZEBOX;
            }
            break;
        case bsDialog:
            result.style |= WS_POPUP | WS_CAPTION | WS_BORDER;
            result.exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
            if (systemMenu)
                result.style |= WS_SYSMENU;
            break;
    }
    if (formStyle == fsStayOnTop)
        result.exStyle |= WS_EX_TOPMOST;
    return result;
}

// The width and height a frame of `style` adds to the client area.
SIZE frameOf(const WindowStyle& style) {
    RECT rect{0, 0, 0, 0};
    AdjustWindowRectEx(&rect, style.style, FALSE, style.exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// The form's background: its client window, inset by the inner border.
struct ClientPart : win32::MessageTarget {
    Form* form = nullptr;
    HWND window = nullptr;
    win32::ClickTracker clicks;

    bool OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override {
        switch (message) {
            case WM_ERASEBKGND: {
                RECT rect;
                GetClientRect(hwnd, &rect);
                win32::FillColor(reinterpret_cast<HDC>(wParam), rect, form->Color());
                result = 1;
                return true;
            }
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_LBUTTONUP:
            case WM_CAPTURECHANGED:
                if (clicks.Feed(hwnd, message, lParam))
                    CallEvent(form->OnClick);
                // A lost capture is fed to the tracker but still reported as unhandled, while the
                // button messages end here.
                return message != WM_CAPTURECHANGED;
            default:
                return false;
        }
    }
};

}  // namespace

namespace win32 {

struct FormPart : Component::Native {
    explicit FormPart(Form* owner) : Native(owner) { client.form = owner; }
    ~FormPart() override {
        // A form destroyed in its modal run gives the others their input back.
        for (HWND other : disabledByModal) {
            if (IsWindow(other))
                EnableWindow(other, TRUE);
        }
        // Done in the body because `client`, the message target this window was created with, is a
        // member and is destroyed as soon as the body ends.
        DestroyTied(client.window);
        if (tooltip != nullptr)
            DestroyWindow(tooltip);
        if (icon != nullptr)
            DestroyIcon(icon);
    }

    Form* form() const { return static_cast<Form*>(component); }
    HWND Container() const override { return client.window; }
    void AppearanceChanged() override {
        Redraw(window);
        Redraw(client.window);
    }
    // Makes the form's windows and then its controls', unless they are there.
    void Realize(HWND) override;

    bool OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void PlaceClient() const;
    void SetIcon(const Picture& picture);
    void ApplyTabOrder() const;
    void ApplyPendingHints();

    ClientPart client;
    std::string caption;  // Windows-1251
    int left = 0;
    int top = 0;
    std::vector<Control*> tabOrder;
    HWND tooltip = nullptr;
    HICON icon = nullptr;
    int innerWidth = 0;  // the client size asked for, inner border included
    int innerHeight = 0;
    bool quitModal = false;
    // Shown for the first time and not yet painted: the controls' hints wait (the
    // tooltip window and its library cost the first picture nothing).
    bool hintsPending = false;
    std::vector<HWND> disabledByModal;  // windows this form's modal run disabled
    HWND activeBeforeModal = nullptr;
    HWND lastFocus = nullptr;  // the control with the focus when the window was left
};

// A timer message comes only when no window of the thread has anything left to paint.
constexpr UINT_PTR kHintsTimer = 1;

bool FormPart::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_TIMER:
            if (wParam != kHintsTimer)
                return false;
            KillTimer(window, kHintsTimer);
            ApplyPendingHints();
            result = 0;
            return true;
        case WM_CLOSE:
            // The title-bar icon, Alt+F4 or the system asks; the form decides as Close does.
            CallEvent([this] { form()->Close(); });
            result = 0;
            return true;
        case WM_ACTIVATE:
            // The window system activates the window (a click, coming back from another
            // program): the focus stays on, or goes back to, the control that had it,
            // not to the window itself.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window, focus))
                    lastFocus = focus;
                return false;
            }
            if (HWND focus = GetFocus(); focus != nullptr && IsChild(window, focus)) {
                result = 0;
                return true;
            }
            if (lastFocus != nullptr && IsChild(window, lastFocus) && IsWindowVisible(lastFocus) &&
                IsWindowEnabled(lastFocus)) {
                SetFocus(lastFocus);
                result = 0;
                return true;
            }
            if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE)) {
                SetFocus(first);
                result = 0;
                return true;
            }
            return false;
        case WM_ERASEBKGND: {
            RECT rect;
            GetClientRect(window, &rect);
            FillColor(reinterpret_cast<HDC>(wParam), rect, form()->Color());
            result = 1;
            return true;
        }
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) {
                innerWidth = LOWORD(lParam);
                innerHeight = HIWORD(lParam);
                PlaceClient();
            }
            return false;
        case WM_GETMINMAXINFO:
            // Any size a form is given holds, however small.
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{1, 1};
            result = 0;
            return true;
        case WM_CONTEXTMENU:
            if (PopupMenu* menu = form()->GetPopupMenu()) {
                POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                if (at.x == -1 && at.y == -1) {  // from the keyboard: the window's corner
                    at = POINT{0, 0};
                    ClientToScreen(client.window, &at);
                }
                menu->Popup(at.x, at.y);
                result = 0;
                return true;
            }
            return false;
        default:
            return false;
    }
}

// The controls' windows in the order the controls were made, each inside its parent's.
static void realizeChildren(const Component* parent, HWND container) {
    for (Component* child : parent->Components()) {
        if (Component::Native* native = child->NativePart())
            native->Realize(container);
        realizeChildren(child, ContainerOf(child));
    }
}

void FormPart::Realize(HWND) {
    if (window != nullptr)
        return;
    const Form* owner = form();
    const WindowStyle style =
        styleOf(owner->BorderStyle(), owner->BorderIcons(), owner->FormStyle());
    // Made of no size, the window hears WM_SIZE for none: the sizes held are kept.
    const int width = innerWidth;
    const int height = innerHeight;
    window = CreateOwnWindow(this, style.exStyle, style.style, nullptr, Wide(caption).c_str());
    if (window == nullptr)
        return;
    client.window = CreateOwnWindow(&client, WS_EX_CONTROLPARENT,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, window);
    innerWidth = width;
    innerHeight = height;
    const SIZE frame = frameOf(style);
    SetWindowPos(window, nullptr, left, top, width + frame.cx, height + frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceClient();
    if (!owner->Icon().Empty())
        SetIcon(owner->Icon());
    realizeChildren(owner, client.window);
    ApplyTabOrder();
}

static void applyHints(const Component* parent) {
    for (Component* child : parent->Components()) {
        if (auto* control = dynamic_cast<ControlPart*>(child->NativePart()))
            control->ApplyHint();
        applyHints(child);
    }
}

void FormPart::ApplyPendingHints() {
    if (!hintsPending)
        return;
    hintsPending = false;
    applyHints(form());
}

bool HintsPending(const Form* form) {
    const auto* part = static_cast<const FormPart*>(form->NativePart());
    return part != nullptr && part->hintsPending;
}

void FormPart::SetIcon(const Picture& picture) {
    HICON handle = IconFromPicture(picture);
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(handle));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(handle));
    if (icon != nullptr)
        DestroyIcon(icon);
    icon = handle;
}

void FormPart::ApplyTabOrder() const {
    // Tab follows the windows' order among siblings: each goes right after the one before.
    HWND previous = nullptr;
    for (Control* control : tabOrder) {
        HWND next = WindowOf(control);
        if (previous != nullptr && next != nullptr) {
            SetWindowPos(next, previous, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
        if (next != nullptr)
            previous = next;
    }
}

bool RealizeFormOf(const Component* component) {
    const Component* top = component;
    while (top->Owner() != nullptr) top = top->Owner();
    const auto* form = dynamic_cast<const Form*>(top);
    if (form == nullptr || form->NativePart() == nullptr)
        return false;
    form->NativePart()->Realize(nullptr);
    return true;
}

// Insets the client window by the border on all four sides. With an inner size of 410 x 310 and a
// border of 5 it lies at 5,5 and measures 400 x 300; an inner width of 6 would give -4 and is
// clamped to 0.
void FormPart::PlaceClient() const {
    const int border = form()->BorderWidth();
    SetWindowPos(client.window, nullptr, border, border, std::max(innerWidth - 2 * border, 0),
                 std::max(innerHeight - 2 * border, 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TooltipIfMade(const Form* form) {
    const auto* part = static_cast<const FormPart*>(form->NativePart());
    return part != nullptr ? part->tooltip : nullptr;
}

HWND TooltipOf(const Form* form) {
    auto* part = static_cast<FormPart*>(form->NativePart());
    if (part == nullptr || part->window == nullptr)
        return nullptr;
    if (part->tooltip == nullptr && LoadCommonControls()) {
        part->tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, part->window,
                                        nullptr, Instance(), nullptr);
    }
    return part->tooltip;
}

}  // namespace win32

namespace {

win32::FormPart* partOf(const Form* form) {
    return static_cast<win32::FormPart*>(form->NativePart());
}

}  // namespace

Form::Form(const char* name) : Component(nullptr, name) {
    SetNative(new win32::FormPart(this));
    ResizeClient(0, 0);
    if (auto* app = Application::Instance())
        app->Register(this);
}

int Form::ClientWidth() const {
    const auto* part = partOf(this);
    if (part->client.window == nullptr)
        return std::max(part->innerWidth - 2 * borderWidth_, 0);
    RECT rect;
    GetClientRect(part->client.window, &rect);
    return rect.right;
}

int Form::ClientHeight() const {
    const auto* part = partOf(this);
    if (part->client.window == nullptr)
        return std::max(part->innerHeight - 2 * borderWidth_, 0);
    RECT rect;
    GetClientRect(part->client.window, &rect);
    return rect.bottom;
}

int Form::NativeLeft() const {
    const auto* part = partOf(this);
    if (part->window == nullptr)
        return part->left;
    RECT rect;
    GetWindowRect(part->window, &rect);
    return rect.left;
}

int Form::NativeTop() const {
    const auto* part = partOf(this);
    if (part->window == nullptr)
        return part->top;
    RECT rect;
    GetWindowRect(part->window, &rect);
    return rect.top;
}

void Form::ApplyIcon() {
    if (auto* part = partOf(this); part->window != nullptr)
        part->SetIcon(icon_);
}

bool Form::Visible() const {
    HWND window = partOf(this)->window;
    return window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Form::SetTabOrder(std::initializer_list<Control*> controls) {
    auto* part = partOf(this);
    part->tabOrder.assign(controls.begin(), controls.end());
    part->ApplyTabOrder();
}

void Form::ApplyCaption(const std::string& caption) {
    auto* part = partOf(this);
    part->caption = caption;
    if (part->window != nullptr)
        SetWindowTextW(part->window, win32::Wide(caption).c_str());
}

std::string Form::NativeCaption() const {
    const auto* part = partOf(this);
    // What the window would say: the text there and back through UTF-16.
    return part->window != nullptr ? win32::WindowText(part->window)
                                   : win32::Narrow(win32::Wide(part->caption));
}

void Form::ApplyWindowStyle() {
    HWND window = partOf(this)->window;
    if (window == nullptr)
        return;  // the window is made with the styles in effect then
    const WindowStyle style = styleOf(borderStyle_, borderIcons_, formStyle_);
    const LONG visible = GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE;
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style.style) | visible);
    SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(style.exStyle));
    SetWindowPos(window, formStyle_ == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Form::ApplyColor() {
    win32::RefreshAppearance(this);
}

void Form::ApplyFont() {
    win32::RefreshAppearance(this);
}

void Form::ResizeClient(int width, int height) {
    auto* part = partOf(this);
    part->innerWidth = std::max(width, 0) + 2 * borderWidth_;
    part->innerHeight = std::max(height, 0) + 2 * borderWidth_;
    if (part->window == nullptr)
        return;
    int frameWidth = 0;
    int frameHeight = 0;
    FrameExtra(frameWidth, frameHeight);
    SetWindowPos(part->window, nullptr, 0, 0, part->innerWidth + frameWidth,
                 part->innerHeight + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    part->PlaceClient();
}

void Form::MoveTo(int left, int top) {
    auto* part = partOf(this);
    part->left = left;
    part->top = top;
    if (part->window != nullptr)
        SetWindowPos(part->window, nullptr, left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::FrameExtra(int& width, int& height) const {
    HWND window = partOf(this)->window;
    const SIZE frame = frameOf(
        window == nullptr ? styleOf(borderStyle_, borderIcons_, formStyle_)
                          : WindowStyle{static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                                        static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE))});
    width = frame.cx;
    height = frame.cy;
}

void Form::ShowWindow() {
    auto* part = partOf(this);
    if (part->window == nullptr) {
        part->hintsPending = true;
        part->Realize(nullptr);
        if (part->window != nullptr && SetTimer(part->window, win32::kHintsTimer, 0, nullptr) == 0)
            part->ApplyPendingHints();
    }
    HWND window = part->window;
    ::ShowWindow(window, SW_SHOW);
    if (activeControl_ != nullptr && activeControl_->Visible() && activeControl_->Enabled()) {
        FocusControl(activeControl_);
    } else {
        HWND client = partOf(this)->client.window;
        HWND focus = GetFocus();
        if (focus == nullptr || (focus != client && !IsChild(client, focus))) {
            if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE))
                ::SetFocus(first);
        }
    }
}

void Form::BringToFront() {
    HWND window = partOf(this)->window;
    if (window == nullptr)
        return;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    SetActiveWindow(window);
}

void Form::HideWindow() {
    if (HWND window = partOf(this)->window)
        ::ShowWindow(window, SW_HIDE);
}

void Form::FocusControl(Control* control) {
    if (HWND window = win32::WindowOf(control))
        ::SetFocus(window);
}

bool Form::WindowEnabled() const {
    HWND window = partOf(this)->window;
    return window == nullptr || IsWindowEnabled(window);
}

// The call with true records what it disables, and the call with false undoes exactly that, so the
// two belong in pairs around a modal run.
void Form::SetModality(bool modal) {
    auto* part = partOf(this);
    auto* app = Application::Instance();
    if (modal) {
        // As the original did: every other visible window of the program is disabled
        // meanwhile (hidden ones stay as they are, to be shown modally in turn).
        part->activeBeforeModal = GetActiveWindow();
        part->disabledByModal.clear();
        if (app != nullptr) {
            for (Form* other : app->Forms()) {
                HWND window = partOf(other)->window;
                // Windows that are already disabled are not recorded, which makes nested runs
                // unwind correctly. If dialog A has disabled the main form and then opens B, B
                // disables and records only A; when B ends, A is enabled again and the main form
                // stays disabled until A ends.
                if (other != this && IsWindowVisible(window) && IsWindowEnabled(window)) {
                    EnableWindow(window, FALSE);
                    part->disabledByModal.push_back(window);
                }
            }
        }
        return;
    }
    for (HWND window : part->disabledByModal) {
        // A form may have been destroyed during the modal run, leaving its handle in the list.
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    }
    part->disabledByModal.clear();
    // Comes after the loop because this window may be one of those just enabled again. It may also
    // have been destroyed or hidden meanwhile, and then nothing is activated.
    HWND previous = part->activeBeforeModal;
    if (previous != nullptr && IsWindow(previous) && IsWindowVisible(previous))
        SetActiveWindow(previous);
}

void Form::RunModalLoop() {
    auto* part = partOf(this);
    // Cleared first, so a request left from an earlier run does not end this one at once. For the
    // same reason a QuitModalLoop call made before this point has no effect.
    part->quitModal = false;
    // The condition holds a bare pointer to the part, so the form must outlive the loop;
    // DeleteLater postpones a deletion rather than doing it inside the caller.
    win32::RunLoopUntil([part] { return part->quitModal; });
}

void Form::QuitModalLoop() {
    // The flag is set before the wake-up, so a loop that tests its condition on waking finds it
    // true.
    partOf(this)->quitModal = true;
    win32::WakeLoop();
}

void Form::DeleteLater() {
    auto* app = Application::Instance();
    // Deferred so that a form can request its own deletion from one of its event handlers, while
    // OnMessage is still using the part. The application pointer is captured to be compared before
    // it is used, and `this` is only dereferenced once that application confirms it still owns the
    // form. Without an application nothing is deleted.
    win32::PostCall([this, app] {
        // The form may have gone with the application meanwhile.
        if (app == Application::Instance() && app != nullptr && app->Owns(this))
            delete this;
    });
}

}  // namespace orv::ui
