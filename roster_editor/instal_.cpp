#include "instal_.h"

#include "platform/runtime/paths.h"

namespace orv::instal_ {
namespace {

constexpr const char* kWorkDirectory = "c:\\Program Files\\Microsoft Office\\kelvo4";

}  // namespace

std::string WorkDirectory;

void EnsureWorkDirectory() {
    // A folder that cannot be made shows up later, when the working file is opened or saved.
    runtime::forceDirectories(kWorkDirectory);
}

void Start() {
    EnsureWorkDirectory();
    WorkDirectory = kWorkDirectory;
}

void Finish() {
    WorkDirectory.clear();
}

}  // namespace orv::instal_
