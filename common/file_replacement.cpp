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
    // The limit of 40 hops ends a chain that loops back on itself. A relative link counts from the
    // link's own folder: /a/l holding "b/f" leads to /a/b/f. If a link cannot be read, the path
    // reached so far is returned.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

fs::path temporaryName(const fs::path& folder, const fs::path::string_type& targetName,
                       long process, unsigned serial) {
    const std::string numbers = std::to_string(process) + '.' + std::to_string(serial);
    fs::path::string_type name;
    name.reserve(1 + targetName.size() + kMark.size() + numbers.size() + kSuffix.size());
    name += '.';
    name += targetName;
    name.append(kMark.begin(), kMark.end());
    name.append(numbers.begin(), numbers.end());
    name.append(kSuffix.begin(), kSuffix.end());
    return folder / name;
}

// The process that made a temporary file of ours, or 0 for any other name.
long temporaryOwner(const std::string& name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(kSuffix))
        return 0;
    // The last mark counts, since the target's own name may contain one. In ".a.txt.~12.3.tmp" the
    // mark is at 6, the numbers span 8 to 11 and the owner is 12. A missing number, or anything
    // left over after the second, gives 0.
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
        // from_chars accepts a minus sign, so the owner can come out negative; the test for more
        // than 0 rules that out too.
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
    fs::path made;
    const fs::path& absolute =
        folder.is_absolute() ? folder
                             : (made = fs::absolute(folder.empty() ? fs::path(".") : folder, ec));
    {
        const std::lock_guard lock(guard);
        // The set copies the name only when it is not there yet.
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
    const fs::path::string_type targetName = target.filename().native();
    std::FILE* file = nullptr;
    int error = 0;
    do {
        temporary = temporaryName(folder, targetName, process, ++serial);
        errno = 0;
        file = api.createNew(temporary);
        error = errno;
    } while (file == nullptr && error == EEXIST);
    errno = error;
    return file;
}

// What a save of `path` replaces: the file its links lead to, with that file's status.
struct TargetLook {
    fs::path target;
    fs::file_status old;
    bool exists = false;
};

// Throws ReplaceError for a folder, or a file the user may not write.
TargetLook lookAt(const fs::path& path, FileApi& api) {
    std::error_code ec;
    // One look at the path tells all unless it is a link.
    TargetLook look{path, fs::symlink_status(path, ec)};
    if (fs::is_symlink(look.old)) {
        look.target = linkedFile(path);
        look.old = fs::status(look.target, ec);
    }
    if (fs::is_directory(look.old))
        throw ReplaceError(EISDIR, ReplaceError::Refusal::TargetIsFolder);
    look.exists = look.old.type() != fs::file_type::not_found;
    errno = 0;
    if (look.exists && !api.writable(look.target))
        throw ReplaceError(errno == 0 ? EACCES : errno, ReplaceError::Refusal::TargetReadOnly);
    return look;
}

// A save under a name nothing bears yet, which is how most documents are saved, needs no
// look at the target beforehand: the complete temporary file takes the name only while it
// is free, and only when that rename refuses is the target looked at, as for any save
// that replaces a file. The same refusals, in the same order, and the same rights and
// links. False, with nothing left behind, when the temporary file cannot be made beside
// the name or the name is a link: the save then goes the usual way, which says why.
bool replaceIfNew(const fs::path& path, std::string_view bytes, ReplaceOptions options) {
    FileApi& api = FileApi::current();
    const fs::path folder = path.parent_path();
    removeLeftoversOnce(folder, api);
    fs::path temporary;
    std::FILE* file = createTemporary(folder, path, api, temporary);
    if (file == nullptr)
        return false;
    // Written whole: one write, no buffer to fill first.
    std::setvbuf(file, nullptr, _IONBF, 0);
    errno = 0;
    bool written = bytes.empty() || api.write(bytes.data(), bytes.size(), file) == bytes.size();
    written = written && (options.durable ? api.sync(file) : api.flush(file)) == 0;
    int error = errno;
    errno = 0;
    const bool closed = api.close(file) == 0;
    if (written)
        error = errno;
    if (!written || !closed) {
        api.remove(temporary);
        // A refusal of the target is what a look before writing would have reported.
        ReplaceError failure(error);
        failure.concerns(lookAt(path, api).target);
        throw failure;
    }
    holdSaveIfAsked();
    if (api.renameNew(temporary, path) == 0)
        return true;
    std::optional<TargetLook> look;
    try {
        look = lookAt(path, api);
    } catch (...) {
        api.remove(temporary);
        throw;
    }
    if (look->target != path) {
        api.remove(temporary);
        return false;
    }
    if (look->exists)
        finishInterruptedSave(path);
    std::error_code ec;
    if (fs::is_regular_file(look->old))
        fs::permissions(temporary, look->old.permissions(), ec);
    if (look->exists && api.exchange(temporary, path) == 0) {
        api.remove(temporary);
        return true;
    }
    errno = 0;
    if (api.rename(temporary, path) == 0)
        return true;
    error = errno;
    api.remove(temporary);
    ReplaceError failure(error);
    failure.concerns(path);
    throw failure;
}

}  // namespace

// Zero means that the failing call set no errno; it becomes EIO in both places. error() keeps the
// exact errno where the base class's code() is coarser: EISDIR and EACCES both have code 5.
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
    // Closed before it is removed, as Windows may refuse to delete an open file. Rewriting in
    // place leaves no temporary name, and the target must not be deleted.
    api.close(std::exchange(file_, nullptr));
    if (!temporary_.empty())
        api.remove(temporary_);
}

FileReplacement FileReplacement::begin(const fs::path& path, ReplaceOptions options) {
    return namingFile(path, [&] { return beginAt(path, options); });
}

FileReplacement FileReplacement::beginAt(const fs::path& path, ReplaceOptions options) {
    FileApi& api = FileApi::current();
    std::error_code ec;
    const TargetLook look = lookAt(path, api);
    const fs::path& target = look.target;
    const fs::file_status& old = look.old;
    const bool exists = look.exists;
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
    namingFile(target_, [&] { finish(); });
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
    if (namingFile(target, [&] { return replaceIfNew(target, bytes, options); }))
        return;
    FileReplacement replacement = FileReplacement::begin(target, options);
    // Written whole: one write, no buffer to fill first.
    std::setvbuf(replacement.file(), nullptr, _IONBF, 0);
    if (!bytes.empty())
        replacement.write(bytes);
    replacement.commit();
}

}  // namespace orv
