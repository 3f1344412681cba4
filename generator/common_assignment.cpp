#include "common_assignment.h"

#include "common/automation.h"
#include "common/cp1251.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "platform/runtime/paths.h"

namespace orv::common_assignment {
namespace {

ole::AutoObject Word;
ole::AutoObject Range;

}  // namespace

void MakeCommonAssignment() {
    Word = ole::ConnectWord();
    const std::string templatePath =
        runtime::programFolder() + cp1251::fromUtf8("\\_Задание\\Орвенда 2006_2.DOc");
    Word.get("Documents").call("add", {templatePath});
    Range = Word.get("Selection");
    Range.get("FONT").put("size", 12);
    Word.put("Visible", true);

    const std::string folder = individual_assignment::GroupFolder(numbering::SelectedGroup);
    runtime::forceDirectories(folder);
    const std::string fileName = folder + cp1251::fromUtf8("\\Общее Задание.doc");
    // The file on disk is the only record that the group's document was made.
    if (!runtime::fileExists(fileName)) {
        Word.get("activeDocument").call("saveas", {fileName});
    }
}

void ReleaseWord() {
    Range.release();
    Word.release();
}

}  // namespace orv::common_assignment
