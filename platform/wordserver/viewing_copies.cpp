// Viewing folders of runs that have ended, removed by a later run on either system.

#include <charconv>
#include <string>
#include <system_error>

#include "common/file_api.h"
#include "viewer.h"

namespace orv::word {

void removeEarlierViewingCopies(const std::filesystem::path& root) {
    FileApi& api = FileApi::current();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kViewingRunPrefix))
            continue;
        long id = 0;
        const char* digits = name.data() + kViewingRunPrefix.size();
        const auto [end, error] = std::from_chars(digits, name.data() + name.size(), id);
        // Only a positive number followed by a dash counts: "run-412-x" gives 412, while "run-x",
        // "run-0-x" and "run-412" are left alone. For the last, `*end` reads the string's
        // terminating null.
        if (error != std::errc() || end == digits || *end != '-' || id <= 0)
            continue;
        // A folder whose id now belongs to another live process stays until a later sweep finds
        // that id free.
        if (id == api.processId() || api.processRunning(id))
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace orv::word
