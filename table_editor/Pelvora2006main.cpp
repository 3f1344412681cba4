/*
 * Builds the assignment table's window in code and carries its texts between the grid and the
 * table that tapes holds in memory. Activation copies the table into the grid, the store command
 * copies the grid back, and the print command hands over to PRINT_BIG without reading the grid.
 * The buttons and the context menu share three actions, so a command has one handler however it is
 * called. The table must be loaded before the window is activated, and what is stored here reaches
 * the file through tapes::SaveTable after the window has closed.
 */
#include "Pelvora2006main.h"

#include <string>

#include "common/cp1251.h"
#include "common/short_string.h"
#include "resources/pictures/assets.h"
#include "table_editor/PRINT_BIG.h"
#include "table_editor/tapes.h"

namespace orv::Pelvora2006main {
namespace {

// Has to match the size of tapes' Table, whose index k - 1 goes unchecked, and stay one below the
// grid's row count.
constexpr int kVariants = 30;

std::string text(const char* utf8) {
    return cp1251::fromUtf8(utf8);
}

// A cell's text on its way into a variant field: through a string[255], of which the
// string[100] then keeps the first 100 characters.
std::string cellText(const ui::StringGrid* grid, int col, int row) {
    return ShortString<255>(grid->Cells(col, row)).str();
}

}  // namespace

TPelvora2006Form::TPelvora2006Form() : Form("Pelvora2006Form") {
    SetCaption(text("Настройка задания 2006 года"));
    SetBorderStyle(ui::bsDialog);
    SetBorderIcons(0);
    SetBorderWidth(10);
    SetClientSize(693, 503);
    SetLeft(22);
    SetTop(9);
    SetPosition(ui::poDesigned);
    SetColor(ui::clBtnFace);
    SetFont(ui::TFont{"MS Sans Serif", -11});

    SpeedButton1 = new ui::SpeedButton(this, "SpeedButton1");
    // Top 800 is below the client height of 503, which leaves the context menu to offer this
    // command.
    SpeedButton1->SetBounds(88, 800, 81, 22);
    SpeedButton1->SetGlyph(assets::picture(assets::StoreGlyph));
    SpeedButton1->SetNumGlyphs(2);
    SpeedButton1->SetShowHint(true);

    SpeedButton2 = new ui::SpeedButton(this, "SpeedButton2");
    SpeedButton2->SetBounds(368, 808, 73, 22);
    SpeedButton2->SetGlyph(assets::picture(assets::PrintGlyph));
    SpeedButton2->SetNumGlyphs(2);
    SpeedButton2->SetShowHint(true);

    StringGrid1 = new ui::StringGrid(this, "StringGrid1");
    StringGrid1->SetBounds(0, 0, 700, 600);
    StringGrid1->SetColCount(4);
    // Row 0 for the headings plus 30 variants, so grid row r is variant r without an offset.
    StringGrid1->SetRowCount(31);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetDefaultColWidth(170);
    StringGrid1->SetDefaultRowHeight(15);
    StringGrid1->SetFixedColor(ui::clMoneyGreen);
    StringGrid1->SetFont(ui::TFont{"MS Sans Serif", 5});
    StringGrid1->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine |
                            ui::goHorzLine | ui::goRangeSelect | ui::goEditing);

    BitBtn1 = new ui::BitBtn(this, "BitBtn1");
    BitBtn1->SetBounds(768, 800, 75, 25);
    BitBtn1->SetKind(ui::bkClose);
    BitBtn1->SetShowHint(true);

    ActionList1 = new ui::ActionList(this, "ActionList1");
    Action1 = new ui::Action(ActionList1, "Action1");
    Action1->SetCaption(text("В память"));
    Action1->SetHint(text("Ввод исправлений в память "));
    Action1->OnExecute = [this] { Action1Execute(); };
    Action2 = new ui::Action(ActionList1, "Action2");
    Action2->SetCaption(text("Печать"));
    Action2->SetHint(text("печать текущего варианта "));
    Action2->OnExecute = [this] { Action2Execute(); };
    Action3 = new ui::Action(ActionList1, "Action3");
    Action3->SetCaption(text("На выход"));
    Action3->SetHint(text("выход"));
    Action3->OnExecute = [this] { Action3Execute(); };

    // Bound once the actions exist: each button shows its action's caption and hint.
    SpeedButton1->SetAction(Action1);
    SpeedButton2->SetAction(Action2);
    BitBtn1->SetAction(Action3);
    BitBtn1->SetCaption(text("На выход"));

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    N6 = PopupMenu1->Add("N6", Action1);
    N7 = PopupMenu1->Add("N7", Action2);
    N8 = PopupMenu1->Add("N8", Action3);
    SetPopupMenu(PopupMenu1);

    SetTabOrder({StringGrid1, BitBtn1});
    OnActivate = [this] { FormActivate(); };
}

// Overwrites all thirty rows on each run, including edits that Action1Execute has not stored yet.
void TPelvora2006Form::FormActivate() {
    StringGrid1->SetColWidths(0, 30);
    StringGrid1->SetCells(0, 0, text("№"));
    StringGrid1->SetCells(1, 0, text("объект регулирования "));
    StringGrid1->SetCells(2, 0, text("тип регулятора"));
    StringGrid1->SetColWidths(3, 300);
    StringGrid1->SetCells(3, 0, text("регулируемые величины "));
    for (int r = 1; r <= kVariants; ++r) {
        StringGrid1->SetCells(0, r, std::to_string(r));
        StringGrid1->SetCells(1, r, tapes::GetObjekt(r));
        StringGrid1->SetCells(2, r, tapes::GetRegulator(r));
        StringGrid1->SetCells(3, r, tapes::GetVelichiny(r));
    }
}

void TPelvora2006Form::Action1Execute() {
    // One record for all rows: a shorter text leaves the tail of the row before it
    // after its own, which no reader looks at.
    tapes::variant_ record{};
    for (int r = 1; r <= kVariants; ++r) {
        record.objekt.assign(cellText(StringGrid1, 1, r));
        record.regulator.assign(cellText(StringGrid1, 2, r));
        record.velichiny.assign(cellText(StringGrid1, 3, r));
        // SetVariant copies the whole record into Table[r - 1], so the next row can reuse it; r
        // stays within 1 to 30 and fits the byte.
        tapes::SetVariant(static_cast<std::uint8_t>(r), record);
    }
}

// Edits show up in the printout only once Action1Execute has stored them.
void TPelvora2006Form::Action2Execute() {
    PRINT_BIG::PrintTable();
}

// Closing does not call Action1Execute, so edits that are still only in the grid do not reach the
// file.
void TPelvora2006Form::Action3Execute() {
    Close();
}

}  // namespace orv::Pelvora2006main
