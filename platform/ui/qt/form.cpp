/*
 * Carries out a form's requests on a Qt window and turns the window's events into the form's. Each
 * form owns a FormWidget with a client widget inset by the border width; the form's controls sit
 * in the client, while caption, colour, flags and focus belong to the outer window. The methods
 * reach that window through windowOf, so the constructor makes it before anything else. Sizes
 * given to ResizeClient are the client's, and the border is added around them. A modal run blocks
 * in RunModalLoop until QuitModalLoop ends it.
 */
#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "parts.h"
#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"

namespace orv::ui {
namespace qt {
namespace {

// The frame Windows draws around a window of each border style: width and height
// the frame adds to the window (borders on both sides, plus the caption).
QSize classicFrame(TBorderStyle style) {
    // Twice the side border, plus a caption of 19 in the height: a sizeable window gets 8 by 27, a
    // single or dialog one 6 by 25, one without border nothing.
    switch (style) {
        case bsNone:
            return {0, 0};
        case bsSizeable:
            return {2 * 4, 2 * 4 + 19};
        case bsSingle:
        case bsDialog:
            return {2 * 3, 2 * 3 + 19};
    }
    return {0, 0};
}

}  // namespace

// A form's window: the client area inside the inner border, and the window's own
// events turned into the form's.
class FormWidget : public QWidget {
public:
    explicit FormWidget(Form* form) : form_(form), client_(new QWidget(this)) {
        client_->setObjectName(QStringLiteral("client"));
        setAutoFillBackground(true);
    }

    QWidget* client() const { return client_; }
    QEventLoop* modalLoop = nullptr;

    // Gives the focus to the first control that takes it.
    void focusFirst() { focusNextChild(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The title-bar icon or the window manager asks; the form decides as Close does.
        event->ignore();
        CallEvent([this] { form_->Close(); });
    }
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The press must have begun on this window and the release must fall inside it, so
        // dragging out before letting go cancels the click.
        const bool click = pressed_ && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        // Cleared before OnClick runs, since a handler may start a modal loop or close the form.
        pressed_ = false;
        event->accept();
        if (click)
            CallEvent(form_->OnClick);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        PopupMenu* menu = form_->GetPopupMenu();
        if (menu == nullptr) {
            // An ignored event is left for Qt to pass on.
            event->ignore();
            return;
        }
        event->accept();
        menu->Popup(event->globalPos().x(), event->globalPos().y());
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int border = form_->BorderWidth();
        // With a border of 2, a window of 100 by 80 has its client at (2, 2), 96 by 76.
        client_->setGeometry(border, border, width() - 2 * border, height() - 2 * border);
    }

private:
    Form* form_;
    QWidget* client_;
    bool pressed_ = false;
};

}  // namespace qt

namespace {

qt::FormWidget* windowOf(const Form* form) {
    return qt::WidgetAs<qt::FormWidget>(form);
}

}  // namespace

Form::Form(const char* name) : Component(nullptr, name) {
    auto* window = new qt::FormWidget(this);
    // Has to come before the calls below: ApplyWindowStyle works on the window that windowOf
    // finds.
    SetNative(qt::MakeNative(this, window, window->client()));
    SetColor(clBtnFace);
    SetFont(TFont{});
    ApplyWindowStyle();
    if (auto* app = Application::Instance())
        app->Register(this);
}

std::string Form::NativeCaption() const {
    return toCp1251(windowOf(this)->windowTitle());
}

void Form::ApplyCaption(const std::string& caption) {
    windowOf(this)->setWindowTitle(toQString(caption));
}

void Form::ApplyIcon() {
    windowOf(this)->setWindowIcon(icon_.Empty() ? QIcon()
                                                : QIcon(QPixmap::fromImage(qt::ToQImage(icon_))));
}

int Form::ClientWidth() const {
    return windowOf(this)->client()->width();
}

int Form::ClientHeight() const {
    return windowOf(this)->client()->height();
}

int Form::NativeLeft() const {
    // Qt's pos includes the frame, as move does, so a position read here can be given back to
    // MoveTo.
    return windowOf(this)->pos().x();
}

int Form::NativeTop() const {
    return windowOf(this)->pos().y();
}

void Form::MoveTo(int left, int top) {
    windowOf(this)->move(left, top);
}

void Form::ApplyColor() {
    QWidget* window = windowOf(this);
    // Starts from the present palette so that the text colours set by ApplyFont stay; the window
    // fills itself with the Window role.
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, qt::ToQColor(Color()));
    window->setPalette(palette);
    window->update();
}

void Form::ApplyFont() {
    qt::ApplyQtFont(windowOf(this), Font());
}

void Form::SetTabOrder(std::initializer_list<Control*> controls) {
    QWidget* previous = nullptr;
    for (Control* control : controls) {
        QWidget* widget = qt::WidgetOf(control);
        // Qt links the order pair by pair: A, B, C becomes A to B, then B to C. A list of one
        // changes nothing.
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

bool Form::Visible() const {
    return !windowOf(this)->isHidden();
}

void Form::FrameExtra(int& width, int& height) const {
    QSize frame = qt::classicFrame(borderStyle_);
    const QWidget* window = windowOf(this);
    // A window on screen can tell its real frame. When it reports no difference, the classic
    // measures stay, as they do before it is shown.
    if (borderStyle_ != bsNone && window->isVisible()) {
        const QSize reported = window->frameGeometry().size() - window->geometry().size();
        if (reported != QSize(0, 0))
            frame = reported;
    }
    width = frame.width();
    height = frame.height();
}

void Form::ApplyWindowStyle() {
    QWidget* window = windowOf(this);
    Qt::WindowFlags flags;
    // Without the system menu the minimize and maximize icons have no effect, and a dialog ignores
    // them in either case.
    const bool systemMenu = (borderIcons_ & biSystemMenu) != 0;
    switch (borderStyle_) {
        case bsNone:
            flags = Qt::Window | Qt::FramelessWindowHint;
            break;
        case bsDialog:
            flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (systemMenu)
                flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            break;
        case bsSingle:
        case bsSizeable:
            flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (systemMenu) {
                flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
                if (borderIcons_ & biMinimize)
                    flags |= Qt::WindowMinimizeButtonHint;
                if (borderIcons_ & biMaximize)
                    flags |= Qt::WindowMaximizeButtonHint;
            }
            break;
    }
    if (formStyle_ == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // Setting flags hides the window, so unchanged flags are left alone.
    if (flags == window->windowFlags())
        return;
    // Read before the flags change, as afterwards the window counts as hidden.
    const bool shown = window->isVisible();
    window->setWindowFlags(flags);  // hides a shown window
    if (shown)
        window->setVisible(true);
}

void Form::ResizeClient(int width, int height) {
    qt::FormWidget* window = windowOf(this);
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A client of 300 by 200 with a border of 2 needs a window of 304 by 204.
    const QSize outer(width + 2 * borderWidth_, height + 2 * borderWidth_);
    if (borderStyle_ != bsSizeable) {
        window->setFixedSize(outer);
    } else {
        // Lifts the limits that setFixedSize left if the form had another border style before;
        // otherwise the resize would be held to them.
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(outer);
    }
    // Qt delays the resize event of a hidden window until it is shown, so the client is placed
    // here too and ClientWidth is right at once.
    window->client()->setGeometry(borderWidth_, borderWidth_, width, height);
}

void Form::ShowWindow() {
    qt::FormWidget* window = windowOf(this);
    window->setVisible(true);
    // A chosen active control gets the focus at every showing; without one, the control that had
    // it last keeps it, and the first is taken only when there is none.
    if (activeControl_ != nullptr) {
        FocusControl(activeControl_);
    } else if (window->focusWidget() == nullptr) {
        window->focusFirst();
    }
}

void Form::BringToFront() {
    QWidget* window = windowOf(this);
    window->raise();
    window->activateWindow();
}

void Form::HideWindow() {
    windowOf(this)->setVisible(false);
}

void Form::FocusControl(Control* control) {
    qt::WidgetOf(control)->setFocus(Qt::OtherFocusReason);
}

bool Form::WindowEnabled() const {
    return windowOf(this)->isEnabled();
}

void Form::SetModality(bool modal) {
    // Qt applies a change of modality when the window is next shown, so it should be set while the
    // window is hidden.
    windowOf(this)->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void Form::RunModalLoop() {
    QEventLoop loop;
    qt::FormWidget* window = windowOf(this);
    // Lets QuitModalLoop find the loop while it runs. The window is used again after exec, so the
    // form must outlive the loop.
    window->modalLoop = &loop;
    loop.exec();
    window->modalLoop = nullptr;
}

void Form::QuitModalLoop() {
    if (qt::FormWidget* window = windowOf(this); window != nullptr && window->modalLoop != nullptr)
        window->modalLoop->quit();
}

void Form::DeleteLater() {
    // Deletion waits for the event loop, so a handler of this form can still return into it. With
    // the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, windowOf(this), [this] { delete this; });
}

}  // namespace orv::ui
