#include "viewer.h"
#include "common/translation.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/runtime/process.h"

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

namespace {

// A LibreOffice that can show documents: the one on PATH, when it has a window system
// plug-in beside it (the variant without a user interface has none).
std::filesystem::path libreOfficeWithWindows() {
    for (const char* name : {"libreoffice", "soffice"}) {
        const std::filesystem::path found = runtime::findProgram(name);
        if (found.empty())
            continue;
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::canonical(found, ec);
        if (ec)
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(program.parent_path(), ec)) {
            if (entry.path().filename().string().starts_with("libvclplug_"))
                return found;
        }
    }
    return {};
}

// The first word of the Exec line of desktop entry `id`, as the desktop finds the entry.
std::string desktopEntryProgram(const std::string& id) {
    std::vector<std::filesystem::path> folders;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home != nullptr && *home == '/')
        folders.emplace_back(home);
    else if (const char* user = std::getenv("HOME"); user != nullptr && *user == '/')
        folders.push_back(std::filesystem::path(user) / ".local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream split(dirs != nullptr && *dirs != '\0' ? dirs
                                                              : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(split, dir, ':');) folders.emplace_back(dir);
    for (const std::filesystem::path& folder : folders) {
        std::ifstream entry(folder / "applications" / id);
        for (std::string line; std::getline(entry, line);) {
            if (line.starts_with("Exec=")) {
                std::istringstream words(line.substr(5));
                std::string program;
                words >> program;
                return std::filesystem::path(program).filename().string();
            }
        }
    }
    return {};
}

// Whether the desktop has a program other than a LibreOffice without windows for the
// documents, which are .docx packages saved as ".doc" too.
bool desktopOpensDocuments() {
    const std::filesystem::path query = runtime::findProgram("xdg-mime");
    if (query.empty() || runtime::findProgram("xdg-open").empty())
        return false;
    for (const char* type :
         {"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
          "application/msword"}) {
        const std::filesystem::path answer = viewingFolder() / "default-program.txt";
        try {
            if (runtime::runAndWait(query, {"query", "default", type}, viewingFolder(), answer) !=
                0)
                continue;
        } catch (const std::system_error&) {
            return false;
        }
        std::ifstream read(answer);
        std::string id;
        std::getline(read, id);
        if (id.empty())
            continue;
        const std::string program = desktopEntryProgram(id);
        // Without windows of its own (see libreOfficeWithWindows), LibreOffice shows nothing.
        if (!program.empty() && !program.starts_with("libreoffice") &&
            !program.starts_with("soffice") && program != "lowriter")
            return true;
    }
    return false;
}

}  // namespace

bool viewerRunnable(const std::string& program) {
    if (program.find('/') == std::string::npos)
        return !runtime::findProgram(program).empty();
    return ::access(program.c_str(), X_OK) == 0;
}

std::optional<ViewerAbility> systemViewerAbility(const std::vector<std::string>& command) {
    if (command != std::vector<std::string>{"xdg-open"})
        return std::nullopt;
    // The desktop's default. A LibreOffice with windows shows the documents whatever
    // their names' extension says, and opens unsaved ones as new.
    ViewerAbility ability;
    if (const std::filesystem::path office = libreOfficeWithWindows(); !office.empty()) {
        ability.command = {office.string()};
        ability.asNew = {office.string(), "-n"};
        ability.canShow = true;
        return ability;
    }
    ability.command = command;
    ability.canShow = desktopOpensDocuments();
    return ability;
}

std::string viewerToInstall() {
    return tr("install LibreOffice Writer (the Debian package libreoffice-writer)");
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
