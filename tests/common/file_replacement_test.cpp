#include "common/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

std::set<std::string> folderNames(const fs::path& folder = ".") {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A process that has ended and been reaped: its id names no running process.
long endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A process that runs until destroyed.
class RunningProcess {
public:
    RunningProcess() : id_(::fork()) {
        if (id_ == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~RunningProcess() {
        ::kill(id_, SIGKILL);
        ::waitpid(id_, nullptr, 0);
    }
    long id() const { return id_; }

private:
    pid_t id_;
};

std::string leftover(const std::string& target, long process) {
    return "." + target + ".~" + std::to_string(process) + ".1.tmp";
}

TEST(FileReplacement, EachSaveWritesATemporaryFileOfItsOwn) {
    test::TempWorkspace ws;
    writeFile("t.bin", "old");
    FileReplacement first = FileReplacement::begin("t.bin");
    FileReplacement second = FileReplacement::begin("t.bin");
    first.write("first");
    second.write("second");
    const std::string prefix = ".t.bin.~" + std::to_string(::getpid()) + ".";
    const std::set<std::string> names = folderNames();
    ASSERT_EQ(names.size(), 3u);
    for (const std::string& name : names) {
        EXPECT_TRUE(name == "t.bin" || (name.starts_with(prefix) && name.ends_with(".tmp")))
            << name;
    }
    EXPECT_EQ(readFile("t.bin"), "old");
    second.commit();
    EXPECT_EQ(readFile("t.bin"), "second");
    first.commit();
    EXPECT_EQ(readFile("t.bin"), "first");  // the last complete save wins
    EXPECT_EQ(folderNames(), std::set<std::string>{"t.bin"});
}

TEST(FileReplacement, LeftoversOfEndedProcessesGoWithTheNextSave) {
    test::TempWorkspace ws;
    const RunningProcess running;
    const long ended = endedProcess();
    const std::string self = std::to_string(::getpid());
    // What the next save into the folder removes, and what it must keep: a running
    // process's file, this process's own, and names that only look alike.
    const std::string gone[] = {leftover("t.bin", ended), leftover("other.doc", ended)};
    const std::set<std::string> kept = {leftover("t.bin", running.id()),
                                        ".t.bin.~" + self + ".999.tmp",
                                        "." + std::to_string(ended) + ".1.tmp",
                                        "t.bin.~" + std::to_string(ended) + ".1.tmp",
                                        ".t.bin.~" + std::to_string(ended) + ".tmp",
                                        ".t.bin.~" + std::to_string(ended) + ".1.tmp.bak",
                                        ".t.bin.~x" + std::to_string(ended) + ".1.tmp",
                                        "t.bin"};
    for (const auto& name : gone) writeFile(name, "left");
    for (const auto& name : kept) writeFile(name, "kept");
    replaceFileContents("t.bin", "new");
    EXPECT_EQ(folderNames(), kept);
    EXPECT_EQ(readFile("t.bin"), "new");
    EXPECT_EQ(readFile(leftover("t.bin", running.id())), "kept");
}

TEST(FileReplacement, RefusalsSayWhatRefused) {
    test::TempWorkspace ws;
    fs::create_directory("folder");
    writeFile("locked.bin", "old");
    test::makeReadOnly("locked.bin");
    struct Case {
        const char* target;
        ReplaceError::Refusal refusal;
        int error;
    };
    const Case cases[] = {{"folder", ReplaceError::Refusal::TargetIsFolder, EISDIR},
                          {"locked.bin", ReplaceError::Refusal::TargetReadOnly, EACCES},
                          {"missing/new.bin", ReplaceError::Refusal::None, ENOENT}};
    const int code = test::runUnprivileged([&] {
        int failures = 0;
        for (const Case& c : cases) {
            try {
                replaceFileContents(c.target, "new");
                ++failures;
            } catch (const ReplaceError& error) {
                failures += error.refusal() != c.refusal || error.error() != c.error;
            }
        }
        return failures;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile("locked.bin"), "old");
    EXPECT_EQ(folderNames(), (std::set<std::string>{"folder", "locked.bin"}));
}

}  // namespace
}  // namespace orv
