#include "private_fonts.h"

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "common/cp1251.h"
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
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string config(std::istreambuf_iterator<char>(in), {});
    if (!namedFilesExist(config))
        return std::nullopt;
    return file;
}

void usePrivateFontConfiguration() {
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    const auto file =
        privateFontConfiguration(std::filesystem::path(cp1251::toUtf8(runtime::programFolder())));
    if (file)
        qputenv("FONTCONFIG_FILE", QByteArray::fromStdString(file->string()));
}

}  // namespace orv::ui::qt
