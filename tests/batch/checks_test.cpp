// The output root's check measures the free space against what the make will write.

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/checks.h"
#include "common/file_api.h"
#include "generator/assignment_files.h"
#include "platform/runtime/paths.h"
#include "tests/support/test_support.h"

namespace orv::batch {
namespace {

namespace fs = std::filesystem;

// A disk with `free` bytes left.
class DiskWithRoom : public FileApi {
public:
    explicit DiskWithRoom(long long free) : free_(free) {}
    // Ignores the path, so the check gets the same figure whichever folder it asks about.
    long long freeSpace(const fs::path&) override { return free_; }

private:
    long long free_;
};

// Numbers groups and places from 1, group by group; both must stay within 255 to survive the cast
// to a byte.
std::vector<Cadet> cadets(int groups, int places) {
    std::vector<Cadet> result;
    for (int g = 1; g <= groups; ++g) {
        for (int p = 1; p <= places; ++p)
            result.push_back({static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(p), "x"});
    }
    return result;
}

TEST(Checks, TheOutputRootMustHaveRoomForWhatTheMakeWrites) {
    test::TempWorkspace ws;
    fs::create_directories(runtime::hostPath(assignment_files::OutputRoot()));
    const std::vector<Cadet> all = cadets(6, 30);
    const std::uintmax_t needed = BytesToWrite(all, false);
    // 6 groups of 30 make 180 cadets, so this asks for more than 16 KiB each, 2,949,120 bytes in
    // all.
    EXPECT_GT(needed, 180u * 16 * 1024);
    EXPECT_GT(BytesToWrite(all, true), needed);
    EXPECT_LT(BytesToWrite(cadets(1, 30), false), needed);

    // The limit is exact: a disk with just the needed bytes passes and one byte less fails, while
    // an unknown figure does not block the make.
    const struct {
        long long free;
        bool ok;
        const char* says;
    } cases[] = {
        {static_cast<long long>(needed), true, ") can be written; the make writes about "},
        {static_cast<long long>(needed) - 1, false, ") has "},
        {0, false, ") has 0.0 MB free; the make writes about "},
        {-1, true, ") can be written"},  // the system will not say
    };
    for (const auto& c : cases) {
        DiskWithRoom disk(c.free);
        // Declared after disk and so destroyed before it, which keeps the override from outliving
        // the object it refers to.
        const FileApi::Override filled(disk);
        // Relies on RunChecks putting the output folder's result last.
        const CheckResult root = RunChecks(all, false).back();
        EXPECT_EQ(root.ok, c.ok) << root.text;
        EXPECT_NE(root.text.find(c.says), std::string::npos) << root.text;
        EXPECT_TRUE(root.text.starts_with("output folder (")) << root.text;
    }
}

}  // namespace
}  // namespace orv::batch
