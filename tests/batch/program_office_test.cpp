// orvenda-batch through the user's LibreOffice (headless, ORVENDA_WORD=libreoffice, the
// plugin beside its program folder as in an installation): one group's documents hold
// what the built-in word processor writes for them, bookmark by bookmark.

#include <gtest/gtest.h>

#include "platform/automation/automation_office.h"
#include "program_fixture.h"
#include "tests/support/docx_text.h"
#include "tests/support/office_processes.h"

namespace orv::batch {
namespace {

class BatchThroughOffice : public BatchProgram {
protected:
    void SetUp() override {
        BatchProgram::SetUp();
        test::unsetEnv("DISPLAY");
        test::unsetEnv("WAYLAND_DISPLAY");
        fs::copy_file(test::utf8Path(ORVENDA_OFFICE_PLUGIN),
                      program().parent_path().parent_path() / "liborvenda-libreoffice.so");
    }
    void TearDown() override {
        // The batch's office outlives it, as the word processor does.
        EXPECT_TRUE(test::killOffice(ole::officeConnection(ws.machine())));
        test::unsetEnv("ORVENDA_WORD");
        BatchProgram::TearDown();
    }

    // The documents of group 1, made with the word processor `word`, moved aside.
    fs::path makeGroup(const char* word) {
        test::setEnv("ORVENDA_WORD", word);
        const Result made = run({"make", "--group", groupName(1)});
        EXPECT_EQ(made.code, 0) << made.output;
        EXPECT_EQ(made.output.find("orvenda: LibreOffice cannot"), std::string::npos)
            << made.output;
        const fs::path aside = ws.root() / word;
        fs::rename(outputRoot(), aside);
        return aside;
    }
};

TEST_F(BatchThroughOffice, OneGroupHoldsWhatTheBuiltInWordProcessorWrites) {
    const fs::path office = makeGroup("libreoffice");
    const fs::path builtin = makeGroup("builtin");
    int documents = 0;
    for (const auto& entry : fs::recursive_directory_iterator(builtin)) {
        if (entry.path().extension() != ".doc")
            continue;
        ++documents;
        const fs::path same = office / fs::relative(entry.path(), builtin);
        SCOPED_TRACE(same.string());
        ASSERT_TRUE(fs::exists(same));
        EXPECT_EQ(test::bookmarkTexts(same), test::bookmarkTexts(entry.path()));
        EXPECT_EQ(test::paragraphs(same), test::paragraphs(entry.path()));
    }
    // Every cadet of the group, and the group's common document.
    EXPECT_GT(documents, 2);
}

}  // namespace
}  // namespace orv::batch
