// The document server's cases that run part of their work in a process of its own, or
// need one that has ended.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/automation/platform_automation.h"
#include "platform/wordserver/viewer.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace orv::word {
namespace {

namespace fs = std::filesystem;
using ole::OleError;
using ::orv::test::cp;

// Arguments: a template (UTF-8 path), the reason its pick must fail with, and a limit on
// peak memory in KiB. Picks the template as a new document: exit code 0 when that fails
// with the text naming the template and the reason, within the limit; 2 for another text,
// 3 when the pick succeeded, 4 over the limit.
const test::ChildTask kDamagedPick("damaged template pick", [](const test::ChildArguments& args) {
    const std::string path = cp(args.at(0));
    const std::string expected = "Cannot open the template \"" + path + "\": " + args.at(1);
    const long memoryLimit = std::stol(args.at(2));
    ole::installPlatformAutomation();
    int status = 3;
    try {
        ole::ConnectWord().get("Documents").call("add", {path});
    } catch (const OleError& error) {
        const std::string what = error.what();
        status = what.starts_with(expected) && what.ends_with(".") ? 0 : 2;
        if (status != 0)
            std::fprintf(stderr, "%s\n", cp1251::toUtf8(what).c_str());
    }
    if (status == 0 && test::peakMemoryKiB() >= memoryLimit) {
        std::fprintf(stderr, "peak memory %ld KiB\n", test::peakMemoryKiB());
        status = 4;
    }
    return status;
});

// Damaged templates found by fuzzing: each ends the pick with one text naming the
// template, without touching the memory its directory claims or overflowing the stack.
// Run in a child, whose peak memory is its own to measure.
TEST(WordServerInAChild, DamagedTemplatesFailWithOneTextAndLittleMemory) {
    test::TempWorkspace ws;
    const fs::path gen = ws.cwd() / "gen";
    fs::create_directories(gen / u8"_Задание");
    struct Case {
        const char* file;
        std::string reason;
    };
    const Case cases[] = {
        {"part_claims_4gb.docx",
         "its part word/document.xml is too large (4096 MiB; at most 8 MiB)"},
        {"zip64_size_2e63.docx",
         "its part word/document.xml is too large (8796093022208 MiB; at most 8 MiB)"},
        {"nested_300000.docx",
         "its part word/document.xml nests elements too deep (more than 256 levels)"},
    };
    // The child may use this much more than the test has so far.
    const long memoryLimit = test::peakMemoryKiB() + 64 * 1024;
    for (const Case& c : cases) {
        const fs::path copy = gen / u8"_Задание" / c.file;
        fs::copy_file(fs::path(ORVENDA_WORDSERVER_FIXTURES) / c.file, copy);
        test::ChildProcess pick(kDamagedPick,
                                {copy.string(), c.reason, std::to_string(memoryLimit)});
        EXPECT_EQ(pick.wait(), 0) << c.file;
    }
}

// Each run shows its copies from a folder of its own; the next run's start removes those
// of runs that have ended, never those of a run still going.
TEST(Viewer, FoldersOfEndedRunsAreRemovedThoseOfLiveRunsKept) {
    test::TempWorkspace ws;
    const test::ChildProcess running = test::runningProcess();
    const long ended = test::endedProcessId();
    const fs::path root = ws.root() / "view";
    const fs::path copy = test::utf8Path("Документ1.docx");
    const std::string gone = "run-" + std::to_string(ended) + "-a1";
    std::vector<std::string> kept = {"run-" + std::to_string(test::processId()) + "-b2",
                                     "run-" + std::to_string(running.id()) + "-c3", "run-x-d4",
                                     "other"};
    if (!test::kWindows)
        kept.push_back("run-1-e5");  // init, which runs on every POSIX system
    for (const std::string& folder : kept) {
        fs::create_directories(root / folder);
        test::writeFile(root / folder / copy, "copy");
    }
    fs::create_directories(root / gone);
    test::writeFile(root / gone / copy, "copy");
    removeEarlierViewingCopies(root);
    EXPECT_FALSE(fs::exists(root / gone));
    for (const std::string& folder : kept) EXPECT_TRUE(fs::exists(root / folder / copy)) << folder;
}

}  // namespace
}  // namespace orv::word
