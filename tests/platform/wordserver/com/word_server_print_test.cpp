// The table editor's print-out through orvenda-word-server.exe over real COM: the
// document equals the one the Linux build makes from the same table.

#include <gtest/gtest.h>

#include "table_editor/PRINT_BIG.h"
#include "table_editor/tapes.h"
#include "tests/reference/reference_input.h"
#include "word_server_com_fixture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class PrintOutThroughCom : public test::WordServerCom {
protected:
    void SetUp() override {
        WordServerCom::SetUp();
        for (int k = 1; k <= 30; ++k)
            tapes::SetVariant(static_cast<std::uint8_t>(k), reference::Variant(k));
    }
    void releaseWord() override { PRINT_BIG::ReleaseWord(); }
};

TEST_F(PrintOutThroughCom, EqualsWhatTheLinuxBuildMakesToTheByte) {
    PRINT_BIG::PrintTable();
    // The print-out is never saved by the program: saved here to look inside.
    const fs::path file = workspace.root() / "print_out.docx";
    ole::ConnectWord().get("activedocument").call("saveas", {test::ansiPath(file)});
    releaseWord();
    const test::ZipEntries made = test::packageParts(file, workspace.root());
    EXPECT_TRUE(test::SameParts(
        made, test::packageParts(test::referenceDocument("print_out.docx"), workspace.root())));
    EXPECT_NE(test::zipPart(file, "word/document.xml").find("величины 30"), std::string::npos);
}

}  // namespace
}  // namespace orv
