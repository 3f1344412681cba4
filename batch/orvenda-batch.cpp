// orvenda-batch: the assignment generator's documents for whole groups from the
// command line. It links the generator's own modules and opens no window.

#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "platform/automation/platform_automation.h"
#include "platform/runtime/process.h"

int main(int argc, char** argv) {
    using namespace orv;
    ole::installPlatformAutomation();
    const std::vector<std::string> args = runtime::programArguments(argc, argv);
    return batch::Run(args, stdout, stderr, runtime::isTerminal(stderr));
}
