#include "registration.h"

#include <array>

namespace orv::word::com {
namespace {

constexpr wchar_t kProgId[] = L"Word.Application";
constexpr wchar_t kDescription[] = L"Orvenda document server (Word.Application)";

std::wstring classIdText() {
    std::array<wchar_t, 64> text{};
    StringFromGUID2(kServerClassId, text.data(), static_cast<int>(text.size()));
    return text.data();
}

std::wstring classKey() {
    return L"SOFTWARE\\Classes\\CLSID\\" + classIdText();
}

std::wstring progIdKey() {
    return std::wstring(L"SOFTWARE\\Classes\\") + kProgId;
}

// The default value of a key, or nothing when the key or the value is missing.
bool readDefault(HKEY root, const std::wstring& key, std::wstring& value) {
    std::array<wchar_t, 512> buffer{};
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer.data(), &size) !=
        ERROR_SUCCESS) {
        return false;
    }
    value = buffer.data();
    return true;
}

LSTATUS writeDefault(const std::wstring& key, const std::wstring& value) {
    HKEY handle = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                     nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    status =
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return status;
}

std::wstring systemText(LSTATUS status) {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring out = text != nullptr ? text : L"error " + std::to_wstring(status);
    LocalFree(text);
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L'.'))
        out.pop_back();
    return out;
}

Outcome refused(LSTATUS status) {
    std::wstring text = L"cannot write the registry: " + systemText(status);
    if (status == ERROR_ACCESS_DENIED)
        text += L" (run it as an administrator)";
    return {false, text + L"."};
}

std::wstring programPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

Outcome registerServer() {
    // HKEY_CLASSES_ROOT: the machine's and the user's registrations alike.
    std::wstring registered;
    const std::wstring ours = classIdText();
    if (readDefault(HKEY_CLASSES_ROOT, std::wstring(kProgId) + L"\\CLSID", registered) &&
        _wcsicmp(registered.c_str(), ours.c_str()) != 0) {
        return {true, L"\"Word.Application\" is already registered (" + registered +
                          L"); left as it is."};
    }
    const std::wstring server = L"\"" + programPath() + L"\"";
    for (const auto& [key, value] : {
             std::pair{classKey(), std::wstring(kDescription)},
             std::pair{classKey() + L"\\LocalServer32", server},
             std::pair{classKey() + L"\\ProgID", std::wstring(kProgId)},
             std::pair{progIdKey(), std::wstring(kDescription)},
             std::pair{progIdKey() + L"\\CLSID", ours},
         }) {
        const LSTATUS status = writeDefault(key, value);
        if (status != ERROR_SUCCESS)
            return refused(status);
    }
    return {true, L"registered as \"Word.Application\": " + server + L"."};
}

Outcome unregisterServer() {
    std::wstring registered;
    const std::wstring ours = classIdText();
    const bool progIdIsOurs =
        readDefault(HKEY_LOCAL_MACHINE, progIdKey() + L"\\CLSID", registered) &&
        _wcsicmp(registered.c_str(), ours.c_str()) == 0;
    std::wstring unused;
    const bool classIsThere = readDefault(HKEY_LOCAL_MACHINE, classKey(), unused);
    if (!progIdIsOurs && !classIsThere)
        return {true, L"not registered; nothing to remove."};
    if (progIdIsOurs) {
        const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, progIdKey().c_str());
        if (status != ERROR_SUCCESS)
            return refused(status);
    }
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, classKey().c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return refused(status);
    return {true, progIdIsOurs ? L"registration as \"Word.Application\" removed."
                               : L"own class removed; \"Word.Application\" belongs to another "
                                 L"program and stays."};
}

}  // namespace orv::word::com
