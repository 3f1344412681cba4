// What showing documents does alike on both systems: what a viewer can do, LibreOffice's way of
// opening a file as a new document, the box when nothing can show one, the copies of unsaved
// documents, and the removal of viewing folders of runs that have ended.

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "common/ascii.h"
#include "common/cp1251.h"
#include "common/file_api.h"
#include "common/translation.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/paths.h"
#include "viewer.h"

namespace orv::word {
namespace {

bool isLibreOffice(const std::filesystem::path& program) {
    std::string name = asciiLowered(program.filename().string());
    if (name.ends_with(".exe"))
        name.resize(name.size() - 4);
    return name == "soffice" || name == "libreoffice" || name == "soffice.bin";
}

}  // namespace

ViewerAbility viewerAbility(const std::vector<std::string>& command) {
    if (command.empty())
        return ViewerAbility{};
    if (std::optional<ViewerAbility> system = systemViewerAbility(command))
        return *system;
    ViewerAbility ability;
    ability.command = command;
    ability.asNew = newDocumentCommand(command);
    ability.canShow = viewerRunnable(command.front());
    return ability;
}

std::vector<std::string> newDocumentCommand(const std::vector<std::string>& command) {
    if (command.empty() || command.front().empty() ||
        !isLibreOffice(
            std::filesystem::path(std::u8string(command.front().begin(), command.front().end()))))
        return {};
    std::vector<std::string> asNew = command;
    asNew.push_back("-n");
    return asNew;
}

// The texts of the box; the program's name is its caption, as for its other boxes.
std::string nothingShowsCaption() {
    return runtime::programFileName();
}

std::string nothingShowsText(const std::filesystem::path& file, bool saved) {
    const std::u8string name = file.u8string();
    const std::string shown(name.begin(), name.end());
    // TRANSLATORS: the file, then what to install (\"install LibreOffice Writer ...\").
    const char* pattern = saved ? tr("The document is saved as\n%s\nbut nothing on this computer "
                                     "can show it. To see and edit the documents, %s.")
                                : tr("The document is not saved; a copy of it is kept as\n%s\nbut "
                                     "nothing on this computer can show it. To see and edit the "
                                     "documents, %s.");
    return cp1251::fromUtf8(format(pattern, {shown, viewerToInstall()}));
}

std::filesystem::path unsavedCopiesFolder() {
    return runtime::outputFolder();
}

std::filesystem::path freeCopyName(const std::filesystem::path& folder, std::string_view name) {
    const std::string base(name);
    for (int n = 1;; ++n) {
        const std::string file =
            n == 1 ? base + ".docx" : base + " (" + std::to_string(n) + ").docx";
        const std::filesystem::path candidate =
            folder / std::filesystem::path(std::u8string(file.begin(), file.end()));
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate;
    }
}

void removeEarlierViewingCopies(const std::filesystem::path& root) {
    FileApi& api = FileApi::current();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kViewingRunPrefix))
            continue;
        long id = 0;
        const char* digits = name.data() + kViewingRunPrefix.size();
        const auto [end, error] = std::from_chars(digits, name.data() + name.size(), id);
        // Only a positive number followed by a dash counts: "run-412-x" gives 412, while "run-x",
        // "run-0-x" and "run-412" are left alone. For the last, `*end` reads the string's
        // terminating null.
        if (error != std::errc() || end == digits || *end != '-' || id <= 0)
            continue;
        // A folder whose id now belongs to another live process stays until a later sweep finds
        // that id free.
        if (id == api.processId() || api.processRunning(id))
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace orv::word
