#pragma once
// Replacing a file's whole content so that no reader and no crash ever finds a mix of
// old and new: the new content goes to a temporary file beside the target, made
// exclusively under a name of this process's own (".NAME.~PID.N.tmp"), and takes the
// target's name once complete. Concurrent savers each write their own temporary file
// and the last one complete wins. The new file keeps the old one's rights, and a
// symbolic link stays a link: the file it leads to is the one replaced. A folder, or a
// file the user may not write, is refused. The first save into a folder in a run
// removes the temporary files there whose process is gone (a save that died).
//
// Where the folder refuses a new file but the target may be written, the new content is
// first kept whole in a journal in the user's state folder (save_journal.h), then written
// over the target; the next open of the file finishes a save cut short there.
//
// An existing target is swapped with the new file, which is then removed, rather than
// renamed over: on ext4 a rename over a file forces the new file out to the disk at
// once, which is what `durable` asks for and a save without it should not pay.
//
// All file access goes through FileApi.

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "file_api.h"
#include "io_error.h"

namespace orv {

// A failed replacement: the run time's I/O error (naming the target), with the C
// library's error number and whether the target itself refused.
class ReplaceError : public IoError {
public:
    enum class Refusal { None, TargetIsFolder, TargetReadOnly };
    explicit ReplaceError(int error, Refusal refusal = Refusal::None);
    int error() const { return error_; }
    Refusal refusal() const { return refusal_; }

private:
    int error_;
    Refusal refusal_;
};

struct ReplaceOptions {
    // The new content reaches the disk before it takes the target's name, so a power cut
    // leaves one file or the other (a disk round trip per save).
    bool durable = true;
    // Where the folder refuses a new file, an existing one is rewritten in place instead,
    // as the run time's typed files do, through a journal that the next open finishes.
    bool rewriteInPlaceInLockedFolder = true;
};

class FileReplacement {
public:
    // Throws ReplaceError.
    static FileReplacement begin(const std::filesystem::path& target, ReplaceOptions options = {});

    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&& other) noexcept;
    ~FileReplacement();  // an unfinished replacement is dropped, the target left as it was

    // Where the new content goes, for reading and writing through FileApi.
    std::FILE* file() const { return file_; }
    // Appends `bytes`; throws ReplaceError.
    void write(std::string_view bytes);
    // Puts the new content in the target's place; throws ReplaceError (the target is
    // then left as it was, except when rewritten in place).
    void commit();

private:
    FileReplacement(std::FILE* file, std::filesystem::path target, std::filesystem::path temporary,
                    bool durable, bool targetExisted, std::filesystem::path journal = {});
    static FileReplacement beginAt(const std::filesystem::path& path, ReplaceOptions options);
    void drop() noexcept;
    void finish();
    void commitInPlace();

    std::FILE* file_ = nullptr;
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty when rewriting in place without a journal
    std::filesystem::path journal_;    // a save in place: the journal's name once complete
    bool durable_ = true;
    bool targetExisted_ = true;  // when begun: a new file is renamed into place
};

// Finishes a save in place of `target` that was cut short, if its journal is there; the
// file is then the new one, whole. Every open of a file a save may rewrite in place calls
// this first. Reports nothing: the open that follows reports what is wrong.
void finishInterruptedSave(const std::filesystem::path& target);

// Writes `bytes` as the whole content of `target` through a FileReplacement.
void replaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                         ReplaceOptions options = {});

}  // namespace orv
