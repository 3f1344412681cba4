// POSIX registry backend: HKEY_LOCAL_MACHINE kept as REGEDIT4 text in the file
// HKLM.reg of the machine folder. Every operation sees the file as it is now (parsed
// again whenever it changed); a write replaces the whole file
// (common/file_replacement.h), so readers never see half a file. Write rights on the
// file (on the folder before the file exists) decide whether keys open with full
// access. A file that cannot be read or does not parse is never written: the registry
// is then unavailable and one line on standard error names the file and line.
//
// Text values report their size in UTF-8 bytes (the Windows registry's ANSI calls
// would count Windows-1251 bytes); the values this suite reads are numbers.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/cp1251.h"
#include "common/file_replacement.h"
#include "platform/runtime/paths.h"
#include "regedit_text.h"
#include "registry_backend.h"

namespace orv::registry::detail {
namespace {

namespace fs = std::filesystem;
using regedit::KeyPath;

bool writableByUs(const fs::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// One line per distinct problem and process, so a damaged file does not flood the output.
void reportUnavailable(const std::string& line) {
    static std::set<std::string> reported;
    if (reported.insert(line).second)
        std::fprintf(stderr, "%s\n", line.c_str());
}

class HiveFile {
public:
    HiveFile() : file_(runtime::machineFolder() / "HKLM.reg") {}

    // The registry as stored (empty before the file exists); null when the file cannot
    // be read or does not parse. The file is parsed again only when it changed since the
    // last parse, so a large registry costs one parse rather than one per call. Its
    // stamp (size, times, inode) tells, unless the file changed so lately that another
    // change within the same tick of the file system's clock would keep the stamp: then
    // its text is read and compared.
    std::shared_ptr<const regedit::Document> load() const {
        Parsed& last = lastParse();
        const std::optional<FileStamp> stamp = stampOf(file_);
        const bool same = stamp && last.file == file_ && last.stamp == *stamp;
        if (same && !last.recent)
            return last.document;
        std::string text;
        if (!readAll(text))
            return nullptr;
        std::shared_ptr<const regedit::Document> document = last.document;
        if (!same || text != last.text) {
            document.reset();
            try {
                document = std::make_shared<const regedit::Document>(regedit::parse(text));
            } catch (const regedit::SyntaxError& error) {
                reportUnavailable(file_.string() + ":" + std::to_string(error.line()) + ": " +
                                  error.what() +
                                  "; the registry is unavailable and the file is left as it is");
            }
        }
        // Kept only when the file did not change while it was read.
        if (stamp && stampOf(file_) == stamp) {
            last = Parsed{file_, *stamp, recent(*stamp), std::move(text), document};
        } else {
            last = Parsed{};
        }
        return document;
    }

    bool writable() const {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(file_, ec)))
            return writableByUs(file_);
        // Not there yet: the nearest folder that exists decides, as it will hold the file.
        fs::path folder = file_.parent_path();
        while (!fs::exists(folder, ec) && folder.has_relative_path()) folder = folder.parent_path();
        return writableByUs(folder.empty() ? fs::path(".") : folder);
    }

    bool save(const regedit::Document& document) const {
        std::error_code ec;
        fs::create_directories(file_.parent_path(), ec);
        try {
            // Never rewritten in place: a reader would find half a registry.
            replaceFileContents(file_, regedit::render(document),
                                {.durable = true, .rewriteInPlaceInLockedFolder = false});
            return true;
        } catch (const ReplaceError&) {
            return false;
        }
    }

private:
    // What tells one state of the file from another. A missing file has a stamp of its
    // own: no inode, no size.
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        timespec modified{};
        timespec changed{};
        bool operator==(const FileStamp& o) const {
            return device == o.device && inode == o.inode && size == o.size &&
                   modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
                   changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
        }
    };
    static std::optional<FileStamp> stampOf(const fs::path& file) {
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0)
            return errno == ENOENT ? std::optional<FileStamp>(FileStamp{}) : std::nullopt;
        return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                         status.st_ctim};
    }
    // Whether the file changed within the last two seconds.
    static bool recent(const FileStamp& stamp) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec - std::max(stamp.modified.tv_sec, stamp.changed.tv_sec) < 2;
    }
    // The last parse in this process, shared by every accessor.
    struct Parsed {
        fs::path file;
        FileStamp stamp;
        bool recent = false;  // its stamp alone cannot tell a later change
        std::string text;
        std::shared_ptr<const regedit::Document> document;
    };
    static Parsed& lastParse() {
        static Parsed parsed;
        return parsed;
    }

    bool readAll(std::string& text) const {
        const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            return true;
        bool ok = fd >= 0;
        char buffer[8192];
        while (ok) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n >= 0;
            if (n <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!ok) {
            reportUnavailable(file_.string() + ": cannot be read (" + std::strerror(error) +
                              "); the registry is unavailable");
        }
        return ok;
    }

    fs::path file_;
};

class HiveBackend final : public Backend {
public:
    bool openKey(std::string_view subKey, bool fromOpenKey, bool canCreate) override {
        auto path = target(subKey, fromOpenKey);
        if (!path)
            return false;
        const auto document = hive_.load();
        if (!document || !hive_.writable())
            return false;  // full access is asked for
        if (!document->keyExists(*path)) {
            if (!canCreate)
                return false;
            regedit::Document changed = *document;
            changed.createKey(*path);
            if (!hive_.save(changed))
                return false;
        }
        open_ = std::move(*path);
        return true;
    }

    bool keyExists(std::string_view subKey, bool fromOpenKey) override {
        const auto path = target(subKey, fromOpenKey);
        if (!path)
            return false;
        const auto document = hive_.load();
        return document && document->keyExists(*path);
    }

    bool hasOpenKey() const override { return open_.has_value(); }
    void closeKey() override { open_.reset(); }

    bool valueExists(std::string_view name) override { return stored(name).has_value(); }

    QueryStatus queryValue(std::string_view name, std::size_t capacity, RawValue& value) override {
        auto found = stored(name);
        if (!found)
            return QueryStatus::Failed;
        if (found->data.size() > capacity)
            return QueryStatus::MoreData;
        value.type = found->type;
        value.bytes = std::move(found->data);
        return QueryStatus::Ok;
    }

    bool setValue(std::string_view name, std::uint32_t type,
                  const std::vector<std::uint8_t>& bytes) override {
        const std::string utf8 = cp1251::toUtf8(name);
        if (!open_ || !regedit::storableValueName(utf8))
            return false;
        const auto document = hive_.load();
        // The open key may have been removed by someone else since it was opened. The
        // file's rights are asked again: the rename would need only the folder's.
        if (!document || !document->keyExists(*open_) || !hive_.writable())
            return false;
        // A value stored as it would be written is left alone: the file is not rewritten
        // (a disk round trip) when nothing in it would change.
        const regedit::Value* present = document->findValue(*open_, utf8);
        if (present != nullptr && present->type == type && present->data == bytes &&
            present->form == regedit::formOf(type, bytes)) {
            return true;
        }
        regedit::Document changed = *document;
        changed.setValue(*open_, utf8, type, bytes);
        return hive_.save(changed);
    }

private:
    // The key named by `subKey`; a trailing "\" and doubled ones name nothing extra.
    std::optional<KeyPath> target(std::string_view subKey, bool fromOpenKey) const {
        KeyPath path = fromOpenKey && open_ ? *open_ : KeyPath{};
        while (!subKey.empty()) {
            const std::size_t slash = subKey.find('\\');
            const std::string_view name = subKey.substr(0, slash);
            subKey =
                slash == std::string_view::npos ? std::string_view() : subKey.substr(slash + 1);
            if (name.empty())
                continue;
            path.push_back(cp1251::toUtf8(name));
            if (!regedit::storableKeyName(path.back()))
                return std::nullopt;
        }
        return path;
    }

    std::optional<regedit::Value> stored(std::string_view name) const {
        if (!open_)
            return std::nullopt;
        const auto document = hive_.load();
        if (!document)
            return std::nullopt;
        const regedit::Value* value = document->findValue(*open_, cp1251::toUtf8(name));
        return value ? std::optional<regedit::Value>(*value) : std::nullopt;
    }

    HiveFile hive_;
    std::optional<KeyPath> open_;  // the open key, as the caller spelled it
};

}  // namespace

std::unique_ptr<Backend> makeBackend() {
    return std::make_unique<HiveBackend>();
}

}  // namespace orv::registry::detail
