// Test helpers on Windows: running programs, read-only files.

#include <windows.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/runtime/command_line_win32.h"
#include "test_support.h"

namespace orv::test {

const bool kWindows = true;

void followMessageLocale() {}

bool useRussianLocale() {
    return std::setlocale(LC_ALL, "Russian_Russia.1251") != nullptr;
}

int runProgram(const std::filesystem::path& program, const std::filesystem::path& errors) {
    // cmd.exe drops the outer pair of quotes around the whole command.
    const std::wstring command =
        L"\"\"" + program.wstring() + L"\" 2> \"" + errors.wstring() + L"\"\"";
    return ::_wsystem(command.c_str());
}

int runUnprivileged(const std::function<int()>& body) {
    try {
        return body();
    } catch (...) {
        return 122;
    }
}

namespace {

std::vector<HANDLE>& heldFiles() {
    static std::vector<HANDLE> handles;
    return handles;
}

}  // namespace

namespace {

// Under Wine, the rights of the Unix file behind `path` set by chmod: a folder's
// read-only attribute refuses nothing there, its POSIX rights do (to a standard user).
// False where that cannot be done (Windows itself).
bool chmodUnderWine(const std::filesystem::path& path, const char* mode) {
    using UnixName = char*(__cdecl*)(const wchar_t*);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "wine_get_unix_file_name")));
    if (unixName == nullptr)
        return false;
    char* name = unixName(std::filesystem::absolute(path).c_str());
    if (name == nullptr)
        return false;
    std::wstring command = L"/bin/chmod " + std::wstring(mode, mode + std::strlen(mode)) + L" \"" +
                           utf8Path(name).wstring() + L"\"";
    ::HeapFree(::GetProcessHeap(), 0, name);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!runtime::startProcess(L"Z:\\bin\\chmod", command, false, 0, nullptr, startup, process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Wine cannot wait for a Unix program it started: the change is awaited instead, by
    // whether a file can be made in the folder.
    const bool wantWritable = mode[1] == '+';
    const std::filesystem::path probe = path / ".rights-probe";
    for (int attempt = 0; attempt < 250; ++attempt) {
        const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        const bool writable = file != INVALID_HANDLE_VALUE;
        if (writable)
            ::CloseHandle(file);
        if (writable == wantWritable)
            return true;
        ::Sleep(20);
    }
    return false;
}

}  // namespace

void makeReadOnly(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    ::SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        chmodUnderWine(path, "a-w");
        return;
    }
    // Wine run by root writes read-only files all the same, as root does on POSIX. A file
    // held open without write or delete sharing refuses every writer everywhere.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        heldFiles().push_back(handle);
}

void makeWritable(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    ::SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        chmodUnderWine(path, "a+w");
}

void releaseReadOnlyFiles() {
    for (HANDLE handle : heldFiles()) ::CloseHandle(handle);
    heldFiles().clear();
}

void removeSharedRegistryKey(std::string_view key) {
    // RegDeleteTreeW takes no view: the parent is opened in the 32-bit one.
    const std::filesystem::path path = utf8Path(key);
    const std::wstring whole = path.wstring();
    const std::size_t split = whole.rfind(L'\\');
    const std::wstring parent = split == std::wstring::npos ? L"" : whole.substr(0, split);
    const std::wstring name = whole.substr(split == std::wstring::npos ? 0 : split + 1);
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, parent.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                        &handle) != ERROR_SUCCESS)
        return;
    ::RegDeleteTreeW(handle, name.c_str());
    ::RegCloseKey(handle);
}

}  // namespace orv::test
