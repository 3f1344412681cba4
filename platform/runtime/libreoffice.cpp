/*
 * Runs one LibreOffice process over a batch of documents and pairs each document with the file
 * made from it or with a reason for its absence. Documents go into a work folder under their
 * position in the list, and the same number finds the output afterwards. PrivateFolder can supply
 * that work folder; its destructor deletes the converted files too, so they must be taken out
 * while it lives.
 */
#include "libreoffice.h"

#include <cctype>
#include <random>
#include <stdexcept>
#include <system_error>

#include "common/file_api.h"
#include "common/translation.h"
#include "process.h"

namespace orv::runtime {
namespace {

namespace fs = std::filesystem;

// A folder as a file URL, as LibreOffice takes its profile's place.
std::string fileUrl(const fs::path& folder) {
    const std::u8string generic = folder.generic_u8string();
    const std::string path(generic.begin(), generic.end());
    std::string url = path.starts_with("/") ? "file://" : "file:///";
    static const char* hex = "0123456789ABCDEF";
    for (const char c : path) {
        // Unsigned, because a negative char would be invalid for isalnum and would index hex out
        // of range. Each UTF-8 byte is escaped by itself: a space (0x20) gives "%20", "é" gives
        // "%C3%A9".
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

std::string readWhole(const fs::path& file) {
    std::string bytes;
    if (FileApi::current().readWhole(file, bytes) != 0)
        bytes.clear();
    return bytes;
}

// The last line LibreOffice wrote, to say why a file is missing.
std::string lastLine(const fs::path& log) {
    // A log that cannot be read gives an empty text, and the failure message then ends without a
    // quoted line.
    std::string text = readWhole(log);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t start = text.find_last_of('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace

PrivateFolder::PrivateFolder(std::string_view prefix) {
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        path_ = fs::temp_directory_path() / (std::string(prefix) + std::to_string(random()));
        std::error_code ec;
        // False without an error when the name already exists, so a folder made by someone else is
        // never adopted; another random number is tried, up to 101 attempts in all.
        if (fs::create_directory(path_, ec))
            break;
        if (attempt == 100) {
            const std::u8string parent = path_.parent_path().u8string();
            throw std::runtime_error(format(tr("cannot make a private folder in %s"),
                                            {std::string(parent.begin(), parent.end())}));
        }
    }
}

PrivateFolder::~PrivateFolder() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor; what could
    // not be removed stays behind.
    fs::remove_all(path_, ec);
}

std::vector<Converted> convertWithLibreOffice(const fs::path& libreOffice,
                                              const std::vector<fs::path>& documents,
                                              std::string_view format, std::string_view extension,
                                              std::string_view inputExtension,
                                              const fs::path& work) {
    std::vector<Converted> results(documents.size());
    if (documents.empty())
        return results;
    // Failures here and in copying the documents throw to the caller; they are not recorded per
    // document.
    fs::create_directory(work / "in");
    fs::create_directory(work / "out");
    std::vector<std::string> args = {"-env:UserInstallation=" + fileUrl(work / "profile"),
                                     "--headless",
                                     "--invisible",
                                     "--nologo",
                                     "--norestore",
                                     "--nolockcheck",
                                     "--convert-to",
                                     std::string(format),
                                     "--outdir",
                                     "out"};
    for (std::size_t k = 0; k < documents.size(); ++k) {
        // Numbering from 1 also keeps documents with equal file names from different folders
        // apart.
        const std::string name = std::to_string(k + 1) + std::string(inputExtension);
        fs::copy_file(documents[k], work / "in" / name, fs::copy_options::overwrite_existing);
        args.push_back("in/" + name);
    }
    const fs::path log = work / "libreoffice.log";
    int exitCode = 0;
    try {
        exitCode = runAndWait(libreOffice, args, work, log);
    } catch (const std::system_error& error) {
        // No process ran, so every document gets the same reason. The qualified orv::format is
        // needed because the parameter named format hides the function.
        for (Converted& result : results)
            result.failure =
                orv::format(tr("LibreOffice could not be started: %s"), {error.what()});
        return results;
    }
    for (std::size_t k = 0; k < documents.size(); ++k) {
        const fs::path made = work / "out" / (std::to_string(k + 1) + std::string(extension));
        std::error_code ec;
        // A non-empty output file decides success, not the exit code, so one failed document does
        // not discard the others. A file left in "out" earlier would count as made, hence the need
        // for an empty work folder.
        if (fs::is_regular_file(made, ec) && fs::file_size(made, ec) > 0) {
            results[k].file = made;
            continue;
        }
        // The log covers the whole run, so all failed documents quote the same last line.
        const std::string said = lastLine(log);
        // The extension without its dot, in capitals, names the format in the message: ".pdf"
        // becomes "PDF".
        std::string kind(extension.substr(extension.starts_with(".") ? 1 : 0));
        for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        results[k].failure = orv::format(tr("LibreOffice made no %s of it (exit code %s)"),
                                         {kind, std::to_string(exitCode)}) +
                             (said.empty() ? "" : ": " + said);
    }
    return results;
}

}  // namespace orv::runtime
