/*
 * Builds the emblem's path without checking that the file exists.
 */
#include "installed_files.h"

#include "platform/runtime/paths.h"

namespace orv::generator {

std::string EmblemPath() {
    return runtime::programFolder() + "\\IMAGE\\VRKA.jpg";
}

}  // namespace orv::generator
