#include "installed_files.h"

#include <fstream>
#include <iterator>

#include "common/cp1251.h"
#include "platform/runtime/paths.h"

namespace orv::generator {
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

std::string* fieldOf(SplashTexts& texts, std::string_view key) {
    if (key == "Ministry")
        return &texts.ministry;
    if (key == "Agency")
        return &texts.agency;
    if (key == "Institution")
        return &texts.institution;
    if (key == "Department")
        return &texts.department;
    if (key == "Assignment")
        return &texts.assignment;
    if (key == "Credits")
        return &texts.credits;
    if (key == "Title")
        return &texts.title;
    return nullptr;
}

}  // namespace

std::string EmblemPath() {
    return runtime::programFolder() + "\\IMAGE\\VRKA.jpg";
}

std::string SplashTextsPath() {
    return runtime::programFolder() + "splash.ini";
}

SplashTexts ParseSplashTexts(std::string_view utf8) {
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    SplashTexts texts;
    bool inSplash = false;
    while (!utf8.empty()) {
        const auto end = utf8.find('\n');
        const std::string_view line = trimmed(utf8.substr(0, end));
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inSplash = line == "[Splash]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inSplash || equals == std::string_view::npos)
            continue;
        if (std::string* field = fieldOf(texts, trimmed(line.substr(0, equals))))
            *field = cp1251::fromUtf8(unescaped(trimmed(line.substr(equals + 1))));
    }
    return texts;
}

SplashTexts ReadSplashTexts(const std::string& dosPath) {
    std::ifstream in(runtime::hostPath(dosPath), std::ios::binary);
    if (!in)
        return {};
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    return ParseSplashTexts(bytes);
}

}  // namespace orv::generator
