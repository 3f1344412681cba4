#pragma once
// The cases that drive orvenda-word-server.exe through real COM under Wine: running the
// server program, its registration, the running object table, and a fixture that
// registers it in the test prefix and sends it the call log. A second, in-process
// "Word.Application" (the built-in document server itself) gives the texts the server's
// failures must read as; the documents must equal those the Linux build makes from the
// same input (tests/reference).
//
// The server program itself is run as word_server_program.h has it.
//
// The server inherits the test's environment (Wine starts local servers from the
// client), so ORVENDA_WORD_LOG and ORVENDA_VIEWER set here reach it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/automation/platform_automation.h"
#include "platform/wordserver/word_server.h"
#include "tests/support/docx_text.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"
#include "tests/support/zip_package.h"
#include "word_server_program.h"

#include <windows.h>

namespace orv::test {

namespace fs = std::filesystem;

constexpr wchar_t kForeignClass[] = L"{000209FF-0000-0000-C000-000000000046}";

// HKEY_CLASSES_ROOT\Word.Application\CLSID, empty when there is none.
inline std::wstring registeredClass() {
    wchar_t text[128] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CLASSES_ROOT, L"Word.Application\\CLSID", nullptr, RRF_RT_REG_SZ, nullptr,
                     text, &size) != ERROR_SUCCESS) {
        return {};
    }
    return text;
}

constexpr wchar_t kServerClass[] = L"{B62326AF-A981-4490-9B04-C8C4D7284BC5}";
// Below HKEY_LOCAL_MACHINE: the class id "Word.Application" names, and the server's class.
constexpr wchar_t kProgIdClassKey[] = L"SOFTWARE\\Classes\\Word.Application\\CLSID";
inline std::wstring serverClassKey() {
    return std::wstring(L"SOFTWARE\\Classes\\CLSID\\") + kServerClass;
}

// The default value of a key of HKEY_LOCAL_MACHINE as one registry view sees it
// (KEY_WOW64_64KEY or KEY_WOW64_32KEY), empty when there is none.
inline std::wstring machineValue(const std::wstring& key, REGSAM view) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | view, &handle) !=
        ERROR_SUCCESS) {
        return {};
    }
    wchar_t text[512] = {};
    DWORD size = sizeof text;
    const LSTATUS status =
        RegGetValueW(handle, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, text, &size);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? text : std::wstring();
}

// Another program's "Word.Application" in one registry view of the machine, or none.
inline void setForeignRegistration(bool present, REGSAM view = KEY_WOW64_64KEY) {
    HKEY classes = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes", 0, KEY_ALL_ACCESS | view,
                      &classes) != ERROR_SUCCESS) {
        return;
    }
    if (present) {
        RegSetKeyValueW(classes, L"Word.Application", nullptr, REG_SZ, L"Microsoft Word",
                        sizeof L"Microsoft Word");
        RegSetKeyValueW(classes, L"Word.Application\\CLSID", nullptr, REG_SZ, kForeignClass,
                        sizeof kForeignClass);
    } else {
        RegDeleteTreeW(classes, L"Word.Application");
    }
    RegCloseKey(classes);
}

// The built-in document server in this process as "Word.Application", the first
// instance the running one, as the programs have it on Linux.
class InProcessWord : public ole::ComRuntime {
public:
    std::string classIdFromProgId(std::string_view) override { return "in-process"; }
    std::int32_t getActiveObject(const std::string&, ole::DispatchPtr& object) override {
        object = running_;
        return running_ ? 0 : MK_E_UNAVAILABLE;
    }
    ole::DispatchPtr createInstance(const std::string&) override {
        ole::DispatchPtr word = word::startWordApplication();
        if (!running_)
            running_ = word;
        return word;
    }

private:
    ole::DispatchPtr running_;
};

// A path as the programs pass it to the word processor: Windows-1251.
inline std::string ansiPath(const fs::path& path) {
    const std::u8string text = path.u8string();
    return cp1251::fromUtf8(std::string(text.begin(), text.end()));
}

// The parts of a package in order, read through a copy under a plain name.
inline ZipEntries packageParts(const fs::path& package, const fs::path& scratch) {
    const fs::path copy = scratch / "copy.docx";
    fs::remove(copy);
    fs::copy_file(package, copy);
    return readZip(copy);
}

// The document the Linux build made from the same input (tests/reference).
inline fs::path referenceDocument(const char* name) {
    return utf8Path(ORVENDA_REFERENCE_DIR) / name;
}

// Whether a package holds the reference's parts, in its order, each to the byte.
inline testing::AssertionResult SameParts(const ZipEntries& actual, const ZipEntries& reference) {
    std::vector<std::string> names, referenceNames;
    for (const auto& part : actual) names.push_back(part.first);
    for (const auto& part : reference) referenceNames.push_back(part.first);
    if (names != referenceNames)
        return testing::AssertionFailure() << "other parts than the reference's";
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (testing::AssertionResult same = SameBytes(actual[i].second, reference[i].second); !same)
            return testing::AssertionFailure() << actual[i].first << ": " << same.message();
    }
    return testing::AssertionSuccess();
}

class WordServerCom : public ::testing::Test {
protected:
    void SetUp() override {
        const ServerRun registration = runServer(L"-RegServer");
        ASSERT_EQ(registration.exitCode, 0u) << registration.output;
        ole::installPlatformAutomation();
        test::setEnv("ORVENDA_VIEWER", "");
        test::setEnv("ORVENDA_WORD_LOG", log().string());
        ASSERT_TRUE(waitUntilGone()) << "a server of an earlier case is still there";
    }
    void TearDown() override {
        releaseWord();
        ole::installPlatformAutomation();  // a case may have put the in-process one in
        test::unsetEnv("ORVENDA_WORD_SERVER_LINGER");
        EXPECT_TRUE(waitUntilGone()) << "the server stays after its last client";
        // Outside these cases the prefix has no word processor.
        const ServerRun removal = runServer(L"-UnregServer");
        EXPECT_EQ(removal.exitCode, 0u) << removal.output;
    }

    // Lets go of every reference the programs' modules hold.
    virtual void releaseWord() {}

    fs::path log() const { return workspace.root() / "calls.log"; }

    test::TempWorkspace workspace;
};

}  // namespace orv::test
