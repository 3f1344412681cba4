#pragma once
// TcursantForm: the group composition window. It edits the thirty surnames of one
// group at a time, stores the shown group into the working roster and its file, and
// at the end saves the roster and exports it as text_fam.pas.

#include <cstdint>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/spin_edit.h"
#include "platform/ui/string_grid.h"

namespace orv::grup_ {

class TcursantForm : public ui::Form {
public:
    TcursantForm();

    // Centred; the file reloaded and group 1 shown, whatever the spin box says.
    void FormActivate();
    void Button1Click();  // store the shown group and save
    void Button2Click();  // show the spin box's group, dropping unstored edits
    void Button3Click();  // save, export, close
    void Button4Click();  // every place to the empty-slot marker (grid only)
    void Button5Click();  // the built-in composition (grid only)
    void Button6Click();  // legacy placeholders to the marker (grid only)

    // The grid's surname column from the working roster's CurrentGroup.
    void FillGrid();

    // The group the grid shows and "Cостав группы готов" stores into.
    std::uint8_t CurrentGroup = 0;

    ui::Label* Label4;
    ui::Label* Label2;
    ui::Label* Label1;
    ui::StringGrid* StringGrid1;
    ui::SpinEdit* SpinEdit1;
    ui::Button* Button2;
    ui::Label* Label3;
    ui::Button* Button3;
    ui::Button* Button4;
    ui::Button* Button5;
    ui::Button* Button6;
    ui::Button* Button1;
};

// The current composition window; replaced by each opening from the group names window.
extern TcursantForm* cursantForm;

}  // namespace orv::grup_
