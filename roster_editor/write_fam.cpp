#include "write_fam.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/io_error.h"
#include "common/record_file.h"
#include "cursanto_.h"
#include "platform/runtime/paths.h"

namespace orv::write_fam {
namespace {

using cursanto_::kGroups;
using cursanto_::kPlaces;

// A text file written through FileApi; each failed step throws at once, and whatever
// was written stays.
class TextFile {
public:
    explicit TextFile(const std::filesystem::path& path) {
        errno = 0;
        file_ = FileApi::current().open(path, "wb");
        if (file_ == nullptr)
            fail();
    }
    ~TextFile() {
        if (file_ != nullptr)
            FileApi::current().close(file_);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void write(std::string_view text) {
        errno = 0;
        if (FileApi::current().write(text.data(), text.size(), file_) != text.size())
            fail();
    }
    void writeLine(std::string_view text) {
        write(text);
        write("\r\n");
    }
    void close() {
        FileApi& api = FileApi::current();
        errno = 0;
        const bool flushed = api.flush(file_) == 0;
        const int flushErr = errno;
        errno = 0;
        const bool closed = api.close(std::exchange(file_, nullptr)) == 0;
        if (!flushed)
            errno = flushErr;
        if (!flushed || !closed)
            fail();
    }

private:
    [[noreturn]] static void fail() { throw ioErrorFromErrno(errno == 0 ? EIO : errno); }

    std::FILE* file_ = nullptr;
};

// A Pascal string literal: the text between apostrophes, each apostrophe doubled.
std::string pascalQuoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

}  // namespace

void ExportRosterUnit() {
    // An existing folder or one that cannot be made is no concern of the export.
    std::error_code ignored;
    std::filesystem::create_directory(runtime::hostPath("new"), ignored);

    TextFile unit(runtime::hostPath("text_fam.pas"));
    unit.writeLine("unit text_fam;");
    unit.writeLine("");
    unit.writeLine("interface");
    unit.writeLine(" uses functions;");
    unit.writeLine("  CONST");
    unit.writeLine("RIO4:ARRAY[1..6,1..30] OF  string[40]=(");
    for (int g = 1; g <= kGroups; ++g) {
        unit.write("(");
        for (int p = 1; p <= kPlaces; ++p) {
            const std::string surname = cursanto_::GroupNameAndSurname(static_cast<std::uint8_t>(g),
                                                                       static_cast<std::uint8_t>(p))
                                            .second;
            unit.write(pascalQuoted(surname));
            if (p < kPlaces) {
                unit.writeLine(",");
            } else {
                unit.write(")");
            }
        }
        unit.writeLine(g < kGroups ? "," : ");");
    }
    unit.writeLine("RIO5:ARRAY[1..6] OF  string[5]=(");
    for (int g = 1; g <= kGroups; ++g) {
        const std::string name =
            cursanto_::GroupNameAndSurname(static_cast<std::uint8_t>(g), 1).first;
        unit.write(pascalQuoted(name));
        unit.writeLine(g < kGroups ? "," : ");");
    }
    unit.writeLine("implementation ");
    unit.writeLine("end.");
    unit.close();
}

}  // namespace orv::write_fam
