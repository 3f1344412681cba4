#pragma once
// Windows only: building a program's command line, which Windows passes as one string.

#include <string>

namespace orv::runtime {

// One argument quoted as CommandLineToArgvW and the C run time read it back.
std::wstring quotedArgument(const std::wstring& arg);

}  // namespace orv::runtime
