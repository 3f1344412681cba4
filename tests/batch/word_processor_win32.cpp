// Windows: orvenda-word-server.exe registered in the test prefix for the case.

#include <gtest/gtest.h>

#include "platform/automation/platform_automation.h"
#include "tests/platform/wordserver/com/word_server_program.h"
#include "word_processor.h"

namespace orv::test {

void installWordProcessor() {
    const ServerRun registration = runServer(L"-RegServer");
    // A failed registration leaves only this function, before automation is installed.
    ASSERT_EQ(registration.exitCode, 0u) << registration.output;
    ole::installPlatformAutomation();
}

void removeWordProcessor() {
    // The server must be gone before its registration is. This check does not stop the function,
    // so the registration is removed even after a failure.
    EXPECT_TRUE(waitUntilGone()) << "the server stays after its last client";
    const ServerRun removal = runServer(L"-UnregServer");
    EXPECT_EQ(removal.exitCode, 0u) << removal.output;
}

}  // namespace orv::test
