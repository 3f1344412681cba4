#pragma once
// Document saves: a whole-file replacement (common/file_replacement.h) with the word
// processor's reasons for a refusal. New files get the usual rights, 0666 less the
// umask; a replaced file keeps its own.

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

// What can be seen to stand in the way of saving as `file` before trying, in the words a
// failed save gives; empty when nothing does. For a word processor that saves by itself.
std::string refusalBeforeSave(const std::filesystem::path& file);

}  // namespace orv::word
