#include "splash_texts.h"

#include <functional>
#include <map>

#include "common/cp1251.h"
#include "common/file_api.h"
#include "platform/runtime/paths.h"

namespace orv::splash {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string unescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += value[i];
        }
    }
    return text;
}

// The keys of the file and the texts they give.
constexpr struct {
    std::string_view key;
    std::string SplashTexts::*field;
} kKeys[] = {{"Ministry", &SplashTexts::ministry},
             {"Agency", &SplashTexts::agency},
             {"Institution", &SplashTexts::institution},
             {"Department", &SplashTexts::department},
             {"Assignment", &SplashTexts::assignment},
             {"Credits", &SplashTexts::credits},
             {"Title", &SplashTexts::title}};

using Section = std::map<std::string, std::string, std::less<>>;

}  // namespace

SplashTexts ParseSplashTexts(std::string_view utf8, std::string_view program) {
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    Section common;
    Section own;
    Section* section = nullptr;
    while (!utf8.empty()) {
        const auto end = utf8.find('\n');
        const std::string_view line = trimmed(utf8.substr(0, end));
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const std::string_view name = line.substr(1, line.find(']') - 1);
            section = name == "Splash" ? &common : name == program ? &own : nullptr;
            continue;
        }
        const auto equals = line.find('=');
        if (section != nullptr && equals != std::string_view::npos) {
            (*section)[std::string(trimmed(line.substr(0, equals)))] =
                unescaped(trimmed(line.substr(equals + 1)));
        }
    }
    SplashTexts texts;
    for (const auto& [key, field] : kKeys) {
        // The program's own section wins over the common one.
        for (const Section* from : {&own, &common}) {
            if (const auto found = from->find(key); found != from->end()) {
                texts.*field = cp1251::fromUtf8(found->second);
                break;
            }
        }
    }
    return texts;
}

SplashTexts ReadSplashTexts(const std::string& dosPath, std::string_view program) {
    std::string bytes;
    if (FileApi::current().readWhole(runtime::hostPath(dosPath), bytes) != 0)
        return {};
    return ParseSplashTexts(bytes, program);
}

std::string SplashTextsPath() {
    return runtime::programFolder() + "splash.ini";
}

SplashTexts InstalledSplashTexts(std::string_view program) {
    return ReadSplashTexts(SplashTextsPath(), program);
}

}  // namespace orv::splash
