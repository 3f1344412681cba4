#include "file_replacement.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "save_hold.h"
#include "save_journal.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMark = ".~";  // between the target's name and the process id
constexpr std::string_view kSuffix = ".tmp";

// The file a chain of symbolic links leads to (which need not exist yet).
fs::path linkedFile(fs::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

fs::path temporaryName(const fs::path& folder, const fs::path& target, long process,
                       unsigned serial) {
    std::string name = ".";
    name += target.filename().string();
    name += kMark;
    name += std::to_string(process);
    name += '.';
    name += std::to_string(serial);
    name += kSuffix;
    return folder / name;
}

// The process that made a temporary file of ours, or 0 for any other name.
long temporaryOwner(const std::string& name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(kSuffix))
        return 0;
    const std::size_t mark = name.rfind(kMark);
    if (mark == 0 || mark == std::string::npos)
        return 0;
    const char* first = name.data() + mark + kMark.size();
    const char* last = name.data() + name.size() - kSuffix.size();
    long process = 0;
    unsigned serial = 0;
    auto [dot, error] = std::from_chars(first, last, process);
    if (error != std::errc() || dot == first || dot == last || *dot != '.')
        return 0;
    auto [end, serialError] = std::from_chars(dot + 1, last, serial);
    if (serialError != std::errc() || end != last || end == dot + 1)
        return 0;
    return process;
}

// Removes what saves into `folder` left behind when their process died. A name of this
// process is never touched: another thread may be writing it.
void removeLeftovers(const fs::path& folder, FileApi& api) {
    std::error_code ec;
    const long self = api.processId();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const long owner = temporaryOwner(it->path().filename().string());
        if (owner > 0 && owner != self && !api.processRunning(owner))
            api.remove(it->path());
    }
}

// Leftovers come from runs that died, so a folder is cleared by the first save into it
// in a run; later saves there skip the listing. Keyed by the folder's absolute path.
void removeLeftoversOnce(const fs::path& folder, FileApi& api) {
    static std::mutex guard;
    static std::set<fs::path::string_type> cleared;
    std::error_code ec;
    const fs::path absolute =
        folder.is_absolute() ? folder : fs::absolute(folder.empty() ? fs::path(".") : folder, ec);
    {
        const std::lock_guard lock(guard);
        if (!cleared.insert(absolute.native()).second)
            return;
    }
    removeLeftovers(absolute, api);
}

// Makes a temporary file of this process's own for `target` in `folder`; nullptr with
// errno set when the folder refuses.
std::FILE* createTemporary(const fs::path& folder, const fs::path& target, FileApi& api,
                           fs::path& temporary) {
    static std::atomic<unsigned> serial{0};
    const long process = api.processId();
    std::FILE* file = nullptr;
    int error = 0;
    do {
        temporary = temporaryName(folder, target, process, ++serial);
        errno = 0;
        file = api.createNew(temporary);
        error = errno;
    } while (file == nullptr && error == EEXIST);
    errno = error;
    return file;
}

}  // namespace

ReplaceError::ReplaceError(int error, Refusal refusal)
    : IoError(ioErrorFromErrno(error == 0 ? EIO : error)),
      error_(error == 0 ? EIO : error),
      refusal_(refusal) {}

FileReplacement::FileReplacement(std::FILE* file, fs::path target, fs::path temporary, bool durable,
                                 bool targetExisted, fs::path journal)
    : file_(file),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      journal_(std::move(journal)),
      durable_(durable),
      targetExisted_(targetExisted) {}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      journal_(std::move(other.journal_)),
      durable_(other.durable_),
      targetExisted_(other.targetExisted_) {}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
    if (this != &other) {
        drop();
        file_ = std::exchange(other.file_, nullptr);
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        journal_ = std::move(other.journal_);
        durable_ = other.durable_;
        targetExisted_ = other.targetExisted_;
    }
    return *this;
}

FileReplacement::~FileReplacement() {
    drop();
}

void FileReplacement::drop() noexcept {
    if (file_ == nullptr)
        return;
    FileApi& api = FileApi::current();
    api.close(std::exchange(file_, nullptr));
    if (!temporary_.empty())
        api.remove(temporary_);
}

FileReplacement FileReplacement::begin(const fs::path& path, ReplaceOptions options) {
    try {
        return beginAt(path, options);
    } catch (IoError& error) {
        error.concerns(path);
        throw;
    }
}

FileReplacement FileReplacement::beginAt(const fs::path& path, ReplaceOptions options) {
    FileApi& api = FileApi::current();
    std::error_code ec;
    // One look at the path tells all unless it is a link.
    fs::path target = path;
    fs::file_status old = fs::symlink_status(path, ec);
    if (fs::is_symlink(old)) {
        target = linkedFile(path);
        old = fs::status(target, ec);
    }
    if (fs::is_directory(old))
        throw ReplaceError(EISDIR, ReplaceError::Refusal::TargetIsFolder);
    const bool exists = old.type() != fs::file_type::not_found;
    errno = 0;
    if (exists && !api.writable(target))
        throw ReplaceError(errno == 0 ? EACCES : errno, ReplaceError::Refusal::TargetReadOnly);
    if (exists)
        finishInterruptedSave(target);  // an earlier save of it, cut short, goes first

    const fs::path folder = target.parent_path();
    removeLeftoversOnce(folder, api);
    fs::path temporary;
    std::FILE* file = createTemporary(folder, target, api, temporary);
    const int error = errno;
    if (file == nullptr) {
        const bool folderLocked = error == EACCES || error == EPERM;
        if (!folderLocked || !options.rewriteInPlaceInLockedFolder || !exists)
            throw ReplaceError(error);
        // The new content is kept whole in a journal before the file is touched.
        const fs::path journal = journal::pathFor(target);
        if (!journal.empty()) {
            std::error_code made;
            fs::create_directories(journal.parent_path(), made);
            removeLeftoversOnce(journal.parent_path(), api);
            file = createTemporary(journal.parent_path(), journal, api, temporary);
            if (file != nullptr)
                return FileReplacement(file, target, temporary, options.durable, exists, journal);
        }
        // No state folder to keep it in: rewritten directly, as the run time would.
        errno = 0;
        file = api.open(target, "w+b");
        if (file == nullptr)
            throw ReplaceError(errno);
        return FileReplacement(file, target, {}, options.durable, exists);
    }
    if (fs::is_regular_file(old))
        fs::permissions(temporary, old.permissions(), ec);
    return FileReplacement(file, std::move(target), std::move(temporary), options.durable, exists);
}

void FileReplacement::write(std::string_view bytes) {
    errno = 0;
    if (file_ == nullptr ||
        FileApi::current().write(bytes.data(), bytes.size(), file_) != bytes.size()) {
        ReplaceError error(file_ == nullptr ? EBADF : errno);
        error.concerns(target_);
        throw error;
    }
}

void FileReplacement::commit() {
    try {
        finish();
    } catch (IoError& error) {
        error.concerns(target_);
        throw;
    }
}

void FileReplacement::finish() {
    if (file_ == nullptr)
        throw ReplaceError(EBADF);
    if (!journal_.empty()) {
        commitInPlace();
        return;
    }
    FileApi& api = FileApi::current();
    errno = 0;
    const bool flushed = (durable_ ? api.sync(file_) : api.flush(file_)) == 0;
    int error = errno;
    errno = 0;
    const bool closed = api.close(std::exchange(file_, nullptr)) == 0;
    if (flushed)
        error = errno;
    if (temporary_.empty()) {
        if (!flushed || !closed)
            throw ReplaceError(error);
        return;
    }
    const fs::path temporary = std::exchange(temporary_, {});
    if (flushed && closed) {
        holdSaveIfAsked();
        // The old file, swapped out, goes; where there is none or the file system cannot
        // swap, a rename does the same.
        if (targetExisted_ && api.exchange(temporary, target_) == 0) {
            api.remove(temporary);
            return;
        }
        errno = 0;
        if (api.rename(temporary, target_) == 0)
            return;
        error = errno;
    }
    api.remove(temporary);
    throw ReplaceError(error);
}

// The journal is completed and takes its name, then the target is rewritten from it and
// the journal goes; a cut anywhere leaves the old file with no journal, or a journal the
// next open finishes.
void FileReplacement::commitInPlace() {
    FileApi& api = FileApi::current();
    const fs::path temporary = std::exchange(temporary_, {});
    errno = 0;
    std::optional<std::string> content;
    if (api.flush(file_) == 0)
        content = journal::readAll(file_);
    bool kept = false;
    if (content) {
        const std::string trailer = journal::encode(target_, *content).substr(content->size());
        kept = api.write(trailer.data(), trailer.size(), file_) == trailer.size() &&
               (durable_ ? api.sync(file_) : api.flush(file_)) == 0;
    }
    int error = errno;
    errno = 0;
    const bool closed = api.close(std::exchange(file_, nullptr)) == 0;
    if (kept)
        error = errno;
    if (!kept || !closed || api.rename(temporary, journal_) != 0) {
        error = error == 0 ? errno : error;
        api.remove(temporary);
        throw ReplaceError(error);
    }
    switch (journal::rewrite(target_, *content, durable_, true)) {
        case journal::Rewrite::Done:
            api.remove(journal_);
            return;
        case journal::Rewrite::Untouched:
            error = errno;
            api.remove(journal_);  // the file is the old one: nothing to finish
            throw ReplaceError(error);
        case journal::Rewrite::Damaged:
            throw ReplaceError(errno);  // the next open finishes it from the journal
    }
}

void finishInterruptedSave(const fs::path& target) {
    const fs::path journalFile = journal::pathFor(target);
    std::error_code ec;
    if (journalFile.empty() || !fs::exists(journalFile, ec))
        return;
    FileApi& api = FileApi::current();
    std::FILE* file = api.open(journalFile, "rb");
    if (file == nullptr)
        return;
    const std::optional<std::string> bytes = journal::readAll(file);
    api.close(file);
    // A journal of another file under the same hash, or not whole, is left alone.
    const std::optional<std::string> content =
        bytes ? journal::decode(*bytes, target) : std::nullopt;
    if (content && journal::rewrite(target, *content, true) == journal::Rewrite::Done)
        api.remove(journalFile);
}

void replaceFileContents(const fs::path& target, std::string_view bytes, ReplaceOptions options) {
    FileReplacement replacement = FileReplacement::begin(target, options);
    // Written whole: one write, no buffer to fill first.
    std::setvbuf(replacement.file(), nullptr, _IONBF, 0);
    if (!bytes.empty())
        replacement.write(bytes);
    replacement.commit();
}

}  // namespace orv
