#include "common_assignment.h"

#include <optional>
#include <string>
#include <utility>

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

// What PrepareGroup saw for the pick under way, kept once the cadet's document is saved,
// until the common step takes it.
struct GroupLook {
    std::uint8_t group;
    bool commonExists;
};
std::optional<GroupLook> PendingLook;

// Whether the group's common document is there, its folder made when it is not.
bool LookAtGroup(std::uint8_t group) {
    // A folder that holds the document is there already.
    if (runtime::fileExists(assignment_files::CommonFile(group)))
        return true;
    PrepareFile(group);
    return false;
}

}  // namespace

bool PrepareGroup(std::uint8_t g) {
    PendingLook.reset();
    return LookAtGroup(g);
}

void KeepGroupLook(std::uint8_t g, bool commonExists, const std::string& savedFile) {
    // A cadet's document saved under the common document's name is that document now.
    const bool sameName =
        runtime::fileNameKey(savedFile) == runtime::fileNameKey(assignment_files::CommonFile(g));
    PendingLook = GroupLook{g, commonExists || sameName};
}

void MakeCommonAssignment() {
    Word = ole::ConnectWord();
    // Template 2 at 12 points is all the filling this document gets.
    assignment_document::OpenTemplate(Word, 2, Range);
    Word.put("Visible", true);
    const std::uint8_t group = numbering::SelectedGroup;
    const std::optional<GroupLook> look = std::exchange(PendingLook, std::nullopt);
    // The file on disk is the only record that the group's document was made.
    const bool exists = look && look->group == group ? look->commonExists : LookAtGroup(group);
    if (!exists) {
        Word.get("activeDocument").call("saveas", {assignment_files::CommonFile(group)});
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
