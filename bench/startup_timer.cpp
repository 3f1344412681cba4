// Start-up of the programs beside a minimal Qt program, on an X display (run it under
// xvfb-run; see startup.sh):
//
//   startup_timer ROUNDS LABEL[@BASE[,BASE...]]=FOLDER=PROGRAM[ ARGUMENT...]...
//
// Each round starts every program once, in turn, in its folder: the time is from fork
// to the first drawing on the screen after the program's first top-level window was
// mapped (its first paint, seen through the DAMAGE extension on the root window); then
// the program gets a moment and is stopped, and its peak resident memory is read.
// Rounds interleave the programs, so a busy machine slows them all alike. Prints, per
// program, the median and the quartiles of the time and the median peak memory, each
// as a ratio to those of each entry labelled BASE (without @BASE: the first entry).

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string label;
    std::vector<std::string> bases;  // the labels of the entries it is compared with
    std::string folder;
    std::vector<std::string> command;  // the program and its arguments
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

struct Screen {
    xcb_connection_t* x = nullptr;
    xcb_damage_damage_t damage = 0;  // each drawing anywhere on the root window
    std::uint8_t damageNotify = 0;   // the DamageNotify event code
};

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// A request that does nothing: damage events numbered below its sequence number were
// made before the server came to it.
std::uint16_t mark(const Screen& screen) {
    const xcb_void_cookie_t cookie = xcb_no_operation(screen.x);
    xcb_flush(screen.x);
    return static_cast<std::uint16_t>(cookie.sequence);
}

// Waits until a window is mapped as a child of the root and drawn into after that, or
// the program ends; returns when it was drawn into. Drawing by the server itself when
// a program moves its window after showing it (the roster editor centres its splash on
// activation: the root's background shows again, the window's unpainted bits are
// copied) does not count: it comes with the move.
std::optional<Clock::time_point> waitForPaint(const Screen& screen, pid_t child,
                                              Clock::time_point deadline) {
    const int fd = xcb_get_file_descriptor(screen.x);
    bool mapped = false;
    std::uint16_t counted = mark(screen);
    // Should the program have painted before the server came to the mark, no more
    // drawing comes: the last drawing passed over then stands for the paint.
    std::optional<Clock::time_point> passedOver;
    while (Clock::now() < deadline) {
        while (Event event{xcb_poll_for_event(screen.x), &std::free}) {
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY || (type == XCB_CONFIGURE_NOTIFY && mapped)) {
                mapped = true;
                counted = mark(screen);
            } else if (type == screen.damageNotify && mapped) {
                if (static_cast<std::int16_t>(event->sequence - counted) >= 0)
                    return Clock::now();
                passedOver = Clock::now();
            }
        }
        if (passedOver && Clock::now() - *passedOver > std::chrono::seconds(1))
            return passedOver;
        if (::waitpid(child, nullptr, WNOHANG) == child)
            return std::nullopt;
        pollfd wait{fd, POLLIN, 0};
        ::poll(&wait, 1, 5);
    }
    return std::nullopt;
}

Run start(const Screen& screen, const Program& program) {
    // Events left from the run before do not count.
    std::free(xcb_get_input_focus_reply(screen.x, xcb_get_input_focus(screen.x), nullptr));
    while (Event old{xcb_poll_for_event(screen.x), &std::free}) {
    }
    std::vector<char*> argv;
    for (const std::string& word : program.command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point begun = Clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        die("cannot fork");
    if (child == 0) {
        if (::chdir(program.folder.c_str()) != 0)
            _exit(126);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    const std::optional<Clock::time_point> painted =
        waitForPaint(screen, child, begun + std::chrono::seconds(20));
    if (!painted) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        die(program.label + ": no window painted within 20 s");
    }
    // A moment more, as a user would look at the window.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return {std::chrono::duration<double, std::milli>(*painted - begun).count(),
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
        std::fprintf(stderr,
                     "usage: startup_timer ROUNDS LABEL[@BASE]=FOLDER=PROGRAM[ ARG...]...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string entry = argv[i];
        const std::size_t first = entry.find('=');
        const std::size_t second = entry.find('=', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            die("not LABEL[@BASE]=FOLDER=PROGRAM[ ARG...]: " + entry);
        Program program;
        program.label = entry.substr(0, first);
        if (const std::size_t at = program.label.find('@'); at != std::string::npos) {
            std::istringstream bases(program.label.substr(at + 1));
            for (std::string base; std::getline(bases, base, ',');) program.bases.push_back(base);
            program.label.resize(at);
        }
        program.folder = entry.substr(first + 1, second - first - 1);
        std::istringstream words(entry.substr(second + 1));
        for (std::string word; words >> word;) program.command.push_back(word);
        programs.push_back(std::move(program));
    }
    for (Program& p : programs) {
        if (p.bases.empty())
            p.bases.push_back(programs.front().label);
        for (const std::string& base : p.bases) {
            if (std::none_of(programs.begin(), programs.end(),
                             [&](const Program& q) { return q.label == base; }))
                die(p.label + ": no entry " + base + " to compare with");
        }
    }

    Screen screen;
    screen.x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(screen.x))
        die("no X display");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(screen.x, &xcb_damage_id);
    if (damage == nullptr || !damage->present)
        die("the X server has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(screen.x, xcb_damage_query_version(screen.x, 1, 1),
                                             nullptr));
    screen.damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    const xcb_screen_t* display = xcb_setup_roots_iterator(xcb_get_setup(screen.x)).data;
    const xcb_window_t root = display->root;
    // The pointer to the far corner, away from every window: a window appearing under
    // it would make the server redraw the pointer, which counts as drawing.
    xcb_warp_pointer(screen.x, XCB_NONE, root, 0, 0, 0, 0,
                     static_cast<std::int16_t>(display->width_in_pixels - 1),
                     static_cast<std::int16_t>(display->height_in_pixels - 1));
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;  // maps and moves
    xcb_change_window_attributes(screen.x, root, XCB_CW_EVENT_MASK, &mask);
    screen.damage = xcb_generate_id(screen.x);
    xcb_damage_create(screen.x, screen.damage, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(screen.x);

    // One unmeasured round warms the file cache.
    for (int round = -1; round < rounds; ++round) {
        for (Program& program : programs) {
            const Run run = start(screen, program);
            if (round >= 0) {
                program.milliseconds.push_back(run.milliseconds);
                program.peakMiB.push_back(run.peakMiB);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    xcb_disconnect(screen.x);

    const auto medianOf = [&](const std::string& label, std::vector<double> Program::*values) {
        for (const Program& p : programs) {
            if (p.label == label)
                return quantile(p.*values, 0.5);
        }
        return 0.0;
    };
    std::printf("%-16s %9s %9s %9s %7s %10s %7s  %s\n", "program", "median", "p25", "p75", "ratio",
                "peak MiB", "ratio", "against");
    for (const Program& p : programs) {
        const double time = quantile(p.milliseconds, 0.5);
        const double memory = quantile(p.peakMiB, 0.5);
        for (const std::string& base : p.bases) {
            std::printf("%-16s %7.1fms %7.1fms %7.1fms %7.2f %10.1f %7.2f  %s\n", p.label.c_str(),
                        time, quantile(p.milliseconds, 0.25), quantile(p.milliseconds, 0.75),
                        time / medianOf(base, &Program::milliseconds), memory,
                        memory / medianOf(base, &Program::peakMiB), base.c_str());
        }
    }
    std::printf("%d rounds, programs started in turn\n", rounds);
    return 0;
}
