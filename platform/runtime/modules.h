#pragma once
// The module list of a program: each module's start code runs in order before the
// program body, its end code in reverse order after it. A module's end code runs
// only when its start code has begun.
//
// Failures are reported as the run time reports them:
//  - a start or end code fails: the end code of every started module runs (the
//    failing module's first), then the box "Error" / "Runtime error 217 at XXXXXXXX";
//    exit code 217;
//  - the program body fails: the box "Application Error" /
//    "Exception <class> in module <program> at <address>.\n<message>", then the end
//    code; exit code 1.
//
// The end of a Windows session is the exception to the order: the system may end the
// process as soon as its windows have been told, so `halt` runs the end code at once,
// from inside the window message, and exits.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orv::runtime {

struct Module {
    const char* name;
    void (*start)() = nullptr;   // may be null: no start code
    void (*finish)() = nullptr;  // may be null: no end code
};

class ModuleList {
public:
    explicit ModuleList(std::vector<Module> modules) : modules_(std::move(modules)) {}

    // Runs start code, `body`, end code; returns the process exit code.
    template <typename Body>
    int run(Body&& body);

private:
    bool startAll();       // false after a failed start, end code already run
    bool finishStarted();  // false when an end code failed
    void reportRuntimeError() const;
    void reportApplicationError(const std::exception& error) const;
    void reportUnknownApplicationError() const;

    friend void halt();
    // The list whose `run` is under way, for `halt`.
    static inline ModuleList* running_ = nullptr;

    std::vector<Module> modules_;
    std::size_t started_ = 0;
    std::uint32_t failureAddress_ = 0;
};

// Runs the end code of every started module of the running list now and exits the
// process with the code `run` would return (0, or 217 after a failed end code).
// Returns, doing nothing, when no list runs.
void halt();

// "Runtime error 217 at 0040A1B2"
std::string runtimeErrorText(int exitCode, std::uint32_t address);

// The file name of the running program, without folder.
std::string programFileName();

template <typename Body>
int ModuleList::run(Body&& body) {
    struct Running {
        explicit Running(ModuleList* list) : previous(std::exchange(running_, list)) {}
        ~Running() { running_ = previous; }
        ModuleList* previous;
    } running(this);
    if (!startAll())
        return 217;
    try {
        body();
    } catch (const std::exception& error) {
        reportApplicationError(error);
        if (!finishStarted()) {
            reportRuntimeError();
            return 217;
        }
        return 1;
    } catch (...) {
        reportUnknownApplicationError();
        finishStarted();
        return 1;
    }
    if (!finishStarted()) {
        reportRuntimeError();
        return 217;
    }
    return 0;
}

}  // namespace orv::runtime
