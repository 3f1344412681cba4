#pragma once
// What the two reference programs share: a scratch folder below the output folder, which
// is the current directory, the program folder and the machine folder (its drive_c is
// "c:\"), the document server showing nothing and logging nothing, and the copying out
// of a document the server saved there.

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

namespace orv::reference {

namespace fs = std::filesystem;

class Scratch {
public:
    // `name` keeps the scratch folders of programs writing to one output folder apart.
    Scratch(const fs::path& output, const char* name)
        : output_(fs::absolute(output)), root_(output_ / (std::string(name) + ".scratch")) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "program");
        fs::create_directories(root_ / "machine" / "drive_c");
        setenv("ORVENDA_MACHINE_DIR", (root_ / "machine").c_str(), 1);
        setenv("ORVENDA_VIEWER", "", 1);
        unsetenv("ORVENDA_WORD_LOG");
        fs::current_path(root_);
        ole::installPlatformAutomation(
            ole::WordProcessor::BuiltIn);  // the reference is its documents
    }
    ~Scratch() {
        fs::current_path(output_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    fs::path program() const { return root_ / "program"; }

    // Copies the document saved as "c:\<utf8Path>" to `name` in the output folder.
    void takeOut(std::string_view utf8Path, const char* name) const {
        const std::u8string relative(utf8Path.begin(), utf8Path.end());
        fs::copy_file(root_ / "machine" / "drive_c" / fs::path(relative), output_ / name,
                      fs::copy_options::overwrite_existing);
    }

private:
    fs::path output_;
    fs::path root_;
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
