// A spin edit is a window of the layer's own class holding an EDIT and an up-down
// control beside it. Typing is filtered to digits, signs and blanks; the arrows, the Up
// and Down keys step within the range; leaving the entry brings it into the range.
#include "platform/ui/spin_edit.h"

#include <windows.h>

#include <commctrl.h>

#include "native_part.h"

namespace orv::ui {
namespace {

// The entry and the arrows share one part; it tells them apart by window.
struct SpinEditPart : win32::ControlPart {
    explicit SpinEditPart(SpinEdit* owner) : ControlPart(owner) {}
    SpinEdit* spin() const { return static_cast<SpinEdit*>(component); }

    HWND MakeWindow(HWND container) override {
        return win32::CreateOwnWindow(this, WS_EX_CONTROLPARENT, WS_CHILD | Shown(), container, L"",
                                      bounds);
    }

    void Realized() override {
        edit = win32::CreateStandardWindow(this, L"EDIT", WS_EX_CLIENTEDGE,
                                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                           window, win32::Wide(text).c_str());
        win32::LoadCommonControls();
        upDown = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                 WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0,
                                 0, window, nullptr, win32::Instance(), nullptr);
        SendMessageW(upDown, UDM_SETRANGE32, 0, 100);  // up counts up
        Layout(bounds.width, bounds.height);
    }

    void AppearanceChanged() override {
        if (edit != nullptr) {
            SendMessageW(edit, WM_SETFONT,
                         reinterpret_cast<WPARAM>(win32::FontHandle(spin()->Font())), TRUE);
        }
    }

    // The entry, and the arrows at its right.
    void Layout(int width, int height) const {
        const int arrows = std::min(GetSystemMetrics(SM_CXVSCROLL), width);
        SetWindowPos(edit, nullptr, 0, 0, width - arrows, height, SWP_NOZORDER);
        SetWindowPos(upDown, nullptr, width - arrows, 0, arrows, height, SWP_NOZORDER);
    }

    // Gets the messages of the container and of the entry. False lets the window's normal handling
    // go on; true means that `result` is the answer.
    bool OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override {
        if (hwnd == window)
            return OnContainer(message, wParam, lParam, result);
        if (hwnd == edit)
            return OnEdit(message, wParam, result);
        return false;
    }

    bool OnContainer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        switch (message) {
            case WM_SIZE:
                if (edit != nullptr)
                    Layout(LOWORD(lParam), HIWORD(lParam));
                return false;
            case WM_SETFOCUS:
                SetFocus(edit);
                result = 0;
                return true;
            case WM_ENABLE:
                EnableWindow(edit, static_cast<BOOL>(wParam));
                EnableWindow(upDown, static_cast<BOOL>(wParam));
                return false;
            case WM_ERASEBKGND:
                result = 1;
                return true;
            case WM_COMMAND:
                if (reinterpret_cast<HWND>(lParam) == edit && HIWORD(wParam) == EN_UPDATE)
                    Filter();
                return false;
            case WM_NOTIFY: {
                const auto* header = reinterpret_cast<const NMHDR*>(lParam);
                if (header->hwndFrom == upDown && header->code == UDN_DELTAPOS) {
                    const auto* delta = reinterpret_cast<const NMUPDOWN*>(lParam);
                    spin()->Step(delta->iDelta);
                    SendMessageW(edit, EM_SETSEL, 0, -1);
                    result = TRUE;  // the value is ours, not the arrows'
                    return true;
                }
                return false;
            }
            default:
                return false;
        }
    }

    bool OnEdit(UINT message, WPARAM wParam, LRESULT& result) {
        switch (message) {
            case WM_GETDLGCODE:
                result = win32::CallStandardProc(edit, message, wParam, 0) | DLGC_WANTARROWS;
                return true;
            case WM_CHAR: {
                if (wParam == 0x01) {  // Ctrl+A selects the entry, as in the original
                    SendMessageW(edit, EM_SETSEL, 0, -1);
                    result = 0;
                    return true;
                }
                // Only digits, signs and blanks go in; control characters pass.
                const std::string typed(1, static_cast<char>(wParam));
                if (wParam >= 0x20 && (wParam > 0x7F || !SpinEdit::Typeable(typed))) {
                    MessageBeep(MB_OK);
                    result = 0;
                    return true;
                }
                return false;
            }
            case WM_KEYDOWN:
                if (wParam == VK_UP || wParam == VK_DOWN) {
                    spin()->Step(wParam == VK_UP ? 1 : -1);
                    SendMessageW(edit, EM_SETSEL, 0, -1);
                    result = 0;
                    return true;
                }
                return false;
            case WM_KILLFOCUS:
                spin()->Normalize();
                return false;
            default:
                return false;
        }
    }

    // A text that cannot be typed (pasted) goes back to the last one that could.
    void Filter() {
        const std::string typed = win32::WindowText(edit);
        if (SpinEdit::Typeable(typed)) {
            lastTypeable = typed;
            return;
        }
        DWORD start = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        SetWindowTextW(edit, win32::Wide(lastTypeable).c_str());
        const LPARAM caret =
            std::min<LPARAM>(start > 0 ? start - 1 : 0, static_cast<LPARAM>(lastTypeable.size()));
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(caret), caret);
        MessageBeep(MB_OK);
    }

    HWND edit = nullptr;
    HWND upDown = nullptr;
    std::string lastTypeable = "0";
    std::string text = "0";  // while there is no entry
};

// The cast holds because the constructor sets a SpinEditPart as the native part.
SpinEditPart* partOf(const SpinEdit* spin) {
    return static_cast<SpinEditPart*>(spin->NativePart());
}

}  // namespace

SpinEdit::SpinEdit(Component* parent, const char* name) : Control(parent, name) {
    auto* part = new SpinEditPart(this);
    SetNative(part);
    part->RealizeIfParentHasWindow();
}

std::string SpinEdit::Text() const {
    const SpinEditPart* part = partOf(this);
    return part->edit != nullptr ? win32::WindowText(part->edit)
                                 : win32::Narrow(win32::Wide(part->text));
}

void SpinEdit::SetText(const std::string& text) {
    SpinEditPart* part = partOf(this);
    part->lastTypeable = text;
    part->text = text;
    if (part->edit != nullptr)
        SetWindowTextW(part->edit, win32::Wide(text).c_str());
}

}  // namespace orv::ui
