// The program Orvenda_5a itself, where it ends before its message loop: a start that
// fails ends with the run time's report and the end code of the modules started.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "stored_settings.h"
#include "tests/support/boxes.h"
#include "tests/support/test_support.h"

namespace orv::generator {
namespace {

namespace fs = std::filesystem;

TEST(Program, WithoutTheTableFileItEndsWithRuntimeError217AfterStoringTheSettings) {
    orv::test::TempWorkspace workspace;
    const test::FreshSettings settings;
    const fs::path errors = workspace.root() / "errors.txt";
    EXPECT_EQ(orv::test::runProgram(ORVENDA_GENERATOR_PROGRAM, errors), 217);
    EXPECT_TRUE(runtime::ReportsRuntimeError217(orv::test::readFile(errors)));
    // The settings had started, so their end code stored them.
    const std::vector<std::uint8_t> one = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f};
    EXPECT_EQ(test::storedBinary("pecats"), one);
    EXPECT_EQ(test::storedInteger("zadan"), 2);
}

}  // namespace
}  // namespace orv::generator
