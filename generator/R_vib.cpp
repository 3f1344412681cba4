/*
 * Carries a cadet's pick through to its documents: the individual assignment first, then its row
 * in the batch's manifest, then the group's common assignment, with the window hidden meanwhile.
 * The steps pass no arguments; they share the group and place held in numbering. The splash
 * reaches the window through R_vibForm, which the constructor sets and the destructor clears.
 */
#include "R_vib.h"

#include <cstdio>

#include "batch/manifest.h"
#include "common/cp1251.h"
#include "common/io_error.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "platform/runtime/modules.h"

namespace orv::generator {

namespace {

void reportUnrecorded(const std::filesystem::path& manifest, const std::string& why) {
    const std::u8string name = manifest.u8string();
    std::fprintf(stderr, "%s: the manifest %s was not updated: %s\n",
                 cp1251::toUtf8(runtime::programFileName()).c_str(),
                 std::string(name.begin(), name.end()).c_str(), why.c_str());
}

// The record of who got which variant, which the batch keeps, gets the pick's row once
// its document is saved. The pick goes on whatever becomes of the record.
void RecordPick() {
    const std::uint8_t g = numbering::SelectedGroup;
    const std::uint8_t p = numbering::SelectedPlace;
    const std::filesystem::path manifest = batch::DefaultManifest();
    try {
        batch::UpdateManifest(manifest,
                              {batch::RowFor(g, p, assignment_files::IndividualFile(g, p))});
    } catch (const batch::ManifestError& error) {
        reportUnrecorded(manifest, error.what());
    } catch (const IoError& error) {
        // IoError carries its text in Windows-1251, so it is converted for the UTF-8 message;
        // ManifestError's text goes in as it is.
        reportUnrecorded(manifest, cp1251::toUtf8(error.what()));
    }
}

}  // namespace

TR_vibForm* R_vibForm = nullptr;

TR_vibForm::TR_vibForm() : TviborForm("R_vibForm") {
    R_vibForm = this;
}

TR_vibForm::~TR_vibForm() {
    // A window created later may have taken the pointer over; destroying the older one must not
    // clear it.
    if (R_vibForm == this)
        R_vibForm = nullptr;
}

void TR_vibForm::CadetChosen() {
    Hide();
    individual_assignment::MakeIndividualAssignment();
    // Runs only if the individual step did not throw, so a failed document gets no row.
    RecordPick();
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
