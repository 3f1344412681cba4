/*
 * Moves fixed-size records between memory and a C stream that the object owns directly or through
 * a FileReplacement; file_ is null when nothing is open. Seeking, reading, writing and closing run
 * inside namingFile, so errors thrown by the helpers gain the path. close reports failures and
 * commits a replacement, while the destructor and move assignment use release, which does neither.
 */
#include "record_file.h"

#include <cerrno>
#include <utility>

#include "io_error.h"

namespace orv {
namespace {

// A call can fail without setting errno; EIO then stands in, so 0 is not looked up as an error.
[[noreturn]] void throwErrno(int err) {
    throw ioErrorFromErrno(err == 0 ? EIO : err);
}

[[noreturn]] void throwNotOpen() {
    throw IoError(ioerr::FileNotOpen, ioErrorText(ioerr::FileNotOpen));
}

}  // namespace

RecordFile::RecordFile(std::FILE* file, std::size_t recordSize)
    : file_(file), recordSize_(recordSize) {}

// file_ is declared before replacement_, so the stream is fetched before the parameter is moved
// from. Keep the fields in that order.
RecordFile::RecordFile(FileReplacement replacement, std::size_t recordSize)
    : file_(replacement.file()), recordSize_(recordSize), replacement_(std::move(replacement)) {}

// A moved-from optional still holds a value, so exchange empties it; otherwise the source would
// still count as having a replacement.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)),
      file_(std::exchange(other.file_, nullptr)),
      recordSize_(other.recordSize_),
      replacement_(std::exchange(other.replacement_, std::nullopt)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        file_ = std::exchange(other.file_, nullptr);
        recordSize_ = other.recordSize_;
        replacement_ = std::exchange(other.replacement_, std::nullopt);
    }
    return *this;
}

RecordFile::~RecordFile() {
    release();
}

void RecordFile::release() noexcept {
    if (replacement_) {
        replacement_.reset();  // dropped unless committed
    } else if (file_ != nullptr) {
        FileApi::current().close(file_);
    }
    file_ = nullptr;
}

RecordFile RecordFile::openExisting(const std::filesystem::path& path, std::size_t recordSize) {
    RecordFile opened(nullptr, recordSize);
    opened.path_ = path;
    namingFile(path, [&] {
        // Must come before the open, or the stream could show content the unfinished save is about
        // to replace.
        finishInterruptedSave(path);
        errno = 0;
        opened.file_ = FileApi::current().open(path, "r+b");
        if (opened.file_ == nullptr)
            throwErrno(errno);
    });
    return opened;
}

RecordFile RecordFile::create(const std::filesystem::path& path, std::size_t recordSize) {
    RecordFile created(nullptr, recordSize);
    created.path_ = path;
    namingFile(path, [&] {
        errno = 0;
        created.file_ = FileApi::current().open(path, "w+b");
        if (created.file_ == nullptr)
            throwErrno(errno);
    });
    return created;
}

RecordFile RecordFile::createReplacing(const std::filesystem::path& path, std::size_t recordSize) {
    RecordFile replacing(FileReplacement::begin(path), recordSize);
    replacing.path_ = path;
    return replacing;
}

void RecordFile::seek(std::size_t index) {
    namingFile(path_, [&] {
        if (file_ == nullptr)
            throwNotOpen();
        errno = 0;
        // With 101-byte records, index 3 seeks to byte 303.
        if (FileApi::current().seek(file_, static_cast<long>(index * recordSize_)) != 0)
            throwErrno(errno);
    });
}

void RecordFile::read(void* record) {
    namingFile(path_, [&] { readRecord(record); });
}

void RecordFile::readRecord(void* record) {
    if (file_ == nullptr)
        throwNotOpen();
    errno = 0;
    const std::size_t got = FileApi::current().read(record, recordSize_, file_);
    if (got == recordSize_)
        return;
    // A short count means either an error or the end of the file. The error flag is sticky, so it
    // is cleared to keep a later short read from being misjudged.
    if (std::ferror(file_)) {
        std::clearerr(file_);
        throwErrno(errno);
    }
    throw IoError(ioerr::ReadBeyondEnd, ioErrorText(ioerr::ReadBeyondEnd));
}

void RecordFile::write(const void* record) {
    namingFile(path_, [&] {
        if (file_ == nullptr)
            throwNotOpen();
        errno = 0;
        if (FileApi::current().write(record, recordSize_, file_) != recordSize_)
            throwErrno(errno);
    });
}

void RecordFile::close() {
    namingFile(path_, [&] { closeFile(); });
}

void RecordFile::closeFile() {
    if (file_ == nullptr)
        throwNotOpen();
    // Cleared before anything can fail: even after a failed close the object counts as closed, and
    // the destructor does not close the stream again.
    std::FILE* file = std::exchange(file_, nullptr);
    if (replacement_) {
        FileReplacement replacement = std::move(*replacement_);
        replacement_.reset();
        replacement.commit();
        return;
    }
    FileApi& api = FileApi::current();
    errno = 0;
    // The flush's errno is saved because closing may overwrite it. The stream is closed even after
    // a failed flush, whose error is reported first.
    const bool flushed = api.flush(file) == 0;
    const int flushErr = errno;
    errno = 0;
    const bool closed = api.close(file) == 0;
    if (!flushed)
        throwErrno(flushErr);
    if (!closed)
        throwErrno(errno);
}

}  // namespace orv
