// Windows registry backend: the Win32 registry calls on HKEY_LOCAL_MACHINE. The programs
// hold names in Windows-1251; they go to the wide-character calls converted, so they
// mean the same whatever the ANSI code page. Keys open with KEY_ALL_ACCESS like the
// platform's registry wrapper; KeyExists asks only for read access.
//
// The original programs were 32-bit, so on 64-bit Windows their values live in the
// 32-bit view of HKEY_LOCAL_MACHINE\SOFTWARE; asking for that view keeps the values a
// machine already has.

#include <windows.h>

#include <algorithm>
#include <vector>

#include <string>

#include "common/cp1251.h"
#include "registry_backend.h"

namespace orv::registry::detail {
namespace {

std::wstring wide(std::string_view name) {
    const std::u16string utf16 = cp1251::toUtf16(name);
    return std::wstring(utf16.begin(), utf16.end());
}

constexpr REGSAM kView = KEY_WOW64_32KEY;
constexpr REGSAM kFullAccess = KEY_ALL_ACCESS | kView;
constexpr REGSAM kReadAccess =
    STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | kView;

class Win32Backend final : public Backend {
public:
    ~Win32Backend() override { closeKey(); }

    bool openKey(std::string_view subKey, bool fromOpenKey, bool canCreate) override {
        const std::wstring name = wide(subKey);
        HKEY key = nullptr;
        LONG result;
        // An empty path names the base key itself, which is opened rather than created.
        if (!canCreate || name.empty()) {
            result = ::RegOpenKeyExW(base(fromOpenKey), name.c_str(), 0, kFullAccess, &key);
        } else {
            DWORD disposition = 0;
            result = ::RegCreateKeyExW(base(fromOpenKey), name.c_str(), 0, nullptr,
                                       REG_OPTION_NON_VOLATILE, kFullAccess, nullptr, &key,
                                       &disposition);
        }
        if (result != ERROR_SUCCESS)
            return false;
        closeKey();
        current_ = key;
        return true;
    }

    bool keyExists(std::string_view subKey, bool fromOpenKey) override {
        const std::wstring name = wide(subKey);
        HKEY key = nullptr;
        if (::RegOpenKeyExW(base(fromOpenKey), name.c_str(), 0, kReadAccess, &key) !=
            ERROR_SUCCESS) {
            return false;
        }
        ::RegCloseKey(key);
        return true;
    }

    bool hasOpenKey() const override { return current_ != nullptr; }

    void closeKey() override {
        if (current_ == nullptr)
            return;
        ::RegCloseKey(current_);
        current_ = nullptr;
    }

    bool valueExists(std::string_view name) override {
        if (current_ == nullptr)
            return false;
        const std::wstring value = wide(name);
        return ::RegQueryValueExW(current_, value.c_str(), nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    }

    QueryStatus queryValue(std::string_view name, std::size_t capacity, RawValue& value) override {
        if (current_ == nullptr)
            return QueryStatus::Failed;
        const std::wstring valueName = wide(name);
        // At least one byte, so a zero capacity still tells an empty value from a longer one.
        std::vector<std::uint8_t> buffer(capacity == 0 ? 1 : capacity);
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(capacity);
        const LONG result =
            ::RegQueryValueExW(current_, valueName.c_str(), nullptr, &type, buffer.data(), &size);
        if (result == ERROR_MORE_DATA)
            return QueryStatus::MoreData;
        if (result != ERROR_SUCCESS)
            return QueryStatus::Failed;
        buffer.resize(size);
        value.type = type;
        value.bytes = std::move(buffer);
        return QueryStatus::Ok;
    }

    bool setValue(std::string_view name, std::uint32_t type,
                  const std::vector<std::uint8_t>& bytes) override {
        if (current_ == nullptr)
            return false;
        const std::wstring valueName = wide(name);
        if (holds(valueName, type, bytes))
            return true;  // nothing would change
        return ::RegSetValueExW(current_, valueName.c_str(), 0, type, bytes.data(),
                                static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
    }

private:
    // Whether the open key holds the value with that type and data already.
    bool holds(const std::wstring& valueName, std::uint32_t type,
               const std::vector<std::uint8_t>& bytes) const {
        DWORD storedType = 0;
        std::vector<std::uint8_t> stored(bytes.size() + 1);
        auto size = static_cast<DWORD>(stored.size());
        return ::RegQueryValueExW(current_, valueName.c_str(), nullptr, &storedType, stored.data(),
                                  &size) == ERROR_SUCCESS &&
               storedType == type && size == bytes.size() &&
               std::equal(bytes.begin(), bytes.end(), stored.begin());
    }

    HKEY base(bool fromOpenKey) const {
        return fromOpenKey && current_ != nullptr ? current_ : HKEY_LOCAL_MACHINE;
    }

    HKEY current_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> makeBackend() {
    return std::make_unique<Win32Backend>();
}

}  // namespace orv::registry::detail
