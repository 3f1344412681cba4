// Showing documents on Windows: ORVENDA_VIEWER names a program, started with the file as
// its last argument; unset, each document opens in the program Windows has for it.

#include <windows.h>
// After windows.h, which they build on.
#include <shellapi.h>
#include <shlwapi.h>

#include <cstdio>
#include <sstream>
#include <string_view>
#include <system_error>

#include "common/translation.h"
#include "host_file.h"
#include "platform/runtime/command_line_win32.h"
#include "viewer.h"

namespace orv::word {
std::vector<std::string> viewerCommand() {
    // The system's environment, which keeps an empty value apart from none.
    std::wstring value(32768, L'\0');
    ::SetLastError(ERROR_SUCCESS);
    const DWORD n = ::GetEnvironmentVariableW(L"ORVENDA_VIEWER", value.data(),
                                              static_cast<DWORD>(value.size()));
    // One empty word stands for the file's own program.
    if (n == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND)
        return {std::string()};
    value.resize(n < value.size() ? n : 0);
    std::vector<std::string> words;
    std::istringstream split(std::filesystem::path(value).string());
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

namespace {

// Whether Windows has a program that opens files ending in `extension`.
bool systemOpens(const wchar_t* extension) {
    wchar_t program[MAX_PATH];
    DWORD size = MAX_PATH;
    return ::AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, extension, L"open", program,
                               &size) == S_OK;
}

}  // namespace

bool viewerRunnable(const std::string& program) {
    const std::filesystem::path file(std::u8string(program.begin(), program.end()));
    if (program.find_first_of("\\/:") != std::string::npos) {
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec);
    }
    wchar_t found[MAX_PATH];
    return ::SearchPathW(nullptr, file.c_str(), L".exe", MAX_PATH, found, nullptr) != 0;
}

std::optional<ViewerAbility> systemViewerAbility(const std::vector<std::string>& command) {
    if (!command.front().empty())
        return std::nullopt;
    // The file's own program: the documents are saved as ".doc", their copies ".docx".
    ViewerAbility ability;
    ability.command = command;
    ability.canShow = systemOpens(L".doc") && systemOpens(L".docx");
    return ability;
}

std::string viewerToInstall() {
    return tr(
        "install a word processor that opens .docx files, such as LibreOffice Writer or "
        "Microsoft Word");
}

void launchViewer(const std::vector<std::string>& command, const std::filesystem::path& file) {
    if (command.empty())
        return;
    if (command.front().empty()) {
        ::ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    std::wstring line;
    for (const std::string& word : command)
        line += runtime::quotedArgument(std::filesystem::path(word).wstring()) + L" ";
    line += runtime::quotedArgument(file.wstring());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Detached and never waited for, as on POSIX.
    if (!runtime::startProcess(nullptr, line, false, DETACHED_PROCESS, nullptr, startup, process)) {
        std::fprintf(stderr, "orvenda: cannot start the document viewer %s (error %lu)\n",
                     command[0].c_str(), ::GetLastError());
        return;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

std::filesystem::path viewingFolder() {
    static const std::filesystem::path folder = [] {
        // One folder per run; those of ended runs go first, so copies do not pile up.
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "orvenda-view";
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
        removeEarlierViewingCopies(root);
        for (unsigned attempt = 0;; ++attempt) {
            const std::filesystem::path candidate =
                root / (std::string(kViewingRunPrefix) + std::to_string(::GetCurrentProcessId()) +
                        "-" + std::to_string(::GetTickCount() + attempt));
            if (::CreateDirectoryW(candidate.c_str(), nullptr) != 0)
                return candidate;
            if (::GetLastError() != ERROR_ALREADY_EXISTS)
                throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                        "viewing folder");
        }
    }();
    return folder;
}

}  // namespace orv::word
