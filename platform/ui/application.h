#pragma once
// The application object of a program: it starts the window system's side, owns every
// form, makes the first form created the main window, runs the message loop until the
// main window closes, and reports an exception that escapes an event handler in a box
// with a stop icon and the program's title as caption. It also shows the run time's
// message boxes once it exists.
//
// Activation is the layer's own: a form becomes the program's active form when it is
// shown (Show, ShowModal, the main window at Run) and when a modal form it had been
// active under closes; its OnActivate fires then, and only then. Leaving the program
// for another one and coming back activates nothing.
//
// The end of the user's session (SIGTERM on POSIX) terminates the application as
// Terminate does, so the modules' end code still runs.

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "form.h"
#include "picture.h"
#include "screen.h"

namespace orv::ui {

class Application {
public:
    // Initialises the program's application object (one at a time). Uses the window
    // system's side as it is when a test program has started it already.
    Application(int& argc, char** argv);
    Application();
    ~Application();  // destroys the forms, the last created first
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Instance();

    // Creates a form owned by the application and runs its OnCreate. The first form
    // created is the main window.
    template <class T, class... Args>
    T* CreateForm(Args&&... args) {
        T* form = new T(std::forward<Args>(args)...);
        if (mainForm_ == nullptr)
            mainForm_ = form;
        CallEvent(form->OnCreate);
        return form;
    }

    Form* MainForm() const { return mainForm_; }
    Form* ActiveForm() const { return activeForm_; }
    const std::vector<Form*>& Forms() const { return forms_; }

    // The icon of every window that has none of its own.
    void SetIcon(const Picture& icon);

    // Shows the main window and handles events until the program terminates.
    void Run();
    // Ends the message loop and every modal run (those end with mrCancel).
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The program file's folder (ending in a separator) and its name without extension
    // (the caption of the program's error boxes); Windows-1251.
    std::string ProgramFolder() const;
    std::string Title() const;

    // The box for an exception that escaped an event handler.
    void HandleException(const std::exception& error) const;

    // The backend's part (the toolkit's application, the main loop, the session's end).
    struct Native;
    struct NativeDeleter {
        void operator()(Native* native) const;
    };

private:
    friend class Form;
    void Register(Form* form);
    void Forget(Form* form);
    void Activate(Form* form);
    void Deactivate(Form* form);
    void RestoreActive(Form* previous);
    bool Owns(const Form* form) const;

    // The backend's share.
    void Start(int& argc, char** argv);  // sets native_, the box presenter and the rest
    void Stop();                         // undoes Start, after the forms are gone
    void RunMainLoop();
    void QuitMainLoop();

    std::unique_ptr<Native, NativeDeleter> native_;
    std::vector<Form*> forms_;  // in creation order
    Form* mainForm_ = nullptr;
    Form* activeForm_ = nullptr;
    bool terminated_ = false;
};

// The text of an error box: the message, with "." appended when its last character
// sorts after "." (as a byte).
std::string ExceptionMessageText(std::string message);

}  // namespace orv::ui
