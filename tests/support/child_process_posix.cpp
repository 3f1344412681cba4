// Child tasks on POSIX: forks of the test program.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "child_process.h"

namespace orv::test {

ChildProcess::ChildProcess(const ChildTask& task, const ChildArguments& args) {
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot start the child task " + task.name());
    if (child == 0)
        std::_Exit(task.run(args));  // nothing of the test's to flush or tear down twice
    id_ = child;
}

ChildProcess::~ChildProcess() {
    kill();
}

int ChildProcess::wait() {
    if (!code_) {
        int status = 0;
        while (::waitpid(static_cast<pid_t>(id_), &status, 0) < 0 && errno == EINTR) {
        }
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return *code_;
}

void ChildProcess::kill() {
    if (!code_)
        ::kill(static_cast<pid_t>(id_), SIGKILL);
    wait();
}

long peakMemoryKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::optional<int> runChildTask(int, char**) {
    return std::nullopt;  // children are forks, which start no program
}

}  // namespace orv::test
