#pragma once
// Work that waits until the program's current operation ends, that is until the program
// is back waiting for the user: the form layer ends an operation whenever an event
// handler returns (an error box it raised included), the word server's COM host after a
// quiet moment with no call. A program with no such loop (the batch) never ends one, so
// what waits for it does not happen there.

#include <functional>

namespace orv::runtime {

// Queues `task` for the end of the current operation.
void atOperationEnd(std::function<void()> task);

bool operationEndPending();

// Runs the tasks queued so far, in order; a task queued meanwhile waits for the next end.
// A task that throws is reported on standard error and the others still run.
void endOperation();

}  // namespace orv::runtime
