// The built-in object system alone, for the programs' tests of the built-in word
// processor on both systems.

#include <memory>

#include "automation_builtin.h"
#include "platform_automation.h"

namespace orv::ole {

void installPlatformAutomation(WordProcessor) {
    // Lives until the program ends, and with it every open document.
    static std::unique_ptr<BuiltinComRuntime> runtime;
    runtime = std::make_unique<BuiltinComRuntime>();
    installComRuntime(runtime.get());
}

}  // namespace orv::ole
