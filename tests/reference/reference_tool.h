#pragma once
// What the two reference programs share: a workspace below the output folder with a
// program folder and the machine folder (its drive_c is "c:\"), the document server
// showing nothing and logging nothing, and the copying out of a document the server
// saved there.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/automation/platform_automation.h"
#include "platform/runtime/paths.h"
#include "tests/workspace/workspace.h"

namespace orv::reference {

namespace fs = std::filesystem;

class Scratch : public workspace::Workspace {
public:
    // `name` keeps the workspaces of programs writing to one output folder apart.
    Scratch(const fs::path& output, const char* name)
        : Workspace(name, fs::absolute(output)), output_(fs::absolute(output)) {
        fs::create_directories(program());
        fs::create_directories(machine() / "drive_c");
        quietWordProcessor();
        ole::installPlatformAutomation(
            ole::WordProcessor::BuiltIn);  // the reference is its documents
    }

    fs::path program() const { return root() / "program"; }

    // Copies the document saved as "c:\<utf8Path>" to `name` in the output folder.
    void takeOut(std::string_view utf8Path, const char* name) const {
        const std::u8string relative(utf8Path.begin(), utf8Path.end());
        fs::copy_file(machine() / "drive_c" / fs::path(relative), output_ / name,
                      fs::copy_options::overwrite_existing);
    }

private:
    fs::path output_;
};

// Runs `make`, reporting a failure as the programs' error box would show its text.
inline int run(const char* program, const std::function<void()>& make) {
    try {
        make();
        return 0;
    } catch (const ole::OleError& error) {
        std::fprintf(stderr, "%s: %s\n", program, cp1251::toUtf8(error.what()).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
    }
    return 1;
}

}  // namespace orv::reference
