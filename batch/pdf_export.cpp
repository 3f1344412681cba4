#include "pdf_export.h"

#include <cctype>
#include <random>
#include <system_error>

#include "batch/texts.h"
#include "common/file_api.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "platform/runtime/process.h"

namespace orv::batch {
namespace {

namespace fs = std::filesystem;

// A new folder of our own in the system's temporary folder, removed with all it holds.
class PrivateFolder {
public:
    PrivateFolder() {
        std::random_device random;
        for (int attempt = 0;; ++attempt) {
            path_ = fs::temp_directory_path() / ("orvenda-batch-" + std::to_string(random()));
            if (fs::create_directory(path_))
                break;
            if (attempt == 100)
                throw std::runtime_error("cannot make a private folder in " +
                                         shown(path_.parent_path()));
        }
    }
    ~PrivateFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A folder as a file URL, as LibreOffice takes its profile's place.
std::string fileUrl(const fs::path& folder) {
    const std::u8string generic = folder.generic_u8string();
    const std::string path(generic.begin(), generic.end());
    std::string url = path.starts_with("/") ? "file://" : "file:///";
    static const char* hex = "0123456789ABCDEF";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/._~:-").find(c) != std::string_view::npos) {
            url += c;
        } else {
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 15];
        }
    }
    return url;
}

// What `file` holds; empty when it cannot be read.
std::string readWhole(const fs::path& file) {
    std::string bytes;
    if (FileApi::current().readWhole(file, bytes) != 0)
        bytes.clear();
    return bytes;
}

// The last line LibreOffice wrote, to say why a PDF is missing.
std::string lastLine(const fs::path& log) {
    std::string text = readWhole(log);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t start = text.find_last_of('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace

fs::path FindLibreOffice() {
    fs::path program = runtime::findProgram("soffice");
    if (program.empty())
        program = runtime::findProgram("libreoffice");
    return program;
}

fs::path PdfBeside(const fs::path& document) {
    fs::path pdf = document;
    return pdf.replace_extension(".pdf");
}

std::vector<PdfFailure> ConvertToPdf(const fs::path& libreOffice,
                                     const std::vector<fs::path>& documents) {
    std::vector<PdfFailure> failures;
    if (documents.empty())
        return failures;
    const PrivateFolder work;
    fs::create_directory(work.path() / "in");
    fs::create_directory(work.path() / "out");
    // Short names of our own: documents of two groups may share a name, and the
    // command line stays short whatever the paths.
    std::vector<std::string> args = {"-env:UserInstallation=" + fileUrl(work.path() / "profile"),
                                     "--headless",
                                     "--invisible",
                                     "--nologo",
                                     "--norestore",
                                     "--nolockcheck",
                                     "--convert-to",
                                     "pdf",
                                     "--outdir",
                                     "out"};
    for (std::size_t k = 0; k < documents.size(); ++k) {
        const std::string name = std::to_string(k + 1) + ".docx";
        fs::copy_file(documents[k], work.path() / "in" / name,
                      fs::copy_options::overwrite_existing);
        args.push_back("in/" + name);
    }
    const fs::path log = work.path() / "libreoffice.log";
    int exitCode = 0;
    try {
        exitCode = runtime::runAndWait(libreOffice, args, work.path(), log);
    } catch (const std::system_error& error) {
        for (const fs::path& document : documents)
            failures.push_back(
                {document, "LibreOffice could not be started: " + std::string(error.what())});
        return failures;
    }
    for (std::size_t k = 0; k < documents.size(); ++k) {
        const fs::path pdf = work.path() / "out" / (std::to_string(k + 1) + ".pdf");
        std::error_code ec;
        if (!fs::is_regular_file(pdf, ec) || fs::file_size(pdf, ec) == 0) {
            const std::string said = lastLine(log);
            failures.push_back({documents[k], "LibreOffice made no PDF of it (exit code " +
                                                  std::to_string(exitCode) + ")" +
                                                  (said.empty() ? "" : ": " + said)});
            continue;
        }
        try {
            replaceFileContents(PdfBeside(documents[k]), readWhole(pdf));
        } catch (const IoError& error) {
            failures.push_back(
                {documents[k], "the PDF could not be written: " + utf8(error.what())});
        }
    }
    return failures;
}

}  // namespace orv::batch
