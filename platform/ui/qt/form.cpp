#include "form.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QMouseEvent>

#include <stdexcept>

#include "actions.h"
#include "application.h"

namespace orv::ui {
namespace {

// The frame Windows draws around a window of each border style: width and height
// the frame adds to the window (borders on both sides, plus the caption).
QSize classicFrame(TBorderStyle style) {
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

QWidget* ClientOf(QWidget* parent) {
    if (auto* form = qobject_cast<Form*>(parent))
        return form->ClientArea();
    return parent;
}

Form::Form(const char* name) : QWidget(nullptr), client_(new QWidget(this)) {
    setObjectName(QString::fromUtf8(name));
    client_->setObjectName(QStringLiteral("client"));
    setAutoFillBackground(true);
    SetColor(clBtnFace);
    SetFont(TFont{});
    ApplyWindowFlags();
    if (auto* app = Application::Instance())
        app->Register(this);
}

Form::~Form() {
    if (auto* app = Application::Instance())
        app->Forget(this);
}

std::string Form::Caption() const {
    return toCp1251(windowTitle());
}

void Form::SetCaption(const std::string& caption) {
    setWindowTitle(toQString(caption));
}

void Form::SetBorderStyle(TBorderStyle style) {
    const int width = ClientWidth();
    const int height = ClientHeight();
    borderStyle_ = style;
    ApplyWindowFlags();
    ResizeClient(width, height);
}

void Form::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    ApplyWindowFlags();
}

void Form::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    ApplyWindowFlags();
}

void Form::SetBorderWidth(int width) {
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    borderWidth_ = width;
    ResizeClient(clientWidth, clientHeight);
}

void Form::SetPosition(TPosition position) {
    position_ = position;
}

int Form::ClientWidth() const {
    return client_->width();
}
int Form::ClientHeight() const {
    return client_->height();
}
void Form::SetClientWidth(int width) {
    ResizeClient(width, ClientHeight());
}
void Form::SetClientHeight(int height) {
    ResizeClient(ClientWidth(), height);
}
void Form::SetClientSize(int width, int height) {
    ResizeClient(width, height);
}

int Form::Left() const {
    return pos().x();
}
int Form::Top() const {
    return pos().y();
}
int Form::Width() const {
    return width() + FrameExtra().width();
}
int Form::Height() const {
    return height() + FrameExtra().height();
}
void Form::SetLeft(int left) {
    move(left, Top());
}
void Form::SetTop(int top) {
    move(Left(), top);
}
void Form::SetWidth(int width) {
    SetBounds(Left(), Top(), width, Height());
}
void Form::SetHeight(int height) {
    SetBounds(Left(), Top(), Width(), height);
}

void Form::SetBounds(int left, int top, int width, int height) {
    move(left, top);
    const QSize extra = FrameExtra();
    ResizeClient(width - extra.width() - 2 * borderWidth_,
                 height - extra.height() - 2 * borderWidth_);
}

TColor Form::Color() const {
    return ownColor.value_or(clBtnFace);
}

void Form::SetColor(TColor color) {
    ownColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color.toQColor());
    setPalette(palette);
    update();
}

TFont Form::Font() const {
    return ownFont.value_or(TFont{});
}

void Form::SetFont(const TFont& font) {
    ApplyFont(this, font);
}

void Form::SetActiveControl(QWidget* control) {
    activeControl_ = control;
    if (control != nullptr && isVisible())
        control->setFocus(Qt::OtherFocusReason);
}

void Form::SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr)
            setTabOrder(previous, control);
        previous = control;
    }
}

void Form::SetVisible(bool visible) {
    if (visible) {
        Show();
    } else {
        Hide();
    }
}

void Form::Show() {
    if (isHidden()) {
        PlaceOnFirstShow();
        setVisible(true);
        FocusActiveControl();
    }
    raise();
    activateWindow();
    if (auto* app = Application::Instance())
        app->Activate(this);
}

void Form::Hide() {
    if (isHidden())
        return;
    setVisible(false);
    if (auto* app = Application::Instance())
        app->Deactivate(this);
}

void Form::Close() {
    if (Modal()) {
        SetModalResult(mrCancel);
        return;
    }
    Hide();
    auto* app = Application::Instance();
    if (app != nullptr && app->MainForm() == this)
        app->Terminate();
}

TModalResult Form::ShowModal() {
    if (!isHidden() || !isEnabled() || Modal()) {
        throw std::runtime_error("Cannot make a visible window modal");
    }
    auto* app = Application::Instance();
    Form* previous = app != nullptr ? app->ActiveForm() : nullptr;
    auto terminated = [app] { return app != nullptr && app->Terminated(); };

    QEventLoop loop;
    modalLoop_ = &loop;
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    Show();
    // A handler run by Show may already have set the result.
    while (modalResult_ == mrNone && !terminated()) loop.exec();
    modalLoop_ = nullptr;
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    Hide();
    setWindowModality(Qt::NonModal);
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

void Form::QuitModalLoop() {
    if (modalLoop_ != nullptr)
        modalLoop_->quit();
}

void Form::Release() {
    deleteLater();
}

void Form::closeEvent(QCloseEvent* event) {
    // The title-bar icon or the window manager asks; the form decides as Close does.
    event->ignore();
    CallEvent([this] { Close(); });
}

void Form::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void Form::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        CallEvent(OnClick);
}

void Form::contextMenuEvent(QContextMenuEvent* event) {
    if (popupMenu_ == nullptr) {
        event->ignore();
        return;
    }
    event->accept();
    popupMenu_->Popup(event->globalPos().x(), event->globalPos().y());
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    client_->setGeometry(borderWidth_, borderWidth_, width() - 2 * borderWidth_,
                         height() - 2 * borderWidth_);
}

QSize Form::FrameExtra() const {
    if (borderStyle_ == bsNone)
        return {0, 0};
    if (isVisible()) {
        const QSize frame = frameGeometry().size() - geometry().size();
        if (frame != QSize(0, 0))
            return frame;
    }
    return classicFrame(borderStyle_);
}

void Form::ApplyWindowFlags() {
    Qt::WindowFlags flags;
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
    if (flags == windowFlags())
        return;
    const bool shown = isVisible();
    setWindowFlags(flags);  // hides a shown window
    if (shown)
        setVisible(true);
}

void Form::ResizeClient(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const QSize outer(width + 2 * borderWidth_, height + 2 * borderWidth_);
    if (FixedSize()) {
        setFixedSize(outer);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(outer);
    }
    client_->setGeometry(borderWidth_, borderWidth_, width, height);
}

void Form::PlaceOnFirstShow() {
    if (placed_)
        return;
    placed_ = true;
    if (position_ == poScreenCenter) {
        move((Screen::Width() - Width()) / 2, (Screen::Height() - Height()) / 2);
    }
}

void Form::FocusActiveControl() {
    if (activeControl_ != nullptr) {
        activeControl_->setFocus(Qt::OtherFocusReason);
    } else if (focusWidget() == nullptr) {
        focusNextChild();
    }
}

}  // namespace orv::ui
