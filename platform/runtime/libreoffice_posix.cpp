// LibreOffice where a Linux system has it: on PATH, from the distribution's packages.
#include "common/translation.h"
#include "libreoffice.h"
#include "process.h"

namespace orv::runtime {

std::filesystem::path findLibreOffice() {
    std::filesystem::path program = findProgram("soffice");
    if (program.empty())
        program = findProgram("libreoffice");
    return program;
}

std::string libreOfficeInstallHint() {
    return tr("install the package libreoffice-writer-nogui, which puts soffice on PATH");
}

}  // namespace orv::runtime
