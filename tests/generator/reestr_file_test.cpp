// The settings in the machine folder's registry file: its store, which checks the file's
// exact text, and the cases only a file has (rights, damage, refused writes).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "generator/reestr_.h"
#include "platform/registry/registry.h"
#include "reestr_settings.h"
#include "tests/support/test_support.h"

namespace orv::reestr_ {
namespace {

namespace fs = std::filesystem;
using registry::RegistryError;
using test::readFile;
using test::writeFile;

fs::path hiveOf(const test::TempWorkspace& workspace) {
    return workspace.machine() / "HKLM.reg";
}

// The file line of one value, as regedit writes it.
std::string lineOf(const Setting& setting) {
    const Bytes& bytes = setting.value.bytes;
    const auto hexList = [&] {
        std::string list;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, i + 1 < bytes.size() ? "%02x," : "%02x", bytes[i]);
            list += hex;
        }
        return list;
    };
    std::string value;
    switch (setting.value.type) {
        case StoredValue::Type::Binary:
            value = "hex:" + hexList();
            break;
        case StoredValue::Type::Dword:
            if (bytes.size() == 4) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "dword:%02x%02x%02x%02x", bytes[3], bytes[2],
                              bytes[1], bytes[0]);
                value = hex;
            } else {
                value = "hex(4):" + hexList();
            }
            break;
        case StoredValue::Type::Text:
            value = "\"" + std::string(bytes.begin(), bytes.end() - 1) + "\"";
            break;
    }
    return "\"" + setting.name + "\"=" + value + "\n";
}

std::string linesOf(const Settings& settings) {
    std::string lines;
    for (const Setting& setting : settings) lines += lineOf(setting);
    return lines;
}

// The file holding only the settings key with the given value lines, as a case writes it.
std::string inf(std::string_view values) {
    return test::crlf("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n" +
                      std::string(values) + "\n");
}

// The file the programs make when there is none: every key from the root down.
std::string madeWith(std::string_view values) {
    return test::crlf(
        "REGEDIT4\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5]\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n" +
        std::string(values) + "\n");
}

class FileStore : public SettingsStore {
public:
    explicit FileStore(const test::TempWorkspace& workspace) : hive_(hiveOf(workspace)) {}

    void clear() override {
        fs::remove(hive_);
        stored_.reset();
    }
    // The file is written whole with the values so far, the latest of each name in place.
    void store(const Settings& settings) override {
        Settings all = stored_.value_or(Settings{});
        for (const Setting& setting : settings) {
            auto same = std::find_if(all.begin(), all.end(),
                                     [&](const Setting& s) { return s.name == setting.name; });
            if (same == all.end())
                all.push_back(setting);
            else
                *same = setting;
        }
        writeFile(hive_, inf(linesOf(all)));
        stored_ = std::move(all);
    }
    // A file this store wrote holds the key alone; one the programs made, the keys above it.
    testing::AssertionResult holds(const Settings& settings) const override {
        const std::string expected = stored_ ? inf(linesOf(settings)) : madeWith(linesOf(settings));
        const std::string actual = readFile(hive_);
        if (actual == expected)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the file holds\n" << actual << "\nnot\n" << expected;
    }

private:
    fs::path hive_;
    std::optional<Settings> stored_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeSettingsStore(const test::TempWorkspace& workspace) {
    return std::make_unique<FileStore>(workspace);
}

namespace {

constexpr const char* kPecats3 = "\"pecats\"=hex:00,00,00,00,00,00,08,40\n";

// The file may be written by anyone while the machine folder takes no new files, so keys
// open but every write is refused.
void refuseWrites(const test::TempWorkspace& workspace) {
    ::chmod(hiveOf(workspace).c_str(), 0666);
    test::makeReadOnly(workspace.machine());
}

TEST_F(ReestrTest, WithoutWriteRightsEverythingIsSilent) {
    const std::string before = inf(std::string(kPecats3) + "\"zadan\"=dword:00000007\n");
    writeFile(hiveOf(workspace_), before);
    test::makeReadOnly(hiveOf(workspace_));
    testing::internal::CaptureStderr();
    const int code = test::runUnprivileged([] {
        return runModules([] {
            if (GetPrintGain() != 0.0L || ZadanValue != 0)
                std::_Exit(1);
            SetPrintGain(3.0L);  // for this run only
            if (GetPrintGain() != 3.0L)
                std::_Exit(2);
        });
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(hiveOf(workspace_)), before);
}

TEST_F(ReestrTest, WithoutRightsOnTheMachineFolderNothingIsMade) {
    test::makeReadOnly(workspace_.machine());
    const int code = test::runUnprivileged([] {
        return runModules([] {
            if (GetPrintGain() != 0.0L || ZadanValue != 0)
                std::_Exit(1);
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(hiveOf(workspace_)));
}

TEST_F(ReestrTest, ADamagedFileStaysUntouched) {
    const std::string damaged = test::crlf(
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n"
        "\"pecats\"=hex:00,00,00,00,00,00,f0,3f,\\\n");
    writeFile(hiveOf(workspace_), damaged);
    testing::internal::CaptureStderr();
    const int code = runModules([] {
        EXPECT_EQ(GetPrintGain(), 0.0L);
        EXPECT_EQ(ZadanValue, 0);
        SetPrintGain(1.0L);
    });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(hiveOf(workspace_)), damaged);
    EXPECT_EQ(errors, hiveOf(workspace_).string() +
                          ":4: the byte list goes on past the end of the file; the registry is "
                          "unavailable and the file is left as it is\n");
}

TEST_F(ReestrTest, ARefusedWriteFromSetPrintGainRaises) {
    StartPrintGain();
    StartZadan();
    const std::string before = readFile(hiveOf(workspace_));
    refuseWrites(workspace_);
    const int code = test::runUnprivileged([] {
        try {
            SetPrintGain(3.0L);
        } catch (const RegistryError& error) {
            if (std::string(error.what()) != "Failed to set data for 'pecats'")
                return 2;
            return GetPrintGain() == 3.0L ? 0 : 3;  // the new value is held all the same
        }
        return 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(hiveOf(workspace_)), before);
}

TEST_F(ReestrTest, ARefusedWriteAtModuleEndEndsTheProgram) {
    writeFile(hiveOf(workspace_), inf(std::string(kPecats3) + "\"zadan\"=dword:00000007\n"));
    const std::string before = readFile(hiveOf(workspace_));
    refuseWrites(workspace_);
    testing::internal::CaptureStderr();
    const int code = test::runUnprivileged([] {
        return runModules([] {
            // Start-up only read: both values were there.
            if (GetPrintGain() != 3.0L || ZadanValue != 7)
                std::_Exit(1);
            ZadanValue = 8;  // a value to write at the end (an unchanged one is left alone)
        });
    });
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 217);
    EXPECT_EQ(box.rfind("Error: Runtime error 217 at ", 0), 0u) << box;
    EXPECT_EQ(readFile(hiveOf(workspace_)), before);
}

TEST_F(ReestrTest, ValuesUnchangedAtModuleEndAreNotWrittenAgain) {
    writeFile(hiveOf(workspace_), inf(std::string(kPecats3) + "\"zadan\"=dword:00000007\n"));
    const std::string before = readFile(hiveOf(workspace_));
    refuseWrites(workspace_);  // a write would fail and end the program
    testing::internal::CaptureStderr();
    const int code = test::runUnprivileged([] { return runModules([] {}); });
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << box;
    EXPECT_EQ(readFile(hiveOf(workspace_)), before);
}

}  // namespace
}  // namespace orv::reestr_
