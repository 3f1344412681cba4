/*
 * Converts translated texts to Windows-1251 and fills patterns in a single pass, so a "%s" inside
 * an argument is copied, not filled in turn.
 */
#include "translation.h"

#include "common/cp1251.h"

namespace orv {

std::string tr1251(const char* english) {
    return cp1251::fromUtf8(tr(english));
}

std::string format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string text;
    text.reserve(pattern.size() + 64);
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            text += c;
            continue;
        }
        const char directive = pattern[++i];
        if (directive == 's' && next != args.end()) {
            text += *next++;
        } else if (directive == '%') {
            text += '%';
        } else {
            // An unknown directive, or a "%s" with no argument left, stays as written; surplus
            // arguments are ignored.
            text += c;
            text += directive;
        }
    }
    return text;
}

}  // namespace orv
