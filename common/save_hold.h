#pragma once
// A hook for tests that end a program inside its save: when ORVENDA_HOLD_SAVE names a
// file, a save half-way through (the new file complete but not yet in place, or a file
// rewritten in place half written) makes that file and waits until it is removed, for at
// most a minute. Without the variable nothing happens.

namespace orv {

void holdSaveIfAsked();

}  // namespace orv
