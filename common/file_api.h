#pragma once
// FileApi: every call the core makes on files, behind one interface so tests can make
// any of them fail. The default backend is the system's own (file_api_posix.cpp,
// file_api_win32.cpp; the stdio calls both share in file_api.cpp); code above it names
// no system call. Calls report failure as the C library does: nullptr, a short count or
// -1, with errno set.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace orv {

// One look at a file: what it is, its size, its time of change and which file it is (a
// file renamed into its place is another one), to tell whether it changed since a
// reader read it.
struct FileStamp {
    enum class Kind { Missing, Folder, Regular, Other };
    Kind kind = Kind::Missing;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since 1970-01-01 UTC
    std::uint64_t volume = 0;   // the file system, and the file on it
    std::uint64_t file = 0;
    // Taken when the file's last change lay at least kSettling back. Only such a stamp
    // tells a later change by itself: a file system's clock may tick as coarsely as two
    // seconds (FAT), so a change soon after the one before can keep the time.
    bool settled = false;

    static constexpr std::int64_t kSettling = 2'000'000'000;
    // Whether a file last changed at `modified` has settled by now.
    static bool settledNow(std::int64_t modified);

    // The same file as it was: `settled` says how far the look can be trusted, not what
    // was seen.
    bool operator==(const FileStamp& other) const {
        return kind == other.kind && size == other.size && modified == other.modified &&
               volume == other.volume && file == other.file;
    }
    // Whether `later`, a stamp of the same path, surely shows the file as it was at this
    // one. False when it changed or when the stamps cannot tell: the reader then compares
    // what the file holds with what it read.
    bool vouchesFor(const FileStamp& later) const { return settled && *this == later; }
};

class FileApi {
public:
    virtual ~FileApi() = default;
    virtual std::FILE* open(const std::filesystem::path& path, const char* mode);
    // Makes a new file for reading and writing; fails with EEXIST when the name is taken,
    // so no two callers ever share one.
    virtual std::FILE* createNew(const std::filesystem::path& path);
    virtual std::size_t read(void* buffer, std::size_t size, std::FILE* file);
    virtual std::size_t write(const void* buffer, std::size_t size, std::FILE* file);
    virtual int seek(std::FILE* file, long offset);
    virtual int flush(std::FILE* file);
    // Flushes and asks the system to put the file's data on the disk.
    virtual int sync(std::FILE* file);
    virtual int close(std::FILE* file);
    // Renames `from` over `to`, replacing a file there.
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Swaps the names of two existing files in one step; fails where the file system
    // cannot (the caller then renames).
    virtual int exchange(const std::filesystem::path& a, const std::filesystem::path& b);
    // Renames `from` to `to` only while nothing bears that name: fails with EEXIST where
    // something does (a file, a folder or a link), or with another error where the file
    // system cannot tell in the same step.
    virtual int renameNew(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual int remove(const std::filesystem::path& path);
    // Whether the user may write `path` (for a folder: make files in it); a file that does
    // not exist counts as writable.
    virtual bool writable(const std::filesystem::path& path);

    // What `path` is now; kind Missing when nothing is there. Empty, with errno set, when
    // the system cannot tell (a folder of the path that may not be searched).
    virtual std::optional<FileStamp> stamp(const std::filesystem::path& path);
    // Reads the whole file into `bytes` through open, read and close, so a test that makes
    // one of them fail makes this fail. 0, or -1 with errno set (`bytes` then unspecified).
    virtual int readWhole(const std::filesystem::path& path, std::string& bytes);

    // The bytes this user may still write on the disk that holds `folder`, or -1 when the
    // system will not say.
    virtual long long freeSpace(const std::filesystem::path& folder);

    // This process's id, and whether a process of that id still runs (a process of
    // another user counts as running).
    virtual long processId();
    virtual bool processRunning(long id);

    // Where this user's programs keep what must outlive a run (a save in place keeps its
    // journal there): ${XDG_STATE_HOME:-~/.local/state}/orvenda on POSIX, the local
    // application data folder's Orvenda on Windows. Empty when the system names none.
    virtual std::filesystem::path stateFolder();
    // The value of an environment variable as a path; empty when unset.
    virtual std::filesystem::path environmentPath(const char* name);

    static FileApi& current();
    // Installs `api` until the returned guard is destroyed (tests only).
    class Override;
};

class FileApi::Override {
public:
    explicit Override(FileApi& api);
    ~Override();
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

private:
    FileApi* previous_;
};

}  // namespace orv
