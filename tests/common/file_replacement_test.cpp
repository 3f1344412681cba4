#include "common/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "common/record_file.h"
#include "tests/support/child_process.h"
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

// The name a save by `process` gives its temporary file: leftover("t.bin", 42) is
// ".t.bin.~42.1.tmp".
std::string leftover(const std::string& target, long process) {
    return "." + target + ".~" + std::to_string(process) + ".1.tmp";
}

constexpr std::size_t kRecord = 303;
constexpr std::size_t kRecords = 30;

// Saves `content` over `target` as the record stores do, stopped right after the n-th
// change to a file, as the user who may not write the folder.
const test::ChildTask kStoppedSave("stopped save", [](const test::ChildArguments& args) {
    const int stopAfter = std::stoi(args[0]);
    const fs::path target = test::utf8Path(args[1]);
    const std::string content = args[2];
    return test::runUnprivileged([&] {
        test::StopAfterChanges stops(stopAfter);
        const FileApi::Override stopping(stops);
        RecordFile file = RecordFile::createReplacing(target, kRecord);
        for (std::size_t k = 0; k < content.size() / kRecord; ++k) {
            file.seek(k);
            file.write(content.data() + k * kRecord);
        }
        file.close();
        return 0;
    });
});

// What the next open finds: 1 for the old content, 2 for the new, 3 for anything else.
int contentAtNextOpen(const fs::path& target, const std::string& old, const std::string& next) {
    return test::runUnprivileged([&] {
        RecordFile::openExisting(target, kRecord).close();
        const std::string now = readFile(target);
        return now == old ? 1 : now == next ? 2 : 3;
    });
}

std::size_t journalsIn(const fs::path& folder) {
    std::size_t count = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        count += it->path().extension() == ".journal";
    return count;
}

// Stops a save after each change it makes in turn, until one runs to its end; after
// every stop the next open must find the old content or the new one, whole.
void stopAtEveryChange(const fs::path& target, const test::TempWorkspace& ws) {
    std::string old(kRecord * kRecords, '\0');
    std::string next(kRecord * kRecords, '\0');
    for (std::size_t i = 0; i < old.size(); ++i) {
        old[i] = static_cast<char>('a' + i % 23);
        next[i] = static_cast<char>('A' + i % 19);
    }
    std::set<int> found;
    for (int stop = 1;; ++stop) {
        writeFile(target, old);
        fs::permissions(target, fs::perms::all);
        test::ChildProcess save(kStoppedSave, {std::to_string(stop), target.string(), next});
        const int code = save.wait();
        ASSERT_TRUE(code == 0 || code == test::StopAfterChanges::kStopped) << code;
        const int now = contentAtNextOpen(target, old, next);
        EXPECT_TRUE(now == 1 || now == 2) << "stopped after change " << stop;
        EXPECT_EQ(journalsIn(ws.stateHome()), 0u) << "stopped after change " << stop;
        found.insert(now);
        if (code == 0) {
            EXPECT_EQ(now, 2);
            break;
        }
        ASSERT_LT(stop, 200);
    }
    EXPECT_EQ(found, (std::set<int>{1, 2}));  // stops before and after the file changed
}

TEST(FileReplacement, ASaveStoppedAnywhereLeavesTheOldFileOrTheNew) {
    test::TempWorkspace ws;
    stopAtEveryChange("t.bin", ws);
}

// A folder that refuses new files while its file may be written: the file is rewritten
// in place, the new content kept first in the user's state folder.
TEST(FileReplacement, ASaveInPlaceStoppedAnywhereIsFinishedByTheNextOpen) {
    test::TempWorkspace ws;
    fs::create_directory("shared");
    writeFile("shared/t.bin", "");
    test::makeReadOnly("shared");
    ASSERT_TRUE(test::refusesNewFiles("shared"));
    stopAtEveryChange("shared/t.bin", ws);
    test::makeWritable("shared");
}

TEST(FileReplacement, EachSaveWritesATemporaryFileOfItsOwn) {
    test::TempWorkspace ws;
    writeFile("t.bin", "old");
    FileReplacement first = FileReplacement::begin("t.bin");
    FileReplacement second = FileReplacement::begin("t.bin");
    first.write("first");
    second.write("second");
    const std::string prefix = ".t.bin.~" + std::to_string(test::processId()) + ".";
    const std::set<std::string> names = folderNames();
    // The target and one temporary file for each of the two open saves.
    ASSERT_EQ(names.size(), 3u);
    for (const std::string& name : names) {
        EXPECT_TRUE(name == "t.bin" || (name.starts_with(prefix) && name.ends_with(".tmp")))
            << name;
    }
    EXPECT_EQ(readFile("t.bin"), "old");
    // Committed in the reverse order of begin, to show that the commit decides which contents
    // stay.
    second.commit();
    EXPECT_EQ(readFile("t.bin"), "second");
    first.commit();
    EXPECT_EQ(readFile("t.bin"), "first");  // the last complete save wins
    EXPECT_EQ(folderNames(), std::set<std::string>{"t.bin"});
}

TEST(FileReplacement, LeftoversOfEndedProcessesGoWithTheNextSave) {
    test::TempWorkspace ws;
    // Held in a variable up to the end of the test, so that its id still belongs to a running
    // process when the save looks for leftovers.
    const test::ChildProcess running = test::runningProcess();
    const long ended = test::endedProcessId();
    const std::string self = std::to_string(test::processId());
    // What the next save into the folder removes, and what it must keep: a running
    // process's file, this process's own, and names that only look alike.
    const std::string gone[] = {leftover("t.bin", ended), leftover("other.doc", ended)};
    // The look-alikes with the ended process's id each break the pattern in one place: no target
    // name, no leading dot, no counter, a further suffix, or a letter before the id.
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
    // Equal sets also show that the save left no temporary file of its own; "t.bin" is among the
    // kept names, with new contents.
    EXPECT_EQ(folderNames(), kept);
    EXPECT_EQ(readFile("t.bin"), "new");
    EXPECT_EQ(readFile(leftover("t.bin", running.id())), "kept");
}

// A reader holds the target open for a moment (on Windows no file open anywhere can be
// replaced): the save waits for it rather than fail.
TEST(FileReplacement, ATargetOpenForAMomentIsReplacedOnceClosed) {
    test::TempWorkspace ws;
    writeFile("t.bin", "old");
    FileApi& api = FileApi::current();
    std::FILE* reader = api.open("t.bin", "rb");
    ASSERT_NE(reader, nullptr);
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        api.close(reader);
    });
    // An exception must not get past this line: destroying `closer` before it is joined would end
    // the whole test program.
    EXPECT_NO_THROW(replaceFileContents("t.bin", "new"));
    closer.join();
    EXPECT_EQ(readFile("t.bin"), "new");
    EXPECT_EQ(folderNames(), std::set<std::string>{"t.bin"});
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
    const Case cases[] = {
        {"folder", ReplaceError::Refusal::TargetIsFolder, EISDIR},
        {"locked.bin", ReplaceError::Refusal::TargetReadOnly, EACCES},
        // Windows names no missing file but the missing folder's path.
        {"missing/new.bin", ReplaceError::Refusal::None, test::kWindows ? ENOTDIR : ENOENT}};
    // Permissions do not bind a privileged user, so the read-only target would not be refused to
    // one. The lambda returns the number of cases that went wrong, counting a case once even if
    // both refusal and error differ; 0 means all three matched.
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
    // Neither a temporary file nor the folder "missing" was created on the way to a refusal.
    EXPECT_EQ(folderNames(), (std::set<std::string>{"folder", "locked.bin"}));
}

// Whole-content saves of new and existing names: a new file gets the usual rights, a
// replaced one keeps its own, and a link stays a link, the file it leads to (there or
// not yet) taking the content. Nothing but the targets is left in the folders.
TEST(FileReplacement, ASaveKeepsRightsAndLinksWhetherTheNameIsNewOrNot) {
    test::TempWorkspace ws;
    fs::create_directory("here");
    fs::create_directory("there");
    writeFile("here/kept.bin", "old");
    fs::permissions("here/kept.bin", fs::perms(0640));
    const bool links = !test::kWindows;
    if (links) {
        writeFile("there/linked.bin", "old");
        fs::permissions("there/linked.bin", fs::perms(0600));
        fs::create_symlink("../there/linked.bin", "here/link.bin");
        fs::create_symlink("../there/later.bin", "here/dangling.bin");
    }
    const fs::perms fresh = [] {
        writeFile("probe.bin", "");
        const fs::perms usual = fs::status("probe.bin").permissions();
        fs::remove("probe.bin");
        return usual;
    }();
    struct Case {
        const char* saved;
        const char* file;  // what holds the content afterwards
        fs::perms rights;
        bool link;
    };
    const Case cases[] = {{"here/new.bin", "here/new.bin", fresh, false},
                          {"here/kept.bin", "here/kept.bin", fs::perms(0640), false},
                          {"here/link.bin", "there/linked.bin", fs::perms(0600), true},
                          {"here/dangling.bin", "there/later.bin", fresh, true}};
    for (const Case& c : cases) {
        if (c.link && !links)
            continue;
        SCOPED_TRACE(c.saved);
        replaceFileContents(c.saved, std::string("new ") + c.saved);
        EXPECT_EQ(readFile(c.file), std::string("new ") + c.saved);
        if (!test::kWindows) {  // Windows keeps a read-only flag, not these rights
            EXPECT_EQ(fs::status(c.file).permissions() & fs::perms::all, c.rights & fs::perms::all);
        }
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(c.saved)), c.link);
    }
    std::set<std::string> here = {"kept.bin", "new.bin"};
    std::set<std::string> there;
    if (links) {
        here.insert({"link.bin", "dangling.bin"});
        there = {"linked.bin", "later.bin"};
    }
    EXPECT_EQ(folderNames("here"), here);
    EXPECT_EQ(folderNames("there"), there);
}

}  // namespace
}  // namespace orv
