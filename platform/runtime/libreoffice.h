#pragma once
// Documents converted by LibreOffice run headless, as the batch makes its PDFs and the
// document server reads templates of other formats: one process converts every file
// handed to it, in a private folder and with a private LibreOffice profile, so a
// LibreOffice the user has open is neither disturbed nor consulted.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv::runtime {

// LibreOffice's program, where this system's installation puts it; empty when absent.
// Linux (libreoffice_posix.cpp): "soffice", else "libreoffice", on PATH, as the
// distribution's packages install it. Windows (libreoffice_win32.cpp): soffice.exe where
// the registry's App Paths name it, as its installer registers it, else in Program
// Files\LibreOffice\program, else on PATH.
std::filesystem::path findLibreOffice();

// What to tell the user to do when findLibreOffice finds nothing, in this system's terms
// (UTF-8): "install ...".
std::string libreOfficeInstallHint();

// A new folder of our own in the system's temporary folder, removed with all it holds.
class PrivateFolder {
public:
    // Throws std::runtime_error when no folder can be made there.
    explicit PrivateFolder(std::string_view prefix = "orvenda-");
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One file LibreOffice was given: what it made of it, or why it made nothing.
struct Converted {
    std::filesystem::path file;  // empty when nothing was made
    std::string failure;         // UTF-8, when nothing was made
};

// Converts each of `documents` with the one `libreOffice` process into `format` (its
// --convert-to argument: "pdf", "docx:MS Word 2007 XML"), whose files end in
// `extension` (".pdf"). The documents are copied under short numbered names ending in
// `inputExtension` into `work` (an empty private folder), so paths and names of any kind
// convert; what is made stays in `work`, for the caller to take.
std::vector<Converted> convertWithLibreOffice(const std::filesystem::path& libreOffice,
                                              const std::vector<std::filesystem::path>& documents,
                                              std::string_view format, std::string_view extension,
                                              std::string_view inputExtension,
                                              const std::filesystem::path& work);

}  // namespace orv::runtime
