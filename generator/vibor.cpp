/*
 * Lets the user pick a group and then a cadet from two grids, passing the pick on through the
 * selection state in numbering. The constructor lays out the controls and connects the handlers;
 * FormCreate then scans the roster, trims the group grid and selects group 1. A click in the group
 * grid refills the cadet grid, and a click there stores the group, place and cadet number before
 * the subclass's CadetChosen runs.
 */
#include "vibor.h"

#include <stdexcept>

#include "common/cp1251.h"
#include "generator/installed_files.h"
#include "generator/numbering.h"
#include "generator/pechnac.h"
#include "generator/show_again.h"
#include "resources/pictures/assets.h"

namespace orv::generator {
namespace {

constexpr int kGroupColWidth = 45;
constexpr int kCadetColWidth = 225;
constexpr int kRowHeight = 24;
constexpr int kGridLine = 1;

}  // namespace

TviborForm::TviborForm(const char* name) : ui::Form(name) {
    SetBorderStyle(ui::bsNone);
    SetColor(ui::clBlue);
    SetFont(ui::TFont{.name = "MS Sans Serif", .height = -11, .color = ui::clBlack});
    SetCaption(cp1251::fromUtf8("ВЫВОР  ГРУППЫ  И ФАМИЛИИ ДЛЯ ЗАДАНИЯ"));
    SetClientSize(707, 328);
    SetPosition(ui::poScreenCenter);

    StringGrid1 = new ui::StringGrid(this, "StringGrid1");
    // No edge: the grid's height is exactly its rows, each with its line.
    StringGrid1->SetBorderStyle(ui::bsNone);
    StringGrid1->SetBounds(8, 48, 705, 265);
    StringGrid1->SetColCount(3);
    StringGrid1->SetRowCount(10);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetDefaultColWidth(kCadetColWidth);
    StringGrid1->SetDefaultRowHeight(kRowHeight);
    StringGrid1->SetGridLineWidth(kGridLine);

    StringGrid2 = new ui::StringGrid(this, "StringGrid2");
    StringGrid2->SetBounds(304, 8, 281, 33);
    StringGrid2->SetColCount(6);
    StringGrid2->SetRowCount(1);
    StringGrid2->SetFixedCols(0);
    StringGrid2->SetDefaultColWidth(kGroupColWidth);
    StringGrid2->SetDefaultRowHeight(kRowHeight);

    SpeedButton2 = new ui::SpeedButton(this, "SpeedButton2");
    SpeedButton2->SetBounds(200, 16, 23, 22);
    SpeedButton2->SetGlyph(assets::picture(assets::PrintGainGlyph));
    SpeedButton2->SetNumGlyphs(2);
    SpeedButton2->SetHint(cp1251::fromUtf8("Настройка печати"));
    SpeedButton2->SetShowHint(true);

    Label1 = new ui::Label(this, "Label1");
    Label1->SetColor(ui::clCaptionText);
    Label1->SetWordWrap(true);
    Label1->SetBounds(8, 8, 168, 13);
    Label1->SetCaption(cp1251::fromUtf8("ВЫВОР  ГРУППЫ  И ФАМИЛИИ"));

    BitBtn1 = new ui::BitBtn(this, "BitBtn1");
    BitBtn1->SetBounds(232, 16, 65, 25);
    BitBtn1->SetKind(ui::bkClose);

    Image1 = new ui::Image(this, "Image1");
    Image1->SetBounds(592, 8, 33, 33);
    Image1->SetProportional(true);

    SetActiveControl(StringGrid1);
    SetTabOrder({StringGrid1, StringGrid2, BitBtn1});

    // Setup that needs ScanGroups and SetupTitle waits for OnCreate: both are pure virtual here,
    // and the subclass part that implements them does not exist while this constructor runs.
    OnCreate = [this] { FormCreate(); };
    StringGrid1->OnClick = [this] { StringGrid1Click(); };
    StringGrid2->OnClick = [this] { StringGrid2Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
}

void TviborForm::FormCreate() {
    // Reported as any handler's error; the window is set up all the same, so that it
    // works with group 1 selected.
    ui::CallEvent([this] { Image1->LoadFromFile(EmblemPath()); });
    SetupTitle();
    ScanGroups();
    // Downward, so the grid keeps the leading run of present groups only.
    for (int g = 6; g >= 1; --g) {
        StringGrid2->SetCells(g - 1, 0, numbering::GroupName(static_cast<std::uint8_t>(g)));
        // The lowest absent group has the last word: with 1, 2 and 4 present, group 3 leaves two
        // columns, 100 wide, and group 4 is not offered. Column index plus one therefore stays the
        // group number.
        if (numbering::GroupPresent(static_cast<std::uint8_t>(g)) != 1) {
            StringGrid2->SetColCount(g - 1);  // 0 becomes 1, while the width makes it unseen
            StringGrid2->SetWidth((g - 1) * (kGroupColWidth + 5));
        }
    }
    StringGrid2->SetCol(0);
    numbering::SelectedGroup = 1;
    numbering::SelectedPlace = 1;
    FillCadetGrid();
}

void TviborForm::FillCadetGrid() {
    const int c = numbering::GroupCount(numbering::SelectedGroup);
    // With c = 0, integer division makes -1 / 3 zero, so one row remains, while the height below
    // comes out as 0 and hides it. With c = 7 there are 3 rows and a height of 3 * 25 = 75.
    const int rows = (c - 1) / 3 + 1;
    StringGrid1->SetHeight((c + 2) / 3 * (kRowHeight + kGridLine));
    SetClientHeight(StringGrid1->Top() + StringGrid1->Height() + 1);
    StringGrid1->SetRowCount(rows);
    for (int k = 1; k <= c; ++k) {
        StringGrid1->SetCells(
            (k - 1) % 3, (k - 1) / 3,
            numbering::Surname(numbering::SelectedGroup, static_cast<std::uint8_t>(k)));
    }
    // Blanks the rest of the last row, which may still hold surnames of the group listed before:
    // for c = 7, places 8 and 9.
    for (int k = c + 1; k <= rows * 3; ++k) StringGrid1->SetCells((k - 1) % 3, (k - 1) / 3, "");
}

void TviborForm::StringGrid2Click() {
    numbering::SelectedGroup = static_cast<std::uint8_t>(StringGrid2->Col() + 1);
    FillCadetGrid();
}

void TviborForm::StringGrid1Click() {
    // Inverse of the cell layout in FillCadetGrid, so the two must change together: column 1, row
    // 2 gives 1 + 1 + 6 = place 8, which in group 2 is cadet number 38.
    numbering::SelectedPlace =
        static_cast<std::uint8_t>(StringGrid1->Col() + 1 + 3 * StringGrid1->Row());
    numbering::SetCadetNumber(
        numbering::CadetNumber(numbering::SelectedGroup, numbering::SelectedPlace));
    Hide();
    const ShowAgain showSelection(this);
    CadetChosen();
}

void TviborForm::SpeedButton2Click() {
    Hide();
    const ShowAgain showSelection(this);
    // Checked once the guard exists, so that the throw also brings the selection window back.
    if (PechNacForm == nullptr)
        throw std::logic_error("The print-gain window was not created");
    PechNacForm->ShowModal();
}

}  // namespace orv::generator
