#pragma once
// The group and cadet selection window, the generator's working screen: the offered
// groups side by side in a one-row grid, the surnames of the selected group three to a
// row below. A click on a group lists its cadets; a click on a cadet (or moving to him
// with the keyboard) makes his documents. TviborForm holds the layout and the handlers;
// a subclass makes the documents (CadetChosen), scans the roster (ScanGroups) and titles
// the window (SetupTitle).

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/string_grid.h"

namespace orv::generator {

class TviborForm : public ui::Form {
public:
    ui::StringGrid* StringGrid1;  // the cadet grid
    ui::StringGrid* StringGrid2;  // the group grid
    ui::SpeedButton* SpeedButton2;
    ui::Label* Label1;
    ui::BitBtn* BitBtn1;
    ui::Image* Image1;

    // Picks the cadet of the current cell, then runs CadetChosen with the window hidden;
    // the window shows again also when that fails, before the error is reported.
    void StringGrid1Click();
    // Emblem, title, occupancy, group grid, group 1 and its cadets. An emblem that does
    // not load is reported and the rest is set up all the same.
    void FormCreate();
    void StringGrid2Click();
    // The print-gain window, modally, with this window hidden meanwhile.
    void SpeedButton2Click();

    virtual void CadetChosen() = 0;
    virtual void ScanGroups() = 0;
    virtual void SetupTitle() = 0;

    // Lists places 1 to GroupCount of the selected group and fits the grid and the
    // window to that many rows.
    void FillCadetGrid();

protected:
    explicit TviborForm(const char* name);
};

}  // namespace orv::generator
