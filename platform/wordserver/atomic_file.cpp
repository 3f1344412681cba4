#include "atomic_file.h"

#include <cerrno>
#include <cstring>

#include "common/file_api.h"
#include "common/file_replacement.h"
#include "common/translation.h"

namespace orv::word {
namespace {

std::string quotedPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return "\"" + std::string(text.begin(), text.end()) + "\"";
}

// Why a file could not be made in a folder that is missing or refuses it: a folder that
// may not be written is not one that does not exist.
std::string folderRefusal(const std::filesystem::path& file, int error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    fs::path folder = (ec ? file : absolute).parent_path();
    if (error == ENOENT || error == ENOTDIR) {
        // The nearest folder that is there is where the missing ones could not be made.
        while (!folder.empty() && !fs::exists(folder, ec) && folder != folder.parent_path())
            folder = folder.parent_path();
        if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
            return format(tr1251("a file stands where the folder %s should be"),
                          {quotedPath(folder)});
        if (fs::is_directory(folder, ec) && !FileApi::current().writable(folder))
            return format(tr1251("the folder %s may not be written"), {quotedPath(folder)});
        return tr1251("the folder does not exist");
    }
    if ((error == EACCES || error == EPERM) && fs::is_directory(folder, ec) &&
        !FileApi::current().writable(folder)) {
        return format(tr1251("the folder %s may not be written"), {quotedPath(folder)});
    }
    return std::strerror(error);
}

}  // namespace

std::string refusalBeforeSave(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return folderRefusal(file, ENOENT);
    if (fs::is_directory(file, ec))
        return tr1251("a folder of that name is in the way");
    if (fs::exists(file, ec)) {
        if (!FileApi::current().writable(file))
            return tr1251("the file is read-only");
    } else if (!folder.empty() && !FileApi::current().writable(folder)) {
        return folderRefusal(file, EACCES);
    }
    return {};
}

// Not durable: a disk round trip per save would cost more than the rest of it, and these
// files are made again at will from the table and the roster. What the replacement gives
// is that no reader, and no crash of this program, finds a half-written document.
void writeFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
    try {
        // Like the word processor, never write a document in place.
        replaceFileContents(file, bytes, {.durable = false, .rewriteInPlaceInLockedFolder = false});
    } catch (const ReplaceError& error) {
        switch (error.refusal()) {
            case ReplaceError::Refusal::TargetIsFolder:
                throw WriteError(tr1251("a folder of that name is in the way"));
            case ReplaceError::Refusal::TargetReadOnly:
                throw WriteError(tr1251("the file is read-only"));
            case ReplaceError::Refusal::None:
                break;
        }
        throw WriteError(folderRefusal(file, error.error()));
    }
}

}  // namespace orv::word
