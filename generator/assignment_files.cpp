/*
 * Builds the paths of the templates and of the generated documents from group and place numbers.
 * Roster names pass through SafeFileName and then the platform's own fitting before they are
 * joined to a folder, so a separator inside a name cannot add a path level.
 */
#include "assignment_files.h"

#include "common/cp1251.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"

namespace orv::assignment_files {
namespace {

bool forbiddenInFileName(unsigned char c) {
    return c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
           c == '<' || c == '>' || c == '|';
}

}  // namespace

std::string TemplatePath(int n) {
    static const std::string kName = cp1251::fromUtf8("\\_Задание\\Орвенда 2006_");
    return runtime::programFolder() + kName + std::to_string(n) + ".DOc";
}

std::string OutputRoot() {
    return runtime::outputRoot();
}

std::string SafeFileName(std::string_view name) {
    std::string safe(name);
    // "." and ".." would name the folder itself or its parent.
    const bool onlyDots = !safe.empty() && safe.find_first_not_of('.') == std::string::npos;
    for (char& c : safe) {
        // Without the cast, Cyrillic Windows-1251 letters could be negative chars, fall below 0x20
        // and turn into "_". With it, "A/B" gives "A_B", ".." gives "__", "A.B" stays, and an
        // empty name stays empty.
        if (forbiddenInFileName(static_cast<unsigned char>(c)) || onlyDots)
            c = '_';
    }
    return safe;
}

std::string GroupFolder(std::uint8_t g) {
    return OutputRoot() + "\\" +
           runtime::fileNameForPlatform(SafeFileName(cursanto_::GroupName(g)));
}

std::string IndividualFile(std::uint8_t g, std::uint8_t p) {
    return GroupFolder(g) + "\\" +
           runtime::fileNameForPlatform(SafeFileName(cursanto_::Surname(g, p)) + ".doc");
}

std::string IndividualFileWithPlace(std::uint8_t g, std::uint8_t p) {
    // The place and extension are added before the platform fitting, which therefore judges the
    // complete name: "A/B" at place 7 goes in as "A_B (7).doc".
    return GroupFolder(g) + "\\" +
           runtime::fileNameForPlatform(SafeFileName(cursanto_::Surname(g, p)) + " (" +
                                        std::to_string(p) + ").doc");
}

std::string CommonFile(std::uint8_t g) {
    static const std::string kName = cp1251::fromUtf8("\\Общее Задание.doc");
    return GroupFolder(g) + kName;
}

}  // namespace orv::assignment_files
