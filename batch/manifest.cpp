#include "manifest.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "common/cp1251.h"
#include "common/record_file.h"

namespace orv::batch {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

long secondsOf(const std::tm& t) {
    return daysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) * 86400L + t.tm_hour * 3600L +
           t.tm_min * 60L + t.tm_sec;
}

std::string field(const std::string& windows1251, bool guardFormula) {
    std::string text = cp1251::toUtf8(windows1251);
    if (guardFormula && !text.empty() &&
        std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos)
        text = "'" + text;
    // A control character stays as it is, as data, inside quotes.
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    const bool quote = control || text.find_first_of(";\"") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string ManifestText(const std::vector<ManifestRow>& rows) {
    std::string text = "\xEF\xBB\xBF";
    text +=
        "Группа;Вариант;Фамилия;Объект регулирования;Тип регулятора;"
        "Регулируемые величины;Нагрузка, %;Документ;Создан\r\n";
    for (const ManifestRow& row : rows) {
        const std::string fields[] = {
            field(row.group, true),  std::to_string(row.place),  field(row.surname, true),
            field(row.objekt, true), field(row.regulator, true), field(row.velichiny, true),
            field(row.load, false),  field(row.document, true),  field(row.madeAt, false),
        };
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (i > 0)
                text += ';';
            text += fields[i];
        }
        text += "\r\n";
    }
    return text;
}

void WriteManifest(const std::filesystem::path& file, const std::vector<ManifestRow>& rows) {
    replaceFileContents(file, ManifestText(rows));
}

std::string IsoTime(const std::tm& local, const std::tm& utc) {
    const long offset = (secondsOf(local) - secondsOf(utc)) / 60;
    const long hours = (offset < 0 ? -offset : offset) / 60;
    const long minutes = (offset < 0 ? -offset : offset) % 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', hours, minutes);
    return text;
}

std::string IsoTime(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    // One thread: the library's static results are copied at once.
    const std::tm local = *std::localtime(&t);
    const std::tm utc = *std::gmtime(&t);
    return IsoTime(local, utc);
}

}  // namespace orv::batch
