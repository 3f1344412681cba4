/*
 * Turns C library error numbers into the run time's smaller set of I/O codes, several errno values
 * sharing one code, and supplies the fixed text for each code. ioErrorFromErrno() returns the
 * error rather than throwing it, so the caller chooses what to do with it.
 */
#include "io_error.h"

#include <cerrno>
#include <cstring>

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
            // An errno with no counterpart passes through as the code itself, with the C library's
            // text: EBADF gives code EBADF, not FileNotOpen.
            return IoError(err, std::strerror(err));
    }
    return IoError(code, ioErrorText(code));
}

}  // namespace orv
