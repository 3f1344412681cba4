#pragma once
// The test program's LibreOffice as "Word.Application" (cases registered with
// orvenda_add_test(... OFFICE)): one office per test program, reached over the pipe of
// the machine folder the test launcher gives the program. The first case starts it,
// the others attach to it; OfficeProcess.End, run after the last case, ends it. Each
// case still works in a workspace of its own. Include in one source file per program.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/automation/automation_office.h"
#include "platform/automation/office.h"
#include "platform/runtime/paths.h"
#include "tests/support/test_support.h"

namespace orv::test {

// The office of the machine folder the test launcher gives the program (beside it, as
// PROGRAM.machine), whatever machine folder a case, or a program a case starts, has made
// its own since.
inline const office::Connection& testOffice() {
    static const office::Connection connection = [] {
        office::Connection c =
            ole::officeConnection(utf8Path(cp1251::toUtf8(runtime::programPath()) + ".machine"));
        c.headless = true;
        return c;
    }();
    return connection;
}

inline office::OfficeBackend& officeBackend() {
    return *orvenda_office_backend(office::kOfficeInterface);
}

// The processes of the test program's office, found by its pipe on their command line.
inline std::vector<pid_t> officeProcesses(const office::Connection& office = testOffice()) {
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
inline bool killOffice(const office::Connection& office = testOffice()) {
    for (int i = 0; i < 200; ++i) {
        const std::vector<pid_t> running = officeProcesses(office);
        if (running.empty())
            return true;
        for (const pid_t pid : running) ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A case with the office installed as the object system.
class OfficeTest : public ::testing::Test {
protected:
    OfficeTest() {
        unsetEnv("DISPLAY");
        unsetEnv("WAYLAND_DISPLAY");
        installOffice();
    }
    ~OfficeTest() override { ole::installComRuntime(nullptr); }

    // A fresh object system over the office: nothing added through it yet.
    void installOffice() {
        runtime = std::make_unique<ole::OfficeComRuntime>(officeBackend(), connection);
        ole::installComRuntime(runtime.get());
    }

    const office::Connection& connection = testOffice();
    TempWorkspace workspace;
    std::unique_ptr<ole::OfficeComRuntime> runtime;
};

TEST(OfficeProcess, End) {
    EXPECT_TRUE(killOffice()) << ::testing::PrintToString(officeProcesses());
}

}  // namespace orv::test
