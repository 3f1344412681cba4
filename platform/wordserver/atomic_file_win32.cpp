// Whole-file writes on Windows: the bytes go to a new file beside the target through the
// core's file access (wide-character names), which then takes the target's place in one
// move (MoveFileExW with MOVEFILE_REPLACE_EXISTING).

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "atomic_file.h"
#include "common/record_file.h"

namespace orv::word {
namespace {

WriteError failure(int error) {
    return WriteError(std::strerror(error == 0 ? EIO : error));
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw WriteError("a folder of that name is in the way");
    // Like the word processor, refuse to replace a file that is marked read-only.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        throw WriteError("the file is read-only");

    // A name of this process's own beside the file; one left by a crash is passed over.
    static unsigned serial = 0;
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::path temporary;
    do {
        temporary =
            folder / (L"." + file.filename().wstring() + L"." +
                      std::to_wstring(::GetCurrentProcessId()) + L"." + std::to_wstring(++serial));
    } while (::GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES);

    FileApi& api = FileApi::current();
    errno = 0;
    std::FILE* out = api.open(temporary, "wb");
    if (out == nullptr) {
        const DWORD folderAttributes = ::GetFileAttributesW(folder.c_str());
        if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
            (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            throw WriteError("the folder does not exist");
        throw failure(errno);
    }
    const auto fail = [&](int error) {
        ::DeleteFileW(temporary.c_str());
        throw failure(error);
    };
    errno = 0;
    const bool written =
        bytes.empty() || api.write(bytes.data(), bytes.size(), out) == bytes.size();
    int error = errno;
    const bool flushed = api.flush(out) == 0;
    error = error != 0 ? error : errno;
    if (api.close(out) != 0 || !written || !flushed)
        fail(error != 0 ? error : errno);
    errno = 0;
    if (api.rename(temporary, file) != 0)
        fail(errno);
}

}  // namespace orv::word
