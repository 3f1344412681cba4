// The document server's cases that run part of their work in a child process (POSIX).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/automation/platform_automation.h"
#include "platform/wordserver/viewer.h"
#include "tests/support/test_support.h"

namespace orv::word {
namespace {

namespace fs = std::filesystem;
using ole::OleError;
using ::orv::test::cp;

// Damaged templates found by fuzzing: each ends the pick with one text naming the
// template, without touching the memory its directory claims or overflowing the stack.
// Run in a child, whose peak memory is its own to measure.
TEST(WordServerInAChild, DamagedTemplatesFailWithOneTextAndLittleMemory) {
    test::TempWorkspace ws;
    ole::installPlatformAutomation();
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
    for (const Case& c : cases) {
        const fs::path copy = gen / u8"_Задание" / c.file;
        fs::copy_file(fs::path(ORVENDA_WORDSERVER_FIXTURES) / c.file, copy);
        const std::string path = cp(copy.string());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 1;
            try {
                ole::ConnectWord().get("Documents").call("add", {path});
            } catch (const OleError& error) {
                const std::string expected =
                    "Cannot open the template \"" + path + "\": " + c.reason;
                const std::string what = error.what();
                status = what.starts_with(expected) && what.ends_with(".") ? 0 : 2;
                if (status != 0)
                    std::fprintf(stderr, "%s\n", cp1251::toUtf8(what).c_str());
            }
            std::_Exit(status);
        }
        int status = 0;
        rusage usage{};
        ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.file << " " << status;
        rusage self{};
        ::getrusage(RUSAGE_SELF, &self);
        EXPECT_LT(usage.ru_maxrss, self.ru_maxrss + 64 * 1024) << c.file;  // kilobytes
    }
}

// Each run shows its copies from a folder of its own; the next run's start removes those
// of runs that have ended, never those of a run still going.
TEST(Viewer, FoldersOfEndedRunsAreRemovedThoseOfLiveRunsKept) {
    test::TempWorkspace ws;
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        std::_Exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const fs::path root = ws.root() / "view";
    const std::string self = std::to_string(::getpid());
    const std::string folders[] = {"run-" + std::to_string(ended) + "-a1", "run-" + self + "-b2",
                                   "run-1-c3", "run-x-d4", "other"};
    for (const std::string& folder : folders) {
        fs::create_directories(root / folder);
        test::writeFile(root / folder / "Документ1.docx", "copy");
    }
    removeEarlierViewingCopies(root);
    EXPECT_FALSE(fs::exists(root / folders[0]));
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(fs::exists(root / folders[i] / "Документ1.docx")) << i;
}

}  // namespace
}  // namespace orv::word
