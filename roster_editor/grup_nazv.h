#pragma once
// TgrupForm: the group names window. It shows the six names of the working roster,
// stores and saves them, and opens a fresh group composition window from its picture
// button.

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/string_grid.h"

namespace orv::grup_nazv {

class TgrupForm : public ui::Form {
public:
    TgrupForm();

    // To the top left corner; the grid filled from the working file.
    void FormActivate();
    // Stores the names, saves the roster and runs a new composition window.
    void SpeedButton1Click();
    // The current row's name back to its default.
    void Button1Click();

    ui::Label* Label3;
    ui::StringGrid* StringGrid1;
    ui::SpeedButton* SpeedButton1;
    ui::Button* Button1;
    ui::BitBtn* BitBtn1;
};

extern TgrupForm* grupForm;

}  // namespace orv::grup_nazv
