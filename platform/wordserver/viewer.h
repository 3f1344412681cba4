#pragma once
// Showing documents when the word processor is made visible. Every "Word.Application"
// of the suite (the built-in server, the one over the user's LibreOffice) keeps these
// rules:
//  1. Setting Visible shows nothing at once. The open documents not shown yet are shown
//     when the operation that made them visible ends (runtime/operation_end.h: the
//     program is back waiting for the user), so that a document saved in that operation
//     is shown as its saved file, the one the user will find again.
//  2. A document saved and unchanged since is handed over as that file.
//  3. Any other (never saved, or changed after its save) is shown as a new, untitled
//     document, so that saving it asks where: a viewer that can open a file so
//     (LibreOffice, "-n FILE") gets a private copy; any other a copy named after the
//     document ("Документ2.docx") in the folder the user finds the documents in, which
//     nothing empties, beside what is there (never over it).
//  4. Each document is shown once.
//  5. When nothing can show a document (the viewer program is missing; or, with the
//     desktop's default, no program opens .docx files, or only a LibreOffice without a
//     user interface; or, on a display, the LibreOffice serving as the word processor has
//     none) the documents are not handed over. The user is told once per run,
//     after the operation and so after its save, in a box that names the saved file (or
//     the copy kept of an unsaved one) and what to install.
//
// The viewer: ORVENDA_VIEWER names the command (its words split at spaces; the file is
// added as one more argument, after "-n" when the command is LibreOffice's); unset, the
// desktop's default (xdg-open, when a display is present; on Windows the file's own
// program); empty, nothing is shown and nothing is said. A viewer runs detached, is never
// waited for and never goes through a shell.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::word {

// The viewer command in force now; empty when documents are not to be shown. On
// Windows one empty word stands for the file's own program.
std::vector<std::string> viewerCommand();

// What the viewer in force can do on this computer, found out once per run.
struct ViewerAbility {
    std::vector<std::string> command;  // for a saved file; empty: documents are not shown
    // Opens the file added as a new, untitled document; empty when the viewer cannot.
    std::vector<std::string> asNew;
    // False when a document handed to `command` would show nowhere (rule 5).
    bool canShow = false;
};
ViewerAbility viewerAbility(const std::vector<std::string>& command);

// Each system's own part of viewerAbility: what the system's default viewer can do, when
// `command` stands for it (nothing otherwise), and whether a named program can be started.
std::optional<ViewerAbility> systemViewerAbility(const std::vector<std::string>& command);
bool viewerRunnable(const std::string& program);

// The command that opens a file as a new document with `command`'s program, when that is
// LibreOffice's (soffice, libreoffice, any folder, any case on Windows); else empty.
std::vector<std::string> newDocumentCommand(const std::vector<std::string>& command);

// Starts `command` with `file` as its last argument and returns at once.
void launchViewer(const std::vector<std::string>& command, const std::filesystem::path& file);

// The box of rule 5: its caption and text (Windows-1251) for the file named in it.
std::string nothingShowsCaption();
std::string nothingShowsText(const std::filesystem::path& file, bool saved);
// What to install so that documents show, as the box says it (each system its own).
std::string viewerToInstall();

// Where copies of unsaved documents go for a viewer that cannot open a file as new: the
// folder the documents are made in ("c:\Орвенда5-2006\" as this system keeps it).
std::filesystem::path unsavedCopiesFolder();

// A file for a copy of document `name` (UTF-8) in `folder`: "<name>.docx", or
// "<name> (2).docx" and so on when that is taken.
std::filesystem::path freeCopyName(const std::filesystem::path& folder, std::string_view name);

// A private folder for the copies handed to the viewer, made on first use: this run's
// own, below the user's runtime folder ($XDG_RUNTIME_DIR/orvenda-view) or else his cache
// folder (~/.cache/orvenda/view). Folders of runs that have ended are removed then.
std::filesystem::path viewingFolder();

// A run's viewing folder is "run-<process id>-<unique part>".
constexpr std::string_view kViewingRunPrefix = "run-";

// Removes the folders of ended runs from `root`; those of live runs stay.
void removeEarlierViewingCopies(const std::filesystem::path& root);

}  // namespace orv::word
