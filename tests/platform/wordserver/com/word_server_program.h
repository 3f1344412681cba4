#pragma once
// orvenda-word-server.exe as the tests run it under Wine: the program started with one
// option (its registration and removal), and whether a server is in the running object
// table. ORVENDA_WORD_SERVER names the built server program.

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/automation.h"
#include "platform/runtime/command_line_win32.h"
#include "tests/support/test_support.h"

#include <windows.h>

namespace orv::test {

namespace fs = std::filesystem;

struct ServerRun {
    DWORD exitCode = 0;
    std::string output;
};

// Runs the server program with one option and collects what it writes. Into a file,
// not a pipe: a program Wine starts on the side (the first time in a prefix) inherits
// the handle, and a pipe would then never end.
inline ServerRun runServer(const wchar_t* option) {
    static int runs = 0;
    const fs::path output = scratchFolder() / ("server-run-" + std::to_string(processId()) + "-" +
                                               std::to_string(++runs) + ".txt");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("no output file");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring line = L"\"" + utf8Path(ORVENDA_WORD_SERVER).wstring() + L"\" " + option;
    PROCESS_INFORMATION process{};
    const bool started = runtime::startProcess(nullptr, line, true, 0, nullptr, startup, process);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!started)
        throw std::runtime_error("cannot start the server (error " + std::to_string(error) + ")");
    ServerRun run;
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.output = readFile(output);
    fs::remove(output);
    return run;
}

inline std::string wordClassId() {
    return ole::comRuntime().classIdFromProgId("Word.Application");
}

// Whether a server is in the running object table now.
inline bool serverRunning() {
    ole::DispatchPtr running;
    return ole::comRuntime().getActiveObject(wordClassId(), running) != MK_E_UNAVAILABLE;
}

inline bool waitUntilGone() {
    for (int i = 0; i < 200; ++i) {
        if (!serverRunning())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace orv::test
