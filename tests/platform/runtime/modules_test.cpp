/*
 * Checks in what order a ModuleList runs start code, body and end code, and which exit code comes
 * back after a failure at each stage. The start and end functions append marks to one shared
 * string, so a test that runs a list in this process clears it first and then compares the whole
 * sequence. Since halt ends the process, that case runs in a child, which hands its trace back
 * through a file.
 */
#include "platform/runtime/modules.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "common/io_error.h"
#include "tests/support/boxes.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace orv::runtime {
namespace {

std::string trace;
void startA() {
    trace += "+A";
}
void endA() {
    trace += "-A";
}
void startB() {
    trace += "+B";
}
void endB() {
    trace += "-B";
}
void failStart() {
    trace += "+F";
    throw IoError(2, "File not found");
}
void endF() {
    trace += "-F";
}
void failEnd() {
    trace += "-X";
    throw IoError(5, "File access denied");
}

TEST(ModuleList, StartsInOrderAndEndsInReverse) {
    trace.clear();
    ModuleList modules({{"a", startA, endA}, {"b", startB, endB}});
    EXPECT_EQ(modules.run([] { trace += " body "; }), 0);
    EXPECT_EQ(trace, "+A+B body -B-A");
}

// The module whose start threw gets its end code run as well, so -F comes before -A. The body and
// module b, which was never started, leave no marks, and the run returns 217.
TEST(ModuleList, FailedStartEndsStartedModulesFailingOneFirst) {
    trace.clear();
    BoxRecorder boxes;
    ModuleList modules({{"a", startA, endA}, {"f", failStart, endF}, {"b", startB, endB}});
    EXPECT_EQ(modules.run([] { trace += " body "; }), 217);
    EXPECT_EQ(trace, "+A+F-F-A");
    EXPECT_TRUE(IsRuntimeError217(boxes.boxes()));
}

TEST(ModuleList, FailedEndStillRunsTheRest) {
    trace.clear();
    BoxRecorder boxes;
    // A null start code is allowed: x leaves no mark on the way in. Its end code throws between -B
    // and -A, and -A must still follow.
    ModuleList modules({{"a", startA, endA}, {"x", nullptr, failEnd}, {"b", startB, endB}});
    EXPECT_EQ(modules.run([] {}), 217);
    EXPECT_TRUE(IsRuntimeError217(boxes.boxes()));
    EXPECT_EQ(trace, "+A+B-B-X-A");
}

TEST(ModuleList, BodyExceptionIsAnApplicationError) {
    trace.clear();
    BoxRecorder boxes;
    ModuleList modules({{"a", startA, endA}});
    // An exception from the body gives 1, not the 217 of a failing start or end code, and the end
    // code still runs.
    EXPECT_EQ(modules.run([] { throw IoError(100, "Read beyond end of file"); }), 1);
    EXPECT_EQ(trace, "+A-A");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const ShownBox& box = boxes.boxes()[0];
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.icon, BoxIcon::Stop);
    // The program's file name goes into a pattern, so its dots are escaped to match only dots. The
    // address differs from build to build and is checked only for its form, eight upper-case hex
    // digits.
    EXPECT_TRUE(std::regex_match(
        box.text, std::regex("Exception IoError in module " +
                             std::regex_replace(programFileName(), std::regex("\\."), "\\.") +
                             " at [0-9A-F]{8}\\.\n"
                             "Read beyond end of file")))
        << box.text;
}

// halt ends the process: a child runs the list, and the module whose end code runs last
// writes the trace to the file named by the first argument.
std::string traceFile;
void recordTrace() {
    test::writeFile(test::utf8Path(traceFile), trace);
}

const test::ChildTask haltInBody("halt-in-body", [](const test::ChildArguments& args) {
    traceFile = args.at(0);
    const bool failingEnd = args.at(1) == "failing-end";
    // First in the list means last to end, so the trace already holds -A when it is written out.
    ModuleList modules({{"record", nullptr, recordTrace},
                        {"a", startA, endA},
                        {"x", nullptr, failingEnd ? failEnd : nullptr},
                        {"b", startB, endB}});
    modules.run([] {
        trace += " body ";
        halt();
        // This mark would turn up in the trace file if halt came back to the body.
        trace += " after ";
    });
    return 99;  // not reached while halt ends the process
});

TEST(ModuleList, HaltRunsTheEndCodeAndExits) {
    test::TempWorkspace workspace;
    const struct {
        const char* endCode;
        int exitCode;
        const char* trace;
    } cases[] = {
        {"plain", 0, "+A+B body -B-A"},
        {"failing-end", 217, "+A+B body -B-X-A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endCode);
        // The child works in the test's current folder, the workspace's.
        test::ChildProcess child(haltInBody, {"trace.txt", c.endCode});
        EXPECT_EQ(child.wait(), c.exitCode);
        EXPECT_EQ(test::readFile(workspace.cwd() / "trace.txt"), c.trace);
    }
}

// With no run in progress halt has to return, or this test program would end here. The second call
// shows that a finished run leaves nothing behind to end again: -A appears once.
TEST(ModuleList, HaltOutsideARunReturns) {
    trace.clear();
    halt();
    ModuleList modules({{"a", startA, endA}});
    EXPECT_EQ(modules.run([] {}), 0);
    halt();  // the run has ended
    EXPECT_EQ(trace, "+A-A");
}

TEST(RuntimeErrorText, RightAlignsTheCode) {
    // The address is padded with zeros to eight hex digits, so 0x0040ABCD keeps its two leading
    // zeros.
    EXPECT_EQ(runtimeErrorText(217, 0x0040ABCD), "Runtime error 217 at 0040ABCD");
}

}  // namespace
}  // namespace orv::runtime
