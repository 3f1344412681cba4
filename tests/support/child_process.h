#pragma once
// Work a test does in a process of its own: another program sharing a file, a process
// that has ended or still runs, memory counted apart from the test's. A task is a
// function of the test program, registered under a name before main runs; a child runs
// one task with UTF-8 arguments, in the test's current folder and environment, and the
// task's return value is the child's exit code.
//
// POSIX: the child is a fork of the test, which calls the task. Windows has no fork: the
// child is the test program started again (CreateProcessW) with the task's name and
// arguments on its command line, which the program's main hands to runChildTask; it
// starts with none of the test's state, so a task sets up what it needs itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::test {

using ChildArguments = std::vector<std::string>;

class ChildTask {
public:
    using Body = int (*)(const ChildArguments& args);
    // Define tasks at namespace scope, so the test program knows them before main.
    ChildTask(std::string_view name, Body body);
    ChildTask(const ChildTask&) = delete;
    ChildTask& operator=(const ChildTask&) = delete;

    const std::string& name() const { return name_; }
    // Runs the task; an exception escaping it makes exit code 125, its text on standard
    // error.
    int run(const ChildArguments& args) const;

    // The task registered under `name`, or nullptr.
    static const ChildTask* find(std::string_view name);

private:
    std::string name_;
    Body body_;
};

class ChildProcess {
public:
    // Starts `task` with `args`; throws std::runtime_error when the system cannot.
    explicit ChildProcess(const ChildTask& task, const ChildArguments& args = {});
    // A child still running is ended, then waited for.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    long id() const { return id_; }
    // Waits for the child to end: its exit code, or -1 when it was ended from outside.
    int wait();

private:
    // Ends the child at once and waits for it.
    void kill();

    long id_ = 0;
    std::intptr_t handle_ = 0;  // Windows: the process handle
    std::optional<int> code_;
};

// The id of a process that has ended and been waited for: it names no running process.
long endedProcessId();

// A child that runs until it is destroyed.
ChildProcess runningProcess();

// This process's peak resident memory so far, in KiB.
long peakMemoryKiB();

// For the test program's main: when the command line asks for a child task, runs it and
// returns its exit code.
std::optional<int> runChildTask(int argc, char** argv);

}  // namespace orv::test
