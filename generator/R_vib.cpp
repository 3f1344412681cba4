/*
 * Supplies what the base selection window leaves to the generator: scanning the groups goes to
 * numbering, and a pick goes to the two document makers in turn.
 */
#include "R_vib.h"

#include "common/cp1251.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"

namespace orv::generator {

TR_vibForm* R_vibForm = nullptr;

TR_vibForm::TR_vibForm() : TviborForm("R_vibForm") {
    R_vibForm = this;
}

TR_vibForm::~TR_vibForm() {
    // A newer window may hold the pointer by now.
    if (R_vibForm == this)
        R_vibForm = nullptr;
}

void TR_vibForm::CadetChosen() {
    Hide();
    individual_assignment::MakeIndividualAssignment();
    common_assignment::MakeCommonAssignment();
    Show();
}

void TR_vibForm::ScanGroups() {
    numbering::ScanOccupancy();
}

void TR_vibForm::SetupTitle() {
    Label1->SetCaption(cp1251::fromUtf8("ВЫБОР ГРУППЫ/ФАМИЛИИ ЗАДАНИЯ"));
}

}  // namespace orv::generator
