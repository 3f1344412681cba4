#include "application.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <cassert>

#include "platform/runtime/message_box.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/paths.h"
#include "private_fonts.h"
#include "termination_signal.h"

namespace orv::ui {
namespace {

Application* current = nullptr;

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
    QWidget* owner = nullptr;
    if (current != nullptr && current->ActiveForm() != nullptr &&
        current->ActiveForm()->isVisible()) {
        owner = current->ActiveForm();
    }
    QMessageBox box(iconOf(icon), toQString(caption), toQString(text), QMessageBox::Ok, owner);
    box.exec();
}

void showException(std::string_view message) {
    const std::string title = current != nullptr ? current->Title() : runtime::programFileName();
    runtime::showMessageBox(title, ExceptionMessageText(std::string(message)),
                            runtime::BoxIcon::Stop);
}

}  // namespace

void CallEvent(const NotifyEvent& handler) {
    if (!handler)
        return;
    try {
        handler();
    } catch (const std::exception& error) {
        showException(error.what());
    } catch (...) {
        showException("Unknown exception");
    }
}

std::string ExceptionMessageText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

Application::Application(int& argc, char** argv) {
    Init(argc, argv);
}

Application::Application() {
    static int argc = 1;
    static char name[] = "orvenda";
    static char* argv[] = {name, nullptr};
    Init(argc, argv);
}

void Application::Init(int& argc, char** argv) {
    assert(current == nullptr && "one application object at a time");
    if (QApplication::instance() == nullptr) {
        usePrivateFontConfiguration();
        qtApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    // Menus, hints and message boxes in the desktop's font of the time, as the forms.
    QApplication::setFont(toQFont(TFont{}));
    current = this;
    runtime::setBoxPresenter(presentBox);
    termination_ = std::make_unique<TerminationSignal>([this] { Terminate(); });
}

Application::~Application() {
    termination_.reset();
    // Forms go in reverse order of creation; each one leaves the list as it goes.
    while (!forms_.empty()) delete forms_.back();
    runtime::setBoxPresenter(nullptr);
    current = nullptr;
    qtApplication_.reset();
}

Application* Application::Instance() {
    return current;
}

void Application::Run() {
    if (mainForm_ == nullptr || terminated_)
        return;
    mainForm_->Show();
    if (terminated_)
        return;
    QEventLoop loop;
    mainLoop_ = &loop;
    loop.exec();
    mainLoop_ = nullptr;
}

void Application::Terminate() {
    terminated_ = true;
    for (Form* form : forms_) form->QuitModalLoop();
    if (mainLoop_ != nullptr)
        mainLoop_->quit();
}

std::string Application::ExeName() const {
    return runtime::programPath();
}

std::string Application::ProgramFolder() const {
    return runtime::programFolder();
}

std::string Application::Title() const {
    std::string name = runtime::programFileName();
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

void Application::HandleException(const std::exception& error) const {
    showException(error.what());
}

void Application::Register(Form* form) {
    forms_.push_back(form);
}

void Application::Forget(Form* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (mainForm_ == form)
        mainForm_ = nullptr;
    if (activeForm_ == form)
        activeForm_ = nullptr;
}

void Application::Activate(Form* form) {
    if (activeForm_ == form)
        return;
    activeForm_ = form;
    CallEvent(form->OnActivate);
}

void Application::Deactivate(Form* form) {
    if (activeForm_ == form)
        activeForm_ = nullptr;
}

void Application::RestoreActive(Form* previous) {
    if (previous != nullptr && Owns(previous) && previous->isVisible())
        Activate(previous);
}

bool Application::Owns(const Form* form) const {
    return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

int Screen::Width() {
    return QGuiApplication::primaryScreen()->geometry().width();
}

int Screen::Height() {
    return QGuiApplication::primaryScreen()->geometry().height();
}

}  // namespace orv::ui
