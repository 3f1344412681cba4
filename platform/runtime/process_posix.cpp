/*
 * Searches PATH for a program, runs it as a child process that writes into a log file, and serves
 * the terminal. runAndWait prepares the argument array and the log before the fork, so the child
 * only has to redirect its streams, change folder and exec. The parent then waits and turns the
 * wait status into one number.
 */
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "process.h"

namespace orv::runtime {

std::filesystem::path findProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "";
    std::size_t begin = 0;
    // With <= an empty last entry is still seen: in "/bin:" begin reaches 5, the size, and the
    // current folder is tried.
    while (begin <= folders.size()) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry is the current folder, as the shell reads it.
        const std::string folder = end > begin ? folders.substr(begin, end - begin) : ".";
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        begin = end + 1;
    }
    return {};
}

int runAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& cwd, const std::filesystem::path& log) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, which must not change or go away before
    // execv.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // O_CLOEXEC closes this descriptor at exec; the copies dup2 makes do not inherit the flag and
    // stay open.
    const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0)
        throw std::system_error(errno, std::generic_category(), log.string());
    const pid_t child = ::fork();
    if (child < 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(output);
        throw std::system_error(error, std::generic_category(), program.string());
    }
    if (child == 0) {
        const int input = ::open("/dev/null", O_RDONLY);
        if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
            ::dup2(output, STDERR_FILENO) < 0 || ::chdir(cwd.c_str()) != 0) {
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output);
    int status = 0;
    // A signal handled by this process can interrupt the wait; the child is still running then, so
    // the wait is repeated.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), program.string());
    }
    // A child killed by signal 9 gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool isTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

std::size_t terminalWidth(std::FILE* stream) {
    winsize size{};
    return ::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void writeText(std::FILE* stream, std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

}  // namespace orv::runtime
