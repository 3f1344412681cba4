#pragma once
// Showing documents when the word processor is made visible. ORVENDA_VIEWER names the
// command (its words split at spaces; the file is added as one more argument); unset,
// xdg-open is used when a display is present; empty, nothing is shown. The viewer runs
// detached, is never waited for and never goes through a shell.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv::word {

// The viewer command in force now; empty when documents are not to be shown.
std::vector<std::string> viewerCommand();

// Starts `command` with `file` as its last argument and returns at once.
void launchViewer(const std::vector<std::string>& command, const std::filesystem::path& file);

// A private folder for the copies handed to the viewer, made on first use: this run's
// own, below the user's runtime folder ($XDG_RUNTIME_DIR/orvenda-view) or else his cache
// folder (~/.cache/orvenda/view). Folders of runs that have ended are removed then.
std::filesystem::path viewingFolder();

// A run's viewing folder is "run-<process id>-<unique part>".
constexpr std::string_view kViewingRunPrefix = "run-";

// Removes the folders of ended runs from `root`; those of live runs stay.
void removeEarlierViewingCopies(const std::filesystem::path& root);

}  // namespace orv::word
