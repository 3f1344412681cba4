// orvenda-setup: what the Windows installer prepares for the programs beyond their files,
// run by it as administrator. The roster editor keeps its working file in a fixed folder
// under Program Files, and the generator its settings under HKEY_LOCAL_MACHINE (32-bit
// view); a standard user may write neither, so both are made and opened to the users:
//   orvenda-setup -prepare   makes "C:\Program Files\Microsoft Office\kelvo4" and the key
//                            HKLM\SOFTWARE\orvenda5\INF, and lets the users (BUILTIN\Users)
//                            change what is inside them
//   orvenda-setup -remove    takes both away again when they hold nothing of the users'
//                            (no file, no value); what holds something stays
//   orvenda-setup -show      prints the security descriptor of each, as SDDL (the
//                            installer's test reads it back)
// The exit code is 0 when everything was done, 1 otherwise, with a line on standard
// error for each failure.

#include <windows.h>
// After windows.h, which they build on.
#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

const wchar_t kRosterFolder[] = L"C:\\Program Files\\Microsoft Office\\kelvo4";
const wchar_t kRosterParent[] = L"C:\\Program Files\\Microsoft Office";
const wchar_t kSettingsKey[] = L"SOFTWARE\\orvenda5\\INF";
const wchar_t kSettingsParent[] = L"SOFTWARE\\orvenda5";
constexpr REGSAM kView = KEY_WOW64_32KEY;

int failed(const wchar_t* what, DWORD error) {
    std::fwprintf(stderr, L"orvenda-setup: %ls: error %lu\n", what, error);
    return 1;
}

// Gives BUILTIN\Users `rights`, inherited by what lies below as `inheritance` says.
DWORD grantUsers(HANDLE object, SE_OBJECT_TYPE type, DWORD rights, DWORD inheritance) {
    PACL old = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = GetSecurityInfo(object, type, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old,
                                  nullptr, &descriptor);
    if (error != ERROR_SUCCESS)
        return error;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID users = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0,
                                  0, 0, 0, 0, &users)) {
        LocalFree(descriptor);
        return GetLastError();
    }
    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = rights;
    // In place of any entry of its own the users had, so that running it again adds none.
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = inheritance;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_GROUP;
    entry.Trustee.ptstrName = static_cast<LPWSTR>(users);
    PACL updated = nullptr;
    error = SetEntriesInAclW(1, &entry, old, &updated);
    if (error == ERROR_SUCCESS) {
        error = SetSecurityInfo(object, type, DACL_SECURITY_INFORMATION, nullptr, nullptr, updated,
                                nullptr);
        LocalFree(updated);
    }
    FreeSid(users);
    LocalFree(descriptor);
    return error;
}

HANDLE openFolder(const wchar_t* folder, DWORD access) {
    return CreateFileW(folder, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

int prepare() {
    int result = 0;
    CreateDirectoryW(kRosterParent, nullptr);
    if (!CreateDirectoryW(kRosterFolder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        result |= failed(kRosterFolder, GetLastError());
    if (HANDLE folder = openFolder(kRosterFolder, READ_CONTROL | WRITE_DAC);
        folder != INVALID_HANDLE_VALUE) {
        // Read, write and delete what lies inside; the folder's own rights stay the
        // administrators'.
        const DWORD error =
            grantUsers(folder, SE_FILE_OBJECT,
                       FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE,
                       SUB_CONTAINERS_AND_OBJECTS_INHERIT);
        if (error != ERROR_SUCCESS)
            result |= failed(kRosterFolder, error);
        CloseHandle(folder);
    } else {
        result |= failed(kRosterFolder, GetLastError());
    }

    HKEY key = nullptr;
    LONG error =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | kView, nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS)
        return result | failed(L"HKLM\\SOFTWARE\\orvenda5\\INF", static_cast<DWORD>(error));
    // The programs open the key with full access, as the original registry wrapper did.
    const DWORD granted =
        grantUsers(key, SE_REGISTRY_KEY, KEY_ALL_ACCESS, SUB_CONTAINERS_ONLY_INHERIT);
    if (granted != ERROR_SUCCESS)
        result |= failed(L"HKLM\\SOFTWARE\\orvenda5\\INF", granted);
    RegCloseKey(key);
    return result;
}

// Deletes the key `name` if it holds no value and no key.
void removeKeyIfEmpty(const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, name, 0, KEY_READ | kView, &key) != ERROR_SUCCESS)
        return;
    DWORD values = 0;
    DWORD keys = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (values == 0 && keys == 0)
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, name, kView, 0);
}

int remove() {
    // RemoveDirectory takes only an empty folder: one with the users' roster stays, and so
    // does a "Microsoft Office" that holds anything else.
    RemoveDirectoryW(kRosterFolder);
    RemoveDirectoryW(kRosterParent);
    removeKeyIfEmpty(kSettingsKey);
    removeKeyIfEmpty(kSettingsParent);
    return 0;
}

void printDescriptor(const wchar_t* what, HANDLE object, SE_OBJECT_TYPE type) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    LPWSTR text = nullptr;
    if (GetSecurityInfo(object, type, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                        &descriptor) == ERROR_SUCCESS &&
        ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
        std::wprintf(L"%ls: %ls\n", what, text);
        LocalFree(text);
    } else {
        std::wprintf(L"%ls: none\n", what);
    }
    LocalFree(descriptor);
}

int show() {
    if (HANDLE folder = openFolder(kRosterFolder, READ_CONTROL); folder != INVALID_HANDLE_VALUE) {
        printDescriptor(L"folder", folder, SE_FILE_OBJECT);
        CloseHandle(folder);
    } else {
        std::wprintf(L"folder: missing\n");
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, READ_CONTROL | kView, &key) ==
        ERROR_SUCCESS) {
        printDescriptor(L"key", key, SE_REGISTRY_KEY);
        RegCloseKey(key);
    } else {
        std::wprintf(L"key: missing\n");
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring option = argc == 2 ? argv[1] : L"";
    if (option == L"-prepare")
        return prepare();
    if (option == L"-remove")
        return remove();
    if (option == L"-show")
        return show();
    std::fwprintf(stderr, L"usage: orvenda-setup -prepare | -remove | -show\n");
    return 2;
}
