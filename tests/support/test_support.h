#pragma once
// Test helpers: a private workspace per test (its own machine folder and current
// directory) and program folder, whole-file reads and writes, and running code without
// root's rights.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/record_file.h"
#include "common/translation.h"
#include "platform/runtime/paths.h"
#include "tests/workspace/workspace.h"

namespace orv::test {

// A workspace (tests/workspace/workspace.h) that also gives back, when it goes, the
// read-only files the test held (releaseReadOnlyFiles).
class TempWorkspace : public workspace::Workspace {
public:
    TempWorkspace() = default;
    ~TempWorkspace() override;
};

// A program folder of the test's own, made the one the platform reports until
// destroyed; the test lays into it what the program expects beside itself.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    // Copies `source` to `relative` inside the folder, making the folders between.
    void put(const std::filesystem::path& relative, const std::filesystem::path& source) const;

private:
    std::filesystem::path path_;
    runtime::ProgramFolderOverride override_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// A UTF-8 path: on Windows a narrow string would be read in another code page.
std::filesystem::path utf8Path(std::string_view utf8);
// Literal paths in the tests are UTF-8.
std::string readFile(const char* utf8);
void writeFile(const char* utf8, const std::string& bytes);

// A UTF-8 literal as the Windows-1251 text the programs hold.
std::string cp(std::string_view utf8);

// The I/O error code `action` throws, or 0 when it throws none.
int ioErrorCode(const std::function<void()>& action);

// The lines of `text`, each ended by "\n" (a last one without is left out).
std::vector<std::string> lines(const std::string& text);

// `text` with every "\n" turned into "\r\n".
std::string crlf(std::string_view text);

// File access whose n-th write fails with "disk full" (install with FileApi::Override),
// after writing half its bytes when `halfWay`.
class FailingWrites : public FileApi {
public:
    explicit FailingWrites(int failOn, bool halfWay = false) : failOn_(failOn), halfWay_(halfWay) {}
    std::size_t write(const void* buffer, std::size_t size, std::FILE* file) override;

private:
    int failOn_;
    bool halfWay_;
    int writes_ = 0;
};

// File access that ends this process at once, with exit code kStopped, right after its
// n-th call that changes a file (an open for writing, a write, flush, sync or close, a
// rename, swap or removal): a kill at that moment. Install with FileApi::Override, in a
// child process.
class StopAfterChanges : public FileApi {
public:
    static constexpr int kStopped = 86;
    explicit StopAfterChanges(int stopAfter) : stopAfter_(stopAfter) {}
    std::FILE* open(const std::filesystem::path& path, const char* mode) override;
    std::FILE* createNew(const std::filesystem::path& path) override;
    std::size_t write(const void* buffer, std::size_t size, std::FILE* file) override;
    int flush(std::FILE* file) override;
    int sync(std::FILE* file) override;
    int close(std::FILE* file) override;
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int exchange(const std::filesystem::path& a, const std::filesystem::path& b) override;
    int renameNew(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int remove(const std::filesystem::path& path) override;

private:
    template <typename Result>
    Result counted(Result result);

    int stopAfter_;
    int changes_ = 0;
};

// File access whose reads of files named `name` (opened for reading only) fail as a
// device fails: nothing read, errno `error` and the stream's error indicator set
// (install with FileApi::Override).
class FailingReads : public FileApi {
public:
    explicit FailingReads(std::filesystem::path name, int error = EIO)
        : name_(std::move(name)), error_(error) {}
    std::FILE* open(const std::filesystem::path& path, const char* mode) override;
    std::size_t read(void* buffer, std::size_t size, std::FILE* file) override;
    int close(std::FILE* file) override;

private:
    std::filesystem::path name_;
    int error_;
    std::vector<std::FILE*> failing_;
};

// Starts `program` in the current folder and waits for it; its standard error goes to
// `errors`. The exit code, or -1 when it did not exit.
int runProgram(const std::filesystem::path& program, const std::filesystem::path& errors);

// The workspace's process id, scratch folder, environment and state folder variable.
using workspace::kStateHomeVariable;
using workspace::processId;
using workspace::scratchFolder;
using workspace::setEnv;
using workspace::unsetEnv;

// The user's locale for messages, as a user sets it, until destroyed: for the programs a
// test starts and for the texts it looks up itself. "ru_RU.UTF-8" is generated for the
// tests (ORVENDA_TEST_LOCALES) and read with the build's catalogs (ORVENDA_TEST_CATALOGS);
// "C" and "C.UTF-8" are the system's. On Windows (Wine) a started program's interface
// language follows it; this process keeps the language it started with.
class UserLanguage {
public:
    explicit UserLanguage(const std::string& locale);
    ~UserLanguage();
    UserLanguage(const UserLanguage&) = delete;
    UserLanguage& operator=(const UserLanguage&) = delete;

    // The folder of the build's catalogs, as <language>/LC_MESSAGES/orvenda.mo (Linux).
    static std::filesystem::path catalogs();

private:
    workspace::VariableChanges variables_;
    std::optional<CatalogFolderOverride> catalogs_;
};

// This process in the Russian locale for every category, as a toolkit sets the user's
// locale (numbers then have a decimal comma in the C library's formatting), until
// destroyed; then the C locale again. ok() says whether the system took it.
class RussianLocale {
public:
    RussianLocale();
    ~RussianLocale();
    RussianLocale(const RussianLocale&) = delete;
    RussianLocale& operator=(const RussianLocale&) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// --- What each system does its own way (test_support_posix.cpp, test_support_win32.cpp) ---

// True in the Windows build, where a few results differ by design (drive mapping).
extern const bool kWindows;

// This process's lookups follow the messages' locale the environment now sets (POSIX;
// a Windows process keeps its interface language).
void followMessageLocale();

// Sets the whole of this process's locale to the Russian one (ru_RU.UTF-8 from
// ORVENDA_TEST_LOCALES on POSIX, "Russian_Russia.1251" on Windows); false when refused.
bool useRussianLocale();

// Sets an environment variable (or unsets it, for nullptr) until destroyed.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) {
        variable_.set(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }

private:
    workspace::VariableChanges variable_;
};

// Runs `body` without the rights that would let it past a read-only file and returns
// its code (a gtest failure inside should be turned into a non-zero return by the body).
// POSIX: in a child process as user and group "nobody" (CI runs as root, which ignores
// file permissions). Windows: in this process, where read-only holds for everyone.
int runUnprivileged(const std::function<int()>& body);

// Makes a file or folder read-only: without write rights for everyone (POSIX), or with
// the read-only attribute (Windows, where only a file's attribute refuses writes).
// Windows also holds a read-only file open without write or delete sharing (Wine run by
// root ignores the attribute, as root ignores rights), until releaseReadOnlyFiles() or
// the end of the workspace.
// Under Wine a folder is made read-only by its POSIX rights, which refuse a standard
// user (the cases run so, AS_USER_UNDER_WINE) but not root.
void makeReadOnly(const std::filesystem::path& path);
// Whether the user runUnprivileged runs as may not make a file in `folder`: what a case
// of a refusing folder must see before it counts.
bool refusesNewFiles(const std::filesystem::path& folder);
// Undoes makeReadOnly: writable for everyone.
void makeWritable(const std::filesystem::path& path);
void releaseReadOnlyFiles();

// Removes `key` (below HKEY_LOCAL_MACHINE, without leading "\\") and everything under it
// from the registry every case shares. Windows: the system's registry, in the 32-bit view
// the programs keep their settings in; cases that touch it hold the "registry" resource
// lock, so they run one at a time. POSIX shares none: each workspace's machine folder
// holds a registry file of its own, so there is nothing to remove.
void removeSharedRegistryKey(std::string_view key);

}  // namespace orv::test
