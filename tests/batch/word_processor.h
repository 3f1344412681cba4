#pragma once
// The word processor orvenda-batch and the test's own picks drive, for one case.
// POSIX: the built-in document server in each process; nothing to set up.
// Windows: orvenda-word-server.exe through COM, registered as "Word.Application" in
// the test prefix for the case and removed after it, once no server runs any more (the
// cases that register it take turns: RESOURCE_LOCK word_server).

namespace orv::test {

void installWordProcessor();
// After every reference to the word processor is let go.
void removeWordProcessor();

}  // namespace orv::test
