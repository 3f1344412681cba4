// FileApi on POSIX: the C library on the path's bytes (UTF-8 names).

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "record_file.h"

namespace orv {

std::FILE* FileApi::open(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}
std::size_t FileApi::read(void* buffer, std::size_t size, std::FILE* file) {
    return std::fread(buffer, 1, size, file);
}
std::size_t FileApi::write(const void* buffer, std::size_t size, std::FILE* file) {
    return std::fwrite(buffer, 1, size, file);
}
int FileApi::seek(std::FILE* file, long offset) {
    return std::fseek(file, offset, SEEK_SET);
}
int FileApi::flush(std::FILE* file) {
    return std::fflush(file);
}
int FileApi::close(std::FILE* file) {
    return std::fclose(file);
}
int FileApi::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec)
        errno = ec.value();
    return ec ? -1 : 0;
}
bool FileApi::writable(const std::filesystem::path& path) {
    // Opening an existing file for update changes nothing and asks for write access.
    std::FILE* probe = std::fopen(path.c_str(), "r+b");
    if (probe == nullptr)
        return errno == ENOENT;
    std::fclose(probe);
    return true;
}

}  // namespace orv
