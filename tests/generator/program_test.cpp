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

TEST(Program, AnExportedUnitThatDoesNotReadEndsItBeforeAnyWindowWritingNothing) {
    orv::test::TempWorkspace workspace;
    const test::FreshSettings settings;
    // The unit the roster editor exports, with one line broken.
    std::string unit = orv::test::readFile(ORVENDA_DEFAULT_ROSTER_UNIT);
    const std::size_t line5 = unit.find("  CONST\r\n");
    ASSERT_NE(line5, std::string::npos);
    unit.replace(line5, 7, "  KONST");
    orv::test::writeFile("text_fam.pas", unit);
    const fs::path errors = workspace.root() / "errors.txt";
    EXPECT_EQ(orv::test::runProgram(ORVENDA_GENERATOR_PROGRAM, errors), 1);
    // The box, as one line on standard error: the file in full, the line, what is wrong.
    const std::string box = orv::test::readFile(errors);
    const std::u8string file = fs::absolute("text_fam.pas").u8string();
    EXPECT_NE(box.find("Orvenda_5a: The roster exported by the roster editor cannot be read. "
                       "File: " +
                       std::string(file.begin(), file.end()) +
                       " Line 5: expected \"  CONST\", found \"  KONST\" Nothing was changed."),
              std::string::npos)
        << box;
    // No module started: neither the settings nor the table were written.
    EXPECT_TRUE(test::storedBinary("pecats").empty());
    EXPECT_FALSE(fs::exists(workspace.cwd() / u8"_Задание"));
    EXPECT_FALSE(fs::exists(workspace.machine() / "drive_c"));
    EXPECT_EQ(orv::test::readFile("text_fam.pas"), unit);
}

}  // namespace
}  // namespace orv::generator
