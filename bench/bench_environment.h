#pragma once
// A private machine folder and current directory for a benchmark run, with the
// built-in document server installed and no viewer, so documents are made and saved
// but never shown.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/automation/platform_automation.h"

namespace orv::bench {

class Environment {
public:
    Environment() {
        root_ = std::filesystem::temp_directory_path() /
                ("orvenda-bench-" + std::to_string(::getpid()) + "-" +
                 std::to_string(std::random_device()()));
        std::filesystem::create_directories(root_ / "machine");
        std::filesystem::create_directories(root_ / "cwd");
        ::setenv("ORVENDA_MACHINE_DIR", (root_ / "machine").c_str(), 1);
        ::setenv("ORVENDA_VIEWER", "", 1);
        ::unsetenv("ORVENDA_WORD_LOG");
        ::unsetenv("ORVENDA_WORD");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_ / "cwd");
        ole::installPlatformAutomation();
    }
    ~Environment() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(root_, ec);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    std::filesystem::path machine() const { return root_ / "machine"; }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

}  // namespace orv::bench
