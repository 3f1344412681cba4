#include "platform/runtime/modules.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "common/io_error.h"
#include "tests/support/boxes.h"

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
    ModuleList modules({{"a", startA, endA}, {"x", nullptr, failEnd}, {"b", startB, endB}});
    EXPECT_EQ(modules.run([] {}), 217);
    EXPECT_TRUE(IsRuntimeError217(boxes.boxes()));
    EXPECT_EQ(trace, "+A+B-B-X-A");
}

TEST(ModuleList, BodyExceptionIsAnApplicationError) {
    trace.clear();
    BoxRecorder boxes;
    ModuleList modules({{"a", startA, endA}});
    EXPECT_EQ(modules.run([] { throw IoError(100, "Read beyond end of file"); }), 1);
    EXPECT_EQ(trace, "+A-A");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const ShownBox& box = boxes.boxes()[0];
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.icon, BoxIcon::Stop);
    EXPECT_TRUE(std::regex_match(
        box.text, std::regex("Exception IoError in module " +
                             std::regex_replace(programFileName(), std::regex("\\."), "\\.") +
                             " at [0-9A-F]{8}\\.\n"
                             "Read beyond end of file")))
        << box.text;
}

TEST(RuntimeErrorText, RightAlignsTheCode) {
    EXPECT_EQ(runtimeErrorText(217, 0x0040ABCD), "Runtime error 217 at 0040ABCD");
}

}  // namespace
}  // namespace orv::runtime
