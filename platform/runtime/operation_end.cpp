/*
 * Holds one list of waiting tasks that atOperationEnd appends to and endOperation empties a batch
 * at a time.
 */
#include "operation_end.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace orv::runtime {
namespace {

// The programs run on one thread; so does this queue.
std::vector<std::function<void()>>& queued() {
    static std::vector<std::function<void()>> tasks;
    return tasks;
}

}  // namespace

void atOperationEnd(std::function<void()> task) {
    queued().push_back(std::move(task));
}

bool operationEndPending() {
    return !queued().empty();
}

void endOperation() {
    std::vector<std::function<void()>> tasks;
    // The swap empties the shared queue before any task runs, so a task that queues another cannot
    // invalidate this loop's iterators.
    tasks.swap(queued());
    for (const std::function<void()>& task : tasks) {
        try {
            task();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "orvenda: %s\n", error.what());
        }
    }
}

}  // namespace orv::runtime
