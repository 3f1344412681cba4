// The roster editor's part of cursanto_: the working file curso.ASM, the setters and
// the default group names.

#include <optional>

#include "common/io_error.h"
#include "common/record_file.h"
#include "cursanto_.h"
#include "instal_.h"
#include "platform/runtime/paths.h"
#include "text_fam.h"

namespace orv::cursanto_ {
namespace {

constexpr std::size_t kRecordSize = sizeof(grupa_);

// Restores one group name in the group names window; kept apart from RIO5 on purpose.
const std::array<ShortString<10>, 6> kDefaultGroupNames = {
    ShortString<10>("251"), ShortString<10>("252"), ShortString<10>("253"),
    ShortString<10>("254"), ShortString<10>("255"), ShortString<10>("256")};

std::optional<RecordFile> openWorkingFile() {
    try {
        return RecordFile::openExisting(runtime::hostPath(RosterFilePath), kRecordSize);
    } catch (const IoError&) {
        return std::nullopt;
    }
}

}  // namespace

std::string RosterFilePath;

void OpenRoster() {
    RosterFilePath = instal_::WorkDirectory + "\\curso.ASM";
    if (!openWorkingFile()) {
        // No usable working file yet: start from the built-in roster, create nothing.
        CopyBuiltInRoster();
        return;
    }
    LoadRoster();
}

void FinishFile() {
    RosterFilePath.clear();
}

void LoadRoster() {
    std::optional<RecordFile> file = openWorkingFile();
    if (!file)
        return;
    // Every step runs; the last error is raised once the file is closed again.
    std::optional<IoError> pending;
    for (std::size_t i = 0; i < Roster.size(); ++i) {
        try {
            file->seek(i);
        } catch (const IoError& e) {
            pending = e;
        }
        try {
            file->read(&Roster[i]);
        } catch (const IoError& e) {
            pending = e;
        }
    }
    try {
        file->close();
    } catch (const IoError& e) {
        pending = e;
    }
    if (pending)
        throw *pending;
}

void SaveRoster() {
    instal_::EnsureWorkDirectory();
    // Written beside the working file and renamed over it when complete, so a failed
    // save leaves the previous file as it was.
    RecordFile file = RecordFile::createReplacing(runtime::hostPath(RosterFilePath), kRecordSize);
    for (std::size_t i = 0; i < Roster.size(); ++i) {
        file.seek(i);
        file.write(&Roster[i]);
    }
    file.close();
}

void SetGroupName(std::uint8_t g, const std::string& text) {
    Roster[g - 1].nazv.assign(text);
}

void SetSurname(std::uint8_t g, std::uint8_t p, const std::string& text) {
    Roster[g - 1].fam[p - 1].assign(text);
}

std::pair<std::string, std::string> GroupNameAndSurname(std::uint8_t g, std::uint8_t p) {
    return {GroupName(g), Surname(g, p)};
}

std::string BuiltInSurname(std::uint8_t g, std::uint8_t p) {
    return text_fam::RIO4[g - 1][p - 1].str();
}

std::string DefaultGroupName(std::uint8_t r) {
    if (r < 1 || r > kDefaultGroupNames.size())
        return {};
    return kDefaultGroupNames[r - 1].str();
}

}  // namespace orv::cursanto_
