/*
 * Keeps the program's form list and its active form, and shows exceptions that escape event
 * handlers. Forms enter and leave the list through Register and Forget, while showing and hiding
 * them leads to Activate and Deactivate. Run hands control to the backend's loop; Terminate sets
 * terminated_, which Run and the modal runs check, and asks the loops to quit.
 */
#include "application.h"

#include <algorithm>
#include <cassert>

#include "common/io_error.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/operation_end.h"
#include "platform/runtime/paths.h"

namespace orv::ui {
namespace {

Application* current = nullptr;

void showException(std::string_view message) {
    const std::string title = current != nullptr ? current->Title() : runtime::programFileName();
    runtime::showMessageBox(title, ExceptionMessageText(std::string(message)),
                            runtime::BoxIcon::Stop);
}

}  // namespace

// An empty handler returns before endOperation, whereas one that threw still reaches it, after its
// box.
void CallEvent(const NotifyEvent& handler) {
    if (!handler)
        return;
    try {
        handler();
    } catch (const std::exception& error) {
        nameFailedFile(runtime::programFileName(), error);
        showException(error.what());
    } catch (...) {
        showException("Unknown exception");
    }
    // The handler is done: the program is back waiting for the user.
    runtime::endOperation();
}

// "Disk full" gains a period, while "Stop!" stays as it is because "!" sorts before ".". The
// unsigned cast makes bytes from 0x80 up sort after "." even where char is signed.
std::string ExceptionMessageText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

Application::Application(int& argc, char** argv) {
    assert(current == nullptr && "one application object at a time");
    Start(argc, argv);
    current = this;
}

Application::Application() {
    static int argc = 1;
    static char name[] = "orvenda";
    static char* argv[] = {name, nullptr};
    assert(current == nullptr && "one application object at a time");
    Start(argc, argv);
    current = this;
}

Application::~Application() {
    // Forms go in reverse order of creation; each one leaves the list as it goes.
    while (!forms_.empty()) delete forms_.back();
    current = nullptr;
    Stop();
}

Application* Application::Instance() {
    return current;
}

void Application::Run() {
    if (mainForm_ == nullptr || terminated_)
        return;
    mainForm_->Show();
    // A handler run by Show may already have called Terminate.
    if (terminated_)
        return;
    RunMainLoop();
}

void Application::Terminate() {
    terminated_ = true;
    for (Form* form : forms_) form->QuitModalLoop();
    QuitMainLoop();
}

std::string Application::ProgramFolder() const {
    return runtime::programFolder();
}

std::string Application::Title() const {
    std::string name = runtime::programFileName();
    const std::size_t dot = name.rfind('.');
    // "tool.exe" gives "tool"; a name whose only dot comes first, such as ".tool", stays whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

void Application::HandleException(const std::exception& error) const {
    nameFailedFile(runtime::programFileName(), error);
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
    // Set before the handler runs, so showing the same form again from OnActivate does not fire it
    // twice.
    activeForm_ = form;
    CallEvent(form->OnActivate);
}

void Application::Deactivate(Form* form) {
    if (activeForm_ == form)
        activeForm_ = nullptr;
}

void Application::RestoreActive(Form* previous) {
    // The previous form may have been destroyed meanwhile, so Owns compares the bare pointer
    // before Visible() dereferences it.
    if (previous != nullptr && Owns(previous) && previous->Visible())
        Activate(previous);
}

bool Application::Owns(const Form* form) const {
    return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

}  // namespace orv::ui
