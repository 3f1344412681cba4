#pragma once
// A private place to run in, for the tests, the benchmarks, the reference programs and
// the fuzz targets alike (no test framework needed): a fresh folder holding `machine/`
// (ORVENDA_MACHINE_DIR), `cwd/` (made the current directory) and `state/` (the user's
// state folder, FileApi::stateFolder). Every variable it sets and the current
// directory are restored, and the folder removed, when it goes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::workspace {

// --- What each system does its own way (workspace_posix.cpp, workspace_win32.cpp) ---

int processId();

// Where workspaces are made: the system's temporary folder, or ORVENDA_TEST_TEMP (set for
// the Windows build's tests, so a workspace is never on the drive c: a test maps).
std::filesystem::path scratchFolder();

// Sets or removes an environment variable for this process and the programs it starts
// (UTF-8 values). On Windows an empty value is kept where the system keeps one.
void setEnv(const char* name, const std::string& value);
void unsetEnv(const char* name);
// A variable's value; empty when unset.
std::optional<std::string> getEnv(const char* name);

// The variable the user's state folder follows: XDG_STATE_HOME, or LOCALAPPDATA.
extern const char* const kStateHomeVariable;

// Variables set for a while: each change keeps the value before it, and restore() (or
// the end of this) sets the first values back, the last change first.
class VariableChanges {
public:
    VariableChanges() = default;
    ~VariableChanges() { restore(); }
    VariableChanges(const VariableChanges&) = delete;
    VariableChanges& operator=(const VariableChanges&) = delete;

    // Sets `name` (nullopt: removes it).
    void set(const char* name, const std::optional<std::string>& value);
    void restore();

private:
    // Each variable set, with the value it had before.
    std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};

class Workspace {
public:
    // A folder named "orvenda-KIND-<process>-<random>" below `under`, open to every user
    // so unprivileged children can work in it.
    explicit Workspace(std::string_view kind = "test",
                       const std::filesystem::path& under = scratchFolder());
    virtual ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path machine() const { return root_ / "machine"; }
    std::filesystem::path cwd() const { return root_ / "cwd"; }
    std::filesystem::path stateHome() const { return root_ / "state"; }

    // Sets `name` (nullopt: removes it) until the workspace goes.
    void setVariable(const char* name, const std::optional<std::string>& value);
    // The document server shows and logs nothing, and the word processor is not said
    // to be absent: ORVENDA_VIEWER empty, ORVENDA_WORD_LOG and ORVENDA_WORD unset.
    void quietWordProcessor();

private:
    std::filesystem::path root_;
    std::filesystem::path previousCwd_;
    VariableChanges variables_;
};

}  // namespace orv::workspace
