// The generator's settings on the Windows registry itself (under Wine in CI), in the
// 32-bit view of HKEY_LOCAL_MACHINE\SOFTWARE where the original 32-bit programs kept
// them. Each case starts without the key and removes it again.

#include <windows.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generator/reestr_.h"
#include "platform/registry/registry.h"
#include "platform/runtime/modules.h"
#include "tests/support/test_support.h"

namespace orv::reestr_ {
namespace {

using registry::RegistryError;
using Bytes = std::vector<std::uint8_t>;

// Checks the settings code against the raw type and bytes it leaves in the registry. The helpers
// plant and read values through the Windows API directly, not through the classes under test, so
// an error in those classes cannot cancel itself out. A case either calls the start functions one
// by one or wraps a body in a module list, which adds the end code that writes the variables back.
// The registry key and the two global variables are shared by all the cases, so the fixture resets
// both.
constexpr const wchar_t* kInf = L"SOFTWARE\\orvenda5\\INF";
// Doubles as stored, low byte first: 1.0 is 0x3FF0000000000000, so F0 3F come last, and 3.0 is
// 0x4008000000000000.
const Bytes kOne = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
const Bytes kThree = {0, 0, 0, 0, 0, 0, 0x08, 0x40};

// Splits the number low byte first, as Windows keeps a REG_DWORD: dword(2) gives 2, 0, 0, 0.
Bytes dword(std::uint32_t v) {
    return {Bytes::value_type(v), Bytes::value_type(v >> 8), Bytes::value_type(v >> 16),
            Bytes::value_type(v >> 24)};
}

// Type and bytes are compared together, so the right bytes under the wrong type still fail a case.
struct Stored {
    DWORD type = REG_NONE;
    Bytes bytes;
    bool operator==(const Stored&) const = default;
};

void removeSettings() {
    test::removeSharedRegistryKey("SOFTWARE\\orvenda5");
}

void store(const wchar_t* name, DWORD type, const Bytes& bytes) {
    HKEY key = nullptr;
    // Opens the key when it already exists, so several calls can fill one key. A failed ASSERT
    // leaves only this helper, and the calling case carries on.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kInf, 0, nullptr, 0,
                                KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    ::RegCloseKey(key);
}

// The value as stored, read in the given view; nothing when key or value is missing.
std::optional<Stored> stored(const wchar_t* name, const wchar_t* key = kInf,
                             REGSAM view = KEY_WOW64_32KEY) {
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    Stored value;
    // Room for the short values used here; a value over 64 bytes makes the query fail and reads as
    // missing.
    value.bytes.resize(64);
    DWORD size = static_cast<DWORD>(value.bytes.size());
    const LONG result =
        ::RegQueryValueExW(handle, name, nullptr, &value.type, value.bytes.data(), &size);
    ::RegCloseKey(handle);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    // The query has set size to the number of bytes stored; without this cut the spare zeros would
    // break the comparison.
    value.bytes.resize(size);
    return value;
}

// Runs the body between the modules' start and end code and returns the exit code: 0 after a
// normal run, 217 when a start raises.
template <typename Body>
int runModules(Body body) {
    runtime::ModuleList modules({{"reestr_ pecats", StartPrintGain, FinishPrintGain},
                                 {"reestr_ zadan", StartZadan, FinishZadan}});
    return modules.run(body);
}

class ReestrRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // Also done before the case, since a run that was broken off may have left the key behind.
        removeSettings();
        // The globals outlive a case, so a value loaded by an earlier one could otherwise pass for
        // one loaded here.
        PrintGain = 0;
        ZadanValue = 0;
    }
    void TearDown() override { removeSettings(); }
};

TEST_F(ReestrRegistryTest, FirstStartCreatesTheKeyWithDefaultsInThe32BitView) {
    StartPrintGain();
    StartZadan();
    EXPECT_EQ(GetPrintGain(), 1.0L);
    EXPECT_EQ(ZadanValue, 2);
    EXPECT_EQ(stored(L"pecats"), (Stored{REG_BINARY, kOne}));
    EXPECT_EQ(stored(L"zadan"), (Stored{REG_DWORD, dword(2)}));
    // 64-bit programs see the 32-bit view's SOFTWARE as SOFTWARE\Wow6432Node.
    EXPECT_EQ(stored(L"zadan", L"SOFTWARE\\Wow6432Node\\orvenda5\\INF", KEY_WOW64_64KEY),
              (Stored{REG_DWORD, dword(2)}));
    // The same path without the redirection must stay empty, which shows that the key went to the
    // 32-bit view alone.
    EXPECT_EQ(stored(L"zadan", kInf, KEY_WOW64_64KEY), std::nullopt);
}

TEST_F(ReestrRegistryTest, AStoredGainSurvivesAndAMissingZadanIsAdded) {
    // The key now exists but holds only one value, so the default has to be decided for each value
    // and not for the key as a whole.
    store(L"pecats", REG_BINARY, kThree);
    StartPrintGain();
    StartZadan();
    EXPECT_EQ(GetPrintGain(), 3.0L);
    EXPECT_EQ(ZadanValue, 2);
    EXPECT_EQ(stored(L"pecats"), (Stored{REG_BINARY, kThree}));
    EXPECT_EQ(stored(L"zadan"), (Stored{REG_DWORD, dword(2)}));
}

TEST_F(ReestrRegistryTest, ZadanIsCarriedThroughAndEndWritesOverwriteOtherChanges) {
    store(L"pecats", REG_BINARY, kOne);
    store(L"zadan", REG_DWORD, dword(7));
    const int code = runModules([] {
        EXPECT_EQ(ZadanValue, 7);
        EXPECT_EQ(GetPrintGain(), 1.0L);
        // Another program changes both values during the run.
        store(L"pecats", REG_BINARY, Bytes(8, 0));
        store(L"zadan", REG_DWORD, dword(9));
    });
    EXPECT_EQ(code, 0);
    // The end code writes what was loaded at the start, 1.0 and 7, over the zeros and the 9 stored
    // meanwhile.
    EXPECT_EQ(stored(L"pecats"), (Stored{REG_BINARY, kOne}));
    EXPECT_EQ(stored(L"zadan"), (Stored{REG_DWORD, dword(7)}));
}

TEST_F(ReestrRegistryTest, SetPrintGainWritesAtOnceRoundedToADouble) {
    // A third has no exact binary form, so where long double is wider than double the rounding
    // changes the value.
    const long double third = 1.0L / 3;
    SetPrintGain(third);
    const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(third));
    Bytes bytes;
    // Builds the expected bytes low byte first: i = 0 takes the lowest eight bits, i = 7 the sign
    // and the top of the exponent.
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    // No end code has run in this case, so the bytes can only come from SetPrintGain itself.
    EXPECT_EQ(stored(L"pecats"), (Stored{REG_BINARY, bytes}));
    long double back = 0;
    Treestr_float("\\SOFTWARE\\orvenda5\\", "INF", "pecats").ReadValue(back);
    EXPECT_EQ(back, static_cast<long double>(static_cast<double>(third)));
}

TEST_F(ReestrRegistryTest, AWrongTypeOrSizeRaisesAndKeepsTheVariable) {
    struct Case {
        DWORD type;
        Bytes bytes;
        bool asFloat;
        const char* message;
    };
    // For both kinds a wrong type gives the first message and so does a float that is too short,
    // while data longer than the variable gives the second. The nine bytes are 1.0 with one more
    // byte added.
    const Case cases[] = {
        {REG_DWORD, dword(3), true, "Invalid data type for 'v'"},
        {REG_BINARY, {0, 0, 0xF0, 0x3F}, true, "Invalid data type for 'v'"},
        {REG_BINARY, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0}, true, "Failed to get data for 'v'"},
        {REG_BINARY, {3, 0, 0, 0}, false, "Invalid data type for 'v'"},
        {REG_SZ, {'7', 0}, false, "Invalid data type for 'v'"},
        {REG_DWORD, {7, 0, 0, 0, 0, 0, 0, 0}, false, "Failed to get data for 'v'"},
    };
    for (const Case& c : cases) {
        removeSettings();
        store(L"v", c.type, c.bytes);
        try {
            if (c.asFloat) {
                long double v = 5;
                const Treestr_float holder("\\SOFTWARE\\orvenda5\\", "INF", "v");
                holder.WriteDefault(1.0L);  // a stored value, even a bad one, is kept
                holder.ReadValue(v);
                // Reached only when ReadValue returns without raising, which is a failure for each
                // row of the table.
                ADD_FAILURE() << c.message << ": read as " << static_cast<double>(v);
            } else {
                std::int32_t v = 5;
                const Treestr_integer holder("\\SOFTWARE\\orvenda5\\", "INF", "v");
                holder.WriteDefault(2);
                holder.ReadValue(v);
                ADD_FAILURE() << c.message << ": read as " << v;
            }
        } catch (const RegistryError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // Checked after the raise: neither WriteDefault nor the failed read may have replaced the
        // bad value.
        EXPECT_EQ(stored(L"v"), (Stored{c.type, c.bytes}));
    }
}

TEST_F(ReestrRegistryTest, AWrongTypeAtModuleStartEndsTheProgram) {
    store(L"pecats", REG_DWORD, dword(3));
    store(L"zadan", REG_DWORD, dword(7));
    // The error text goes to stderr here, so the capture has to begin before the run and be
    // collected after it.
    testing::internal::CaptureStderr();
    const int code = runModules([] { ADD_FAILURE() << "the program body ran"; });
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 217);
    // Searching backwards from position 0 can match only at the very start; the rest of the text
    // is left open.
    EXPECT_EQ(box.rfind("Error: Runtime error 217 at ", 0), 0u) << box;
    // The started module's end code still wrote its (zero) gain.
    EXPECT_EQ(stored(L"pecats"), (Stored{REG_BINARY, Bytes(8, 0)}));
    // End code run without its start would have stored the 0 from SetUp over this 7.
    EXPECT_EQ(stored(L"zadan"), (Stored{REG_DWORD, dword(7)}));
}

}  // namespace
}  // namespace orv::reestr_
