#pragma once
// The table editor's one window: the thirty variants of the assignment table in an
// editable grid, with the commands "store into the table", "print" and "leave" on the
// window's context menu. The grid holds the user's edits until "В память" copies them
// into the table in memory; the table reaches its file only at program exit.

#include "platform/ui/actions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/string_grid.h"

namespace orv::Pelvora2006main {

class TPelvora2006Form : public ui::Form {
public:
    TPelvora2006Form();

    // Components, in creation order. The three buttons lie outside the client area;
    // only BitBtn1 still takes the focus (after the grid).
    ui::SpeedButton* SpeedButton1;
    ui::SpeedButton* SpeedButton2;
    ui::StringGrid* StringGrid1;
    ui::BitBtn* BitBtn1;
    ui::ActionList* ActionList1;
    ui::Action* Action1;
    ui::Action* Action2;
    ui::Action* Action3;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* N6;
    ui::MenuItem* N7;
    ui::MenuItem* N8;

    // Fills the grid from the table: headers, variant numbers, the three texts.
    void FormActivate();
    // "В память": every row's three cells into its variant, each cut to 100 characters.
    void Action1Execute();
    // "Печать": the table as it is in memory, not the grid, to the word processor.
    void Action2Execute();
    // "На выход".
    void Action3Execute();
};

}  // namespace orv::Pelvora2006main
