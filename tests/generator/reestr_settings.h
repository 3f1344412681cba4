#pragma once
// The generator's settings cases run on whichever registry the build has: the machine
// folder's registry file on POSIX, the system's registry on Windows. Each backend gives
// a SettingsStore that stores the INF key's values as another program would and checks
// them in its own form (the file's exact text; the values' types and bytes).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generator/reestr_.h"
#include "platform/runtime/modules.h"
#include "tests/support/test_support.h"

namespace orv::reestr_ {

using Bytes = std::vector<std::uint8_t>;

// A value of the settings key: its registry type and its bytes as stored.
struct StoredValue {
    enum class Type { Binary, Dword, Text };
    Type type;
    Bytes bytes;
};

inline StoredValue binary(Bytes bytes) {
    return {StoredValue::Type::Binary, std::move(bytes)};
}
inline StoredValue dword(std::uint32_t v) {
    return {StoredValue::Type::Dword,
            {Bytes::value_type(v), Bytes::value_type(v >> 8), Bytes::value_type(v >> 16),
             Bytes::value_type(v >> 24)}};
}
// A dword-typed value of any size, as a damaged or foreign entry may be.
inline StoredValue dwordBytes(Bytes bytes) {
    return {StoredValue::Type::Dword, std::move(bytes)};
}
// A text value; its bytes end with the terminating zero.
inline StoredValue text(std::string_view value) {
    Bytes bytes(value.begin(), value.end());
    bytes.push_back(0);
    return {StoredValue::Type::Text, std::move(bytes)};
}

struct Setting {
    std::string name;
    StoredValue value;
};
using Settings = std::vector<Setting>;

// The INF key of the generator's settings, as one backend keeps it.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Removes the key (each case starts without it).
    virtual void clear() = 0;
    // Stores the values into the key, making it when missing.
    virtual void store(const Settings& settings) = 0;
    // Whether the key holds exactly these values, in this order where the backend keeps one.
    virtual testing::AssertionResult holds(const Settings& settings) const = 0;
};

std::unique_ptr<SettingsStore> makeSettingsStore(const test::TempWorkspace& workspace);

// The two settings modules, started and finished around `body` as a program does.
template <typename Body>
int runModules(Body body) {
    runtime::ModuleList modules({{"reestr_ pecats", StartPrintGain, FinishPrintGain},
                                 {"reestr_ zadan", StartZadan, FinishZadan}});
    return modules.run(body);
}

class ReestrTest : public testing::Test {
protected:
    void SetUp() override {
        settings_->clear();
        PrintGain = 0;
        ZadanValue = 0;
    }
    void TearDown() override { settings_->clear(); }

    test::TempWorkspace workspace_;
    std::unique_ptr<SettingsStore> settings_ = makeSettingsStore(workspace_);
};

}  // namespace orv::reestr_
