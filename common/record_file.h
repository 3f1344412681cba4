#pragma once
// RecordFile: a file of fixed-size records with no header, the way the run time's
// typed files work. Record k (counted from 1 by the callers) lies at byte offset
// (k - 1) * size, and the callers position the file at k - 1 before reading or
// writing it. Every failure throws IoError with the run time's code and text.
//
// Opening an existing file opens it for reading and writing, so a read-only file
// cannot be opened. Creating truncates; `createReplacing` instead writes a new file
// beside the target and renames it over the target when closed, so a save that fails
// half-way leaves the earlier file intact (in a folder the user may not write, the
// file is rewritten in place instead). The new file keeps the old one's rights, and a
// symbolic link stays a link: the file it leads to is the one replaced.
//
// All file access goes through FileApi, so tests can make any call fail.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace orv {

// The C library calls the record files make; replaceable in tests.
class FileApi {
public:
    virtual ~FileApi() = default;
    virtual std::FILE* open(const std::filesystem::path& path, const char* mode);
    virtual std::size_t read(void* buffer, std::size_t size, std::FILE* file);
    virtual std::size_t write(const void* buffer, std::size_t size, std::FILE* file);
    virtual int seek(std::FILE* file, long offset);
    virtual int flush(std::FILE* file);
    virtual int close(std::FILE* file);
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual bool writable(const std::filesystem::path& path);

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

// Writes `bytes` as the whole content of `path`, beside it first and then renamed over
// it, so a failed write leaves no half file. Throws IoError.
void replaceFileContents(const std::filesystem::path& path, std::string_view bytes);

class RecordFile {
public:
    RecordFile(RecordFile&&) noexcept;
    RecordFile& operator=(RecordFile&&) noexcept;
    ~RecordFile();  // releases the file without reporting; an unfinished replacement is dropped

    static RecordFile openExisting(const std::filesystem::path& path, std::size_t recordSize);
    static RecordFile create(const std::filesystem::path& path, std::size_t recordSize);
    static RecordFile createReplacing(const std::filesystem::path& path, std::size_t recordSize);

    // Positions the file at record `index` (0-based).
    void seek(std::size_t index);
    // Reads one record. A short read throws IoError 100; the bytes it did yield stay in `record`.
    void read(void* record);
    void write(const void* record);
    // Closes the file; for a replacement this is when the new file takes the target's place.
    void close();

    bool isOpen() const { return file_ != nullptr; }

private:
    RecordFile(std::FILE* file, std::size_t recordSize, std::filesystem::path target,
               std::filesystem::path temporary);
    void release() noexcept;

    std::FILE* file_ = nullptr;
    std::size_t recordSize_ = 0;
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty unless writing a replacement
};

}  // namespace orv
