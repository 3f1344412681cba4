#pragma once
// Zip archives for tests: the entries of one in archive order, one entry by name, and
// writing one from entries. Names and contents are bytes as stored.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Every entry, in archive order. Throws std::runtime_error when the file is no
// consistent zip archive or an entry cannot be read whole.
ZipEntries readZip(const std::filesystem::path& archive);

// The content of entry `name`; throws std::runtime_error when there is none or it is empty.
std::string zipPart(const std::filesystem::path& archive, const std::string& name);

// Writes a zip archive holding `entries` in order (a test failure when it cannot).
void writeZip(const std::filesystem::path& archive, const ZipEntries& entries);

// Replaces entry `name` of an archive, or adds it (a test failure when it cannot).
void replaceZipEntry(const std::filesystem::path& archive, const std::string& name,
                     const std::string& bytes);

}  // namespace orv::test
