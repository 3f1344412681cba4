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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/cp1251.h"
#include "common/file_api.h"
#include "common/file_replacement.h"
#include "common/translation.h"
#include "platform/runtime/paths.h"
#include "regedit_text.h"
#include "registry_backend.h"

namespace orv::registry::detail {
namespace {

namespace fs = std::filesystem;
using regedit::KeyPath;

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
    // stamp tells, unless the file changed so lately that another change within the same
    // tick of the file system's clock would keep the stamp: then its text is read and
    // compared.
    std::shared_ptr<const regedit::Document> load() const {
        Parsed& last = lastParse();
        FileApi& api = FileApi::current();
        const std::optional<FileStamp> stamp = api.stamp(file_);
        if (stamp && last.file == file_ && last.stamp.vouchesFor(*stamp))
            return last.document;
        const bool same = stamp && last.file == file_ && last.stamp == *stamp;
        std::string text;
        if (!readAll(text))
            return nullptr;
        std::shared_ptr<const regedit::Document> document = last.document;
        if (!same || text != last.text) {
            document.reset();
            try {
                document = std::make_shared<const regedit::Document>(regedit::parse(text));
            } catch (const regedit::SyntaxError& error) {
                reportUnavailable(
                    format(tr("%s:%s: %s; the registry is unavailable and the file "
                              "is left as it is"),
                           {file_.string(), std::to_string(error.line()), error.what()}));
            }
        }
        // Kept only when the file did not change while it was read.
        if (stamp && api.stamp(file_) == stamp) {
            last = Parsed{file_, *stamp, std::move(text), document};
        } else {
            last = Parsed{};
        }
        return document;
    }

    bool writable() const {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(file_, ec)))
            return FileApi::current().writable(file_);
        // Not there yet: the nearest folder that exists decides, as it will hold the file.
        fs::path folder = file_.parent_path();
        while (!fs::exists(folder, ec) && folder.has_relative_path()) folder = folder.parent_path();
        return FileApi::current().writable(folder.empty() ? fs::path(".") : folder);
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
    // The last parse in this process, shared by every accessor.
    struct Parsed {
        fs::path file;
        FileStamp stamp;
        std::string text;
        std::shared_ptr<const regedit::Document> document;
    };
    static Parsed& lastParse() {
        static Parsed parsed;
        return parsed;
    }

    // A file not there yet reads as empty.
    bool readAll(std::string& text) const {
        if (FileApi::current().readWhole(file_, text) == 0)
            return true;
        const int error = errno;
        text.clear();
        if (error == ENOENT)
            return true;
        reportUnavailable(format(tr("%s: cannot be read (%s); the registry is unavailable"),
                                 {file_.string(), std::strerror(error)}));
        return false;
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
