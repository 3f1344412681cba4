#include "viewer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <system_error>

namespace orv::word {

std::vector<std::string> viewerCommand() {
    const char* viewer = std::getenv("ORVENDA_VIEWER");
    if (viewer == nullptr) {
        const auto present = [](const char* name) {
            const char* value = std::getenv(name);
            return value != nullptr && *value != '\0';
        };
        if (present("DISPLAY") || present("WAYLAND_DISPLAY"))
            return {"xdg-open"};
        return {};
    }
    std::vector<std::string> words;
    std::istringstream split(viewer);
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

void launchViewer(const std::vector<std::string>& command, const std::filesystem::path& file) {
    if (command.empty())
        return;
    std::vector<std::string> words = command;
    words.push_back(file.string());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string failure = "orvenda: cannot start the document viewer " + command[0] + "\n";

    // Two forks: the viewer is adopted by init, so it leaves no zombie and can outlive us.
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        ::setsid();
        if (::fork() != 0)
            ::_exit(0);
        const int input = ::open("/dev/null", O_RDONLY);
        if (input >= 0) {
            ::dup2(input, STDIN_FILENO);
            ::close(input);
        }
        ::execvp(argv[0], argv.data());
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, failure.data(), failure.size());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

namespace {

// Where viewing copies go: the user's runtime folder, else his cache folder.
std::filesystem::path viewingRoot() {
    const auto absolute = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] == '/' ? value : nullptr;
    };
    if (const char* runtime = absolute("XDG_RUNTIME_DIR"))
        return std::filesystem::path(runtime) / "orvenda-view";
    if (const char* cache = absolute("XDG_CACHE_HOME"))
        return std::filesystem::path(cache) / "orvenda" / "view";
    if (const char* home = absolute("HOME"))
        return std::filesystem::path(home) / ".cache" / "orvenda" / "view";
    return {};
}

// A folder of our own, not a link, that only we may enter.
bool privateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

std::filesystem::path viewingFolder() {
    static const std::filesystem::path folder = [] {
        // One folder per run in the user's own place; those of ended runs go first, so
        // copies do not pile up. This run's folder is made after, and never swept.
        const std::filesystem::path root = viewingRoot();
        std::error_code ec;
        if (!root.empty()) {
            std::filesystem::create_directories(root, ec);
            if (privateFolder(root)) {
                removeEarlierViewingCopies(root);
                std::string pattern = (root / (std::string(kViewingRunPrefix) +
                                               std::to_string(::getpid()) + "-XXXXXX"))
                                          .string();
                if (::mkdtemp(pattern.data()) != nullptr)
                    return std::filesystem::path(pattern);
            }
        }
        // No home of our own: a private folder in the temporary folder, as before.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvenda-view-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "viewing folder");
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace orv::word
