// The workspace's system calls on Windows: the environment both in the C run time's copy
// and in the system's, so every reader sees a change.

#include <windows.h>

#include <cstdlib>

#include "workspace.h"

namespace orv::workspace {
namespace {

std::wstring wide(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

}  // namespace

const char* const kStateHomeVariable = "LOCALAPPDATA";

int processId() {
    return static_cast<int>(::GetCurrentProcessId());
}

std::filesystem::path scratchFolder() {
    const wchar_t* folder = ::_wgetenv(L"ORVENDA_TEST_TEMP");
    return folder != nullptr && *folder != L'\0' ? std::filesystem::path(folder)
                                                 : std::filesystem::temp_directory_path();
}

void setEnv(const char* name, const std::string& value) {
    const std::wstring wideName = wide(name);
    // The run time cannot hold an empty value: it removes the variable, from the system's
    // environment too, so the system's copy is set after it.
    ::_wputenv_s(wideName.c_str(), wide(value).c_str());
    ::SetEnvironmentVariableW(wideName.c_str(), wide(value).c_str());
}

void unsetEnv(const char* name) {
    const std::wstring wideName = wide(name);
    ::SetEnvironmentVariableW(wideName.c_str(), nullptr);
    ::_wputenv_s(wideName.c_str(), L"");
}

std::optional<std::string> getEnv(const char* name) {
    const wchar_t* value = ::_wgetenv(wide(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    const std::u8string utf8 = std::filesystem::path(value).u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace orv::workspace
