#include "private_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QtGlobal>

#include <filesystem>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "common/file_api.h"
#include "platform/runtime/paths.h"

namespace orv::ui::qt {
namespace {

// The files the configuration accepts: the text of each <glob> without wildcards.
bool namedFilesExist(std::string_view config) {
    constexpr std::string_view kOpen = "<glob>";
    constexpr std::string_view kClose = "</glob>";
    bool named = false;
    for (std::size_t at = config.find(kOpen); at != std::string_view::npos;
         at = config.find(kOpen, at)) {
        at += kOpen.size();
        const std::size_t end = config.find(kClose, at);
        if (end == std::string_view::npos)
            return false;
        const std::string_view glob = config.substr(at, end - at);
        if (glob.find_first_of("*?[") != std::string_view::npos)
            continue;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(glob), ec))
            return false;
        named = true;
    }
    return named;
}

}  // namespace

std::optional<std::filesystem::path> privateFontConfiguration(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "fonts.conf";
    std::string config;
    if (FileApi::current().readWhole(file, config) != 0 || !namedFilesExist(config))
        return std::nullopt;
    return file;
}

bool usePrivateFontConfiguration(const std::filesystem::path& folder) {
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return false;
    const auto file = privateFontConfiguration(folder);
    if (!file)
        return false;
    // Made here rather than by FcInit through FONTCONFIG_FILE: FcInit would also parse
    // every rule file of the system's template folder (only to list them as rule sets),
    // several times the work of the rest of the set-up. The configuration stays
    // current, with this reference, until the program ends.
    FcConfig* config = FcConfigCreate();
    if (config == nullptr)
        return false;
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file->c_str()), FcTrue) ||
        !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return false;
    }
    return true;
}

void usePrivateFontConfiguration() {
    usePrivateFontConfiguration(std::filesystem::path(cp1251::toUtf8(runtime::programFolder())));
}

}  // namespace orv::ui::qt
