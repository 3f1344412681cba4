/*
 * Edits one group's surnames in a grid that is only a scratch copy of the working roster.
 * Activation reloads the roster and shows group 1; Button2Click switches groups and refills the
 * grid. Clearing, restoring the built-in names and converting old placeholders change grid cells
 * alone, and Button1Click is what carries them into the roster and its file. CurrentGroup ties
 * these steps together: it names the group whose surnames the grid shows and the one a store
 * overwrites.
 */
#include "grup_.h"

#include <string>

#include "common/cp1251.h"
#include "cursanto_.h"
#include "platform/ui/application.h"
#include "write_fam.h"

namespace orv::grup_ {
namespace {

using cursanto_::kPlaces;

// Three texts mix in a Latin letter, as they were typed.
constexpr char kChangeGroup[] = "Cмена групп принята";
constexpr char kStoreGroup[] = "Cостав группы готов";
constexpr char kNumberHeader[] = "Нoмер по порядку";
// In UTF-8 a Cyrillic С takes two bytes and neither equals 'C', so retyping these captions with
// the Cyrillic letter stops the build.
static_assert(kChangeGroup[0] == 'C' && kStoreGroup[0] == 'C', "the Latin C");
static_assert(kNumberHeader[2] == 'o', "the Latin o after the two bytes of Н");

ui::Button* makeButton(ui::Form* form, const char* name, ui::Rect bounds, const char* utf8Caption) {
    auto* button = new ui::Button(form, name);
    button->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    button->SetCaption(cp1251::fromUtf8(utf8Caption));
    return button;
}

ui::Label* makeLabel(ui::Form* form, const char* name, ui::Rect bounds, const char* utf8Caption) {
    auto* label = new ui::Label(form, name);
    label->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    label->SetCaption(cp1251::fromUtf8(utf8Caption));
    return label;
}

}  // namespace

TcursantForm* cursantForm = nullptr;

TcursantForm::TcursantForm() : Form("cursantForm") {
    SetBorderStyle(ui::bsNone);
    SetCaption(cp1251::fromUtf8("Состав групп"));
    SetClientSize(536, 895);

    Label4 = makeLabel(this, "Label4", {72, 8, 89, 13}, "СОСТАВ   ГРУПП");
    Label2 = makeLabel(this, "Label2", {40, 32, 115, 13}, "Наименование группы");
    Label1 = makeLabel(this, "Label1", {192, 40, 37, 13}, "'           '");

    StringGrid1 = new ui::StringGrid(this, "StringGrid1");
    StringGrid1->SetBounds(24, 56, 337, 825);
    StringGrid1->SetColCount(2);
    // Row 0 holds the headings, so row r is place r and the loops below run from 1 to kPlaces.
    StringGrid1->SetRowCount(kPlaces + 1);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetDefaultColWidth(150);
    StringGrid1->SetDefaultRowHeight(24);
    StringGrid1->SetRowHeights(4, 22);
    StringGrid1->SetOptions(ui::kDefaultGridOptions | ui::goEditing | ui::goTabs);

    SpinEdit1 = new ui::SpinEdit(this, "SpinEdit1");
    SpinEdit1->SetBounds(368, 64, 121, 22);
    // The limits are the roster's group numbers; Button2Click passes the value on, and the
    // roster's getters do not check it.
    SpinEdit1->SetMinValue(1);
    SpinEdit1->SetMaxValue(6);
    SpinEdit1->SetValue(1);

    Button2 = makeButton(this, "Button2", {368, 96, 121, 25}, kChangeGroup);
    Label3 = makeLabel(this, "Label3", {360, 128, 172, 13}, ",без сохранения  редактирования");
    Button3 = makeButton(this, "Button3", {368, 152, 153, 25}, "Редактирование  закончено");
    Button4 = makeButton(this, "Button4", {368, 184, 153, 25}, "Очистка состава группы");
    Button5 = makeButton(this, "Button5", {368, 216, 145, 25}, "Состав группы програмный");
    Button6 = makeButton(this, "Button6", {368, 264, 145, 25}, "Обработка ст.фамилии");
    Button1 = makeButton(this, "Button1", {376, 320, 129, 25}, kStoreGroup);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };

    SetTabOrder({StringGrid1, Button1, Button2, SpinEdit1, Button3, Button4, Button5, Button6});
    SetActiveControl(StringGrid1);
    OnActivate = [this] { FormActivate(); };
}

void TcursantForm::FormActivate() {
    SetLeft((ui::Screen::Width() - Width()) / 2);
    SetTop((ui::Screen::Height() - Height()) / 2);
    // Replaces the roster in memory with the file's. When the file cannot be opened, LoadRoster
    // returns quietly and the roster in memory is shown instead.
    cursanto_::LoadRoster();
    StringGrid1->SetCells(0, 0, cp1251::fromUtf8(kNumberHeader));
    StringGrid1->SetCells(1, 0, cp1251::fromUtf8("Фамилия И.О. курсанта"));
    for (int r = 1; r <= kPlaces; ++r) StringGrid1->SetCells(0, r, std::to_string(r));
    // Must be set before the roster is read: the initial 0 would index Roster[-1].
    CurrentGroup = 1;
    Label1->SetCaption(cursanto_::GroupName(CurrentGroup));
    FillGrid();
}

void TcursantForm::FillGrid() {
    for (int r = 1; r <= kPlaces; ++r) {
        StringGrid1->SetCells(1, r, cursanto_::Surname(CurrentGroup, static_cast<std::uint8_t>(r)));
    }
}

// Stores into CurrentGroup, not the spin box's value: with group 1 shown and 3 dialled, group 1 is
// overwritten. The roster in memory changes before the save, so it keeps the new names even if
// saving throws. The refill shows what the roster's string[40] fields now hold.
void TcursantForm::Button1Click() {
    Label1->SetCaption(cursanto_::GroupName(CurrentGroup));
    for (int r = 1; r <= kPlaces; ++r) {
        cursanto_::SetSurname(CurrentGroup, static_cast<std::uint8_t>(r), StringGrid1->Cells(1, r));
    }
    cursanto_::SaveRoster();
    FillGrid();
}

void TcursantForm::Button2Click() {
    // Set first, because both the caption and FillGrid read it.
    CurrentGroup = static_cast<std::uint8_t>(SpinEdit1->Value());
    Label1->SetCaption(cursanto_::GroupName(CurrentGroup));
    FillGrid();
}

// Works from the roster, not the grid, so cells edited since the last Button1Click are not saved.
// An exception from the save skips both the export and the close.
void TcursantForm::Button3Click() {
    cursanto_::SaveRoster();
    write_fam::ExportRosterUnit();
    Close();
}

void TcursantForm::Button4Click() {
    for (int r = 1; r <= kPlaces; ++r) StringGrid1->SetCells(1, r, cursanto_::EmptySlotMarker());
}

void TcursantForm::Button5Click() {
    for (int r = 1; r <= kPlaces; ++r) {
        // Group 2, row 5 comes from RIO4[1][4], whatever the working roster holds there.
        StringGrid1->SetCells(
            1, r, cursanto_::BuiltInSurname(CurrentGroup, static_cast<std::uint8_t>(r)));
    }
}

void TcursantForm::Button6Click() {
    static const std::string oldDative = cp1251::fromUtf8("Болванкину Б.Б.");
    static const std::string oldPlaceholder = cp1251::fromUtf8("Болванкин Б.Б.");
    for (int r = 1; r <= kPlaces; ++r) {
        // Exact, whole-cell comparisons: the dative form first becomes the plain one,
        // which then becomes the marker.
        if (StringGrid1->Cells(1, r) == oldDative)
            StringGrid1->SetCells(1, r, oldPlaceholder);
        // Deliberately not an else: a cell the test above has just rewritten must match here too,
        // so "Болванкину Б.Б." reaches the marker in one click. A cell with an extra space matches
        // neither test and stays.
        if (StringGrid1->Cells(1, r) == oldPlaceholder)
            StringGrid1->SetCells(1, r, cursanto_::EmptySlotMarker());
    }
}

}  // namespace orv::grup_
