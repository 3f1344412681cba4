// An image is a window of the layer's own class that draws its picture into
// PictureRect; where there is no picture, what lies below shows.
#include "platform/ui/image.h"

#include <windows.h>

#include "native_part.h"
#include "picture_bitmap.h"

namespace orv::ui {
namespace {

struct ImagePart : win32::ControlPart {
    explicit ImagePart(Image* owner) : ControlPart(owner) {}
    Image* image() const { return static_cast<Image*>(component); }

    bool OnMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) override {
        if (clicks.Feed(hwnd, message, lParam)) {
            CallEvent(image()->OnClick);
            result = 0;
            return true;
        }
        switch (message) {
            case WM_ERASEBKGND:
                // Transparent where the picture does not cover: the parent draws there.
                result = 1;
                return true;
            case WM_PAINT: {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(hwnd, &paint);
                const Rect at = image()->PictureRect();
                win32::DrawPicture(dc, image()->GetPicture(),
                                   RECT{at.left, at.top, at.right(), at.bottom()});
                EndPaint(hwnd, &paint);
                result = 0;
                return true;
            }
            default:
                return false;
        }
    }

    win32::ClickTracker clicks;
};

}  // namespace

Image::Image(Component* parent, const char* name) : ClickableControl(parent, name) {
    auto* part = new ImagePart(this);
    SetNative(part);
    part->window = win32::CreateOwnWindow(part, WS_EX_TRANSPARENT, WS_CHILD | WS_VISIBLE,
                                          win32::ContainerOf(parent));
}

void Image::Redraw() {
    HWND window = win32::WindowOf(this);
    // The old picture may have covered more: the parent redraws below it first.
    HWND parent = GetParent(window);
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    InvalidateRect(parent, &rect, TRUE);
    InvalidateRect(window, nullptr, FALSE);
}

}  // namespace orv::ui
