#pragma once
// Whole-file writes that readers never see half done: the bytes go to a temporary file
// beside the target, which is renamed over it once complete; on failure the temporary
// file is removed and the target is left as it was.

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
