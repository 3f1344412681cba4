/*
 * Converts a run's documents to PDF in one call, then puts each result beside its document. A
 * document that fails is added to the returned list and the loop goes on, so one failure does not
 * cost the others their PDFs.
 */
#include "pdf_export.h"

#include "batch/texts.h"
#include "common/file_api.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "common/translation.h"
#include "platform/runtime/libreoffice.h"

namespace orv::batch {
namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& file) {
    std::string bytes;
    if (FileApi::current().readWhole(file, bytes) != 0)
        bytes.clear();
    return bytes;
}

}  // namespace

fs::path FindLibreOffice() {
    return runtime::findLibreOffice();
}

fs::path PdfBeside(const fs::path& document) {
    // Works on a copy because replace_extension changes the path it is called on.
    fs::path pdf = document;
    return pdf.replace_extension(".pdf");
}

std::vector<PdfFailure> ConvertToPdf(const fs::path& libreOffice,
                                     const std::vector<fs::path>& documents) {
    std::vector<PdfFailure> failures;
    // With nothing to convert, neither the folder nor the converter is needed.
    if (documents.empty())
        return failures;
    // Stays in scope until the loop below has read the PDFs.
    const runtime::PrivateFolder work("orvenda-batch-");
    // The documents are .docx packages, whatever their names say.
    const std::vector<runtime::Converted> pdfs = runtime::convertWithLibreOffice(
        libreOffice, documents, "pdf", ".pdf", ".docx", work.path());
    for (std::size_t k = 0; k < documents.size(); ++k) {
        // Results are matched to documents by index; an empty path marks a failed conversion.
        if (pdfs[k].file.empty()) {
            failures.push_back({documents[k], pdfs[k].failure});
            continue;
        }
        try {
            replaceFileContents(PdfBeside(documents[k]), readWhole(pdfs[k].file));
        } catch (const IoError& error) {
            failures.push_back({documents[k], format(tr("the PDF could not be written: %s"),
                                                     {utf8(error.what())})});
        }
    }
    return failures;
}

}  // namespace orv::batch
