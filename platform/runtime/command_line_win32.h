#pragma once
// Windows only: building a program's command line, which Windows passes as one string,
// and starting the program with it.

#include <windows.h>

#include <string>

namespace orv::runtime {

// One argument quoted as CommandLineToArgvW and the C run time read it back.
std::wstring quotedArgument(const std::wstring& arg);

// CreateProcessW, tried again for a moment when it fails for a reason that may pass (under
// Wine a start now and then fails once and works the next time); a program that is
// missing, refused or no program fails at once. On failure, GetLastError() tells why.
bool startProcess(const wchar_t* program, std::wstring& commandLine, bool inheritHandles,
                  DWORD flags, const wchar_t* folder, STARTUPINFOW& startup,
                  PROCESS_INFORMATION& process);

}  // namespace orv::runtime
