#pragma once
// The cadet's individual assignment: a new document from template 1 whose seven
// bookmarks receive the picked cadet's surname, group, variant and load; the word
// processor is shown and the document saved as c:\Орвенда5-2006\<group>\<surname>.doc.
// Also the group load table and the folder and file-name rules both documents share.
//
// The module keeps its word-processor references (application, last range) from one
// run to the next; ReleaseWord, its end code, lets them go. Word errors propagate as
// ole::OleError and end the run at the failing step.

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::individual_assignment {

// The load of group g (1..6), in per cent: "50", "80", "70", "90", "100", "40".
std::string GroupLoad(std::uint8_t g);

// A group name or surname made fit to be one part of a path: characters no Windows
// file name can hold (\ / : * ? " < > | and control characters) become "_", and so
// does each dot of a name made only of dots. Everything else stays as it is.
std::string SafeFileName(std::string_view name);

// The output folder of group g: "c:\Орвенда5-2006\" and the group's name made safe, and
// fit for the platform (runtime::fileNameForPlatform), as is the file name of a surname.
std::string GroupFolder(std::uint8_t g);

// Goes to bookmark `name` of the active document (asked for anew) and inserts `text`
// where the bookmark begins; the bookmark's range becomes the module's range.
void InsertAtBookmark(const std::string& name, const std::string& text);

// The picked cadet is numbering::GetCadetNumber(); the group and place derived from
// it are left in numbering::SelectedGroup and SelectedPlace for the common assignment.
void MakeIndividualAssignment();

void ReleaseWord();

}  // namespace orv::individual_assignment
