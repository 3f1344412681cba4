#pragma once
// Form: the base of every window, with the original form's properties (border style
// and icons, stay-on-top, inner border, client size, position, colour, font, caption,
// icon, context menu) and its life: Show, Hide, Close, ShowModal with a modal result,
// and the create, activate and click events.
//
// Controls are placed on the client area, in client pixels. Outer sizes and positions
// include the frame: the window system's when it reports one, else the classic Windows
// frame of the border style. Activation is tracked by the layer, not taken from the
// window system: see Application.

#include <initializer_list>
#include <string>

#include "component.h"
#include "geometry.h"
#include "picture.h"

namespace orv::ui {

class Control;
class PopupMenu;

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

enum TFormStyle { fsNormal, fsStayOnTop };

enum TPosition { poDesigned, poScreenCenter };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

class Form : public Component {
public:
    // A hidden, sizeable window with the button-face colour and the default font.
    explicit Form(const char* name);
    ~Form() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // The window's icon (title bar, task bar); none: the application's.
    const Picture& Icon() const { return icon_; }
    void SetIcon(const Picture& icon);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    // Inner border between the frame and the client area.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }

    // The client area holds the controls; it excludes the frame and the inner border.
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
    void SetClientSize(int width, int height);

    // Outer bounds on the screen, frame included, where the window was put. The window
    // system's window lies there too when that is inside the screen's work area; else it
    // is moved into it (screen.h), and ScreenBounds says where it is.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    void SetBounds(int left, int top, int width, int height);
    Rect ScreenBounds() const;

    TColor Color() const { return ownColor_.value_or(clBtnFace); }
    void SetColor(TColor color);
    TFont Font() const { return ownFont_.value_or(TFont{}); }
    void SetFont(const TFont& font);

    // The context menu of the whole window, controls included.
    PopupMenu* GetPopupMenu() const { return popupMenu_; }
    void SetPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }

    // The control that takes the keyboard focus when the window is shown.
    Control* ActiveControl() const { return activeControl_; }
    void SetActiveControl(Control* control);
    // The order Tab moves the focus in.
    void SetTabOrder(std::initializer_list<Control*> controls);

    bool Visible() const;
    void SetVisible(bool visible);
    // Shows the window and makes it the program's active form.
    void Show();
    void Hide();
    // A modal form ends its modal run with mrCancel; the main form ends the program;
    // any other form hides.
    void Close();
    // Shows the window modally and returns its modal result once it is set (closing
    // gives mrCancel). Throws when the window is already visible.
    TModalResult ShowModal();
    bool Modal() const { return modal_; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result);
    // Destroys the form once the current event has been handled.
    void Release();

    NotifyEvent OnCreate;
    NotifyEvent OnActivate;
    NotifyEvent OnClick;    // a click on the window's own background
    NotifyEvent OnDestroy;  // as the form is destroyed

private:
    friend class Application;
    friend class Control;  // a control leaving its form stops being its active control

    // The backend's share: the window itself. Sizes and positions apply as they are;
    // the layer keeps the properties above.
    void ApplyCaption(const std::string& caption);
    void ApplyIcon();
    std::string NativeCaption() const;
    void ApplyWindowStyle();  // border style and icons, stay-on-top
    void ApplyColor();
    void ApplyFont();
    void ResizeClient(int width, int height);  // client size plus the inner border
    void MoveTo(int left, int top);
    int NativeLeft() const;  // where the window system has the window
    int NativeTop() const;
    // The width and height the frame adds (both borders, plus the caption).
    void FrameExtra(int& width, int& height) const;
    void ShowWindow();    // makes a hidden window visible and focuses its active control
    void BringToFront();  // raises a visible window and gives it the window system's focus
    void HideWindow();
    void FocusControl(Control* control);
    bool WindowEnabled() const;
    // Modal runs: the window modal to the application meanwhile; RunModalLoop handles
    // events until QuitModalLoop.
    void SetModality(bool modal);
    void RunModalLoop();
    void QuitModalLoop();
    void DeleteLater();

    void PlaceOnFirstShow();
    // Puts the window at `left`, `top`, moved into the work area when it would not lie
    // inside; Refit does it again after a change of size.
    void Place(int left, int top);
    void Refit() { Place(Left(), Top()); }

    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    int borderWidth_ = 0;
    bool placed_ = false;
    Point fitted_;  // how far the window was moved into the work area
    Picture icon_;
    PopupMenu* popupMenu_ = nullptr;
    Control* activeControl_ = nullptr;
    bool modal_ = false;
    TModalResult modalResult_ = mrNone;
};

}  // namespace orv::ui
