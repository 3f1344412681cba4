#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "common/cp1251.h"
#include "common/io_error.h"

namespace orv::test {

TempWorkspace::TempWorkspace() {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("orvenda-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(machine());
    std::filesystem::create_directories(cwd());
    using std::filesystem::perms;
    for (const auto& dir : {root_, machine(), cwd()}) {
        std::filesystem::permissions(dir, perms::all);
    }
    if (const char* old = std::getenv("ORVENDA_MACHINE_DIR")) {
        hadMachine_ = true;
        previousMachine_ = old;
    }
    ::setenv("ORVENDA_MACHINE_DIR", machine().c_str(), 1);
    previousCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(cwd());
}

TempWorkspace::~TempWorkspace() {
    std::error_code ec;
    std::filesystem::current_path(previousCwd_, ec);
    if (hadMachine_) {
        ::setenv("ORVENDA_MACHINE_DIR", previousMachine_.c_str(), 1);
    } else {
        ::unsetenv("ORVENDA_MACHINE_DIR");
    }
    std::filesystem::remove_all(root_, ec);
}

ProgramFolder::ProgramFolder(const std::filesystem::path& path) : path_(path), override_(path) {
    std::filesystem::create_directories(path_);
}

void ProgramFolder::put(const std::filesystem::path& relative,
                        const std::filesystem::path& source) const {
    const std::filesystem::path target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string cp(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

int ioErrorCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const IoError& e) {
        return e.code();
    }
    return 0;
}

std::string crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::size_t FailingWrites::write(const void* buffer, std::size_t size, std::FILE* file) {
    if (++writes_ == failOn_) {
        const std::size_t written = halfWay_ ? FileApi::write(buffer, size / 2, file) : 0;
        errno = ENOSPC;
        return written;
    }
    return FileApi::write(buffer, size, file);
}

int runProgram(const std::filesystem::path& program, const std::filesystem::path& errors) {
    // Double quotes: both the POSIX shell and cmd.exe take them.
    const std::string command = "\"" + program.string() + "\" 2> \"" + errors.string() + "\"";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runUnprivileged(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // Already unprivileged (a developer's run): nothing to drop.
        if (::getuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(120);
        int code = 121;
        try {
            code = body();
        } catch (...) {
            code = 122;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 123;
}

void makeReadOnly(const std::filesystem::path& path) {
    using std::filesystem::perms;
    const bool dir = std::filesystem::is_directory(path);
    std::filesystem::permissions(
        path, dir ? perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                        perms::others_read | perms::others_exec
                  : perms::owner_read | perms::group_read | perms::others_read);
}

}  // namespace orv::test
