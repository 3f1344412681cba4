#pragma once
// The print-gain window "PechNacForm": two buttons set the print gain by the kind of
// printer (1 for matrix printers, 3 for laser printers), store it in the registry at once
// and show it as text. It holds no state of its own.

#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

namespace orv::generator {

class TPechNacForm : public ui::Form {
public:
    // Becomes PechNacForm until destroyed.
    TPechNacForm();
    ~TPechNacForm() override;

    ui::Panel* Panel1;
    ui::Label* Label2;
    ui::Label* Label1;  // the current gain
    ui::Button* Button5;
    ui::Button* Button1;
    ui::Button* Button2;

    // The stored print gain in 23 characters: " 3.00000000000000E+0000".
    std::string FormatGain() const;

    void Button1Click();  // gain 1.0
    void Button2Click();  // gain 3.0
    void Button5Click();  // closes the window
    void FormActivate();
    void FormClick();
};

// The program's print-gain window; null until created.
extern TPechNacForm* PechNacForm;

}  // namespace orv::generator
