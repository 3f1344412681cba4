/*
 * Turns typed reads and writes into raw values, a type number plus bytes, that the backend stores,
 * and throws when the backend refuses or the stored type or size does not fit. Value calls name no
 * key: they act on the key the backend holds open, so OpenKey has to succeed first. The path text
 * is kept here beside the backend's open key, and the two must change together.
 */
#include "registry.h"

#include <bit>
#include <cstring>

#include "registry_backend.h"

namespace orv::registry {
namespace {

using detail::QueryStatus;
using detail::RawValue;

[[noreturn]] void fail(const char* what, std::string_view name) {
    throw RegistryError(std::string(what) + " '" + std::string(name) + "'");
}

// Shifting instead of copying memory makes the result independent of the host's byte order:
// 0x01020304 with size 4 gives 04 03 02 01. `size` must not exceed 8, since a wider shift is
// undefined.
std::vector<std::uint8_t> littleEndian(std::uint64_t bits, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

std::uint64_t fromLittleEndian(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) bits = bits << 8 | bytes[i];
    return bits;
}

}  // namespace

Registry::Registry() : backend_(detail::makeBackend()) {}

Registry::~Registry() {
    CloseKey();
}

bool Registry::OpenKey(std::string_view key, bool canCreate) {
    const bool relative = key.empty() || key.front() != '\\';
    if (!relative)
        key.remove_prefix(1);
    // Asked before opening, because after a successful openKey the backend has an open key either
    // way.
    const bool fromOpenKey = relative && backend_->hasOpenKey();
    if (!backend_->openKey(key, fromOpenKey, canCreate))
        return false;
    currentPath_ = fromOpenKey ? currentPath_ + "\\" + std::string(key) : std::string(key);
    return true;
}

void Registry::CloseKey() {
    backend_->closeKey();
    currentPath_.clear();
}

bool Registry::KeyExists(std::string_view key) {
    const bool relative = key.empty() || key.front() != '\\';
    if (!relative)
        key.remove_prefix(1);
    return backend_->keyExists(key, relative && backend_->hasOpenKey());
}

bool Registry::ValueExists(std::string_view name) {
    return backend_->valueExists(name);
}

std::int32_t Registry::ReadInteger(std::string_view name) {
    RawValue value;
    if (backend_->queryValue(name, 4, value) != QueryStatus::Ok) {
        fail("Failed to get data for", name);
    }
    // A value over 4 bytes already failed in the query as MoreData; a shorter one passes it and is
    // caught here.
    if (value.type != detail::kRegDword || value.bytes.size() != 4) {
        fail("Invalid data type for", name);
    }
    // The cast keeps the bit pattern, so ff ff ff ff reads as -1.
    return static_cast<std::int32_t>(fromLittleEndian(value.bytes));
}

void Registry::WriteInteger(std::string_view name, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    if (!backend_->setValue(name, detail::kRegDword, littleEndian(bits, 4))) {
        fail("Failed to set data for", name);
    }
}

void Registry::ReadBinaryData(std::string_view name, void* buffer, std::size_t size) {
    RawValue value;
    if (backend_->queryValue(name, size, value) != QueryStatus::Ok) {
        fail("Failed to get data for", name);
    }
    if (value.type != detail::kRegBinary || value.bytes.size() != size) {
        fail("Invalid data type for", name);
    }
    // memcpy needs valid pointers even for zero bytes, and an empty vector's data() may be null.
    if (size > 0)
        std::memcpy(buffer, value.bytes.data(), size);
}

void Registry::WriteBinaryData(std::string_view name, const void* buffer, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (!backend_->setValue(name, detail::kRegBinary,
                            std::vector<std::uint8_t>(bytes, bytes + size))) {
        fail("Failed to set data for", name);
    }
}

double Registry::ReadFloat(std::string_view name) {
    std::uint8_t bytes[8];
    ReadBinaryData(name, bytes, sizeof bytes);
    return std::bit_cast<double>(fromLittleEndian(std::vector<std::uint8_t>(bytes, bytes + 8)));
}

void Registry::WriteFloat(std::string_view name, double value) {
    // 1.0 becomes 00 00 00 00 00 00 f0 3f.
    const auto bytes = littleEndian(std::bit_cast<std::uint64_t>(value), 8);
    WriteBinaryData(name, bytes.data(), bytes.size());
}

}  // namespace orv::registry
