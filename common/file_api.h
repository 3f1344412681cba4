#pragma once
// FileApi: every call the core makes on files, behind one interface so tests can make
// any of them fail. The default backend is the system's own (file_api_posix.cpp);
// code above it names no system call. Calls report failure as the C library does:
// nullptr, a short count or -1, with errno set.

#include <cstddef>
#include <cstdio>
#include <filesystem>

namespace orv {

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
    virtual int remove(const std::filesystem::path& path);
    // Whether the user may write `path`; a file that does not exist counts as writable.
    virtual bool writable(const std::filesystem::path& path);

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
