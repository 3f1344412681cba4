/*
 * Connects the application object to Qt: start and stop, the main event loop, the message boxes
 * and the screen's measures. Start has to run before the other Application methods that need Qt;
 * it installs the box presenter and the SIGTERM handler, which Stop takes out again before Qt
 * goes. RunMainLoop blocks until QuitMainLoop ends its loop through the pointer kept in Native.
 */
#include "platform/ui/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>

#include "parts.h"
#include "platform/runtime/message_box.h"
#include "private_fonts.h"
#include "termination_signal.h"

namespace orv::ui {

struct Application::Native {
    std::unique_ptr<QApplication> qtApplication;         // when the application object made it
    std::unique_ptr<qt::TerminationSignal> termination;  // SIGTERM ends the program cleanly
    QEventLoop* mainLoop = nullptr;
};

// Deleting happens here because Native is a complete type only in this file.
void Application::NativeDeleter::operator()(Native* native) const {
    delete native;
}

namespace {

QMessageBox::Icon iconOf(runtime::BoxIcon icon) {
    switch (icon) {
        case runtime::BoxIcon::None:
            return QMessageBox::NoIcon;
        case runtime::BoxIcon::Stop:
            return QMessageBox::Critical;
        case runtime::BoxIcon::Information:
            return QMessageBox::Information;
        case runtime::BoxIcon::Warning:
            return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

// Boxes belong to the active form, so they stay above a stay-on-top window.
void presentBox(std::string_view caption, std::string_view text, runtime::BoxIcon icon) {
    // Without a visible active form the box has no owner and stands alone.
    QWidget* owner = nullptr;
    if (Application* app = Application::Instance();
        app != nullptr && app->ActiveForm() != nullptr && app->ActiveForm()->Visible()) {
        owner = qt::WidgetOf(app->ActiveForm());
    }
    QMessageBox box(iconOf(icon), toQString(caption), toQString(text), QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace

void Application::Start(int& argc, char** argv) {
    native_.reset(new Native);
    // A QApplication made elsewhere is used as it is and not owned, so Stop leaves it alive.
    if (QApplication::instance() == nullptr) {
        qt::usePrivateFontConfiguration();
        native_->qtApplication = std::make_unique<QApplication>(argc, argv);
    }
    // Otherwise Qt would quit by itself when the last window closes; here the program decides when
    // to end.
    QApplication::setQuitOnLastWindowClosed(false);
    // Menus, hints and message boxes in the desktop's font of the time, as the forms.
    QApplication::setFont(qt::ToQFont(TFont{}));
    runtime::setBoxPresenter(presentBox);
    native_->termination = std::make_unique<qt::TerminationSignal>([this] { Terminate(); });
}

void Application::Stop() {
    // The handler calls back into this object and the presenter needs a QApplication, so both go
    // before native_ is released.
    native_->termination.reset();
    runtime::setBoxPresenter(nullptr);
    native_.reset();
}

void Application::SetIcon(const Picture& icon) {
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(qt::ToQImage(icon))));
}

void Application::RunMainLoop() {
    QEventLoop loop;
    // The loop lives on the stack, so the pointer is set only while it runs; QuitMainLoop does
    // nothing at other times.
    native_->mainLoop = &loop;
    loop.exec();
    native_->mainLoop = nullptr;
}

void Application::QuitMainLoop() {
    if (native_ != nullptr && native_->mainLoop != nullptr)
        native_->mainLoop->quit();
}

Rect NativeScreen::Bounds() {
    const QRect bounds = QGuiApplication::primaryScreen()->geometry();
    return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
}

Rect NativeScreen::WorkArea(const Rect& window) {
    const Point middle = window.center();
    // Null when the window's middle lies on no screen, as with a window moved out of sight; the
    // primary screen serves then.
    QScreen* screen = QGuiApplication::screenAt(QPoint(middle.x, middle.y));
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace orv::ui
