#include "individual_assignment.h"

#include <array>

#include "common/automation.h"
#include "common/cp1251.h"
#include "generator/numbering.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"

namespace orv::individual_assignment {
namespace {

ole::AutoObject Word;
ole::AutoObject Range;

constexpr std::array<const char*, 6> Loads = {"50", "80", "70", "90", "100", "40"};

bool forbiddenInFileName(unsigned char c) {
    return c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
           c == '<' || c == '>' || c == '|';
}

}  // namespace

std::string GroupLoad(std::uint8_t g) {
    return Loads[g - 1];
}

std::string SafeFileName(std::string_view name) {
    std::string safe(name);
    // "." and ".." would name the folder itself or its parent.
    const bool onlyDots = !safe.empty() && safe.find_first_not_of('.') == std::string::npos;
    for (char& c : safe) {
        if (forbiddenInFileName(static_cast<unsigned char>(c)) || onlyDots)
            c = '_';
    }
    return safe;
}

std::string GroupFolder(std::uint8_t g) {
    return cp1251::fromUtf8("c:\\Орвенда5-2006\\") +
           runtime::fileNameForPlatform(SafeFileName(cursanto_::GroupName(g)));
}

void InsertAtBookmark(const std::string& name, const std::string& text) {
    const ole::AutoObject document = Word.get("activedocument");
    Range = document.call("goto", {-1, 0, ole::Omitted{}, name});
    Range.call("insertafter", {text});
}

void MakeIndividualAssignment() {
    Word = ole::ConnectWord();
    // programFolder() ends in a separator: the doubled one is passed on as it stands.
    const std::string templatePath =
        runtime::programFolder() + cp1251::fromUtf8("\\_Задание\\Орвенда 2006_1.DOc");
    Word.get("Documents").call("add", {templatePath});
    Range = Word.get("Selection");
    Range.get("FONT").put("size", 12);

    const int number = numbering::GetCadetNumber();
    numbering::SelectedGroup = static_cast<std::uint8_t>((number - 1) / 30 + 1);
    numbering::SelectedPlace =
        static_cast<std::uint8_t>(number - (numbering::SelectedGroup - 1) * 30);
    const std::uint8_t group = numbering::SelectedGroup;
    const std::uint8_t place = numbering::SelectedPlace;

    InsertAtBookmark("Familija", cursanto_::Surname(group, place));
    InsertAtBookmark("grup", cursanto_::GroupName(group));
    InsertAtBookmark("nomer", std::to_string(place));
    InsertAtBookmark("objekt", tapes::GetObjekt(place));
    InsertAtBookmark("nagruzka", GroupLoad(group));
    InsertAtBookmark("regulator", tapes::GetRegulator(place) + " " + tapes::GetVelichiny(place));
    InsertAtBookmark("nact_par", std::string(26, '_'));
    Word.put("Visible", true);

    const std::string folder = GroupFolder(group);
    // A folder that cannot be made shows up as a failed save below.
    runtime::forceDirectories(folder);
    const std::string fileName =
        folder + "\\" +
        runtime::fileNameForPlatform(SafeFileName(cursanto_::Surname(group, place)) + ".doc");
    Word.get("activeDocument").call("saveas", {fileName});
}

void ReleaseWord() {
    Range.release();
    Word.release();
}

}  // namespace orv::individual_assignment
