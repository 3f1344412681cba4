#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orv::word {
namespace {

WriteError failure(int error) {
    return WriteError(std::strerror(error));
}

}  // namespace

// No fsync: it would cost a disk round trip per save, and these files are made again at
// will from the table and the roster. What the rename gives is that no reader, and no
// crash of this program, leaves a half-written document under the name.
void writeFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
    struct stat status {};
    const bool exists = ::stat(file.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode))
        throw WriteError("a folder of that name is in the way");
    // Like the word processor, refuse to replace a file that is marked read-only.
    if (exists && ::access(file.c_str(), W_OK) != 0)
        throw WriteError("the file is read-only");

    // A name of this process's own beside the file; one left by a crash is passed over.
    static unsigned serial = 0;
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string prefix =
        (folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "."))
            .string();
    std::string temporary;
    int fd = -1;
    do {
        temporary = prefix + std::to_string(++serial);
        // Made as any new file is: 0666 less the umask.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        throw WriteError("the folder does not exist");
    if (fd < 0)
        throw failure(errno);

    const auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        throw failure(error);
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            fail(error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        fail(errno);

    // An existing file is swapped with the new one and then removed: renaming over it
    // would make ext4 write the new file out at once (its guard for programs that never
    // sync), which costs more than the rest of the save.
    const auto swap = [&] {
        return ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE);
    };
    if (exists && swap() == 0) {
        ::unlink(temporary.c_str());
        return;
    }
    // New, or the file system cannot swap, or the file went meanwhile: rename.
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        fail(errno);
}

}  // namespace orv::word
