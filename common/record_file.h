#pragma once
// RecordFile: a file of fixed-size records with no header, the way the run time's
// typed files work. Record k (counted from 1 by the callers) lies at byte offset
// (k - 1) * size, and the callers position the file at k - 1 before reading or
// writing it. Every failure throws IoError with the run time's code and text, naming
// the file.
//
// Opening an existing file opens it for reading and writing, so a read-only file
// cannot be opened. Creating truncates; `createReplacing` instead writes a
// FileReplacement that takes the target's place when closed, so a save that fails
// half-way leaves the earlier file intact (in a folder the user may not write, the
// file is rewritten in place instead, through a journal: see file_replacement.h).
// Opening an existing file first finishes a save in place of it that was cut short.
//
// All file access goes through FileApi, so tests can make any call fail.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "file_api.h"
#include "file_replacement.h"

namespace orv {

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

private:
    RecordFile(std::FILE* file, std::size_t recordSize);
    explicit RecordFile(FileReplacement replacement, std::size_t recordSize);
    void release() noexcept;
    void readRecord(void* record);
    void closeFile();

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;  // owned by replacement_ when there is one
    std::size_t recordSize_ = 0;
    std::optional<FileReplacement> replacement_;
};

}  // namespace orv
