#pragma once
// The cadet's individual assignment: a new document from template 1 whose seven
// bookmarks receive the cadet's surname, group, variant and load; the document is
// saved as c:\Орвенда5-2006\<group>\<surname>.doc (see assignment_files.h).
//
// A pick (MakeIndividualAssignment) shows the word processor and leaves the document
// open in it; the batch (MakeUnseen) fills the same document the same way, saves it
// under the same name, shows nothing and closes it.
//
// The module keeps its word-processor references (application, last range) from one
// run to the next; ReleaseWord, its end code, lets them go. Word errors propagate as
// ole::OleError and end the run at the failing step.

#include <cstdint>
#include <string>

namespace orv::individual_assignment {

// Goes to bookmark `name` of the active document (asked for anew) and inserts `text`
// where the bookmark begins; the bookmark's range becomes the module's range.
void InsertAtBookmark(const std::string& name, const std::string& text);

// The picked cadet is numbering::GetCadetNumber(); the group and place derived from
// it are left in numbering::SelectedGroup and SelectedPlace for the common assignment.
void MakeIndividualAssignment();

// The batch's document for the cadet at place p of group g: saved and closed, never
// shown; a document whose filling or saving failed is closed unsaved before the error
// goes on. Returns the DOS path it was saved under: `fileName` when given, else the
// cadet's usual one (assignment_files::IndividualFile).
std::string MakeUnseen(std::uint8_t g, std::uint8_t p, const std::string& fileName = {});

void ReleaseWord();

}  // namespace orv::individual_assignment
