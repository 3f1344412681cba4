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
#include "tests/support/office_processes.h"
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

// The test program's office's processes, and its end.
inline std::vector<pid_t> officeProcesses() {
    return officeProcesses(testOffice());
}
inline bool killOffice() {
    return killOffice(testOffice());
}

inline office::OfficeBackend& officeBackend() {
    return *orvenda_office_backend(office::kOfficeInterface);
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
