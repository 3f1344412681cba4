#pragma once
// Registry: an accessor on HKEY_LOCAL_MACHINE with the platform's registry wrapper's
// semantics. At most one key is open at a time; keys open with full (read and write)
// access, so without write rights they do not open at all. A key path beginning with
// "\" is taken from HKEY_LOCAL_MACHINE, a plain one below the key currently open (or
// from HKEY_LOCAL_MACHINE when none is). Key and value names are Windows-1251 text.
//
// Values: REG_DWORD (4 bytes, little-endian) and REG_BINARY. A failed read or write
// throws RegistryError with the wrapper's texts:
//   "Invalid data type for '<name>'"  another type, or fewer bytes than expected;
//   "Failed to get data for '<name>'" no such value, or more bytes than expected;
//   "Failed to set data for '<name>'" the write was refused.
//
// Backends: registry_win32.cpp (the Windows registry) and registry_hive.cpp (the text
// file HKLM.reg in the machine folder). The accessor holds no key once destroyed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv::registry {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
class Backend;
}

class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Opens `key`, creating it and the keys above it when `canCreate`; on success it
    // replaces the open key. On failure the open key stays as it was.
    bool OpenKey(std::string_view key, bool canCreate);
    void CloseKey();
    // Asks only for read access, so it also works where OpenKey does not.
    bool KeyExists(std::string_view key);
    bool ValueExists(std::string_view name);

    std::int32_t ReadInteger(std::string_view name);
    void WriteInteger(std::string_view name, std::int32_t value);
    // Reads a REG_BINARY value of exactly `size` bytes.
    void ReadBinaryData(std::string_view name, void* buffer, std::size_t size);
    void WriteBinaryData(std::string_view name, const void* buffer, std::size_t size);
    // A double as 8 bytes of REG_BINARY, IEEE 754 little-endian.
    double ReadFloat(std::string_view name);
    void WriteFloat(std::string_view name, double value);

    // The open key's path below HKEY_LOCAL_MACHINE, without leading "\"; empty when none.
    const std::string& CurrentPath() const { return currentPath_; }

private:
    std::unique_ptr<detail::Backend> backend_;
    std::string currentPath_;
};

}  // namespace orv::registry
