#pragma once
// The journal of a save in place: where a folder refuses new files but its file may be
// written, the new content is first kept whole in the user's state folder
// (FileApi::stateFolder), and only then written over the file. A save cut short there is
// finished by the next open of the file, so the file is always the old one or the new
// one, whole.
//
// A journal is "<16 hex digits>.journal" in the state folder, the digits a hash of the
// file's absolute path, and appears under that name only once complete and on the disk.
// Its bytes:
//   content            n bytes, the file's new content
//   path               m bytes, the file's absolute path (UTF-8)
//   n                  8 bytes, little-endian
//   m                  4 bytes, little-endian
//   check              8 bytes, little-endian: FNV-1a (64 bits) of everything before it
//   "ORVJRNL1"         8 bytes
//
// All file access goes through FileApi.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv::journal {

// The file's identity: its absolute path, links followed, ".." and "." gone.
std::filesystem::path identity(const std::filesystem::path& target);

// Where the journal for `target` lies; empty when the system names no state folder.
std::filesystem::path pathFor(const std::filesystem::path& target);

std::string encode(const std::filesystem::path& target, std::string_view content);
// The content a journal holds for `target`, or nothing when `bytes` are no whole
// journal or one of another file.
std::optional<std::string> decode(std::string_view bytes, const std::filesystem::path& target);

// Writes `content` over `target` (created or truncated) and puts it on the disk when
// `durable`; on failure errno says why, and whether the file was touched. When
// `holdHalfWay`, the save test hook may hold it with half the bytes written.
enum class Rewrite { Done, Untouched, Damaged };
Rewrite rewrite(const std::filesystem::path& target, std::string_view content, bool durable,
                bool holdHalfWay = false);

// The whole content of an open file, read from its start; nothing on a read error.
std::optional<std::string> readAll(std::FILE* file);

}  // namespace orv::journal
