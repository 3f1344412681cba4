// The table editor's print-out through orvenda-word-server.exe over real COM: the
// document equals the one the built-in document server makes in the process.

#include <gtest/gtest.h>

#include "table_editor/PRINT_BIG.h"
#include "table_editor/tapes.h"
#include "word_server_com_fixture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::cp;

class PrintOutThroughCom : public test::WordServerCom {
protected:
    void SetUp() override {
        WordServerCom::SetUp();
        for (int k = 1; k <= 30; ++k) {
            tapes::variant_ v;
            v.objekt.assign(cp("объект " + std::to_string(k)));
            v.regulator.assign(cp("регулятор, " + std::to_string(k)));
            v.velichiny.assign(cp("величины " + std::to_string(k)));
            tapes::SetVariant(static_cast<std::uint8_t>(k), v);
        }
    }
    void releaseWord() override { PRINT_BIG::ReleaseWord(); }

    // The print-out is never saved by the program: saved here to look inside.
    std::string printOut(const char* name) {
        PRINT_BIG::PrintTable();
        const fs::path file = workspace.root() / name;
        ole::ConnectWord().get("activedocument").call("saveas", {test::ansiPath(file)});
        releaseWord();
        return test::documentXml(file, workspace.root());
    }
};

TEST_F(PrintOutThroughCom, EqualsTheBuiltInServersToTheByte) {
    const std::string throughCom = printOut("com.docx");
    ASSERT_TRUE(test::waitUntilGone());
    EXPECT_NE(throughCom.find(cp1251::toUtf8(cp("величины 30"))), std::string::npos);

    test::InProcessWord builtin;
    ole::installComRuntime(&builtin);
    EXPECT_EQ(throughCom, printOut("own.docx"));
}

}  // namespace
}  // namespace orv
