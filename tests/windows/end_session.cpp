// Ends a program as Windows ends a session, for the installer test:
//   orvenda-end-session PROGRAM [ARGUMENT...]
// starts PROGRAM (its command line as given, in the current folder), waits until it has
// a visible window and waits for input, asks each of its top-level windows whether the
// session may end (WM_QUERYENDSESSION), tells them that it ends (WM_ENDSESSION), and
// waits for the program to exit. As Windows may, it ends a program that still runs once
// every window has answered WM_ENDSESSION: a program must have written what it keeps
// by then. The exit code is the program's, 121 for a program ended so; a step that
// fails prints why and gives 120.

#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime/command_line_win32.h"

namespace {

constexpr DWORD kStartTimeoutMs = 60'000;
constexpr UINT kAnswerTimeoutMs = 30'000;
constexpr DWORD kEndTimeoutMs = 60'000;
constexpr int kFailed = 120;
constexpr UINT kEndedBySession = 121;

// The program's command line: this program's arguments, each quoted again.
std::wstring programCommandLine() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring line;
    for (int i = 1; args != nullptr && i < count; ++i)
        line += (line.empty() ? L"" : L" ") + orv::runtime::quotedArgument(args[i]);
    LocalFree(args);
    return line;
}

struct ProcessWindows {
    DWORD process;
    std::vector<HWND> windows;
    bool visible = false;
};

ProcessWindows topLevelWindows(DWORD process) {
    ProcessWindows found{process, {}};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& found = *reinterpret_cast<ProcessWindows*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == found.process) {
                found.windows.push_back(window);
                found.visible = found.visible || IsWindowVisible(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

int fail(const char* what) {
    std::fprintf(stderr, "orvenda-end-session: %s (error %lu)\n", what, GetLastError());
    return kFailed;
}

}  // namespace

int main() {
    std::wstring command = programCommandLine();
    if (command.empty())
        return fail("usage: orvenda-end-session PROGRAM [ARGUMENT...]");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!orv::runtime::startProcess(nullptr, command, false, 0, nullptr, startup, started))
        return fail("cannot start the program");
    CloseHandle(started.hThread);
    const HANDLE process = started.hProcess;

    // Up: a window shown and the program waiting for input.
    ProcessWindows windows{started.dwProcessId, {}};
    const ULONGLONG startDeadline = GetTickCount64() + kStartTimeoutMs;
    for (;;) {
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
            return fail("the program ended before it showed a window");
        WaitForInputIdle(process, 1000);
        windows = topLevelWindows(started.dwProcessId);
        if (windows.visible)
            break;
        if (GetTickCount64() > startDeadline)
            return fail("the program showed no window");
        Sleep(100);
    }

    for (HWND window : windows.windows) {
        DWORD_PTR mayEnd = TRUE;
        if (SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG,
                                kAnswerTimeoutMs, &mayEnd) != 0 &&
            mayEnd == FALSE)
            return fail("the program refused the end of the session");
    }
    // The program may exit while it is told: the windows that follow are then gone.
    bool answeredAll = true;
    for (HWND window : windows.windows)
        answeredAll = SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG,
                                          kAnswerTimeoutMs, nullptr) != 0 &&
                      answeredAll;
    if (answeredAll && WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
        // Every window has answered and the program still runs: Windows now ends it, and
        // so does this test, whatever it had still to write.
        TerminateProcess(process, kEndedBySession);
        std::fprintf(stderr,
                     "orvenda-end-session: the program still ran when every window had been "
                     "told; ended (exit code %d)\n",
                     kEndedBySession);
    }

    if (WaitForSingleObject(process, kEndTimeoutMs) != WAIT_OBJECT_0)
        return fail("the program did not end");
    DWORD code = kFailed;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
}
