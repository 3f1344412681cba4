/*
 * Turns one automation call into a line of JSON and appends it to a log file. callLine builds the
 * line from the object's name, the call kind, the member and the arguments, with texts passing
 * through appendJsonString. logCall returns at once when the file name is empty; otherwise it
 * hands the finished line to appendToFile, and a failed write is told on stderr without an error
 * to the caller.
 */
#include "call_log.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "common/cp1251.h"
#include "common/translation.h"
#include "host_file.h"
#include "platform/runtime/paths.h"

namespace orv::word {
namespace {

void appendJsonString(std::string& out, std::string_view text1251) {
    out += '"';
    // Escaping works on the UTF-8 bytes, after the conversion from Windows-1251. Bytes from 0x80
    // up belong to multi-byte characters and are copied as they are.
    for (char c : cp1251::toUtf8(text1251)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

const char* kindName(CallKind kind) {
    switch (kind) {
        case CallKind::Get:
            return "get";
        case CallKind::Put:
            return "put";
        case CallKind::Call:
            return "call";
    }
    return "call";
}

}  // namespace

std::string callLine(std::string_view on, CallKind kind, std::string_view member,
                     std::span<const ole::Arg> args) {
    std::string line = "{\"on\":";
    appendJsonString(line, on);
    line += ",\"kind\":\"";
    line += kindName(kind);
    line += "\",\"member\":";
    appendJsonString(line, member);
    line += ",\"args\":[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            line += ',';
        // The type held decides the JSON form: an omitted argument, true and 5 give [null,true,5].
        // Whatever is none of the first three types is written as a string.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, ole::Omitted>) {
                    line += "null";
                } else if constexpr (std::is_same_v<T, bool>) {
                    line += value ? "true" : "false";
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    line += std::to_string(value);
                } else {
                    appendJsonString(line, value);
                }
            },
            args[i]);
    }
    line += "]}\n";
    return line;
}

// UTF-8 on both systems.
std::string callLogFile() {
    return runtime::environmentPath("ORVENDA_WORD_LOG").string();
}

void logCall(const std::string& file, std::string_view on, CallKind kind, std::string_view member,
             std::span<const ole::Arg> args) {
    if (file.empty())
        return;
    // One write per line keeps lines whole.
    const std::filesystem::path path(
        std::u8string_view(reinterpret_cast<const char8_t*>(file.data()), file.size()));
    if (!appendToFile(path, callLine(on, kind, member, args))) {
        // Kept across calls, so a log that cannot be written is reported once per process.
        static bool reported = false;
        if (!reported)
            std::fprintf(stderr, "orvenda: %s\n",
                         format(tr("cannot write the call log %s"), {file}).c_str());
        reported = true;
    }
}

}  // namespace orv::word
