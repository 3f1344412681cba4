#pragma once
// How the word processor's automation objects take their arguments: converted as a
// variant would be for the member, with the system's texts for a wrong one. The built-in
// server and the LibreOffice backend take them alike, so that the same call fails with
// the same text in both.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "common/ascii.h"
#include "common/automation.h"
#include "common/translation.h"

namespace orv::word::members {

using ole::Arg;
using ole::OleError;

inline constexpr std::int32_t DISP_E_EXCEPTION = static_cast<std::int32_t>(0x80020009u);
inline constexpr std::int32_t DISP_E_PARAMNOTFOUND = static_cast<std::int32_t>(0x80020004u);
inline constexpr std::int32_t DISP_E_TYPEMISMATCH = static_cast<std::int32_t>(0x80020005u);
inline constexpr std::int32_t DISP_E_BADPARAMCOUNT = static_cast<std::int32_t>(0x8002000Eu);

// The system's texts for these results, trimmed as the run time shows them.
inline OleError typeMismatch() {
    return OleError(tr1251("Type mismatch"), DISP_E_TYPEMISMATCH);
}
inline OleError parameterNotFound() {
    return OleError(tr1251("Parameter not found"), DISP_E_PARAMNOTFOUND);
}
inline OleError badParameterCount() {
    return OleError(tr1251("Invalid number of parameters"), DISP_E_BADPARAMCOUNT);
}
inline OleError failure(const std::string& text) {
    return OleError(text, DISP_E_EXCEPTION);
}

// Arguments converted as a variant would be for the member.
class Params {
public:
    Params(std::span<const Arg> args, std::size_t most) : args_(args) {
        if (args.size() > most)
            throw badParameterCount();
    }
    bool given(std::size_t i) const {
        return i < args_.size() && !std::holds_alternative<ole::Omitted>(args_[i]);
    }
    std::int32_t integer(std::size_t i) const { return toInteger(at(i)); }
    std::string text(std::size_t i) const { return toText(at(i)); }
    const Arg& at(std::size_t i) const {
        if (!given(i))
            throw parameterNotFound();
        return args_[i];
    }

    static std::int32_t toInteger(const Arg& arg) {
        if (const auto* i = std::get_if<std::int32_t>(&arg))
            return *i;
        if (const auto* b = std::get_if<bool>(&arg))
            return *b ? -1 : 0;
        if (const auto* s = std::get_if<std::string>(&arg)) {
            std::int32_t value = 0;
            const auto [end, error] = std::from_chars(s->data(), s->data() + s->size(), value);
            if (error == std::errc() && end == s->data() + s->size() && !s->empty())
                return value;
            throw typeMismatch();
        }
        throw parameterNotFound();
    }
    static std::string toText(const Arg& arg) {
        if (const auto* s = std::get_if<std::string>(&arg))
            return *s;
        if (const auto* i = std::get_if<std::int32_t>(&arg))
            return std::to_string(*i);
        if (const auto* b = std::get_if<bool>(&arg))
            return *b ? "True" : "False";
        throw parameterNotFound();
    }
    static bool toBoolean(const Arg& arg) {
        if (const auto* b = std::get_if<bool>(&arg))
            return *b;
        if (std::holds_alternative<std::string>(arg)) {
            const std::string& s = std::get<std::string>(arg);
            if (sameNameNoCase(s, "True"))
                return true;
            if (sameNameNoCase(s, "False"))
                return false;
        }
        return toInteger(arg) != 0;
    }

private:
    std::span<const Arg> args_;
};

// The failures of Documents.Add and SaveAs, with their reason (Windows-1251 throughout).
inline std::string cannotOpenTemplate(std::string_view origin, std::string_view reason) {
    return format(tr1251("Cannot open the template \"%s\": %s."), {origin, reason});
}
inline std::string cannotSave(std::string_view file, std::string_view reason) {
    return format(tr1251("Cannot save the document as \"%s\": %s."), {file, reason});
}
// What a member that works on the active document fails with when there is none.
inline OleError noDocumentOpen() {
    return failure(tr1251("This command is not available because no document is open."));
}

// Why GoTo finds no bookmark `name` in document `document`, made from the template
// `origin` (empty for a blank document).
inline std::string missingBookmark(std::string_view name, std::string_view document,
                                   std::string_view origin) {
    return origin.empty()
               ? format(tr1251("The bookmark \"%s\" does not exist in the document %s."),
                        {name, document})
               : format(tr1251("The bookmark \"%s\" does not exist in the document made from "
                               "\"%s\"."),
                        {name, origin});
}

// Font.Size as written: whole points from 1 to 1638.
inline std::int32_t fontSize(const Arg& value) {
    const std::int32_t size = Params::toInteger(value);
    if (size < 1 || size > 1638)
        throw failure(tr1251("The measurement must be between 1 and 1638."));
    return size;
}

// Range.Collapse's direction: 0 (wdCollapseEnd) collapses to the end; anything else, or
// nothing, to the start.
inline bool collapsesToEnd(const Params& p) {
    return p.given(0) && p.integer(0) == 0;
}

// ConvertToTable's separator: a character (its first one counts) or wdSeparateBy…:
// 0 paragraphs, 1 tabs, 2 commas, 3 the list separator. Left out: tabs.
inline std::string tableSeparator(const Params& p) {
    if (!p.given(0))
        return "\t";
    if (const auto* text = std::get_if<std::string>(&p.at(0))) {
        return text->empty() ? "\t" : text->substr(0, 1);
    }
    switch (p.integer(0)) {
        case 0:
            return "";
        case 2:
            return ",";
        case 3:
            return ";";
        default:
            return "\t";
    }
}

}  // namespace orv::word::members
