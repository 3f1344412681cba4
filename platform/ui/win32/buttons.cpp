// Button is a BUTTON window. BitBtn is an owner-drawn BUTTON with its glyph left of the
// caption. SpeedButton is a window of the layer's own class that never takes the focus:
// a raised face, sunken while pressed, with its glyph (the disabled image when disabled).
#include "platform/ui/buttons.h"

#include <windows.h>

#include <commctrl.h>

#include "native_part.h"
#include "picture_bitmap.h"

namespace orv::ui {
namespace {

// The standard close glyph: a dark cross, 11 pixels, as drawn on the close kind.
void drawCloseGlyph(HDC dc, int left, int top, bool enabled) {
    // The pen is made for this one call. It is dark red for an enabled button and the system's
    // gray text color for a disabled one.
    HPEN pen = CreatePen(PS_SOLID, 2, enabled ? RGB(128, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, left, top, nullptr);
    LineTo(dc, left + 10, top + 10);
    MoveToEx(dc, left + 10, top, nullptr);
    LineTo(dc, left, top + 10);
    // The old pen goes back first: GDI does not delete a pen that is still selected into a device
    // context.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Serves both Button and BitBtn, told apart by ownerDrawn. Keys reach it through OnMessage, from
// the button's own window. Clicks and drawing requests, which Windows sends to a button's parent,
// reach it through OnNotification.
struct ButtonPart : win32::ControlPart {
    explicit ButtonPart(Button* owner) : ControlPart(owner) {}
    Button* button() const { return static_cast<Button*>(component); }

    // The button type is read from ownerDrawn at this moment, so a flag set later has to be put
    // into the window's style by hand, as BitBtn's constructor does.
    HWND MakeWindow(HWND container) override {
        return win32::CreateStandardWindow(
            this, L"BUTTON", 0,
            WS_CHILD | Shown() | WS_TABSTOP | (ownerDrawn ? BS_OWNERDRAW : BS_PUSHBUTTON),
            container, win32::Wide(caption).c_str(), bounds);
    }

    // Space needs nothing here: the standard procedure turns it into BN_CLICKED. Enter has to be
    // claimed first in WM_GETDLGCODE and then acted on when its WM_KEYDOWN arrives.
    bool OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_GETDLGCODE) {
            // Enter presses the focused button, as Space does.
            result = DefSubclassCode(wParam, lParam);
            // The query carries a message only when it is about a particular key; otherwise lParam
            // is null. The standard answer is kept and DLGC_WANTMESSAGE is added for Enter alone,
            // so Tab and the arrows still move the focus.
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
                result |= DLGC_WANTMESSAGE;
            return true;
        }
        if (message == WM_KEYDOWN && wParam == VK_RETURN) {
            CallEvent([this] { button()->Click(); });
            return true;
        }
        return false;
    }

    // What the standard button procedure itself answers to WM_GETDLGCODE, as a base to add to.
    LRESULT DefSubclassCode(WPARAM wParam, LPARAM lParam) const {
        return win32::CallStandardProc(window, WM_GETDLGCODE, wParam, lParam);
    }

    // BN_CLICKED covers the mouse and Space alike, so together with Enter in OnMessage all three
    // end in the same Click. WM_DRAWITEM comes only for the owner-drawn style, and TRUE says that
    // the drawing is done.
    bool OnNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            CallEvent([this] { button()->Click(); });
            result = 0;
            return true;
        }
        if (message == WM_DRAWITEM) {
            Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        }
        return false;
    }

    // The BitBtn's face: the frame, the glyph, the caption.
    void Draw(const DRAWITEMSTRUCT& item) const {
        HDC dc = item.hDC;
        RECT rect = item.rcItem;
        const bool pressed = (item.itemState & ODS_SELECTED) != 0;
        const bool enabled = (item.itemState & ODS_DISABLED) == 0;
        const bool focused = (item.itemState & ODS_FOCUS) != 0;
        // The focused face gives up its outer pixel to a black frame, and the push-button frame is
        // drawn inside it.
        if (focused) {
            FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&rect, -1, -1);
        }
        DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        const int shift = pressed ? 1 : 0;
        const std::wstring text = win32::Wide(button()->Caption());
        HGDIOBJ oldFont = SelectObject(dc, win32::FontHandle(button()->Font()));
        // Measured from 0,0 with DT_CALCRECT, which draws nothing, so right and bottom are
        // afterwards the text's width and height.
        RECT textRect{0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_CALCRECT | DT_SINGLELINE);
        // The cast holds because only BitBtn's constructor sets ownerDrawn, and a plain push
        // button is not asked to draw itself.
        const bool glyph = static_cast<const BitBtn*>(button())->Kind() == bkClose;
        // The cross is 11 pixels wide, with a gap of 4 before the caption.
        const int glyphWidth = glyph ? 11 + 4 : 0;
        const int contentWidth = glyphWidth + textRect.right;
        // Glyph and caption are centred as one block, moved a pixel right and down while pressed.
        // On a face 75 by 25 with a caption 30 wide, the block is 45, so the cross starts at 15
        // and the caption at 30; pressed, at 16 and 31.
        const int left = (item.rcItem.left + item.rcItem.right - contentWidth) / 2 + shift;
        const int middle = (item.rcItem.top + item.rcItem.bottom) / 2 + shift;
        if (glyph)
            drawCloseGlyph(dc, left, middle - 5, enabled);
        // The bottom is the top plus the whole height, since halving an odd height loses a pixel:
        // 13 rows around a middle of 12 run from 6 to 19.
        RECT captionRect{left + glyphWidth, middle - textRect.bottom / 2, left + contentWidth,
                         middle - textRect.bottom / 2 + textRect.bottom};
        SetBkMode(dc, TRANSPARENT);
        if (enabled) {
            SetTextColor(dc, win32::ColorRef(button()->Font().color));
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &captionRect,
                      DT_SINGLELINE | DT_LEFT);
        } else {
            // DrawStateW gives the system's disabled look. DST_PREFIXTEXT makes it read an
            // ampersand as an underline mark, as DrawTextW does for the enabled caption.
            DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()),
                       static_cast<WPARAM>(text.size()), captionRect.left, captionRect.top,
                       textRect.right, textRect.bottom, DST_PREFIXTEXT | DSS_DISABLED);
        }
        // The device context belongs to the sender of WM_DRAWITEM and must go back with the font
        // it came with.
        SelectObject(dc, oldFont);
        if (focused) {
            RECT focus = rect;
            // The rectangle has already lost a pixel to the black frame, so the dotted one lies 5
            // pixels inside the button's edge.
            InflateRect(&focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
    }

    std::string caption;  // Windows-1251, while there is no window
    bool ownerDrawn = false;
};

// Two states run side by side: `down` decides only how the face is drawn, while the click tracker
// decides whether a release counts as a click.
struct SpeedButtonPart : win32::ControlPart {
    explicit SpeedButtonPart(SpeedButton* owner) : ControlPart(owner) {}
    SpeedButton* button() const { return static_cast<SpeedButton*>(component); }

    HWND MakeWindow(HWND container) override {
        return win32::CreateOwnWindow(this, 0, WS_CHILD | Shown(), container, caption.c_str(),
                                      bounds);
    }

    bool OnMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) override {
        switch (message) {
            case WM_LBUTTONDOWN:
            // The second press of a fast pair comes as a double click; taken as a press, it gives
            // a second click.
            case WM_LBUTTONDBLCLK:
                down = true;
                InvalidateRect(hwnd, nullptr, TRUE);
                clicks.Feed(hwnd, message, lParam);
                result = 0;
                return true;
            case WM_LBUTTONUP:
            case WM_CAPTURECHANGED: {
                // On a release, Feed gives up the capture, and Windows sends WM_CAPTURECHANGED
                // into this method before Feed returns. That inner pass raises the face and finds
                // no click; the outer one still holds the answer. A capture lost to another window
                // takes the same path and ends the press without a click.
                const bool click = clicks.Feed(hwnd, message, lParam);
                down = false;
                InvalidateRect(hwnd, nullptr, TRUE);
                // Raised again before the click's handler runs: a window it makes and shows
                // modally would otherwise come up over a face still drawn pressed.
                UpdateWindow(hwnd);
                if (click)
                    CallEvent([this] { button()->Click(); });
                result = 0;
                return true;
            }
            // Nothing is erased, because Paint fills the whole client area; erasing first would
            // only make it flicker.
            case WM_ERASEBKGND:
                result = 1;
                return true;
            case WM_PAINT:
                Paint(hwnd);
                result = 0;
                return true;
            default:
                return false;
        }
    }

    void Paint(HWND hwnd) const {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as painted; without it WM_PAINT would come again and
        // again.
        HDC dc = BeginPaint(hwnd, &paint);
        RECT rect;
        GetClientRect(hwnd, &rect);
        win32::FillColor(dc, rect, clBtnFace);
        DrawEdge(dc, &rect, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        const bool enabled = IsWindowEnabled(hwnd);
        const int shift = down ? 1 : 0;
        const std::wstring& text = caption;
        int glyphWidth = 0;
        int glyphHeight = 0;
        // The first image sets the size for the whole layout, also when the disabled image is the
        // one drawn.
        if (!images.empty()) {
            glyphWidth = images[0].Width();
            glyphHeight = images[0].Height();
        }
        HGDIOBJ oldFont = SelectObject(dc, win32::FontHandle(button()->Font()));
        RECT textRect{0, 0, 0, 0};
        if (!text.empty()) {
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                      DT_CALCRECT | DT_SINGLELINE);
        }
        // The gap is there only between a glyph and a caption. A 16-pixel glyph with a caption 40
        // wide makes 60; alone it makes 16 and, on a face 25 wide, starts at 4, or at 5 while
        // pressed.
        const int spacing = glyphWidth > 0 && !text.empty() ? 4 : 0;
        const int contentWidth = glyphWidth + spacing + textRect.right;
        const int left = (rect.right - contentWidth) / 2 + shift;
        const int middle = rect.bottom / 2 + shift;
        if (!images.empty()) {
            const RECT glyphRect{left, middle - glyphHeight / 2, left + glyphWidth,
                                 middle - glyphHeight / 2 + glyphHeight};
            if (enabled) {
                win32::DrawPicture(dc, images[0], glyphRect);
            } else if (images.size() >= 2) {
                // A second image is the glyph's own disabled picture; a glyph with just one image
                // is grayed from it.
                win32::DrawPicture(dc, images[1], glyphRect);
            } else {
                win32::DrawPictureGrayed(dc, images[0], glyphRect);
            }
        }
        if (!text.empty()) {
            RECT captionRect{left + glyphWidth + spacing, middle - textRect.bottom / 2,
                             left + contentWidth, middle - textRect.bottom / 2 + textRect.bottom};
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, enabled ? win32::ColorRef(button()->Font().color)
                                     : GetSysColor(COLOR_GRAYTEXT));
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &captionRect,
                      DT_SINGLELINE | DT_LEFT);
        }
        SelectObject(dc, oldFont);
        EndPaint(hwnd, &paint);
    }

    win32::ClickTracker clicks;
    bool down = false;
    // Kept as UTF-16 whether or not there is a window: Paint and Caption read it from here, not
    // from the window.
    std::wstring caption;
    std::vector<Picture> images;  // the glyph's, cut when it is set
};

}  // namespace

Button::Button(Component* parent, const char* name) : Control(parent, name) {
    auto* part = new ButtonPart(this);
    // The part is handed to the component before its window is made. If the parent has no window
    // yet, the button's is made later, along with the form's.
    SetNative(part);
    part->RealizeIfParentHasWindow();
}

// The held text goes to UTF-16 and back, so that the answer is the same before the window is made
// as after.
std::string Button::Caption() const {
    const auto* part = static_cast<const ButtonPart*>(NativePart());
    return part->window != nullptr ? win32::WindowText(part->window)
                                   : win32::Narrow(win32::Wide(part->caption));
}

void Button::SetCaption(const std::string& caption) {
    auto* part = static_cast<ButtonPart*>(NativePart());
    part->caption = caption;
    if (part->window != nullptr)
        SetWindowTextW(part->window, win32::Wide(caption).c_str());
}

BitBtn::BitBtn(Component* parent, const char* name) : Button(parent, name) {
    // The face is drawn here: the glyph beside the caption.
    auto* part = static_cast<ButtonPart*>(NativePart());
    // For a window still to be made the flag is enough. If the parent already had one, the base
    // constructor has made a plain push button, and its style is changed in place. The type bits
    // are cleared first because they hold one number, not separate flags.
    part->ownerDrawn = true;
    if (HWND window = part->window) {
        SetWindowLongW(window, GWL_STYLE,
                       (GetWindowLongW(window, GWL_STYLE) & ~BS_TYPEMASK) | BS_OWNERDRAW);
    }
}

void BitBtn::ApplyKind() {
    // Draw asks for the kind each time, so a repaint is all a change needs.
    win32::Redraw(win32::WindowOf(this));
}

SpeedButton::SpeedButton(Component* parent, const char* name) : Control(parent, name) {
    auto* part = new SpeedButtonPart(this);
    SetNative(part);
    part->RealizeIfParentHasWindow();
}

std::string SpeedButton::Caption() const {
    return win32::Narrow(static_cast<const SpeedButtonPart*>(NativePart())->caption);
}

void SpeedButton::SetCaption(const std::string& caption) {
    auto* part = static_cast<SpeedButtonPart*>(NativePart());
    part->caption = win32::Wide(caption);
    if (part->window != nullptr) {
        SetWindowTextW(part->window, part->caption.c_str());
        // The caption is painted by Paint, so setting the window's text does not by itself change
        // the face.
        InvalidateRect(part->window, nullptr, TRUE);
    }
}

void SpeedButton::ApplyGlyph() {
    auto* part = static_cast<SpeedButtonPart*>(NativePart());
    // Cut once here, so that painting only picks an image. Redraw accepts a window not yet made.
    part->images = GlyphImages();
    win32::Redraw(part->window);
}

}  // namespace orv::ui
