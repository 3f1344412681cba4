/*
 * Edits the six group names in a grid whose row r stands for group r. Activation rereads the
 * working file into the shared roster and refills the grid, so edits not yet stored are lost. The
 * picture button is the one path that copies the grid back, saves it and then opens the
 * composition window.
 */
#include "grup_nazv.h"

#include <string>

#include "common/cp1251.h"
#include "cursanto_.h"
#include "grup_.h"
#include "platform/ui/application.h"
#include "resources/pictures/assets.h"

namespace orv::grup_nazv {
namespace {

// Must not exceed cursanto_::kGroups, since rows go unchecked as group numbers into the roster's
// getters and setters.
constexpr int kGroups = 6;

}  // namespace

TgrupForm* grupForm = nullptr;

TgrupForm::TgrupForm() : Form("grupForm") {
    SetBorderStyle(ui::bsNone);
    SetCaption(cp1251::fromUtf8("Названия  групп"));
    SetClientSize(422, 218);

    Label3 = new ui::Label(this, "Label3");
    Label3->SetBounds(48, 8, 190, 13);
    Label3->SetCaption(cp1251::fromUtf8("ФАКТИЧЕСКИЕ  НАЗВАНИЯ ГРУПП"));

    StringGrid1 = new ui::StringGrid(this, "StringGrid1");
    StringGrid1->SetBounds(16, 24, 145, 185);
    StringGrid1->SetColCount(2);
    StringGrid1->SetRowCount(kGroups + 1);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetOptions(ui::kDefaultGridOptions | ui::goEditing);

    SpeedButton1 = new ui::SpeedButton(this, "SpeedButton1");
    SpeedButton1->SetBounds(160, 24, 257, 169);
    SpeedButton1->SetGlyph(assets::picture(assets::RosterPicture));
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };

    Button1 = new ui::Button(this, "Button1");
    Button1->SetBounds(168, 192, 129, 25);
    Button1->SetCaption(cp1251::fromUtf8("Очистка названич"));
    Button1->OnClick = [this] { Button1Click(); };

    BitBtn1 = new ui::BitBtn(this, "BitBtn1");
    BitBtn1->SetBounds(312, 192, 75, 25);
    // No handler is attached here, so this button stores nothing from the grid.
    BitBtn1->SetKind(ui::bkClose);
    BitBtn1->SetCaption(cp1251::fromUtf8("&Финиш"));

    SetTabOrder({StringGrid1, Button1, BitBtn1});
    SetActiveControl(StringGrid1);
    OnActivate = [this] { FormActivate(); };
}

void TgrupForm::FormActivate() {
    SetTop(0);
    SetLeft(0);
    // If the working file can't be opened, this returns quietly and the grid shows the roster
    // already in memory.
    cursanto_::LoadRoster();
    StringGrid1->SetCells(0, 0, cp1251::fromUtf8("номер "));
    StringGrid1->SetCells(1, 0, cp1251::fromUtf8("название "));
    for (int r = 1; r <= kGroups; ++r) {
        StringGrid1->SetCells(0, r, std::to_string(r));
        StringGrid1->SetCells(1, r, cursanto_::GroupName(static_cast<std::uint8_t>(r)));
    }
}

void TgrupForm::SpeedButton1Click() {
    for (int r = 1; r <= kGroups; ++r) {
        cursanto_::SetGroupName(static_cast<std::uint8_t>(r), StringGrid1->Cells(1, r));
    }
    // Must come before the composition window opens: that window reloads the file when activated,
    // which would undo unsaved names.
    cursanto_::SaveRoster();
    // Each opening gets a fresh window; the one before is never shown again.
    grup_::TcursantForm* previous = grup_::cursantForm;
    grup_::cursantForm = ui::Application::Instance()->CreateForm<grup_::TcursantForm>();
    delete previous;
    grup_::cursantForm->ShowModal();
}

void TgrupForm::Button1Click() {
    // Row 3 gives "253"; only the grid changes until the picture button stores it.
    const int r = StringGrid1->Row();
    StringGrid1->SetCells(1, r, cursanto_::DefaultGroupName(static_cast<std::uint8_t>(r)));
}

}  // namespace orv::grup_nazv
