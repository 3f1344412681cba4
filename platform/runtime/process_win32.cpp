/*
 * Starts converters with their output in a log file, finds them in PATH, and writes to the console
 * in Unicode. runAndWait quotes each argument into one command line, opens inheritable handles for
 * the log and for NUL, and leaves the start to startProcess, which retries failures that may pass.
 * On the terminal side consoleOf decides whether a stream is a real console, and the other
 * functions take their answer or their way of writing from it.
 */
#include <io.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstdlib>
#include <system_error>

#include "command_line_win32.h"
#include "process.h"

namespace orv::runtime {
namespace {

// A path serves as the converter here: u8path reads the bytes as UTF-8 whatever the ANSI code page
// is.
std::wstring wide(const std::string& utf8) {
    const std::filesystem::path path = std::filesystem::u8path(utf8);
    return path.wstring();
}

}  // namespace

std::wstring quotedArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: one backslash and a quote turn into three
        // backslashes and the quote. Before other characters they stay as they are.
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    // The closing quote follows, so backslashes at the end are doubled to keep it from being
    // escaped.
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

// Makes up to five attempts, with pauses of 100, 200, 300 and 400 ms between them. On false,
// GetLastError still holds the reason, which runAndWait reads. The command line is a mutable
// string because CreateProcessW may write into its buffer.
bool startProcess(const wchar_t* program, std::wstring& commandLine, bool inheritHandles,
                  DWORD flags, const wchar_t* folder, STARTUPINFOW& startup,
                  PROCESS_INFORMATION& process) {
    constexpr int kTries = 5;
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(program, commandLine.data(), nullptr, nullptr, inheritHandles, flags,
                           nullptr, folder, &startup, &process) != 0)
            return true;
        const DWORD error = GetLastError();
        // Waiting does not help against these errors, so they end the attempts at once.
        const bool lasting = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                             error == ERROR_ACCESS_DENIED || error == ERROR_BAD_EXE_FORMAT ||
                             error == ERROR_INVALID_PARAMETER || error == ERROR_DIRECTORY;
        if (lasting || attempt == kTries)
            return false;
        Sleep(100 * attempt);
        SetLastError(error);
    }
}

std::filesystem::path findProgram(std::string_view name) {
    const wchar_t* path = _wgetenv(L"PATH");
    const std::wstring folders = path != nullptr ? path : L"";
    // The extension is always added, so the name has to come without it.
    const std::wstring file = wide(std::string(name)) + L".exe";
    std::size_t begin = 0;
    while (begin < folders.size()) {
        std::size_t end = folders.find(L';', begin);
        if (end == std::wstring::npos)
            end = folders.size();
        // Empty entries are skipped; the current folder is not searched for them.
        if (end > begin) {
            const std::filesystem::path candidate =
                std::filesystem::path(folders.substr(begin, end - begin)) / file;
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec))
                return candidate;
        }
        begin = end + 1;
    }
    return {};
}

int runAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& cwd, const std::filesystem::path& log) {
    // The program's name goes first, since a program takes the first word of its command line for
    // its own name.
    std::wstring commandLine = quotedArgument(program.wstring());
    for (const std::string& arg : args) commandLine += L" " + quotedArgument(wide(arg));

    // TRUE makes the handles opened with this inheritable; the child needs that to use them as its
    // standard streams.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Shared for writing too: a console host the system starts beside the program inherits
    // the handle and may hold it a moment after the program ends, which must not keep the
    // next run from making the log afresh.
    const HANDLE output = CreateFileW(log.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                log.string());
    const HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    const bool started = startProcess(program.c_str(), commandLine, true, CREATE_NO_WINDOW,
                                      cwd.c_str(), startup, process);
    // Read before CloseHandle, which could replace the error; it only matters when the start
    // failed.
    const DWORD error = GetLastError();
    // A started child has its own inherited copies, so closing these does not cut off its output.
    CloseHandle(output);
    if (input != INVALID_HANDLE_VALUE)
        CloseHandle(input);
    if (!started)
        throw std::system_error(static_cast<int>(error), std::system_category(), program.string());
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

std::vector<std::string> programArguments(int, char**) {
    int count = 0;
    // The words come as one block, freed by a single LocalFree. A null result gives an empty list,
    // and LocalFree accepts null.
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; words != nullptr && i < count; ++i) {
        const std::u8string text = std::filesystem::path(words[i]).u8string();
        args.emplace_back(text.begin(), text.end());
    }
    ::LocalFree(words);
    return args;
}

namespace {

// The console behind `stream`; none when it is redirected (to a file, a pipe or NUL,
// which _isatty also takes for a terminal).
HANDLE consoleOf(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool isTerminal(std::FILE* stream) {
    return consoleOf(stream) != nullptr;
}

std::size_t terminalWidth(std::FILE* stream) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const HANDLE console = consoleOf(stream);
    if (console == nullptr || !GetConsoleScreenBufferInfo(console, &info))
        return 0;
    // Both edges belong to the window, so columns 0 to 119 make 120. This is the visible width,
    // not that of the screen buffer.
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

void writeText(std::FILE* stream, std::string_view utf8) {
    const HANDLE console = consoleOf(stream);
    if (console == nullptr) {
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
        return;
    }
    // What the stream holds still goes first.
    std::fflush(stream);
    const std::wstring text = wide(std::string(utf8));
    for (std::size_t at = 0; at < text.size();) {
        DWORD written = 0;
        const std::size_t left = text.size() - at;
        const auto chunk = static_cast<DWORD>(left < 8192 ? left : 8192);
        // A call may write less than it was given, so the loop goes on from what was written;
        // stopping at zero keeps it from running forever.
        if (!WriteConsoleW(console, text.data() + at, chunk, &written, nullptr) || written == 0)
            return;
        at += written;
    }
}

}  // namespace orv::runtime
