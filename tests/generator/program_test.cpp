// The program Orvenda_5a itself, where it ends before its message loop: a start that
// fails ends with the run time's report and the end code of the modules started.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/boxes.h"
#include "tests/support/test_support.h"

namespace orv::generator {
namespace {

namespace fs = std::filesystem;

TEST(Program, WithoutTheTableFileItEndsWithRuntimeError217AfterStoringTheSettings) {
    test::TempWorkspace workspace;
    const fs::path errors = workspace.root() / "errors.txt";
    EXPECT_EQ(test::runProgram(ORVENDA_GENERATOR_PROGRAM, errors), 217);
    EXPECT_TRUE(runtime::ReportsRuntimeError217(test::readFile(errors)));
    // The settings had started, so their end code stored them.
    const std::string hive = test::readFile(workspace.machine() / "HKLM.reg");
    EXPECT_NE(hive.find("\"pecats\"=hex:00,00,00,00,00,00,f0,3f"), std::string::npos) << hive;
    EXPECT_NE(hive.find("\"zadan\"=dword:00000002"), std::string::npos) << hive;
}

}  // namespace
}  // namespace orv::generator
