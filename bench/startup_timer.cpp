// Start-up of the programs beside a minimal Qt program, on an X display (run it under
// xvfb-run; see startup.sh):
//
//   startup_timer ROUNDS LABEL=FOLDER=PROGRAM...
//
// Each round starts every program once, in turn, in its folder: the time is from fork
// to the first top-level window mapped on the screen; then the program gets a moment
// to paint and is stopped, and its peak resident memory is read. Rounds interleave the
// programs, so a busy machine slows them all alike. Prints, per program, the median
// and the quartiles of the time and the median peak memory, each as a ratio to the
// first program's.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string label;
    std::string folder;
    std::string path;
    std::vector<double> milliseconds;
    std::vector<double> peakMiB;
};

struct Run {
    double milliseconds;
    double peakMiB;
};

[[noreturn]] void die(const std::string& text) {
    std::fprintf(stderr, "startup_timer: %s\n", text.c_str());
    std::exit(1);
}

// Waits until a window is mapped as a child of the root, or the program ends.
bool waitForWindow(xcb_connection_t* x, pid_t child, Clock::time_point deadline) {
    const int fd = xcb_get_file_descriptor(x);
    while (Clock::now() < deadline) {
        while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{
            xcb_poll_for_event(x), &std::free}) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                return true;
        }
        if (::waitpid(child, nullptr, WNOHANG) == child)
            return false;
        pollfd wait{fd, POLLIN, 0};
        ::poll(&wait, 1, 5);
    }
    return false;
}

Run start(xcb_connection_t* x, const Program& program) {
    // Events left from the run before do not count.
    while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> old{xcb_poll_for_event(x),
                                                                          &std::free}) {
    }
    const Clock::time_point begun = Clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        die("cannot fork");
    if (child == 0) {
        if (::chdir(program.folder.c_str()) != 0)
            _exit(126);
        ::execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool shown = waitForWindow(x, child, begun + std::chrono::seconds(20));
    const Clock::time_point mapped = Clock::now();
    if (!shown) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        die(program.label + ": no window within 20 s");
    }
    // Time to paint the window, as a user would see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return {std::chrono::duration<double, std::milli>(mapped - begun).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_timer ROUNDS LABEL=FOLDER=PROGRAM...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string entry = argv[i];
        const std::size_t first = entry.find('=');
        const std::size_t second = entry.find('=', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            die("not LABEL=FOLDER=PROGRAM: " + entry);
        programs.push_back({entry.substr(0, first),
                            entry.substr(first + 1, second - first - 1),
                            entry.substr(second + 1),
                            {},
                            {}});
    }

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        die("no X display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    // One unmeasured round warms the file cache.
    for (int round = -1; round < rounds; ++round) {
        for (Program& program : programs) {
            const Run run = start(x, program);
            if (round >= 0) {
                program.milliseconds.push_back(run.milliseconds);
                program.peakMiB.push_back(run.peakMiB);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    xcb_disconnect(x);

    const double baseTime = quantile(programs.front().milliseconds, 0.5);
    const double baseMemory = quantile(programs.front().peakMiB, 0.5);
    std::printf("%-16s %9s %9s %9s %7s %10s %7s\n", "program", "median", "p25", "p75", "ratio",
                "peak MiB", "ratio");
    for (const Program& p : programs) {
        const double time = quantile(p.milliseconds, 0.5);
        const double memory = quantile(p.peakMiB, 0.5);
        std::printf("%-16s %7.1fms %7.1fms %7.1fms %7.2f %10.1f %7.2f\n", p.label.c_str(), time,
                    quantile(p.milliseconds, 0.25), quantile(p.milliseconds, 0.75), time / baseTime,
                    memory, memory / baseMemory);
    }
    std::printf("%d rounds, programs started in turn\n", rounds);
    return 0;
}
