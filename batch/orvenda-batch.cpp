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
    // The built-in word processor unless ORVENDA_WORD asks for another: a batch is for speed.
    ole::installPlatformAutomation(ole::WordProcessor::BuiltIn);
    const std::vector<std::string> args = runtime::programArguments(argc, argv);
    return batch::Run(args, stdout, stderr, runtime::isTerminal(stderr));
}
