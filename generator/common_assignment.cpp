#include "common_assignment.h"

#include <string>

#include "common/automation.h"
#include "generator/assignment_document.h"
#include "generator/assignment_files.h"
#include "generator/numbering.h"
#include "platform/runtime/paths.h"

namespace orv::common_assignment {
namespace {

ole::AutoObject Word;
ole::AutoObject Range;

// The group's folder made, with its parents. Returns the document's file name.
std::string PrepareFile(std::uint8_t group) {
    runtime::forceDirectories(assignment_files::GroupFolder(group));
    return assignment_files::CommonFile(group);
}

}  // namespace

void MakeCommonAssignment() {
    Word = ole::ConnectWord();
    // Template 2 at 12 points is all the filling this document gets.
    assignment_document::OpenTemplate(Word, 2, Range);
    Word.put("Visible", true);
    const std::string fileName = PrepareFile(numbering::SelectedGroup);
    // The file on disk is the only record that the group's document was made.
    if (!runtime::fileExists(fileName)) {
        Word.get("activeDocument").call("saveas", {fileName});
    }
}

bool MakeUnseen(std::uint8_t g) {
    if (runtime::fileExists(assignment_files::CommonFile(g)))
        return false;
    Word = ole::ConnectWord();
    assignment_document::SaveAndClose(assignment_document::OpenTemplate(Word, 2, Range),
                                      [&] { return PrepareFile(g); });
    return true;
}

void ReleaseWord() {
    Range.release();
    Word.release();
}

}  // namespace orv::common_assignment
