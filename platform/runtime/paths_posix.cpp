#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "common/cp1251.h"
#include "common/file_api.h"
#include "paths.h"

namespace orv::runtime {

std::string programPath() {
    // The program file stays where it is while it runs: asked once.
    static const std::string path = [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : cp1251::fromUtf8(exe.string());
    }();
    return path;
}

std::string programFileFolder() {
    const std::string path = programPath();
    return path.substr(0, path.find_last_of('/') + 1);
}

namespace {

// The machine folder as text: hostPath builds on it for every file the programs name,
// and a path object would split it into its parts each time.
std::string machineFolderText() {
    if (const char* dir = std::getenv("ORVENDA_MACHINE_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        data = home != nullptr ? home : "/tmp";
        if (!data.empty() && data.back() != '/')
            data += '/';
        data += ".local/share";
    }
    if (data.back() != '/')
        data += '/';
    return data + "orvenda/machine";
}

bool machineFolderGiven() {
    const char* dir = std::getenv("ORVENDA_MACHINE_DIR");
    return dir != nullptr && *dir != '\0';
}

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs ("$HOME/…" or an absolute path, in
// double quotes); empty when the file does not set it or sets it to something else.
std::string documentsInUserDirs(const std::filesystem::path& file, const std::string& home) {
    std::ifstream dirs(file);
    std::string found;
    for (std::string line; std::getline(dirs, line);) {
        constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0)
            continue;
        const std::size_t end = line.rfind('"');
        if (end <= start + kKey.size() - 1)
            continue;
        std::string value = line.substr(start + kKey.size(), end - start - kKey.size());
        if (value.starts_with("$HOME"))
            value = home + value.substr(5);
        // The last line that sets it counts, as when the shell reads the file.
        found = value.starts_with("/") ? value : std::string();
    }
    return found;
}

// Moves the documents made in the machine folder, before they went to the documents
// folder, to `shown` once; a file of the same name there already keeps both where they
// are. What is moved is found in the old place too, through a link.
void moveEarlierDocuments(const std::filesystem::path& earlier,
                          const std::filesystem::path& shown) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(earlier, ec);
    if (ec || !std::filesystem::is_directory(status))
        return;
    std::filesystem::create_directories(shown.parent_path(), ec);
    const auto moveInto = [](const auto& self, const std::filesystem::path& from,
                             const std::filesystem::path& to) -> void {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(to, error))) {
            std::filesystem::rename(from, to, error);
            if (error) {
                // Another file system: copied, then taken away once the copy is whole.
                std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, error);
                if (!error)
                    std::filesystem::remove_all(from, error);
            }
            return;
        }
        if (!std::filesystem::is_directory(from, error) ||
            !std::filesystem::is_directory(to, error))
            return;
        for (const auto& entry : std::filesystem::directory_iterator(from, error))
            self(self, entry.path(), to / entry.path().filename());
        std::filesystem::remove(from, error);  // only when it is empty now
    };
    moveInto(moveInto, earlier, shown);
    if (!std::filesystem::exists(std::filesystem::symlink_status(earlier, ec))) {
        std::filesystem::create_directory_symlink(shown, earlier, ec);
        std::fprintf(stderr, "orvenda: the documents are now in %s\n", shown.c_str());
    }
}

// The desktop's file of the user's folders.
std::filesystem::path userDirsFile() {
    const std::string config = environmentText("XDG_CONFIG_HOME");
    return (config.starts_with("/") ? std::filesystem::path(config)
                                    : std::filesystem::path(environmentText("HOME")) / ".config") /
           "user-dirs.dirs";
}

// What tells a changed user-dirs.dirs: its stamp, as text.
std::string stampText(const std::filesystem::path& file) {
    const std::optional<FileStamp> stamp = FileApi::current().stamp(file);
    if (!stamp || stamp->kind == FileStamp::Kind::Missing)
        return "-";
    return std::to_string(stamp->size) + ":" + std::to_string(stamp->modified) + ":" +
           std::to_string(stamp->file);
}

}  // namespace

std::filesystem::path machineFolder() {
    return machineFolderText();
}

std::filesystem::path documentsFolder() {
    const std::string home = environmentText("HOME");
    std::string documents = documentsInUserDirs(userDirsFile(), home);
    if (documents.empty()) {
        const std::string given = environmentText("XDG_DOCUMENTS_DIR");
        documents = given.starts_with("/") ? given : home;
    }
    return documents.empty() ? std::filesystem::path("/tmp") : std::filesystem::path(documents);
}

std::filesystem::path outputFolder() {
    const std::filesystem::path inMachine = machinePath(machineFolderText(), outputRoot());
    if (machineFolderGiven())
        return inMachine;
    return documentsFolder() / inMachine.filename();
}

std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path hostPath(std::string_view dosPath) {
    // The programs name the same few files again and again (templates, group folders,
    // documents): each mapping is worked out once for each machine folder.
    // The output folder lies in the user's documents folder, unless a machine folder is
    // given (scripted runs and tests keep everything there). Its place follows HOME and
    // user-dirs.dirs, looked at with the machine folder.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    thread_local std::string key;
    thread_local std::string folder;
    thread_local std::string outputInMachine;
    thread_local std::string output;
    thread_local std::unordered_map<std::string, std::filesystem::path, TextHash, std::equal_to<>>
        mapped;
    // A machine folder given is the whole key: asked after without a copy.
    const char* given = std::getenv("ORVENDA_MACHINE_DIR");
    const bool unchanged = given != nullptr && *given != '\0' && key == given;
    if (!unchanged || mapped.size() >= 256) {
        std::string current = machineFolderText();
        std::string now = current;
        if (!machineFolderGiven())
            now += '\n' + environmentText("HOME") + '\n' + stampText(userDirsFile());
        if (now != key || mapped.size() >= 256) {
            mapped.clear();
            key = std::move(now);
            folder = std::move(current);
            outputInMachine = machinePath(folder, outputRoot()).string();
            output = outputFolder().string();
            if (output != outputInMachine)
                moveEarlierDocuments(outputInMachine, output);
        }
    }
    if (const auto found = mapped.find(dosPath); found != mapped.end())
        return found->second;
    std::filesystem::path path = machinePath(folder, dosPath);
    const std::string text = path.string();
    if (output != outputInMachine && text.starts_with(outputInMachine) &&
        (text.size() == outputInMachine.size() || text[outputInMachine.size()] == '/'))
        path = output + text.substr(outputInMachine.size());
    return mapped.emplace(std::string(dosPath), std::move(path)).first->second;
}

// POSIX file systems keep every name that reaches here as it is given.
std::string fileNameForPlatform(std::string_view name) {
    return std::string(name);
}

std::string fileNameKey(std::string_view dosPath) {
    return std::string(dosPath);
}

}  // namespace orv::runtime
