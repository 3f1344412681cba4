// Child tasks on Windows: the test program started again, its command line naming the
// task and its arguments.

#include <windows.h>
// After windows.h, which it builds on.
#include <psapi.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "child_process.h"
#include "platform/runtime/command_line_win32.h"
#include "platform/runtime/process.h"
#include "tests/support/test_support.h"

namespace orv::test {
namespace {

// The test program's first argument when it is started as a child.
constexpr std::string_view kTaskFlag = "--orvenda-child-task";

// GetModuleFileNameW returns the full buffer size when the path does not fit, so only a length
// below the size means a whole path. Otherwise the buffer doubles, from 260 characters to 520 and
// so on, and the call is made again.
std::wstring thisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), path.size());
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The test's standard error, for the child to write to as well (a failing child can then
// say why in the test's log); null when it has none to share.
HANDLE inheritableErrors() {
    HANDLE copy = nullptr;
    const HANDLE errors = ::GetStdHandle(STD_ERROR_HANDLE);
    // A child can inherit only a handle marked inheritable, hence the copy made with TRUE. The
    // caller owns the copy and must close it.
    if (errors == nullptr || errors == INVALID_HANDLE_VALUE ||
        !::DuplicateHandle(::GetCurrentProcess(), errors, ::GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

}  // namespace

ChildProcess::ChildProcess(const ChildTask& task, const ChildArguments& args) {
    const std::wstring program = thisProgram();
    // Flag, task name, then arguments: runChildTask reads the words back in this order.
    std::wstring commandLine = runtime::quotedArgument(program) + L" " +
                               utf8Path(kTaskFlag).wstring() + L" " +
                               runtime::quotedArgument(utf8Path(task.name()).wstring());
    for (const std::string& arg : args)
        commandLine += L" " + runtime::quotedArgument(utf8Path(arg).wstring());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const HANDLE errors = inheritableErrors();
    if (errors != nullptr) {
        // With this flag the child takes its standard handles from startup, so its ordinary output
        // goes to the error stream too.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = errors;
        startup.hStdError = errors;
    }
    PROCESS_INFORMATION process{};
    const bool started = runtime::startProcess(program.c_str(), commandLine, errors != nullptr, 0,
                                               nullptr, startup, process);
    // Read before CloseHandle, which may replace the last error.
    const DWORD error = ::GetLastError();
    if (errors != nullptr)
        ::CloseHandle(errors);
    if (!started)
        throw std::runtime_error("cannot start the child task " + task.name() + " (error " +
                                 std::to_string(error) + ")");
    ::CloseHandle(process.hThread);
    // The process handle stays open for wait() and kill(); the destructor closes it after the last
    // use.
    id_ = static_cast<long>(process.dwProcessId);
    handle_ = reinterpret_cast<std::intptr_t>(process.hProcess);
}

ChildProcess::~ChildProcess() {
    kill();
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

int ChildProcess::wait() {
    if (!code_) {
        const HANDLE process = reinterpret_cast<HANDLE>(handle_);
        ::WaitForSingleObject(process, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process, &code);
        code_ = static_cast<int>(code);
    }
    return *code_;
}

// TerminateProcess fails on a process that has already ended, so -1 is recorded only when this
// call did the ending; otherwise wait() reads the exit code the child left. Termination is only
// begun by the call, so the process is waited for before going on.
void ChildProcess::kill() {
    if (code_)
        return;
    const HANDLE process = reinterpret_cast<HANDLE>(handle_);
    const bool ended = ::TerminateProcess(process, 0) != 0;
    ::WaitForSingleObject(process, INFINITE);
    if (ended)
        code_ = -1;
    wait();
}

long peakMemoryKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

std::optional<int> runChildTask(int argc, char** argv) {
    const std::vector<std::string> words = runtime::programArguments(argc, argv);
    // The words start after the program's name: flag, "sum", "1", "2" runs the task "sum" with
    // {"1", "2"}. Without the flag the empty result lets main go on to GoogleTest.
    if (words.size() < 2 || words[0] != kTaskFlag)
        return std::nullopt;
    const ChildTask* task = ChildTask::find(words[1]);
    if (task == nullptr)
        return 126;
    return task->run(ChildArguments(words.begin() + 2, words.end()));
}

}  // namespace orv::test
