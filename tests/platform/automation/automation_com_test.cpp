// The COM backend on a machine without the word processor (a fresh Wine prefix in CI):
// binding fails at its first step, the class lookup, with the system's text for the
// result or "OLE error 800401F3" where the system has none.

#include <gtest/gtest.h>

#include <string>

#include "common/automation.h"
#include "platform/automation/platform_automation.h"
// After the core's header, whose constants windows.h would turn into macros first.
#include <windows.h>

namespace orv::ole {
namespace {

// The system's message for a result, trimmed of trailing blanks and full stops.
std::string systemText(HRESULT result) {
    char buffer[512];
    DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         static_cast<DWORD>(result), 0, buffer, sizeof buffer, nullptr);
    while (length > 0 &&
           (static_cast<unsigned char>(buffer[length - 1]) <= ' ' || buffer[length - 1] == '.'))
        --length;
    return std::string(buffer, length);
}

TEST(ComAutomation, WithoutTheWordProcessorConnectingFailsAtTheClassLookup) {
    // Nothing may register the name in this prefix: the case is about its absence.
    CLSID unused;
    ASSERT_EQ(::CLSIDFromProgID(L"Word.Application", &unused), CO_E_CLASSSTRING);

    installPlatformAutomation();
    try {
        ConnectWord();
        FAIL() << "connected without a word processor";
    } catch (const OleError& error) {
        EXPECT_EQ(error.hresult(), CO_E_CLASSSTRING);
        const std::string text = systemText(CO_E_CLASSSTRING);
        EXPECT_EQ(error.what(), text.empty() ? std::string("OLE error 800401F3") : text);
    }
}

}  // namespace
}  // namespace orv::ole
