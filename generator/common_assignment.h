#pragma once
// The group's common assignment: a new document from template 2, saved as
// c:\Орвенда5-2006\<group>\Общее Задание.doc only while no file of that name exists,
// so the first one made for a folder is never replaced.
//
// A pick (MakeCommonAssignment) shows it in the word processor, for the group the
// individual assignment just left in numbering::SelectedGroup. The batch
// (MakeUnseen) makes it only where it is missing, and closes it once saved.
//
// The module keeps its own word-processor references from one run to the next;
// ReleaseWord, its end code, lets them go.

#include <cstdint>
#include <string>

namespace orv::common_assignment {

void MakeCommonAssignment();
// For a pick, before the cadet's own document is saved into group g's folder: whether
// the group's common document is there, the folder made where it is not (a folder that
// holds the document is there). Forgets what an earlier pick kept.
bool PrepareGroup(std::uint8_t g);
// What PrepareGroup answered, once the cadet's document is saved as `savedFile`:
// MakeCommonAssignment that follows for the same group takes it rather than looking again.
void KeepGroupLook(std::uint8_t g, bool commonExists, const std::string& savedFile);

// Group g's common document, when its folder lacks one: made, saved, closed, never
// shown. False when the file was there already (nothing is opened then).
bool MakeUnseen(std::uint8_t g);

void ReleaseWord();

}  // namespace orv::common_assignment
