#include "atomic_file.h"

#include <cerrno>
#include <cstring>

#include "common/file_replacement.h"

namespace orv::word {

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
                throw WriteError("a folder of that name is in the way");
            case ReplaceError::Refusal::TargetReadOnly:
                throw WriteError("the file is read-only");
            case ReplaceError::Refusal::None:
                break;
        }
        if (error.error() == ENOENT || error.error() == ENOTDIR)
            throw WriteError("the folder does not exist");
        throw WriteError(std::strerror(error.error()));
    }
}

}  // namespace orv::word
