#include "generator/reestr_.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cstdio>
#include <filesystem>

#include "platform/registry/registry.h"
#include "platform/runtime/modules.h"
#include "tests/support/boxes.h"
#include "tests/support/test_support.h"

namespace orv::reestr_ {
namespace {

namespace fs = std::filesystem;
using registry::RegistryError;
using test::readFile;
using test::writeFile;

// The settings key holding the given value lines.
std::string inf(std::string_view values) {
    return test::crlf("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n" +
                      std::string(values) + "\n");
}

const std::string kFirstStart = test::crlf(
    "REGEDIT4\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5]\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n"
    "\"pecats\"=hex:00,00,00,00,00,00,f0,3f\n"
    "\"zadan\"=dword:00000002\n\n");

constexpr const char* kPecats1 = "\"pecats\"=hex:00,00,00,00,00,00,f0,3f\n";
constexpr const char* kPecats3 = "\"pecats\"=hex:00,00,00,00,00,00,08,40\n";

template <typename Body>
int runModules(Body body) {
    runtime::ModuleList modules({{"reestr_ pecats", StartPrintGain, FinishPrintGain},
                                 {"reestr_ zadan", StartZadan, FinishZadan}});
    return modules.run(body);
}

class ReestrTest : public testing::Test {
protected:
    void SetUp() override {
        PrintGain = 0;
        ZadanValue = 0;
    }
    fs::path hive() const { return workspace_.machine() / "HKLM.reg"; }
    std::string stored() const { return readFile(hive()); }

    // The file may be written by anyone while the machine folder takes no new files,
    // so keys open but every write is refused.
    void refuseWrites() {
        ::chmod(hive().c_str(), 0666);
        test::makeReadOnly(workspace_.machine());
    }

    test::TempWorkspace workspace_;
};

TEST_F(ReestrTest, FirstStartCreatesTheKeyWithDefaults) {
    StartPrintGain();
    StartZadan();
    EXPECT_EQ(GetPrintGain(), 1.0L);
    EXPECT_EQ(ZadanValue, 2);
    EXPECT_EQ(stored(), kFirstStart);
}

TEST_F(ReestrTest, AStoredGainSurvivesAndAMissingZadanIsAdded) {
    writeFile(hive(), inf(kPecats3));
    StartPrintGain();
    StartZadan();
    EXPECT_EQ(GetPrintGain(), 3.0L);
    EXPECT_EQ(ZadanValue, 2);
    EXPECT_EQ(stored(), inf(std::string(kPecats3) + "\"zadan\"=dword:00000002\n"));
}

TEST_F(ReestrTest, ZadanIsCarriedThroughAndEndWritesOverwriteOtherChanges) {
    writeFile(hive(), inf(std::string(kPecats1) + "\"zadan\"=dword:00000007\n"));
    const int code = runModules([file = hive()] {
        EXPECT_EQ(ZadanValue, 7);
        EXPECT_EQ(GetPrintGain(), 1.0L);
        // Another program changes both values during the run.
        writeFile(file, inf("\"pecats\"=hex:00,00,00,00,00,00,00,00\n\"zadan\"=dword:00000009\n"));
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(stored(), inf(std::string(kPecats1) + "\"zadan\"=dword:00000007\n"));
}

TEST_F(ReestrTest, SetPrintGainWritesAtOnceRoundedToADouble) {
    const long double third = 1.0L / 3;
    SetPrintGain(third);  // also before the module start
    EXPECT_EQ(GetPrintGain(), third);
    const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(third));
    std::string bytes;
    for (int i = 0; i < 8; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, i < 7 ? "%02x," : "%02x", unsigned(bits >> (8 * i) & 0xFF));
        bytes += hex;
    }
    EXPECT_EQ(bytes, "55,55,55,55,55,55,d5,3f");
    EXPECT_NE(stored().find("\"pecats\"=hex:" + bytes + "\r\n"), std::string::npos) << stored();
    long double back = 0;
    Treestr_float("\\SOFTWARE\\orvenda5\\", "INF", "pecats").ReadValue(back);
    EXPECT_EQ(back, static_cast<long double>(static_cast<double>(third)));
}

TEST_F(ReestrTest, CreateJoinsTheKeyPath) {
    const Treestr_integer holder("\\SOFTWARE\\orvenda5\\", "INF", "zadan");
    EXPECT_EQ(holder.RootPath, "\\SOFTWARE\\orvenda5\\");
    EXPECT_EQ(holder.SubKey, "INF");
    EXPECT_EQ(holder.FullKey, "\\SOFTWARE\\orvenda5\\INF");
    EXPECT_EQ(holder.ValueName, "zadan");
}

TEST_F(ReestrTest, AWrongTypeOrSizeRaisesAndKeepsTheVariable) {
    struct Case {
        const char* value;
        bool asFloat;
        const char* message;
    };
    const Case cases[] = {
        {"\"v\"=dword:00000003", true, "Invalid data type for 'v'"},
        {"\"v\"=hex:00,00,f0,3f", true, "Invalid data type for 'v'"},
        {"\"v\"=hex:00,00,00,00,00,00,f0,3f,00", true, "Failed to get data for 'v'"},
        {"\"v\"=hex:03,00,00,00", false, "Invalid data type for 'v'"},
        {"\"v\"=\"7\"", false, "Invalid data type for 'v'"},
        {"\"v\"=hex(4):07,00,00,00,00,00,00,00", false, "Failed to get data for 'v'"},
    };
    for (const Case& c : cases) {
        writeFile(hive(), inf(std::string(c.value) + "\n"));
        try {
            if (c.asFloat) {
                long double v = 5;
                const Treestr_float holder("\\SOFTWARE\\orvenda5\\", "INF", "v");
                holder.WriteDefault(1.0L);  // a stored value, even a bad one, is kept
                holder.ReadValue(v);
                ADD_FAILURE() << c.value << " read as " << static_cast<double>(v);
            } else {
                std::int32_t v = 5;
                const Treestr_integer holder("\\SOFTWARE\\orvenda5\\", "INF", "v");
                holder.WriteDefault(2);
                holder.ReadValue(v);
                ADD_FAILURE() << c.value << " read as " << v;
            }
        } catch (const RegistryError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.value;
        }
        EXPECT_EQ(stored(), inf(std::string(c.value) + "\n"));
    }
}

TEST_F(ReestrTest, AWrongTypeAtModuleStartEndsTheProgram) {
    struct Case {
        std::string before;
        std::string after;  // the end code of the started modules still writes
    };
    const Case cases[] = {
        {inf("\"pecats\"=dword:00000003\n\"zadan\"=dword:00000007\n"),
         inf("\"pecats\"=hex:00,00,00,00,00,00,00,00\n\"zadan\"=dword:00000007\n")},
        {inf(std::string(kPecats3) + "\"zadan\"=hex(4):07,00,00,00,00\n"),
         inf(std::string(kPecats3) + "\"zadan\"=dword:00000000\n")},
    };
    for (const Case& c : cases) {
        SetUp();
        writeFile(hive(), c.before);
        runtime::BoxRecorder boxes;
        const int code = runModules([] { ADD_FAILURE() << "the program body ran"; });
        EXPECT_EQ(code, 217);
        EXPECT_TRUE(runtime::IsRuntimeError217(boxes.boxes()));
        EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(ReestrTest, WithoutWriteRightsEverythingIsSilent) {
    const std::string before = inf(std::string(kPecats3) + "\"zadan\"=dword:00000007\n");
    writeFile(hive(), before);
    test::makeReadOnly(hive());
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
    EXPECT_EQ(stored(), before);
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
    EXPECT_FALSE(fs::exists(hive()));
}

TEST_F(ReestrTest, ADamagedFileStaysUntouched) {
    const std::string damaged = test::crlf(
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n"
        "\"pecats\"=hex:00,00,00,00,00,00,f0,3f,\\\n");
    writeFile(hive(), damaged);
    testing::internal::CaptureStderr();
    const int code = runModules([] {
        EXPECT_EQ(GetPrintGain(), 0.0L);
        EXPECT_EQ(ZadanValue, 0);
        SetPrintGain(1.0L);
    });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(hive()), damaged);
    EXPECT_EQ(errors, hive().string() +
                          ":4: the byte list goes on past the end of the file; the registry is "
                          "unavailable and the file is left as it is\n");
}

TEST_F(ReestrTest, ARefusedWriteFromSetPrintGainRaises) {
    StartPrintGain();
    StartZadan();
    const std::string before = stored();
    refuseWrites();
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
    EXPECT_EQ(stored(), before);
}

TEST_F(ReestrTest, ARefusedWriteAtModuleEndEndsTheProgram) {
    writeFile(hive(), inf(std::string(kPecats3) + "\"zadan\"=dword:00000007\n"));
    const std::string before = stored();
    refuseWrites();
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
    EXPECT_EQ(stored(), before);
}

TEST_F(ReestrTest, ValuesUnchangedAtModuleEndAreNotWrittenAgain) {
    writeFile(hive(), inf(std::string(kPecats3) + "\"zadan\"=dword:00000007\n"));
    const std::string before = stored();
    refuseWrites();  // a write would fail and end the program
    testing::internal::CaptureStderr();
    const int code = test::runUnprivileged([] { return runModules([] {}); });
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << box;
    EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace orv::reestr_
