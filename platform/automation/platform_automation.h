#pragma once
// The platform's object system for late-bound automation: COM on Windows; elsewhere
// the built-in runtime, where the built-in document server is "Word.Application".

namespace orv::ole {

// Installs the platform's ComRuntime (ole::installComRuntime). The programs call it once
// at start. On POSIX, calling it again starts over with no running instance.
void installPlatformAutomation();

}  // namespace orv::ole
