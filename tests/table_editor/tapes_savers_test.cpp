// Two programs saving one table file at once, each in a process of its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/file_api.h"
#include "table_editor/tapes.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace orv::tapes {
namespace {

using test::readFile;

constexpr int kSaves = 100;

// A table whose thirty variants are all `letter`s, and the file it saves as.
variant_ tableVariant(char letter) {
    variant_ v{};
    v.objekt.assign(std::string(100, letter));
    v.regulator.assign(std::string(50, letter));
    v.velichiny.assign(std::string(1, letter));
    return v;
}
std::string tableFile(char letter) {
    const variant_ v = tableVariant(letter);
    std::string bytes;
    for (int k = 0; k < 30; ++k) bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    return bytes;
}

// The table file as the programs read it, with their own file access (which on Windows
// gets past a replacement moving in).
std::string tableOnDisk() {
    FileApi& api = FileApi::current();
    std::FILE* file = api.open("zadan3.txt", "rb");
    if (file == nullptr)
        return "(cannot open: " + std::string(std::strerror(errno)) + ")";
    std::string bytes(2 * 30 * sizeof(variant_), '\0');
    bytes.resize(api.read(bytes.data(), bytes.size(), file));
    api.close(file);
    return bytes;
}

// One program: sets every variant to its letter, then saves its table again and again.
// Exit code 1 when a file found between saves was not one of the two tables whole.
const test::ChildTask kSaver("tapes saver", [](const test::ChildArguments& args) {
    const char mine = args.at(0).at(0);
    const char theirs = args.at(1).at(0);
    for (std::uint8_t k = 1; k <= 30; ++k) SetVariant(k, tableVariant(mine));
    for (int round = 0; round < kSaves; ++round) {
        SaveTable();
        const std::string seen = tableOnDisk();
        if (seen != tableFile(mine) && seen != tableFile(theirs)) {
            std::fprintf(stderr, "saver %c found %.60s\n", mine, seen.c_str());
            return 1;
        }
    }
    return 0;
});

// As the table editor starts: a table loaded, then the file gone.
class TapesSavers : public testing::Test {
protected:
    void SetUp() override {
        test::writeFile("zadan3.txt", std::string(30 * sizeof(variant_), '\0'));
        LoadTable();
        std::filesystem::remove("zadan3.txt");
    }
    test::TempWorkspace ws;
};

// Two programs sharing the table file (the launchers start the generator and the table
// editor on one), each saving its own table 100 times: every file either finds between
// saves is one of the two tables whole.
TEST_F(TapesSavers, TwoProgramsSavingAtOnceLeaveOneWholeTable) {
    test::ChildProcess savers[] = {test::ChildProcess(kSaver, {"A", "B"}),
                                   test::ChildProcess(kSaver, {"B", "A"})};
    for (test::ChildProcess& saver : savers) EXPECT_EQ(saver.wait(), 0) << saver.id();
    const std::string last = readFile("zadan3.txt");
    EXPECT_TRUE(last == tableFile('A') || last == tableFile('B'));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

}  // namespace
}  // namespace orv::tapes
