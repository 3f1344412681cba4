#pragma once
// IoError: a failed file operation, carrying the run time's I/O error code and text
// (e.g. 100 "Read beyond end of file"). Texts are Windows-1251 like every core text.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orv {

class IoError : public std::runtime_error {
public:
    IoError(int code, const std::string& text) : std::runtime_error(text), code_(code) {}
    int code() const { return code_; }

    // The file the failure concerns, where known: the run time's texts name none, so the
    // reports write it on standard error beside them.
    const std::filesystem::path& file() const { return file_; }
    // Names the file, unless one nearer the failure was named already.
    void concerns(const std::filesystem::path& file) {
        if (file_.empty())
            file_ = file;
    }

private:
    int code_;
    std::filesystem::path file_;
};

// Runs `step` and gives back what it gives; an IoError it throws names `file`, unless it
// names one nearer the failure already.
template <typename Step>
decltype(auto) namingFile(const std::filesystem::path& file, Step&& step) {
    try {
        return step();
    } catch (IoError& error) {
        error.concerns(file);
        throw;
    }
}

// For a report of `error`: when it is an IoError naming its file, one line
// "PROGRAM: FILE: TEXT" on standard error. Without `error`, the one being handled (call
// inside a catch block).
void nameFailedFile(const std::string& program, const std::exception& error);
void nameFailedFile(const std::string& program);

namespace ioerr {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int FileNotOpen = 103;
}  // namespace ioerr

// The run time's text for an I/O error code.
std::string ioErrorText(int code);

// The I/O error for a C library errno value.
IoError ioErrorFromErrno(int err);

}  // namespace orv
