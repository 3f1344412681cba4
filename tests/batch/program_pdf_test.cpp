// orvenda-batch's PDFs, made by LibreOffice: Linux only. The Windows build has no
// LibreOffice for Windows to run here; there the program's answer without one
// (BatchProgram.PdfsNeedLibreOfficeOnThePath) is what is tested.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "batch/pdf_export.h"
#include "batch/roll.h"
#include "generator/assignment_files.h"
#include "program_fixture.h"

namespace orv::batch {
namespace {

TEST_F(BatchProgram, PdfsComeFromOneLibreOfficeProcess) {
    const fs::path libreOffice = FindLibreOffice();
    ASSERT_FALSE(libreOffice.empty()) << "LibreOffice (libreoffice-writer-nogui) is not installed";
    const std::string path = std::getenv("PATH");
    const std::vector<std::string> make = {"make", "--group", groupName(3), "--pdf"};

    // A LibreOffice that counts its starts before it hands over to the real one.
    const fs::path bin = ws.root() / "bin";
    const fs::path starts = ws.root() / "starts";
    fs::create_directories(bin);
    test::writeFile(bin / "soffice", "#!/bin/sh\necho started >> '" + starts.string() +
                                         "'\nexec '" + libreOffice.string() + "' \"$@\"\n");
    fs::permissions(bin / "soffice", fs::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    const Result result = run(make);
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_EQ(test::readFile(starts), "started\n");

    const std::vector<Cadet> cadets = CadetsOf(3);
    for (const Cadet& cadet : cadets) {
        EXPECT_TRUE(
            fs::is_regular_file(PdfBeside(host(assignment_files::IndividualFile(3, cadet.place)))))
            << cp1251::toUtf8(cadet.surname);
    }
    EXPECT_TRUE(fs::is_regular_file(PdfBeside(host(assignment_files::CommonFile(3)))));
    const fs::path pdf = PdfBeside(host(assignment_files::IndividualFile(3, cadets[0].place)));
    EXPECT_EQ(pdf.filename().string(),
              cp1251::toUtf8(assignment_files::SafeFileName(cadets[0].surname)) + ".pdf");
    const fs::path text = ws.root() / "text.txt";
    ASSERT_EQ(runtime::runAndWait(runtime::findProgram("pdftotext"), {pdf.string(), text.string()},
                                  ws.root(), ws.root() / "pdftotext.log"),
              0);
    std::string surname = cp1251::toUtf8(cadets[0].surname);
    surname.erase(surname.find_last_not_of(' ') + 1);
    EXPECT_NE(test::readFile(text).find(surname), std::string::npos) << test::readFile(text);
}

}  // namespace
}  // namespace orv::batch
