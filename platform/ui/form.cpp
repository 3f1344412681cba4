/*
 * Implements a form's geometry, visibility and modal run on top of the backend's window
 * operations. Outer sizes are derived from the client size, and fitted_ remembers how far the
 * window was shifted to fit the work area. Show and Hide keep the application's active form up to
 * date. ShowModal stays in the backend's loop until SetModalResult or the program's termination
 * ends the wait.
 */
#include "form.h"

#include <stdexcept>

#include "application.h"
#include "control.h"
#include "screen.h"

namespace orv::ui {

// The constructor is the backend's: it makes the window and registers the form with the
// application.

Form::~Form() {
    // OnDestroy runs while the application still lists the form; Forget then also clears it as
    // main or active form.
    CallEvent(OnDestroy);
    if (auto* app = Application::Instance())
        app->Forget(this);
}

std::string Form::Caption() const {
    return NativeCaption();
}

void Form::SetCaption(const std::string& caption) {
    ApplyCaption(caption);
}

void Form::SetIcon(const Picture& icon) {
    icon_ = icon;
    ApplyIcon();
}

void Form::SetBorderStyle(TBorderStyle style) {
    // The client size is read before the style changes and set again afterwards, so a different
    // frame alters the outer size instead.
    const int width = ClientWidth();
    const int height = ClientHeight();
    borderStyle_ = style;
    ApplyWindowStyle();
    ResizeClient(width, height);
    Refit();
}

void Form::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    ApplyWindowStyle();
}

void Form::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    ApplyWindowStyle();
}

void Form::SetBorderWidth(int width) {
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    borderWidth_ = width;
    ResizeClient(clientWidth, clientHeight);
    Refit();
}

void Form::SetClientSize(int width, int height) {
    ResizeClient(width, height);
    Refit();
}

int Form::Width() const {
    int width = 0;
    int height = 0;
    FrameExtra(width, height);
    // With a client width of 300, a border of 4 and a frame of 6 the result is 300 + 8 + 6 = 314;
    // SetBounds reverses this sum.
    return ClientWidth() + 2 * borderWidth_ + width;
}

int Form::Height() const {
    int width = 0;
    int height = 0;
    FrameExtra(width, height);
    return ClientHeight() + 2 * borderWidth_ + height;
}

int Form::Left() const {
    // If Place was asked for 900 and the fit gave 860, fitted_.x is -40 and this still returns
    // 900. ScreenBounds gives the real 860.
    return NativeLeft() - fitted_.x;
}

int Form::Top() const {
    return NativeTop() - fitted_.y;
}

void Form::SetBounds(int left, int top, int width, int height) {
    int frameWidth = 0;
    int frameHeight = 0;
    FrameExtra(frameWidth, frameHeight);
    ResizeClient(width - frameWidth - 2 * borderWidth_, height - frameHeight - 2 * borderWidth_);
    // Comes after the resize, since Place fits the window by its current Width and Height.
    Place(left, top);
}

Rect Form::ScreenBounds() const {
    return {NativeLeft(), NativeTop(), Width(), Height()};
}

void Form::Place(int left, int top) {
    const Rect wanted{left, top, Width(), Height()};
    const Point at = FitIntoWorkArea(wanted, Screen::WorkArea(wanted));
    fitted_ = {at.x - left, at.y - top};
    MoveTo(at.x, at.y);
}

void Form::SetColor(TColor color) {
    ownColor_ = color;
    ApplyColor();
}

void Form::SetFont(const TFont& font) {
    ownFont_ = font;
    ApplyFont();
}

void Form::SetActiveControl(Control* control) {
    activeControl_ = control;
    // On a hidden form the control is just remembered.
    if (control != nullptr && Visible())
        FocusControl(control);
}

void Form::SetVisible(bool visible) {
    if (visible) {
        Show();
    } else {
        Hide();
    }
}

void Form::Show() {
    if (!Visible()) {
        PlaceOnFirstShow();
        ShowWindow();
    }
    // A form already visible is still raised and activated.
    BringToFront();
    if (auto* app = Application::Instance())
        app->Activate(this);
}

void Form::Hide() {
    if (!Visible())
        return;
    HideWindow();
    if (auto* app = Application::Instance())
        app->Deactivate(this);
}

void Form::Close() {
    if (Modal()) {
        // The window stays up here; ShowModal hides it once its loop has ended.
        SetModalResult(mrCancel);
        return;
    }
    Hide();
    auto* app = Application::Instance();
    if (app != nullptr && app->MainForm() == this)
        app->Terminate();
}

TModalResult Form::ShowModal() {
    if (Visible() || !WindowEnabled() || Modal()) {
        throw std::runtime_error("Cannot make a visible window modal");
    }
    auto* app = Application::Instance();
    // Taken before Show, which makes this form the active one.
    Form* previous = app != nullptr ? app->ActiveForm() : nullptr;
    auto terminated = [app] { return app != nullptr && app->Terminated(); };

    modal_ = true;
    // Cleared before Show, so a result left from an earlier run cannot end this one and a result
    // set during Show is kept.
    modalResult_ = mrNone;
    SetModality(true);
    Show();
    // A handler run by Show may already have set the result.
    while (modalResult_ == mrNone && !terminated()) RunModalLoop();
    modal_ = false;
    // No result at this point means the application terminated.
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    // Hiding comes before RestoreActive, so this form has given up the activation when the
    // previous one takes it.
    Hide();
    SetModality(false);
    // The form that was active before takes the activation back.
    if (app != nullptr && !terminated())
        app->RestoreActive(previous);
    return modalResult_;
}

void Form::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (result != mrNone)
        QuitModalLoop();
}

void Form::Release() {
    DeleteLater();
}

void Form::PlaceOnFirstShow() {
    if (placed_)
        return;
    // Later shows keep the position the window has by then.
    placed_ = true;
    if (position_ == poScreenCenter) {
        Place((Screen::Width() - Width()) / 2, (Screen::Height() - Height()) / 2);
    }
}

}  // namespace orv::ui
