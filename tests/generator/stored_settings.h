#pragma once
// The generator's settings as stored, read back through the registry: the machine
// folder's registry file on POSIX, the system's registry on Windows (shared by every
// case there, so each starts and ends without the key).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/support/test_support.h"

namespace orv::generator::test {

constexpr std::string_view kSettingsRoot = "SOFTWARE\\orvenda5";
constexpr std::string_view kSettingsKey = "\\SOFTWARE\\orvenda5\\INF";

// Removes the settings for the life of a case.
class FreshSettings {
public:
    FreshSettings() { orv::test::removeSharedRegistryKey(kSettingsRoot); }
    ~FreshSettings() { orv::test::removeSharedRegistryKey(kSettingsRoot); }
    FreshSettings(const FreshSettings&) = delete;
    FreshSettings& operator=(const FreshSettings&) = delete;
};

// The bytes of the REG_BINARY value `name` (it must hold 8); empty when the key, the
// value or that type and size are missing.
inline std::vector<std::uint8_t> storedBinary(std::string_view name) {
    registry::Registry registry;
    std::vector<std::uint8_t> bytes(8);
    try {
        if (registry.OpenKey(kSettingsKey, false)) {
            registry.ReadBinaryData(name, bytes.data(), bytes.size());
            return bytes;
        }
    } catch (const registry::RegistryError&) {
    }
    return {};
}

// The REG_DWORD value `name`; nothing when it is not stored as one.
inline std::optional<std::int32_t> storedInteger(std::string_view name) {
    registry::Registry registry;
    try {
        if (registry.OpenKey(kSettingsKey, false))
            return registry.ReadInteger(name);
    } catch (const registry::RegistryError&) {
    }
    return std::nullopt;
}

// What another program stores as the print gain.
inline void storeGain(double gain) {
    registry::Registry registry;
    if (registry.OpenKey(kSettingsKey, true))
        registry.WriteFloat("pecats", gain);
}

}  // namespace orv::generator::test
