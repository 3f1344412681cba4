/*
 * Writes and removes the registry entries through which COM finds this program as a local server.
 * registerServer looks for a foreign owner of the ProgID in both registry views before it writes
 * anything, then stores the class and the name in each. unregisterServer deletes the name only
 * where it points to our class id, and the class wherever it is found. Both stop at the first
 * registry error and return an Outcome with a text for the user, built by said and, for errors,
 * refused.
 */
#include "registration.h"

#include <array>

#include "common/translation.h"
#include "texts.h"

namespace orv::word::com {
namespace {

constexpr wchar_t kProgId[] = L"Word.Application";
constexpr wchar_t kDescription[] = L"Orvenda document server (Word.Application)";

std::wstring classIdText() {
    // The braced text of a GUID takes 38 characters and a terminator, so 64 leave room to spare.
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

// The registry's two views on a 64-bit system: what 64-bit programs see and what 32-bit
// programs see. Class ids live apart in the two, so a 32-bit client finds ours only in
// its own; on a 32-bit system both flags name the one registry there is.
constexpr REGSAM kViews[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};

// The default value of a key, or nothing when the key or the value is missing.
bool readDefault(HKEY root, const std::wstring& key, REGSAM view, std::wstring& value) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &handle) != ERROR_SUCCESS)
        return false;
    std::array<wchar_t, 512> buffer{};
    // The size is in bytes, not characters. RegGetValueW ends the string with a null even if the
    // stored data lacks one, which the plain assignment from the buffer below relies on.
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    const LSTATUS status =
        RegGetValueW(handle, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, buffer.data(), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS)
        return false;
    value = buffer.data();
    return true;
}

LSTATUS writeDefault(const std::wstring& key, REGSAM view, const std::wstring& value) {
    HKEY handle = nullptr;
    // Creates the key with any missing parents, or opens the one already there, so registering
    // again overwrites the old values.
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0,
                                     KEY_SET_VALUE | view, nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    // The byte count must include the terminator: "Word.Application" has 16 characters and is
    // stored as 34 bytes.
    status =
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return status;
}

// Deletes `name` with everything below it from the key `parent` of HKEY_LOCAL_MACHINE as
// `view` sees it; a key that is not there counts as deleted.
LSTATUS deleteTree(const std::wstring& parent, const std::wstring& name, REGSAM view) {
    // RegDeleteTreeW takes no view flag; it works in the view its handle was opened with, so the
    // parent is opened first.
    HKEY handle = nullptr;
    LSTATUS status = RegOpenKeyExW(
        HKEY_LOCAL_MACHINE, parent.c_str(), 0,
        DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE | view, &handle);
    if (status == ERROR_SUCCESS) {
        status = RegDeleteTreeW(handle, name.c_str());
        RegCloseKey(handle);
    }
    // Covers both a missing parent and a missing subkey.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

std::wstring systemText(LSTATUS status) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and writes its address into the pointer,
    // hence the cast. IGNORE_INSERTS leaves placeholders in the message alone, as there are no
    // arguments for them.
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Copied before the buffer is freed. If the system has no text, the pointer is still null, the
    // number is shown instead, and LocalFree accepts the null.
    std::wstring out = text != nullptr ? text : L"error " + std::to_wstring(status);
    LocalFree(text);
    // System messages end in a period and a line break, which would sit badly inside the sentences
    // of refused.
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L'.'))
        out.pop_back();
    return out;
}

// `english` (marked with N_) in the user's language, each "%s" replaced by the next of
// `args`.
std::wstring said(const char* english, std::initializer_list<std::wstring> args = {}) {
    const std::wstring pattern = toWide(tr1251(english));
    std::wstring out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Inserted texts are not scanned again, so a "%s" within a path stays as it is. Once the
        // arguments run out, a further "%s" is copied literally.
        if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] == L's' &&
            next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

Outcome refused(LSTATUS status) {
    // Keys under HKEY_LOCAL_MACHINE usually need elevated rights, so this one error gets a hint on
    // what to do.
    if (status == ERROR_ACCESS_DENIED)
        return {false, said(N_("cannot write the registry: %s (run it as an administrator)."),
                            {systemText(status)})};
    return {false, said(N_("cannot write the registry: %s."), {systemText(status)})};
}

std::wstring programPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A buffer that is too small gives back its full size as the length, with the path cut
        // off. Only a smaller length means the whole path fitted; otherwise the buffer doubles,
        // from 260 to 520 and so on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

Outcome registerServer() {
    // HKEY_CLASSES_ROOT: the machine's and the user's registrations alike, in either view.
    const std::wstring ours = classIdText();
    for (const REGSAM view : kViews) {
        std::wstring registered;
        if (readDefault(HKEY_CLASSES_ROOT, std::wstring(kProgId) + L"\\CLSID", view, registered) &&
            _wcsicmp(registered.c_str(), ours.c_str()) != 0) {
            // Counts as success: the other program's registration is respected and nothing has
            // been written yet.
            return {true,
                    said(N_("\"Word.Application\" is already registered (%s); left as it is."),
                         {registered})};
        }
    }
    // Quoted because COM runs the value as a command line, where a space in the path would
    // otherwise split it.
    const std::wstring server = L"\"" + programPath() + L"\"";
    for (const REGSAM view : kViews) {
        // Within a view the ProgID's link to the class id comes last, so the name leads to the
        // class only once its server path is in place.
        for (const auto& [key, value] : {
                 std::pair{classKey(), std::wstring(kDescription)},
                 std::pair{classKey() + L"\\LocalServer32", server},
                 std::pair{classKey() + L"\\ProgID", std::wstring(kProgId)},
                 std::pair{progIdKey(), std::wstring(kDescription)},
                 std::pair{progIdKey() + L"\\CLSID", ours},
             }) {
            const LSTATUS status = writeDefault(key, view, value);
            if (status != ERROR_SUCCESS)
                return refused(status);
        }
    }
    return {true, said(N_("registered as \"Word.Application\" for 64-bit and 32-bit programs: %s."),
                       {server})};
}

Outcome unregisterServer() {
    const std::wstring ours = classIdText();
    bool removedProgId = false;
    bool removedClass = false;
    for (const REGSAM view : kViews) {
        std::wstring registered;
        // Reads HKEY_LOCAL_MACHINE rather than the merged HKEY_CLASSES_ROOT, because deleteTree
        // works only there.
        if (readDefault(HKEY_LOCAL_MACHINE, progIdKey() + L"\\CLSID", view, registered) &&
            _wcsicmp(registered.c_str(), ours.c_str()) == 0) {
            const LSTATUS status = deleteTree(L"SOFTWARE\\Classes", kProgId, view);
            if (status != ERROR_SUCCESS)
                return refused(status);
            // The flags gather over both views: where the views share the ProgID key, the second
            // pass no longer finds it, yet the removal still has to be reported.
            removedProgId = true;
        }
        std::wstring description;
        // The class key carries our own id, so being there is enough; no owner needs comparing.
        if (readDefault(HKEY_LOCAL_MACHINE, classKey(), view, description)) {
            const LSTATUS status = deleteTree(L"SOFTWARE\\Classes\\CLSID", classIdText(), view);
            if (status != ERROR_SUCCESS)
                return refused(status);
            removedClass = true;
        }
    }
    // Tested first because a normal removal sets both flags; the class alone being removed means
    // the name did not point to us.
    if (removedProgId)
        return {true, said(N_("registration as \"Word.Application\" removed."))};
    if (removedClass)
        return {true, said(N_("own class removed; \"Word.Application\" belongs to another program "
                              "and stays."))};
    return {true, said(N_("not registered; nothing to remove."))};
}

}  // namespace orv::word::com
