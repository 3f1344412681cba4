// LibreOffice where its Windows installer puts it: the registry's App Paths name
// soffice.exe (for the machine, or for the user who installed it alone), and its
// program folder lies in Program Files.
#include <windows.h>

#include <system_error>

#include "common/translation.h"
#include "libreoffice.h"
#include "process.h"

namespace orv::runtime {
namespace {

namespace fs = std::filesystem;

constexpr wchar_t kAppPath[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\soffice.exe";

// The default value of the App Paths key, in either registry view; empty when none.
fs::path registeredProgram(HKEY root) {
    for (const DWORD view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        wchar_t value[MAX_PATH * 2] = {};
        DWORD size = sizeof value;
        if (RegGetValueW(root, kAppPath, nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | view,
                         nullptr, value, &size) != ERROR_SUCCESS)
            continue;
        std::wstring text = value;
        if (text.size() > 1 && text.front() == L'"' && text.back() == L'"')
            text = text.substr(1, text.size() - 2);
        std::error_code ec;
        if (!text.empty() && fs::is_regular_file(text, ec))
            return text;
    }
    return {};
}

fs::path inProgramFiles(const wchar_t* variable) {
    const wchar_t* folder = _wgetenv(variable);
    if (folder == nullptr || *folder == L'\0')
        return {};
    const fs::path program = fs::path(folder) / L"LibreOffice" / L"program" / L"soffice.exe";
    std::error_code ec;
    return fs::is_regular_file(program, ec) ? program : fs::path();
}

}  // namespace

fs::path findLibreOffice() {
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        if (fs::path program = registeredProgram(root); !program.empty())
            return program;
    }
    for (const wchar_t* variable : {L"ProgramW6432", L"ProgramFiles", L"ProgramFiles(x86)"}) {
        if (fs::path program = inProgramFiles(variable); !program.empty())
            return program;
    }
    return findProgram("soffice");
}

std::string libreOfficeInstallHint() {
    return tr("install LibreOffice for Windows, from libreoffice.org");
}

}  // namespace orv::runtime
