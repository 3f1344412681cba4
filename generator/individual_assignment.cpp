#include "individual_assignment.h"

#include "common/automation.h"
#include "generator/assignment_document.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/nagruzka.h"
#include "generator/numbering.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"

namespace orv::individual_assignment {
namespace {

ole::AutoObject Word;
ole::AutoObject Range;

void FillBookmarks(std::uint8_t group, std::uint8_t place) {
    InsertAtBookmark("Familija", cursanto_::Surname(group, place));
    InsertAtBookmark("grup", cursanto_::GroupName(group));
    InsertAtBookmark("nomer", std::to_string(place));
    InsertAtBookmark("objekt", tapes::GetObjekt(place));
    InsertAtBookmark("nagruzka", nagruzka::GroupLoad(group));
    InsertAtBookmark("regulator", tapes::GetRegulator(place) + " " + tapes::GetVelichiny(place));
    InsertAtBookmark("nact_par", std::string(26, '_'));
}

// The group's folder made, with its parents; one that cannot be made shows up as a
// failed save. Returns the document's file name.
std::string PrepareFile(std::uint8_t group, std::uint8_t place) {
    runtime::forceDirectories(assignment_files::GroupFolder(group));
    return assignment_files::IndividualFile(group, place);
}

}  // namespace

void InsertAtBookmark(const std::string& name, const std::string& text) {
    const ole::AutoObject document = Word.get("activedocument");
    Range = document.call("goto", {-1, 0, ole::Omitted{}, name});
    Range.call("insertafter", {text});
}

void MakeIndividualAssignment() {
    Word = ole::ConnectWord();
    assignment_document::OpenTemplate(Word, 1, Range);
    // Group and place come again from the cadet number; the common assignment that
    // follows takes its group from here.
    numbering::DeriveGroupAndPlace();
    FillBookmarks(numbering::SelectedGroup, numbering::SelectedPlace);
    Word.put("Visible", true);
    const std::uint8_t group = numbering::SelectedGroup;
    // The group's look serves the common document that follows as well.
    const bool commonExists = common_assignment::PrepareGroup(group);
    const std::string fileName = assignment_files::IndividualFile(group, numbering::SelectedPlace);
    Word.get("activeDocument").call("saveas", {fileName});
    common_assignment::KeepGroupLook(group, commonExists, fileName);
}

std::string MakeUnseen(std::uint8_t g, std::uint8_t p, const std::string& fileName) {
    Word = ole::ConnectWord();
    return assignment_document::SaveAndClose(assignment_document::OpenTemplate(Word, 1, Range),
                                             [&] {
                                                 FillBookmarks(g, p);
                                                 const std::string usual = PrepareFile(g, p);
                                                 return fileName.empty() ? usual : fileName;
                                             });
}

void ReleaseWord() {
    Range.release();
    Word.release();
}

}  // namespace orv::individual_assignment
