// Child tasks: the registry, and the tasks every test program has.

#include "child_process.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <thread>

namespace orv::test {
namespace {

// The map is created on first use, so tasks defined in other source files can register before main
// in whatever order those files are initialized.
std::map<std::string, const ChildTask*, std::less<>>& registry() {
    static std::map<std::string, const ChildTask*, std::less<>> tasks;
    return tasks;
}

const ChildTask kExit("exit", [](const ChildArguments&) { return 0; });

const ChildTask kRunUntilEnded("run until ended", [](const ChildArguments&) -> int {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
});

}  // namespace

ChildTask::ChildTask(std::string_view name, Body body) : name_(name), body_(body) {
    // The map keeps a bare pointer and nothing removes it, so a task must live as long as the
    // program. With a repeated name, emplace keeps the first task.
    registry().emplace(name_, this);
}

int ChildTask::run(const ChildArguments& args) const {
    try {
        return body_(args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "child task %s: %s\n", name_.c_str(), error.what());
    } catch (...) {
        // In a forked child, an escaping exception would unwind into the test's own code and carry
        // on there as a second copy.
        std::fprintf(stderr, "child task %s: an exception\n", name_.c_str());
    }
    return 125;
}

const ChildTask* ChildTask::find(std::string_view name) {
    const auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

long endedProcessId() {
    ChildProcess child(kExit);
    child.wait();
    return child.id();
}

ChildProcess runningProcess() {
    return ChildProcess(kRunUntilEnded);
}

}  // namespace orv::test
