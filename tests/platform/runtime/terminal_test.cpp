// Text for the terminal, redirected: a file or a pipe gets the UTF-8 bytes as they are.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/runtime/process.h"
#include "tests/support/test_support.h"

namespace orv::runtime {
namespace {

TEST(Terminal, RedirectedTextIsWrittenAsUtf8) {
    test::TempWorkspace workspace;
    const std::filesystem::path file = workspace.root() / "out.txt";
    std::FILE* stream = FileApi::current().open(file, "wb");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(isTerminal(stream));
    EXPECT_EQ(terminalWidth(stream), 0u);
    writeText(stream, "1/21 ВИ-52 Жуков П.П.\n");
    writeText(stream, "Создано документов: 21 из 21\n");
    FileApi::current().close(stream);
    EXPECT_EQ(test::readFile(file), "1/21 ВИ-52 Жуков П.П.\nСоздано документов: 21 из 21\n");
}

}  // namespace
}  // namespace orv::runtime
