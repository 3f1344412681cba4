/*
 * Keeps the table of cadets and their variants as a CSV file: rows are turned into bytes, bytes
 * are checked and turned back into rows, and newly served rows are merged into the old ones. An
 * update reads the whole file, merges in memory and only then writes, so a file that fails to
 * parse stops the update before anything is written. The header array, the field list in
 * ManifestText and the indexes in ReadManifestText describe the same column order and must change
 * together. Texts are Windows-1251 in the rows and UTF-8 in the file.
 */
#include "manifest.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "batch/csv.h"
#include "common/cp1251.h"
#include "common/file_api.h"
#include "common/record_file.h"
#include "common/translation.h"
#include "generator/assignment_files.h"
#include "generator/nagruzka.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"

namespace orv::batch {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the shifted year.
    y -= m <= 2;
    // The -399 makes the division round down for negative years: -1 gives era -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Months run from March as 0, so 1 March is day 0. For 1970-01-01 the shifted year is 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Reads the fields as plain calendar time, with no zone applied, so the difference between two
// such values for one moment is the zone's offset.
long secondsOf(const std::tm& t) {
    return daysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) * 86400L + t.tm_hour * 3600L +
           t.tm_min * 60L + t.tm_sec;
}

const char* const kHeader[] = {"Группа",         "Вариант",
                               "Фамилия",        "Объект регулирования",
                               "Тип регулятора", "Регулируемые величины",
                               "Нагрузка, %",    "Документ",
                               "Создан",         "Ошибка"};
// Older files hold the first nine names of kHeader, and headerHolds compares by position, so a
// further column can only go at the end.
constexpr std::size_t kOlderColumns = 9;
constexpr std::size_t kColumns = std::size(kHeader);

// Undoes CsvField with its guard on; columns written without the guard are read without this.
std::string fromField(const std::string& utf8) {
    return cp1251::fromUtf8(UnguardedField(utf8));
}

}  // namespace

std::string ManifestText(const std::vector<ManifestRow>& rows) {
    std::string text = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < kColumns; ++i) text += (i > 0 ? ";" : "") + std::string(kHeader[i]);
    text += "\r\n";
    for (const ManifestRow& row : rows) {
        // The order is that of kHeader. The load and the time are written unguarded, and
        // ReadManifestText takes them back as they stand.
        const std::string fields[] = {
            CsvField(row.group, true),     std::to_string(row.place),
            CsvField(row.surname, true),   CsvField(row.objekt, true),
            CsvField(row.regulator, true), CsvField(row.velichiny, true),
            CsvField(row.load, false),     CsvField(row.document, true),
            CsvField(row.madeAt, false),   CsvField(row.failure, true),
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

std::vector<ManifestRow> ReadManifestText(std::string_view bytes) {
    if (!bytes.starts_with("\xEF\xBB\xBF"))
        throw ManifestError(
            tr("it does not begin as a manifest does (UTF-8 with a byte-order mark)"));
    std::vector<CsvRecord> records;
    try {
        // The three bytes of the mark are cut off first; left in, they would become part of the
        // first column's name and the header would not match.
        records = ReadCsv(bytes.substr(3), ';');
    } catch (const CsvError& error) {
        throw ManifestError(error.what());
    }
    const auto headerHolds = [&](const std::vector<std::string>& fields) {
        if (fields.size() != kColumns && fields.size() != kOlderColumns)
            return false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] != kHeader[i])
                return false;
        }
        return true;
    };
    if (records.empty() || !headerHolds(records[0].fields))
        throw ManifestError(tr("line 1: its header is not the manifest's"));
    // The header sets the width for the whole file: under a nine-column header, a row of ten
    // fields is refused.
    const std::size_t columns = records[0].fields.size();
    std::vector<ManifestRow> rows;
    for (std::size_t k = 1; k < records.size(); ++k) {
        const std::vector<std::string>& f = records[k].fields;
        if (f.size() != columns) {
            throw ManifestError(format(tr("line %s: %s fields, %s expected"),
                                       {std::to_string(records[k].line), std::to_string(f.size()),
                                        std::to_string(columns)}));
        }
        ManifestRow row;
        row.group = fromField(f[0]);
        try {
            // std::stoi throws for text with no number at its start and for one too large for int;
            // both end in the same message.
            row.place = std::stoi(f[1]);
        } catch (const std::exception&) {
            throw ManifestError(format(tr("line %s: the variant \"%s\" is not a number"),
                                       {std::to_string(records[k].line), f[1]}));
        }
        row.surname = fromField(f[2]);
        row.objekt = fromField(f[3]);
        row.regulator = fromField(f[4]);
        row.velichiny = fromField(f[5]);
        row.load = cp1251::fromUtf8(f[6]);
        row.document = fromField(f[7]);
        row.madeAt = cp1251::fromUtf8(f[8]);
        // A row from a nine-column file keeps an empty failure, which reads as a document that was
        // made. ManifestText then writes it with all ten columns.
        if (columns == kColumns)
            row.failure = fromField(f[9]);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ManifestRow> ReadManifest(const std::filesystem::path& file) {
    std::error_code ec;
    // No file means no rows, so the first update creates the manifest.
    if (!std::filesystem::exists(file, ec))
        return {};
    std::string bytes;
    if (FileApi::current().readWhole(file, bytes) != 0)
        throw ManifestError(format(tr("it cannot be read: %s"), {std::strerror(errno)}));
    return ReadManifestText(bytes);
}

std::vector<ManifestRow> Updated(std::vector<ManifestRow> rows,
                                 const std::vector<ManifestRow>& served) {
    for (const ManifestRow& row : served) {
        // Only the first matching row is replaced. Rows added in this loop are searched too, so a
        // new cadet served twice gets one row, holding the later data. A cadet whose place has
        // changed no longer matches: he gets a new row and the old one stays.
        const auto same = std::find_if(rows.begin(), rows.end(),
                                       [&](const ManifestRow& r) { return r.sameCadet(row); });
        if (same != rows.end()) {
            *same = row;
        } else {
            rows.push_back(row);
        }
    }
    return rows;
}

void UpdateManifest(const std::filesystem::path& file, const std::vector<ManifestRow>& served) {
    WriteManifest(file, Updated(ReadManifest(file), served));
}

ManifestRow RowFor(std::uint8_t g, std::uint8_t p, const std::string& dosPath,
                   const std::string& failure) {
    // With the closing backslash in the prefix, a folder whose name merely begins like the root
    // does not match, and what remains starts without a backslash. A path outside the root is kept
    // whole.
    const std::string root = assignment_files::OutputRoot() + "\\";
    // The values fill ManifestRow by position, so reordering its members would put texts in the
    // wrong columns without a compile error. Object, regulator and quantities are looked up by
    // place alone, the load by group alone.
    return {cursanto_::GroupName(g),
            p,
            cursanto_::Surname(g, p),
            tapes::GetObjekt(p),
            tapes::GetRegulator(p),
            tapes::GetVelichiny(p),
            nagruzka::GroupLoad(g),
            dosPath.starts_with(root) ? dosPath.substr(root.size()) : dosPath,
            IsoTime(std::chrono::system_clock::now()),
            failure};
}

std::filesystem::path DefaultManifest() {
    return runtime::hostPath(assignment_files::OutputRoot() + "\\manifest.csv");
}

void WriteManifest(const std::filesystem::path& file, const std::vector<ManifestRow>& rows) {
    replaceFileContents(file, ManifestText(rows));
}

std::string IsoTime(const std::tm& local, const std::tm& utc) {
    // Dates take part, so midnight does no harm: local 01:00 on the 17th and UTC 22:00 on the 16th
    // differ by 10800 seconds, that is 180 minutes, written +03:00.
    const long offset = (secondsOf(local) - secondsOf(utc)) / 60;
    // Hours and minutes come from the offset's size and the sign is printed apart: -210 gives 3
    // and 30, written -03:30.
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
