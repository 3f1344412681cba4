/*
 * Builds a uniquely named folder tree, points the process's environment and current directory into
 * it, and puts both back at the end. Variable changes go through a log of earlier values that is
 * undone backwards. Both settings belong to the whole process, so nested workspaces must end in
 * reverse order.
 */
#include "workspace.h"

#include <algorithm>
#include <random>

namespace orv::workspace {

Workspace::Workspace(std::string_view kind, const std::filesystem::path& under) {
    std::random_device random;
    root_ = under / ("orvenda-" + std::string(kind) + "-" + std::to_string(processId()) + "-" +
                     std::to_string(random()));
    std::filesystem::create_directories(machine());
    std::filesystem::create_directories(cwd());
    for (const auto& dir : {root_, machine(), cwd()})
        std::filesystem::permissions(dir, std::filesystem::perms::all);
    setVariable("ORVENDA_MACHINE_DIR", machine().string());
    setVariable(kStateHomeVariable, stateHome().string());
    previousCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(cwd());
}

Workspace::~Workspace() {
    // A destructor must not throw, so errors go into ec and are dropped. The folder is left before
    // it is removed, as Windows refuses to delete a current directory.
    std::error_code ec;
    std::filesystem::current_path(previousCwd_, ec);
    variables_.restore();
    std::filesystem::remove_all(root_, ec);
}

void Workspace::setVariable(const char* name, const std::optional<std::string>& value) {
    variables_.set(name, value);
}

void VariableChanges::set(const char* name, const std::optional<std::string>& value) {
    previous_.emplace_back(name, getEnv(name));
    if (value) {
        setEnv(name, *value);
    } else {
        unsetEnv(name);
    }
}

// An unset variable set to "a" and then "b" logs nullopt, "a"; undone backwards it becomes "a",
// then unset again.
void VariableChanges::restore() {
    // The first value each variable had, set back last.
    for (auto entry = previous_.rbegin(); entry != previous_.rend(); ++entry) {
        if (entry->second) {
            setEnv(entry->first.c_str(), *entry->second);
        } else {
            unsetEnv(entry->first.c_str());
        }
    }
    // With the log emptied, the second restore() from the VariableChanges destructor does nothing.
    previous_.clear();
}

void Workspace::quietWordProcessor() {
    setVariable("ORVENDA_VIEWER", "");
    setVariable("ORVENDA_WORD_LOG", std::nullopt);
    setVariable("ORVENDA_WORD", std::nullopt);
}

}  // namespace orv::workspace
