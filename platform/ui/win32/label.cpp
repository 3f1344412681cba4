// A label is a STATIC window: it draws its text with the access key underlined and, with
// word wrap, breaks it at word boundaries within its width. Colours come from the
// WM_CTLCOLORSTATIC its parent is asked.
#include "platform/ui/label.h"

#include <windows.h>

#include <algorithm>

#include "native_part.h"

namespace orv::ui {
namespace {

DWORD staticStyle(bool wordWrap) {
    return WS_CHILD | SS_NOTIFY | (wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
}

struct LabelPart : win32::ControlPart {
    explicit LabelPart(Label* owner) : ControlPart(owner) {}
    Label* label() const { return static_cast<Label*>(component); }

    HWND MakeWindow(HWND container) override {
        made = true;
        return win32::CreateStandardWindow(this, L"STATIC", 0,
                                           staticStyle(label()->WordWrap()) | Shown(), container,
                                           win32::Wide(label()->Caption()).c_str(), bounds);
    }

    void AppearanceChanged() override {
        ControlPart::AppearanceChanged();
        if (made)  // the window is made to the size measured already
            made = false;
        else
            label()->AdjustBounds();  // the size follows the font
    }

    bool OnMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT&) override {
        if (clicks.Feed(hwnd, message, lParam))
            CallEvent(label()->OnClick);
        return false;
    }

    bool OnNotification(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_CTLCOLORSTATIC)
            return false;
        auto* dc = reinterpret_cast<HDC>(wParam);
        const TFont font = label()->Font();
        SetTextColor(dc, IsWindowEnabled(window) ? win32::ColorRef(font.color)
                                                 : GetSysColor(COLOR_GRAYTEXT));
        // Its own colour, else the colour of what it lies on.
        const COLORREF background = win32::ColorRef(label()->Color());
        SetBkColor(dc, background);
        SetDCBrushColor(dc, background);
        result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
        return true;
    }

    win32::ClickTracker clicks;
    bool made = false;  // the window was just made, with the text and size in effect
};

}  // namespace

Label::Label(Component* parent, const char* name) : ClickableControl(parent, name) {
    auto* part = new LabelPart(this);
    SetNative(part);
    designedWidth_ = Width();
    AdjustBounds();
    part->RealizeIfParentHasWindow();
}

void Label::AdjustBounds() {
    auto* part = static_cast<LabelPart*>(NativePart());
    const std::wstring text = win32::Wide(caption_);
    HWND window = part->window;
    if (window != nullptr) {
        SetWindowLongW(window, GWL_STYLE,
                       (GetWindowLongW(window, GWL_STYLE) & ~(SS_TYPEMASK)) |
                           (wordWrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP));
        SetWindowTextW(window, text.c_str());
    }
    if (autoSize_) {
        // As STATIC draws it: one font height per line, the width of the widest line or,
        // with word wrap, the width given. Measured on the screen's DC, window or none.
        HDC dc = win32::MeasuringDC();
        HGDIOBJ old = SelectObject(dc, win32::FontHandle(Font()));
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        RECT rect{0, 0, wordWrap_ ? designedWidth_ : 0, 0};
        const std::wstring measured = caption_.empty() ? std::wstring(L" ") : text;
        DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &rect,
                  DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0));
        SelectObject(dc, old);
        const int width = wordWrap_ ? designedWidth_ : static_cast<int>(rect.right);
        const int height =
            std::max(static_cast<int>(rect.bottom), static_cast<int>(metrics.tmHeight));
        const Rect bounds = BoundsRect();
        part->Place(Rect{bounds.left, bounds.top, width, height});
    }
    if (window == nullptr)
        return;
    InvalidateRect(window, nullptr, TRUE);
}

}  // namespace orv::ui
