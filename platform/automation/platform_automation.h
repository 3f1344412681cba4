#pragma once
// The platform's object system for late-bound automation: COM on Windows; elsewhere
// "Word.Application" is the user's LibreOffice (through its plugin) or the built-in
// document server, as ORVENDA_WORD and the machine decide.

namespace orv::ole {

// Which word processor a program asks for when ORVENDA_WORD does not say: the user's
// own where the machine has one with a screen, or the built-in one (the batch, for
// speed). Windows: always the registered "Word.Application".
enum class WordProcessor { Preferred, BuiltIn };

// Installs the platform's ComRuntime (ole::installComRuntime). The programs call it once
// at start. On POSIX, calling it again starts over with no running instance.
void installPlatformAutomation(WordProcessor wanted = WordProcessor::Preferred);

}  // namespace orv::ole
