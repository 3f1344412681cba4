// A panel is a window of the layer's own class: its colour, its edge and its caption
// centred, drawn here; its children are placed in it and Tab moves among them.
#include "platform/ui/panel.h"

#include <windows.h>

#include "native_part.h"

namespace orv::ui {
namespace {

// Draws the raised edge of one pixel inside `rect` and returns the rectangle inside it.
RECT drawRaisedEdge(HDC dc, RECT rect) {
    win32::FillColor(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, clBtnHighlight);
    win32::FillColor(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, clBtnHighlight);
    win32::FillColor(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, clBtnShadow);
    win32::FillColor(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, clBtnShadow);
    InflateRect(&rect, -1, -1);
    return rect;
}

struct PanelPart : win32::ControlPart {
    explicit PanelPart(Panel* owner) : ControlPart(owner) {}
    Panel* panel() const { return static_cast<Panel*>(component); }

    HWND MakeWindow(HWND container) override {
        return win32::CreateOwnWindow(this, WS_EX_CONTROLPARENT,
                                      WS_CHILD | Shown() | WS_CLIPSIBLINGS, container, L"", bounds);
    }

    bool OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override {
        if (clicks.Answer(hwnd, message, lParam, panel()->OnClick, result))
            return true;
        switch (message) {
            case WM_ERASEBKGND:
                result = 1;
                return true;
            case WM_PAINT:
                win32::PaintWindow(hwnd, [this](HDC dc) { Paint(dc); });
                result = 0;
                return true;
            case WM_PRINTCLIENT:
                Paint(reinterpret_cast<HDC>(wParam));
                result = 0;
                return true;
            default:
                return false;
        }
    }

    void Paint(HDC dc) const {
        RECT rect;
        GetClientRect(window, &rect);
        win32::FillColor(dc, rect, panel()->Color());
        RECT inner = drawRaisedEdge(dc, rect);
        if (panel()->Caption().empty())
            return;
        const std::wstring text = win32::Wide(panel()->Caption());
        HGDIOBJ old = SelectObject(dc, win32::FontHandle(panel()->Font()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, win32::ColorRef(panel()->Font().color));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
    }

    win32::ClickTracker clicks;
};

}  // namespace

Panel::Panel(Component* parent, const char* name) : ClickableControl(parent, name) {
    auto* part = new PanelPart(this);
    SetNative(part);
    SetColor(clBtnFace);
    part->RealizeIfParentHasWindow();
}

void Panel::Redraw() {
    win32::Redraw(win32::WindowOf(this));
}

}  // namespace orv::ui
