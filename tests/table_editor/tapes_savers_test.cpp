// Cases that start processes of their own (fork): POSIX only.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "table_editor/tapes.h"
#include "tests/support/test_support.h"

namespace orv::tapes {
namespace {

using test::readFile;

std::string recordBytes(const variant_& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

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
    const auto table = [](char letter) {
        variant_ v{};
        v.objekt.assign(std::string(100, letter));
        v.regulator.assign(std::string(50, letter));
        v.velichiny.assign(std::string(1, letter));
        std::string bytes;
        for (int k = 0; k < 30; ++k) bytes += recordBytes(v);
        return std::make_pair(v, bytes);
    };
    const auto [a, tableA] = table('A');
    const auto [b, tableB] = table('B');
    const auto startSaver = [&](const variant_& mine) {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        int code = 0;
        try {
            for (std::uint8_t k = 1; k <= 30; ++k) SetVariant(k, mine);
            for (int round = 0; round < 100 && code == 0; ++round) {
                SaveTable();
                const std::string seen = readFile("zadan3.txt");
                if (seen != tableA && seen != tableB)
                    code = 1;
            }
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    };
    const pid_t savers[] = {startSaver(a), startSaver(b)};
    for (const pid_t saver : savers) {
        ASSERT_GT(saver, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string last = readFile("zadan3.txt");
    EXPECT_TRUE(last == tableA || last == tableB);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

}  // namespace
}  // namespace orv::tapes
