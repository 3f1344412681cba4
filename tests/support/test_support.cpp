/*
 * Supplies tests with file and text helpers, file layers that fail or stop on cue, and switches of
 * language and locale. The file layers pass calls on to FileApi's own methods and step in only at
 * chosen points: at a counted write, after a counted change, or on streams noted when they were
 * opened. The language classes work by scope, changing the process's settings on construction and
 * setting them again on destruction.
 */
#include "test_support.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "common/cp1251.h"
#include "common/io_error.h"

namespace orv::test {

// The body runs before members and bases are destroyed, so the files are released ahead of any
// clean-up those do.
TempWorkspace::~TempWorkspace() {
    releaseReadOnlyFiles();
}

ProgramFolder::ProgramFolder(const std::filesystem::path& path) : path_(path), override_(path) {
    std::filesystem::create_directories(path_);
}

void ProgramFolder::put(const std::filesystem::path& relative,
                        const std::filesystem::path& source) const {
    const std::filesystem::path target = path_ / relative;
    // The relative path may name subfolders that do not exist yet, and copy_file would not make
    // them.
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
    // A failed open also sets the stream's error state, so this one check covers opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Bytes passed as char8_t are taken as UTF-8 on every platform; as plain char, Windows would read
// them in its ANSI code page.
std::filesystem::path utf8Path(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// A string literal picks this overload over the one taking a path, so literal names are read as
// UTF-8.
std::string readFile(const char* utf8) {
    return readFile(utf8Path(utf8));
}
void writeFile(const char* utf8, const std::string& bytes) {
    writeFile(utf8Path(utf8), bytes);
}

std::string cp(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

// Gives 0 when the action throws nothing; exceptions other than IoError pass through to the
// caller.
int ioErrorCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const IoError& e) {
        return e.code();
    }
    return 0;
}

// A line counts once its '\n' is found: "a\n\nb\n" gives "a", "" and "b", while text after the
// last '\n' is not returned. A '\r' stays in its line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

// Expects bare '\n' line ends: a "\r\n" in the input would come out as "\r\r\n".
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
    // Writes count from 1 and just the chosen one fails. Half-way, a write of 10 bytes really puts
    // 5 in the file and reports 5.
    if (++writes_ == failOn_) {
        const std::size_t written = halfWay_ ? FileApi::write(buffer, size / 2, file) : 0;
        // Set after the partial write, which could change errno itself.
        errno = ENOSPC;
        return written;
    }
    return FileApi::write(buffer, size, file);
}

// The action's result 1 stands for a refusal, and any other result counts as none. A probe that
// could be made is closed and removed again.
bool refusesNewFiles(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / ".refusal-probe";
    return runUnprivileged([&] {
               std::FILE* file = FileApi::current().createNew(probe);
               if (file == nullptr)
                   return 1;
               FileApi::current().close(file);
               FileApi::current().remove(probe);
               return 0;
           }) == 1;
}

// The argument is evaluated before the call, so the change has already been carried out, or has
// failed, when it is counted. With stopAfter_ at 3 the process ends right after the third. _Exit
// runs no destructors and flushes no streams, so buffered bytes are lost as in a crash.
template <typename Result>
Result StopAfterChanges::counted(Result result) {
    if (++changes_ == stopAfter_)
        std::_Exit(kStopped);
    return result;
}

std::FILE* StopAfterChanges::open(const std::filesystem::path& path, const char* mode) {
    std::FILE* file = FileApi::open(path, mode);
    // Opening with "r" or "r+" neither creates nor empties a file, so it is not counted as a
    // change.
    return std::string_view(mode).starts_with("r") ? file : counted(file);
}
std::FILE* StopAfterChanges::createNew(const std::filesystem::path& path) {
    return counted(FileApi::createNew(path));
}
std::size_t StopAfterChanges::write(const void* buffer, std::size_t size, std::FILE* file) {
    return counted(FileApi::write(buffer, size, file));
}
int StopAfterChanges::flush(std::FILE* file) {
    return counted(FileApi::flush(file));
}
int StopAfterChanges::sync(std::FILE* file) {
    return counted(FileApi::sync(file));
}
int StopAfterChanges::close(std::FILE* file) {
    return counted(FileApi::close(file));
}
int StopAfterChanges::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return counted(FileApi::rename(from, to));
}
int StopAfterChanges::exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
    return counted(FileApi::exchange(a, b));
}
int StopAfterChanges::renameNew(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    return counted(FileApi::renameNew(from, to));
}
int StopAfterChanges::remove(const std::filesystem::path& path) {
    return counted(FileApi::remove(path));
}

std::FILE* FailingReads::open(const std::filesystem::path& path, const char* mode) {
    std::FILE* file = FileApi::open(path, mode);
    // Streams opened for reading only, which the failing read below needs.
    if (file != nullptr && path.filename() == name_ && std::string_view(mode).starts_with("r") &&
        std::string_view(mode).find('+') == std::string_view::npos) {
        failing_.push_back(file);
    }
    return file;
}

std::size_t FailingReads::read(void* buffer, std::size_t size, std::FILE* file) {
    if (std::find(failing_.begin(), failing_.end(), file) == failing_.end())
        return FileApi::read(buffer, size, file);
    // A write on a stream opened for reading only fails and sets its error indicator.
    [[maybe_unused]] const int refused = std::fputc(0, file);
    // Set after fputc, which sets errno on its own failure. The 0 returned together with the error
    // indicator lets ferror tell this from the end of the file.
    errno = error_;
    return 0;
}

int FailingReads::close(std::FILE* file) {
    // Forgotten before closing, since a later open may get the same FILE address for another file,
    // whose reads would then fail.
    std::erase(failing_, file);
    return FileApi::close(file);
}

UserLanguage::UserLanguage(const std::string& locale) {
    const bool russian = locale.starts_with("ru");
    // Only the messages' category: on Windows the character set (the ANSI code page)
    // stays the Russian one the tests run in.
    variables_.set("LANGUAGE", std::nullopt);
    // LC_ALL would override LC_MESSAGES, and gettext prefers LANGUAGE to both, so the two are
    // cleared first.
    variables_.set("LC_ALL", std::nullopt);
    variables_.set("LC_MESSAGES", locale);
    // Wine has the locale folder from the tests' environment, as a path of its own system.
    if (russian && !kWindows) {
        variables_.set("LOCPATH", ORVENDA_TEST_LOCALES);
        catalogs_.emplace(catalogs().string());
    }
    followMessageLocale();
}

UserLanguage::~UserLanguage() {
    // The variables must be back before the message locale is read from them again.
    variables_.restore();
    followMessageLocale();
}

RussianLocale::RussianLocale() : ok_(useRussianLocale()) {}

RussianLocale::~RussianLocale() {
    // Returns to "C", the locale a C program starts in, not to whichever was set before.
    std::setlocale(LC_ALL, "C");
}

std::filesystem::path UserLanguage::catalogs() {
    return utf8Path(ORVENDA_TEST_CATALOGS);
}

}  // namespace orv::test
