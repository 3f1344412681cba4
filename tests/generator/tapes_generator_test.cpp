#include <gtest/gtest.h>

#include <filesystem>

#include "common/cp1251.h"
#include "common/io_error.h"
#include "table_editor/tapes.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace orv::tapes {
namespace {

using test::readFile;
using test::writeFile;

// The generator's table file lies in "_Задание" below its current directory.
TEST(GeneratorTable, LivesInTheTaskFolderBelowTheCurrentDirectory) {
    EXPECT_EQ(cp1251::toUtf8(TableFileName), "_Задание\\zadan3.txt");
    test::TempWorkspace ws;
    const std::filesystem::path folder = ws.cwd() / u8"_Задание";
    std::filesystem::create_directories(folder);

    // No file: the start fails and the save at the end leaves thirty empty variants.
    EXPECT_THROW(LoadTable(), IoError);
    SaveTable();
    EXPECT_TRUE(test::SameBytes(readFile(folder / "zadan3.txt"), std::string(9090, '\0')));

    std::string file(9090, '\0');
    file[3 * 303] = 5;
    file.replace(3 * 303 + 1, 6, "Boiler");
    writeFile(folder / "zadan3.txt", file);
    LoadTable();
    EXPECT_EQ(GetObjekt(4), "Boile");
    SaveTable();
    EXPECT_TRUE(test::SameBytes(readFile(folder / "zadan3.txt"), file));
    EXPECT_FALSE(std::filesystem::exists(ws.cwd() / "zadan3.txt"));
}

// The generator holds exactly what it read: written back over a table that another
// program (the table editor) saved meanwhile, it would undo that save.
TEST(GeneratorTable, ExitKeepsATableChangedByAnotherProgram) {
    test::TempWorkspace ws;
    const std::filesystem::path folder = ws.cwd() / u8"_Задание";
    std::filesystem::create_directories(folder);
    const std::filesystem::path table = folder / "zadan3.txt";
    std::string read(9090, '\0');
    read.replace(1, 4, "Pump");
    read[0] = 4;
    std::string newer = read;
    newer.replace(1, 4, "Fans");

    // Replaced by a save of the editor.
    writeFile(table, read);
    LoadTable();
    writeFile(folder / "other", newer);
    std::filesystem::rename(folder / "other", table);
    SaveTable();
    EXPECT_TRUE(test::SameBytes(readFile(table), newer));

    // Rewritten in place within the same tick of a coarse clock.
    writeFile(table, read);
    const auto stamp = std::filesystem::last_write_time(table);
    LoadTable();
    writeFile(table, newer);
    std::filesystem::last_write_time(table, stamp);
    SaveTable();
    EXPECT_TRUE(test::SameBytes(readFile(table), newer));

    // Unchanged: written back as before, a longer file cut to thirty records.
    writeFile(table, read + "tail");
    LoadTable();
    SaveTable();
    EXPECT_TRUE(test::SameBytes(readFile(table), read));
}

}  // namespace
}  // namespace orv::tapes
