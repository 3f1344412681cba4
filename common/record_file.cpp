#include "record_file.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "io_error.h"

namespace orv {
namespace {

FileApi defaultApi;
FileApi* currentApi = &defaultApi;

[[noreturn]] void throwErrno(int err) {
    throw ioErrorFromErrno(err == 0 ? EIO : err);
}

}  // namespace

FileApi& FileApi::current() {
    return *currentApi;
}
FileApi::Override::Override(FileApi& api) : previous_(currentApi) {
    currentApi = &api;
}
FileApi::Override::~Override() {
    currentApi = previous_;
}

RecordFile::RecordFile(std::FILE* file, std::size_t recordSize, std::filesystem::path target,
                       std::filesystem::path temporary)
    : file_(file),
      recordSize_(recordSize),
      target_(std::move(target)),
      temporary_(std::move(temporary)) {}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      recordSize_(other.recordSize_),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        release();
        file_ = std::exchange(other.file_, nullptr);
        recordSize_ = other.recordSize_;
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
    }
    return *this;
}

RecordFile::~RecordFile() {
    release();
}

void RecordFile::release() noexcept {
    if (file_ == nullptr)
        return;
    FileApi::current().close(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

RecordFile RecordFile::openExisting(const std::filesystem::path& path, std::size_t recordSize) {
    errno = 0;
    std::FILE* file = FileApi::current().open(path, "r+b");
    if (file == nullptr)
        throwErrno(errno);
    return RecordFile(file, recordSize, path, {});
}

RecordFile RecordFile::create(const std::filesystem::path& path, std::size_t recordSize) {
    errno = 0;
    std::FILE* file = FileApi::current().open(path, "w+b");
    if (file == nullptr)
        throwErrno(errno);
    return RecordFile(file, recordSize, path, {});
}

RecordFile RecordFile::createReplacing(const std::filesystem::path& path, std::size_t recordSize) {
    // A file the user may not write stays refused, as a plain create would refuse it.
    errno = 0;
    if (!FileApi::current().writable(path))
        throwErrno(errno == 0 ? EACCES : errno);
    // A link stays a link: the file it leads to is the one replaced.
    std::error_code ec;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
        if (!ec)
            target = resolved;
    }
    const std::filesystem::file_status old = std::filesystem::status(target, ec);
    std::filesystem::path temporary = target;
    temporary += ".~new";
    errno = 0;
    std::FILE* file = FileApi::current().open(temporary, "w+b");
    if (file == nullptr) {
        // A folder the user may not write still lets him rewrite the file in place.
        if (errno == EACCES || errno == EPERM)
            return create(path, recordSize);
        throwErrno(errno);
    }
    // The new file keeps the rights the old one had.
    if (std::filesystem::is_regular_file(old)) {
        std::filesystem::permissions(temporary, old.permissions(), ec);
    }
    return RecordFile(file, recordSize, target, std::move(temporary));
}

void RecordFile::seek(std::size_t index) {
    if (file_ == nullptr)
        throw IoError(ioerr::FileNotOpen, ioErrorText(ioerr::FileNotOpen));
    errno = 0;
    if (FileApi::current().seek(file_, static_cast<long>(index * recordSize_)) != 0) {
        throwErrno(errno);
    }
}

void RecordFile::read(void* record) {
    if (file_ == nullptr)
        throw IoError(ioerr::FileNotOpen, ioErrorText(ioerr::FileNotOpen));
    errno = 0;
    const std::size_t got = FileApi::current().read(record, recordSize_, file_);
    if (got == recordSize_)
        return;
    if (std::ferror(file_)) {
        std::clearerr(file_);
        throwErrno(errno);
    }
    throw IoError(ioerr::ReadBeyondEnd, ioErrorText(ioerr::ReadBeyondEnd));
}

void RecordFile::write(const void* record) {
    if (file_ == nullptr)
        throw IoError(ioerr::FileNotOpen, ioErrorText(ioerr::FileNotOpen));
    errno = 0;
    if (FileApi::current().write(record, recordSize_, file_) != recordSize_)
        throwErrno(errno);
}

void RecordFile::close() {
    if (file_ == nullptr)
        throw IoError(ioerr::FileNotOpen, ioErrorText(ioerr::FileNotOpen));
    FileApi& api = FileApi::current();
    errno = 0;
    const bool flushed = api.flush(file_) == 0;
    const int flushErr = errno;
    std::FILE* file = std::exchange(file_, nullptr);
    errno = 0;
    const bool closed = api.close(file) == 0;
    const int closeErr = errno;
    if (temporary_.empty()) {
        if (!flushed)
            throwErrno(flushErr);
        if (!closed)
            throwErrno(closeErr);
        return;
    }
    const std::filesystem::path temporary = std::exchange(temporary_, {});
    errno = 0;
    if (!flushed || !closed || api.rename(temporary, target_) != 0) {
        const int err = !flushed ? flushErr : !closed ? closeErr : errno;
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throwErrno(err);
    }
}

void replaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    RecordFile file = RecordFile::createReplacing(path, bytes.size());
    if (!bytes.empty())
        file.write(bytes.data());
    file.close();
}

}  // namespace orv
