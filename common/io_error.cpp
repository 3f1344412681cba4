/*
 * Turns C library error numbers into the run time's I/O errors and reports on stderr which file a
 * failure concerned. An errno value is mapped to a run-time code, whose fixed text becomes the
 * message; a value with no such code keeps its own number and the system's text. Reporting prints
 * only for an IoError that carries a file name.
 */
#include "io_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cp1251.h"

namespace orv {

std::string ioErrorText(int code) {
    switch (code) {
        case ioerr::FileNotFound:
            return "File not found";
        case ioerr::PathNotFound:
            return "Path not found";
        case ioerr::TooManyOpenFiles:
            return "Too many open files";
        case ioerr::AccessDenied:
            return "File access denied";
        case ioerr::ReadBeyondEnd:
            return "Read beyond end of file";
        case ioerr::DiskFull:
            return "Disk full";
        case ioerr::FileNotOpen:
            return "File not open";
        default:
            return "I/O error " + std::to_string(code);
    }
}

IoError ioErrorFromErrno(int err) {
    int code = 0;
    switch (err) {
        case ENOENT:
            code = ioerr::FileNotFound;
            break;
        case ENOTDIR:
            code = ioerr::PathNotFound;
            break;
        case EMFILE:
        case ENFILE:
            code = ioerr::TooManyOpenFiles;
            break;
        // Several causes share one code: a save onto a folder raises EISDIR and reads "File access
        // denied", though ReplaceError::error() still returns EISDIR.
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            code = ioerr::AccessDenied;
            break;
        case ENOSPC:
        case EFBIG:
            code = ioerr::DiskFull;
            break;
        default:
            return IoError(err, std::strerror(err));
    }
    return IoError(code, ioErrorText(code));
}

void nameFailedFile(const std::string& program, const std::exception& error) {
    const auto* io = dynamic_cast<const IoError*>(&error);
    if (io == nullptr || io->file().empty())
        return;
    const std::u8string file = io->file().u8string();
    std::fprintf(stderr, "%s: %s: %s\n", program.c_str(),
                 std::string(file.begin(), file.end()).c_str(), cp1251::toUtf8(io->what()).c_str());
    std::fflush(stderr);
}

// Call only while an exception is being handled: the bare throw rethrows it to recover its type,
// and with none active it ends the program.
void nameFailedFile(const std::string& program) {
    try {
        throw;
    } catch (const std::exception& error) {
        nameFailedFile(program, error);
    } catch (...) {
    }
}

}  // namespace orv
