#pragma once
// What a registry backend provides to Registry: one open key at a time, keys opened
// with full access, raw values. Paths and names are Windows-1251; a sub-key path is
// "\"-separated and may be empty (the base key itself).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace orv::registry::detail {

// Value types as the Windows registry numbers them.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

struct RawValue {
    std::uint32_t type = kRegNone;
    std::vector<std::uint8_t> bytes;
};

enum class QueryStatus {
    Ok,        // type and bytes filled in
    MoreData,  // the value holds more than the capacity asked for
    Failed,    // no open key, no such value, or the registry cannot be read
};

class Backend {
public:
    virtual ~Backend() = default;

    // Opens `subKey` below the open key (`fromOpenKey`) or below HKEY_LOCAL_MACHINE,
    // with full access; on success it becomes the open key.
    virtual bool openKey(std::string_view subKey, bool fromOpenKey, bool canCreate) = 0;
    virtual bool keyExists(std::string_view subKey, bool fromOpenKey) = 0;
    virtual bool hasOpenKey() const = 0;
    virtual void closeKey() = 0;

    virtual bool valueExists(std::string_view name) = 0;
    virtual QueryStatus queryValue(std::string_view name, std::size_t capacity,
                                   RawValue& value) = 0;
    virtual bool setValue(std::string_view name, std::uint32_t type,
                          const std::vector<std::uint8_t>& bytes) = 0;
};

// Defined by the backend the build picks.
std::unique_ptr<Backend> makeBackend();

}  // namespace orv::registry::detail
