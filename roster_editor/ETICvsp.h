#pragma once
// TETICvspForm: the roster editor's splash design (emblem, the institution's lines and
// the credits from the installation's splash.ini, and one link label) and its
// behaviour; what the link leads to and how it looks are left to the program's subclass.

#include "centr.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace orv::ETICvsp {

class TETICvspForm : public centr::TcentrForm {
public:
    explicit TETICvspForm(const char* name);

    // Shows what follows the splash.
    virtual void ShowNext() = 0;
    // Turns Label3 into the link as the program wants it.
    virtual void SetupLabel() = 0;

    // Centres the window and sets up the link.
    void FormActivate();
    // The link: hide the splash, run what follows, close.
    void Label3Click();

    ui::Image* Image1;
    ui::Label* Label7;
    ui::Label* Label8;
    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Label* Label4;
};

}  // namespace orv::ETICvsp
