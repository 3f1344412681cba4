#include "platform/runtime/modules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/io_error.h"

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
    testing::internal::CaptureStderr();
    ModuleList modules({{"a", startA, endA}, {"f", failStart, endF}, {"b", startB, endB}});
    EXPECT_EQ(modules.run([] { trace += " body "; }), 217);
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_EQ(trace, "+A+F-F-A");
    EXPECT_EQ(box.rfind("Error: Runtime error 217 at ", 0), 0u) << box;
    EXPECT_EQ(box.size(), std::string("Error: Runtime error 217 at 0040A1B2\n").size()) << box;
}

TEST(ModuleList, FailedEndStillRunsTheRest) {
    trace.clear();
    testing::internal::CaptureStderr();
    ModuleList modules({{"a", startA, endA}, {"x", nullptr, failEnd}, {"b", startB, endB}});
    EXPECT_EQ(modules.run([] {}), 217);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Runtime error 217"), std::string::npos);
    EXPECT_EQ(trace, "+A+B-B-X-A");
}

TEST(ModuleList, BodyExceptionIsAnApplicationError) {
    trace.clear();
    testing::internal::CaptureStderr();
    ModuleList modules({{"a", startA, endA}});
    EXPECT_EQ(modules.run([] { throw IoError(100, "Read beyond end of file"); }), 1);
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_EQ(trace, "+A-A");
    EXPECT_NE(
        box.find("Application Error: Exception IoError in module " + programFileName() + " at "),
        std::string::npos)
        << box;
    EXPECT_NE(box.find(". Read beyond end of file"), std::string::npos) << box;
}

TEST(RuntimeErrorText, RightAlignsTheCode) {
    EXPECT_EQ(runtimeErrorText(217, 0x0040ABCD), "Runtime error 217 at 0040ABCD");
}

}  // namespace
}  // namespace orv::runtime
