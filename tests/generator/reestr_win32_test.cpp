// The settings on the Windows registry itself (under Wine in CI), in the 32-bit view of
// HKEY_LOCAL_MACHINE\SOFTWARE where the original 32-bit programs kept them: a store that
// checks each value's type and bytes, and that 64-bit programs see the key where Windows
// puts the 32-bit view (SOFTWARE\Wow6432Node) and not in their own.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "reestr_settings.h"
#include "tests/support/test_support.h"

namespace orv::reestr_ {
namespace {

// This path means a different key in each view, so it is passed together with a view flag. The
// second path names the 32-bit view's place outright and is read through the 64-bit view.
constexpr const wchar_t* kInf = L"SOFTWARE\\orvenda5\\INF";
constexpr const wchar_t* kInfSeenFrom64Bit = L"SOFTWARE\\Wow6432Node\\orvenda5\\INF";

DWORD typeOf(StoredValue::Type type) {
    switch (type) {
        case StoredValue::Type::Binary:
            return REG_BINARY;
        case StoredValue::Type::Dword:
            return REG_DWORD;
        case StoredValue::Type::Text:
            return REG_SZ;
    }
    return REG_NONE;
}

// Each char is widened by itself, which is right for ASCII value names only.
std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

struct Found {
    DWORD type = REG_NONE;
    Bytes bytes;
};

// The value as stored, read in the given view; nothing when key or value is missing.
std::optional<Found> found(const std::wstring& name, const wchar_t* key, REGSAM view) {
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    Found value;
    // The size passed in is the buffer's capacity and comes back as the value's length. A value
    // longer than 64 bytes makes the query fail and is then reported like a missing one.
    value.bytes.resize(64);
    DWORD size = static_cast<DWORD>(value.bytes.size());
    const LONG result =
        ::RegQueryValueExW(handle, name.c_str(), nullptr, &value.type, value.bytes.data(), &size);
    ::RegCloseKey(handle);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    // Cut to the stored length, so that comparing the vectors also compares the sizes.
    value.bytes.resize(size);
    return value;
}

// A missing key counts as 0 values, the same as an empty one.
DWORD valueCount() {
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInf, 0, KEY_READ | KEY_WOW64_32KEY, &handle) !=
        ERROR_SUCCESS)
        return 0;
    DWORD count = 0;
    ::RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                       nullptr, nullptr, nullptr, nullptr);
    ::RegCloseKey(handle);
    return count;
}

class SystemRegistryStore : public SettingsStore {
public:
    void clear() override { test::removeSharedRegistryKey("SOFTWARE\\orvenda5"); }

    // Values the key already has under other names stay; only clear() gives an empty start.
    void store(const Settings& settings) override {
        HKEY key = nullptr;
        // A failed ASSERT returns from the function, so the loop below does not run with a null
        // key. That works only because store() returns void.
        ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kInf, 0, nullptr, 0,
                                    KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // Type and bytes are passed on exactly as given, so a dword of eight or five bytes can be
        // stored, which the wrong-size cases depend on.
        for (const Setting& setting : settings)
            ::RegSetValueExW(key, wide(setting.name).c_str(), 0, typeOf(setting.value.type),
                             setting.value.bytes.data(),
                             static_cast<DWORD>(setting.value.bytes.size()));
        ::RegCloseKey(key);
    }

    testing::AssertionResult holds(const Settings& settings) const override {
        // The loop looks up expected names only, so a surplus value can be noticed only by this
        // count.
        if (valueCount() != settings.size())
            return testing::AssertionFailure() << "the key holds " << valueCount() << " values";
        for (const Setting& setting : settings) {
            const std::wstring name = wide(setting.name);
            const auto value = found(name, kInf, KEY_WOW64_32KEY);
            if (!value || value->type != typeOf(setting.value.type) ||
                value->bytes != setting.value.bytes)
                return testing::AssertionFailure() << "'" << setting.name << "' differs";
            // The same value must be reachable by its explicit path from the 64-bit view, with the
            // same bytes as in the 32-bit view.
            const auto seen = found(name, kInfSeenFrom64Bit, KEY_WOW64_64KEY);
            if (!seen || seen->bytes != value->bytes)
                return testing::AssertionFailure()
                       << "'" << setting.name << "' is not under Wow6432Node";
            // Here finding the value is the failure: the plain path in the 64-bit view must not
            // have it.
            if (found(name, kInf, KEY_WOW64_64KEY))
                return testing::AssertionFailure()
                       << "'" << setting.name << "' is in the 64-bit view";
        }
        return testing::AssertionSuccess();
    }
};

}  // namespace

// The workspace is not used, because the registry belongs to the machine and not to a case's
// folder; what one case stores lasts until it is cleared.
std::unique_ptr<SettingsStore> makeSettingsStore(const test::TempWorkspace&) {
    return std::make_unique<SystemRegistryStore>();
}

}  // namespace orv::reestr_
