// The generator's settings cases, run on the registry the build has (reestr_settings.h).

#include "generator/reestr_.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/registry/registry.h"
#include "reestr_settings.h"
#include "tests/support/boxes.h"

namespace orv::reestr_ {
namespace {

using registry::RegistryError;

// The stored form is an IEEE double, lowest byte first: 1.0 is 0x3FF0000000000000 and so ends in
// F0 3F, and 3.0 is 0x4008000000000000 and ends in 08 40.
const Bytes kOne = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
const Bytes kThree = {0, 0, 0, 0, 0, 0, 0x08, 0x40};

TEST_F(ReestrTest, FirstStartCreatesTheKeyWithDefaults) {
    // Nothing is stored beforehand, so each start has to supply its own default and write it: 1.0
    // as eight binary bytes, 2 as a dword.
    StartPrintGain();
    StartZadan();
    EXPECT_EQ(GetPrintGain(), 1.0L);
    EXPECT_EQ(ZadanValue, 2);
    EXPECT_TRUE(settings_->holds({{"pecats", binary(kOne)}, {"zadan", dword(2)}}));
}

TEST_F(ReestrTest, AStoredGainSurvivesAndAMissingZadanIsAdded) {
    settings_->store({{"pecats", binary(kThree)}});
    StartPrintGain();
    StartZadan();
    EXPECT_EQ(GetPrintGain(), 3.0L);
    EXPECT_EQ(ZadanValue, 2);
    EXPECT_TRUE(settings_->holds({{"pecats", binary(kThree)}, {"zadan", dword(2)}}));
}

TEST_F(ReestrTest, ZadanIsCarriedThroughAndEndWritesOverwriteOtherChanges) {
    const Settings before = {{"pecats", binary(kOne)}, {"zadan", dword(7)}};
    settings_->store(before);
    const int code = runModules([this] {
        EXPECT_EQ(ZadanValue, 7);
        EXPECT_EQ(GetPrintGain(), 1.0L);
        // Another program changes both values during the run.
        settings_->store({{"pecats", binary(Bytes(8, 0))}, {"zadan", dword(9)}});
    });
    // The end code writes back what the program holds in memory, 1.0 and 7, so the 0.0 and 9
    // stored in the meantime are lost.
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(settings_->holds(before));
}

TEST_F(ReestrTest, SetPrintGainWritesAtOnceRoundedToADouble) {
    const long double third = 1.0L / 3;
    SetPrintGain(third);  // also before the module start
    // The variable keeps the full long double; only the registry copy is rounded.
    EXPECT_EQ(GetPrintGain(), third);
    const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(third));
    Bytes bytes;
    // Shifting by 8 * i takes the lowest byte first, which gives the registry's order whatever the
    // host's byte order is.
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    // The double nearest to 1/3 is 0x3FD5555555555555.
    EXPECT_EQ(bytes, (Bytes{0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xD5, 0x3F}));
    EXPECT_TRUE(settings_->holds({{"pecats", binary(bytes)}}));
    long double back = 0;
    Treestr_float("\\SOFTWARE\\orvenda5\\", "INF", "pecats").ReadValue(back);
    // Where long double is wider than double, the value read back differs from `third`, so the
    // comparison has to go through the same rounding.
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
        StoredValue value;
        bool asFloat;
        const char* message;
    };
    // Two failures are told apart. A wrong type, and also a binary shorter than eight bytes, gives
    // "Invalid data type"; a value of the right type but too long (nine bytes for the gain, eight
    // for the integer) gives "Failed to get data".
    const Case cases[] = {
        {dword(3), true, "Invalid data type for 'v'"},
        {binary({0, 0, 0xF0, 0x3F}), true, "Invalid data type for 'v'"},
        {binary({0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0}), true, "Failed to get data for 'v'"},
        {binary({3, 0, 0, 0}), false, "Invalid data type for 'v'"},
        {text("7"), false, "Invalid data type for 'v'"},
        {dwordBytes({7, 0, 0, 0, 0, 0, 0, 0}), false, "Failed to get data for 'v'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        settings_->clear();
        settings_->store({{"v", c.value}});
        try {
            if (c.asFloat) {
                long double v = 5;
                const Treestr_float holder("\\SOFTWARE\\orvenda5\\", "INF", "v");
                holder.WriteDefault(1.0L);  // a stored value, even a bad one, is kept
                holder.ReadValue(v);
                ADD_FAILURE() << "read as " << static_cast<double>(v);
            } else {
                std::int32_t v = 5;
                const Treestr_integer holder("\\SOFTWARE\\orvenda5\\", "INF", "v");
                holder.WriteDefault(2);
                holder.ReadValue(v);
                ADD_FAILURE() << "read as " << v;
            }
        } catch (const RegistryError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // Checked after the exception, so it also shows that WriteDefault did not replace the bad
        // value with 1.0 or 2.
        EXPECT_TRUE(settings_->holds({{"v", c.value}}));
    }
}

TEST_F(ReestrTest, AWrongTypeAtModuleStartEndsTheProgram) {
    struct Case {
        Settings before;
        Settings after;  // the end code of the started modules still writes
    };
    // In the first row the gain cannot be read, and the end code writes the variable's zero over
    // it as eight zero bytes, while zadan stays 7. In the second the gain is read as 3.0 and
    // written back unchanged, and the five-byte zadan ends as 0.
    const Case cases[] = {
        {{{"pecats", dword(3)}, {"zadan", dword(7)}},
         {{"pecats", binary(Bytes(8, 0))}, {"zadan", dword(7)}}},
        {{{"pecats", binary(kThree)}, {"zadan", dwordBytes({7, 0, 0, 0, 0})}},
         {{"pecats", binary(kThree)}, {"zadan", dword(0)}}},
    };
    for (const Case& c : cases) {
        // GoogleTest calls SetUp once before the body; calling it again gives each row a fixture
        // prepared anew, not one left by the previous run.
        SetUp();
        settings_->store(c.before);
        runtime::BoxRecorder boxes;
        const int code = runModules([] { ADD_FAILURE() << "the program body ran"; });
        EXPECT_EQ(code, 217);
        EXPECT_TRUE(runtime::IsRuntimeError217(boxes.boxes()));
        EXPECT_TRUE(settings_->holds(c.after));
    }
}

}  // namespace
}  // namespace orv::reestr_
