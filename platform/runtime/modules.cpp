#include "modules.h"

#include <cstdio>
#include <cstdlib>

#include "common/io_error.h"
#include "message_box.h"
#include "paths.h"

namespace orv::runtime {
namespace {

std::uint32_t codeAddress(void (*code)()) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(code));
}

// Code offsets mean nothing here; the report names the program body's nominal start.
constexpr std::uint32_t kBodyAddress = 0x0040'1000;

std::string hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::string runtimeErrorText(int exitCode, std::uint32_t address) {
    // "Runtime error     at 00000000" with the code right-aligned into the blanks.
    char code[8];
    std::snprintf(code, sizeof code, "%4d", exitCode);
    return std::string("Runtime error") + code + " at " + hex8(address);
}

std::string programFileName() {
    const std::string path = programPath();
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ModuleList::startAll() {
    for (const Module& module : modules_) {
        ++started_;  // its end code now belongs to the started ones
        if (module.start == nullptr)
            continue;
        try {
            module.start();
        } catch (...) {
            nameFailedFile(programFileName());
            failureAddress_ = codeAddress(module.start);
            finishStarted();
            reportRuntimeError();
            return false;
        }
    }
    return true;
}

bool ModuleList::finishStarted() {
    bool ok = true;
    while (started_ > 0) {
        const Module& module = modules_[--started_];
        if (module.finish == nullptr)
            continue;
        try {
            module.finish();
        } catch (...) {
            nameFailedFile(programFileName());
            // The remaining end code still runs; the first failure is the one reported.
            if (ok)
                failureAddress_ = codeAddress(module.finish);
            ok = false;
        }
    }
    return ok;
}

void halt() {
    ModuleList* list = ModuleList::running_;
    if (list == nullptr)
        return;
    int code = 0;
    if (!list->finishStarted()) {
        list->reportRuntimeError();
        code = 217;
    }
    // No destructors: the forms and the program body's objects are still in use below.
    std::fflush(nullptr);
    std::_Exit(code);
}

void ModuleList::reportRuntimeError() const {
    showMessageBox("Error", runtimeErrorText(217, failureAddress_), BoxIcon::None);
}

void ModuleList::reportApplicationError(const std::exception& error) const {
    const std::string text = "Exception " + exceptionClassName(error) + " in module " +
                             programFileName() + " at " + hex8(kBodyAddress) + ".\n" + error.what();
    showMessageBox("Application Error", text, BoxIcon::Stop);
}

void ModuleList::reportUnknownApplicationError() const {
    showMessageBox(
        "Application Error",
        "Exception Exception in module " + programFileName() + " at " + hex8(kBodyAddress) + ".\n",
        BoxIcon::Stop);
}

}  // namespace orv::runtime
