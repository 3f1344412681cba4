// An image is a window of the layer's own class that draws its picture into
// PictureRect on the colour of what it lies on. As the original's pictures, painted on
// their parent before its windowed controls, it lies below its siblings.
#include "platform/ui/image.h"

#include <windows.h>

#include "native_part.h"
#include "picture_bitmap.h"

namespace orv::ui {
namespace {

struct ImagePart : win32::ControlPart {
    explicit ImagePart(Image* owner) : ControlPart(owner) {}
    Image* image() const { return static_cast<Image*>(component); }

    HWND MakeWindow(HWND container) override {
        return win32::CreateOwnWindow(this, 0, WS_CHILD | Shown() | WS_CLIPSIBLINGS, container, L"",
                                      bounds);
    }
    void Realized() override {
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    bool OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override {
        if (clicks.Answer(hwnd, message, lParam, image()->OnClick, result))
            return true;
        switch (message) {
            case WM_ERASEBKGND: {
                RECT rect;
                GetClientRect(hwnd, &rect);
                win32::FillColor(reinterpret_cast<HDC>(wParam), rect, image()->Color());
                result = 1;
                return true;
            }
            case WM_PAINT:
                win32::PaintWindow(hwnd, [this](HDC dc) {
                    const Rect at = image()->PictureRect();
                    win32::DrawPicture(dc, image()->GetPicture(),
                                       RECT{at.left, at.top, at.right(), at.bottom()});
                });
                result = 0;
                return true;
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
    part->RealizeIfParentHasWindow();
}

void Image::Redraw() {
    win32::Redraw(win32::WindowOf(this));
}

}  // namespace orv::ui
