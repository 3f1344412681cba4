/*
 * Polls for the marker's removal every 20 ms; a marker that cannot be created lets the save go on
 * at once.
 */
#include "save_hold.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "file_api.h"

namespace orv {

void holdSaveIfAsked() {
    FileApi& api = FileApi::current();
    const std::filesystem::path marker = api.environmentPath("ORVENDA_HOLD_SAVE");
    if (marker.empty())
        return;
    std::FILE* file = api.open(marker, "wb");
    if (file == nullptr)
        return;
    api.close(file);
    using namespace std::chrono_literals;
    // The steady clock keeps changes of the system time from stretching or shortening the wait.
    const auto until = std::chrono::steady_clock::now() + 1min;
    std::error_code ec;
    while (std::filesystem::exists(marker, ec) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
}

}  // namespace orv
