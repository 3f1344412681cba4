#pragma once
// The server's registration, per machine (HKEY_LOCAL_MACHINE\SOFTWARE\Classes), in the
// registry's 64-bit and 32-bit views alike, so 32-bit clients find it too: its own class
// id with this program as the local server, and the ProgID "Word.Application" pointing at
// it, but only where no "Word.Application" is registered yet in either view. Removal takes
// away only what is ours, from both views. Both return the line that says what was done,
// and whether it went through.

#include <windows.h>

#include <string>

namespace orv::word::com {

// {B62326AF-A981-4490-9B04-C8C4D7284BC5}
inline constexpr CLSID kServerClassId = {
    0xb62326af, 0xa981, 0x4490, {0x9b, 0x04, 0xc8, 0xc4, 0xd7, 0x28, 0x4b, 0xc5}};

struct Outcome {
    bool ok;
    std::wstring text;
};

Outcome registerServer();
Outcome unregisterServer();

}  // namespace orv::word::com
