#pragma once
// Windows builds only: the C library's errno for a Win32 error code, as the run time's
// own wide calls set it, so failures read the same on every system.

namespace orv {

int errnoFromWin32(unsigned long error);

}  // namespace orv
