#pragma once
// The group's common assignment: a new document from template 2, shown in the word
// processor and saved as c:\Орвенда5-2006\<group>\Общее Задание.doc only while no
// file of that name exists, so the first one made for a folder is never replaced.
// The group is the one the individual assignment just left in
// numbering::SelectedGroup.
//
// The module keeps its own word-processor references from one run to the next;
// ReleaseWord, its end code, lets them go.

namespace orv::common_assignment {

void MakeCommonAssignment();

void ReleaseWord();

}  // namespace orv::common_assignment
