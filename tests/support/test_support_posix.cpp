// Test helpers on POSIX: running programs, dropping root's rights.

#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>

#include "test_support.h"

namespace orv::test {

// Locale calls, the shell, fork and permission bits carry the helpers here. Root passes the bits
// makeReadOnly sets, so a refusal shows only in a body handed to runUnprivileged. That body runs
// in a forked copy: its memory changes are lost and just an exit status returns.
const bool kWindows = false;

void followMessageLocale() {
    std::setlocale(LC_MESSAGES, "");
}

bool useRussianLocale() {
    ::setenv("LOCPATH", ORVENDA_TEST_LOCALES, 1);
    return std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
}

int runProgram(const std::filesystem::path& program, const std::filesystem::path& errors) {
    const std::string command = "\"" + program.string() + "\" 2> \"" + errors.string() + "\"";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Only the result's low eight bits survive: 256 would read as 0. 120 means the rights were not
// dropped, 122 an exception.
int runUnprivileged(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // Group before user: once setuid gives up root, setgid would be refused.
        constexpr uid_t kNobody = 65534;
        // Already unprivileged (a developer's run): nothing to drop.
        if (::getuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(120);
        int code = 121;
        // An exception must not unwind into the child's copy of the test run.
        try {
            code = body();
        } catch (...) {
            code = 122;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 123;
}

void makeReadOnly(const std::filesystem::path& path) {
    using std::filesystem::perms;
    // A folder keeps its execute bits (0555), so files inside stay reachable; a file gets 0444.
    const bool dir = std::filesystem::is_directory(path);
    std::filesystem::permissions(
        path, dir ? perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                        perms::others_read | perms::others_exec
                  : perms::owner_read | perms::group_read | perms::others_read);
}

void makeWritable(const std::filesystem::path& path) {
    std::filesystem::permissions(path, std::filesystem::perms::all);
}

void releaseReadOnlyFiles() {}

void removeSharedRegistryKey(std::string_view) {}

}  // namespace orv::test
