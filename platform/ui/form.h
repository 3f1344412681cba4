#pragma once
// Form: the base of every window. A top-level Qt widget with the original form's
// properties (border style and icons, stay-on-top, inner border, client size, position,
// colour, font, caption, context menu) and its life: Show, Hide, Close, ShowModal with
// a modal result, and the create, activate and click events.
//
// Controls are placed on the client area, in client pixels. Outer sizes and positions
// include the frame: the window system's when it reports one, else the classic Windows
// frame of the border style. Activation is tracked by the layer, not taken from the
// window system: see Application.

#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <string>

#include "control.h"

class QEventLoop;

namespace orv::ui {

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

class Form : public QWidget, public Appearance {
    Q_OBJECT

public:
    // A hidden, sizeable window with the button-face colour and the default font.
    explicit Form(const char* name);
    ~Form() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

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
    void SetPosition(TPosition position);

    // The client area holds the controls; it excludes the frame and the inner border.
    QWidget* ClientArea() const { return client_; }
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    void SetClientSize(int width, int height);

    // Outer bounds on the screen, frame included.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);

    TColor Color() const;
    void SetColor(TColor color);
    TFont Font() const;
    void SetFont(const TFont& font);

    // The context menu of the whole window, controls included.
    PopupMenu* GetPopupMenu() const { return popupMenu_; }
    void SetPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }

    // The control that takes the keyboard focus when the window is shown.
    void SetActiveControl(QWidget* control);
    void SetTabOrder(std::initializer_list<QWidget*> controls);

    bool Visible() const { return !isHidden(); }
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
    bool Modal() const { return modalLoop_ != nullptr; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result);
    // Destroys the form once the current event has been handled.
    void Release();

    NotifyEvent OnCreate;
    NotifyEvent OnActivate;
    NotifyEvent OnClick;  // a click on the window's own background

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class Application;

    QSize FrameExtra() const;
    bool FixedSize() const { return borderStyle_ != bsSizeable; }
    void ApplyWindowFlags();
    void ResizeClient(int width, int height);
    void PlaceOnFirstShow();
    void FocusActiveControl();
    void QuitModalLoop();

    QWidget* client_;
    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    int borderWidth_ = 0;
    bool placed_ = false;
    bool pressed_ = false;
    PopupMenu* popupMenu_ = nullptr;
    QPointer<QWidget> activeControl_;
    QEventLoop* modalLoop_ = nullptr;
    TModalResult modalResult_ = mrNone;
};

}  // namespace orv::ui
