// The program Orvenda_5a itself, where it ends before its message loop: a start that
// fails ends with the run time's report and the end code of the modules started.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace orv::generator {
namespace {

namespace fs = std::filesystem;

// Runs the program in the current folder; its standard error goes to `errors`.
int runProgram(const fs::path& errors) {
    const std::string command =
        "'" + std::string(ORVENDA_GENERATOR_PROGRAM) + "' 2> '" + errors.string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, WithoutTheTableFileItEndsWithRuntimeError217AfterStoringTheSettings) {
    test::TempWorkspace workspace;
    EXPECT_EQ(runProgram(workspace.root() / "errors.txt"), 217);
    const std::string errors = test::readFile(workspace.root() / "errors.txt");
    EXPECT_NE(errors.find("Error: Runtime error 217 at "), std::string::npos) << errors;
    // The settings had started, so their end code stored them.
    const std::string hive = test::readFile(workspace.machine() / "HKLM.reg");
    EXPECT_NE(hive.find("\"pecats\"=hex:00,00,00,00,00,00,f0,3f"), std::string::npos) << hive;
    EXPECT_NE(hive.find("\"zadan\"=dword:00000002"), std::string::npos) << hive;
}

}  // namespace
}  // namespace orv::generator
