#pragma once
// PDFs beside the documents, made by LibreOffice run headless: one process converts
// every document of the run. The documents are copied under short numbered names into
// a private folder, converted there with a private LibreOffice profile (so a
// LibreOffice the user has open is not disturbed), and each PDF is then written beside
// its document under the document's name with ".pdf" ("Жуков.doc" gives "Жуков.pdf").

#include <filesystem>
#include <string>
#include <vector>

namespace orv::batch {

// LibreOffice's program (runtime::findLibreOffice); empty when absent.
std::filesystem::path FindLibreOffice();

// The PDF beside `document`.
std::filesystem::path PdfBeside(const std::filesystem::path& document);

struct PdfFailure {
    std::filesystem::path document;
    std::string reason;  // UTF-8
};

// Converts all `documents` with the one `libreOffice` process; returns those that got
// no PDF, each with the reason.
std::vector<PdfFailure> ConvertToPdf(const std::filesystem::path& libreOffice,
                                     const std::vector<std::filesystem::path>& documents);

}  // namespace orv::batch
