#pragma once
// Whole-file writes that readers never see half done: the bytes go to a temporary file
// beside the target, which takes the target's name once complete (an old file is swapped
// out and removed); on failure the temporary file is removed and the target is left as
// it was. New files get the usual rights, 0666 less the umask.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orv::word {

// Why a file could not be written ("the folder does not exist", "Permission denied").
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void writeFileAtomically(const std::filesystem::path& file, const std::string& bytes);

}  // namespace orv::word
