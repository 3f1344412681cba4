#pragma once
// The processes of a LibreOffice a test started (through the programs or the plugin),
// found by its pipe, and their end, for tests that must not leave an office behind.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/office.h"

namespace orv::test {

// The processes of an office, found by its pipe on their command line.
inline std::vector<pid_t> officeProcesses(const office::Connection& office) {
    const std::string mark = "pipe,name=" + office.pipe + ";";
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(cmdline)), {});
        std::ifstream stat(entry.path() / "stat");
        std::string pid, command, state;
        stat >> pid >> command >> state;
        if (line.find(mark) != std::string::npos && state != "Z")
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

// Ends the office at once, as a crash would; true when it has gone. Killed again each
// round: a process the office began meanwhile goes too.
inline bool killOffice(const office::Connection& office) {
    for (int i = 0; i < 200; ++i) {
        const std::vector<pid_t> running = officeProcesses(office);
        if (running.empty())
            return true;
        for (const pid_t pid : running) ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace orv::test
