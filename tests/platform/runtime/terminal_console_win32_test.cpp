// Text for the terminal on a Windows console: written in Unicode, so Cyrillic names read
// back as they were, whatever the console's code page; the pipe behind the test is no
// console.

#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/runtime/process.h"

namespace orv::runtime {
namespace {

// What the console shows from the start of row `row`, `length` characters.
std::wstring consoleRow(HANDLE console, SHORT row, DWORD length) {
    std::wstring text(length, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, text.data(), length, COORD{0, row}, &read);
    text.resize(read);
    return text;
}

TEST(Terminal, AConsoleShowsTheTextInUnicode) {
    // The test's own streams are pipes to the test run: a console of its own.
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    // Open for reading too, to read the screen back.
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    std::FILE* stream = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(screen), 0), "w");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(isTerminal(stream));
    EXPECT_GT(terminalWidth(stream), 0u);
    const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &info));
    const SHORT row = info.dwCursorPosition.Y;

    writeText(stream, "ВИ-52  Жуков П.П.");
    const std::wstring expected = L"ВИ-52  Жуков П.П.";
    EXPECT_EQ(consoleRow(console, row, static_cast<DWORD>(expected.size())), expected);

    // A progress line redrawn shorter leaves nothing of the longer one behind.
    writeText(stream, "\r                 \rОК");
    EXPECT_EQ(consoleRow(console, row, static_cast<DWORD>(expected.size())),
              L"ОК" + std::wstring(expected.size() - 2, L' '));
    std::fclose(stream);
    FreeConsole();
}

}  // namespace
}  // namespace orv::runtime
