// The workspace's system calls on POSIX.

#include <unistd.h>

#include <cstdlib>

#include "workspace.h"

namespace orv::workspace {

// Reads and changes the process-wide environment directly, so scratchFolder and getEnv see what
// setEnv and unsetEnv did before.
const char* const kStateHomeVariable = "XDG_STATE_HOME";

int processId() {
    return static_cast<int>(::getpid());
}

std::filesystem::path scratchFolder() {
    const char* folder = std::getenv("ORVENDA_TEST_TEMP");
    // An empty variable counts as unset, as an empty path would name no folder.
    return folder != nullptr && *folder != '\0' ? std::filesystem::path(folder)
                                                : std::filesystem::temp_directory_path();
}

// Replaces an existing value; an empty one stays set, so getEnv then gives "" and not nullopt.
void setEnv(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

void unsetEnv(const char* name) {
    ::unsetenv(name);
}

std::optional<std::string> getEnv(const char* name) {
    const char* value = std::getenv(name);
    // Copied, because a later setEnv or unsetEnv may invalidate the pointer.
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace orv::workspace
