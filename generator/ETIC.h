#pragma once
// The generator's splash screen, its main window: the emblem, the installation's texts
// (splash.ini beside the program) and the continue label that leads on. TETICForm holds
// the layout and the handlers; a subclass says what follows the continue label
// (ShowNext) and how the label reads once the window is up (SetupLabel).

#include <string>

#include "platform/ui/form.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "resources/splash/splash_texts.h"

namespace orv::generator {

class TETICForm : public ui::Form {
public:
    ui::Image* Image1;
    ui::Label* Label7;  // ministry
    ui::Label* Label8;  // agency
    ui::Label* Label1;  // institution
    ui::Label* Label2;  // department
    ui::Label* Label3;  // the continue label
    ui::Label* Label5;  // assignment heading
    ui::Label* Label6;  // credits

    // Each time the splash becomes the active window: "ДАЛЕЕ", the emblem, SetupLabel.
    // A picture that does not load ends the handler there.
    void FormActivate();
    // Hides the splash, runs ShowNext, then closes the splash, which ends the program.
    void Label3Click();

    virtual void ShowNext() = 0;
    virtual void SetupLabel() = 0;

protected:
    // Reads the texts from splash.ini beside the program: the common ones and those of
    // the section [Orvenda_5a].
    explicit TETICForm(const char* name);

    const splash::SplashTexts& Texts() const { return texts_; }

private:
    splash::SplashTexts texts_;
};

}  // namespace orv::generator
