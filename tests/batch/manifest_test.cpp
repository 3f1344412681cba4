// The manifest's bytes: a byte-order mark, ";" fields quoted as RFC 4180 says, texts a
// spreadsheet would run as formulas defused, CR LF lines; and ISO 8601 times.

#include <gtest/gtest.h>

#include <tuple>

#include "batch/manifest.h"
#include "csv_reader.h"
#include "tests/support/test_support.h"

namespace orv::batch {
namespace {

using test::cp;

// Writes one ordinary and one difficult row, checks the text with an independent CSV reader, then
// reads it back with the manifest's own reader.
TEST(Manifest, RowsReadBackFieldForField) {
    ManifestRow plain{cp("251"),
                      7,
                      cp("Жуков"),
                      cp("Печь"),
                      cp("ПИ"),
                      cp("температура"),
                      "50",
                      cp("251\\Жуков.doc"),
                      "2026-12-16T07:05:03+03:00",
                      ""};
    // Between them the fields hold the separator, quotes, a trailing space, a line break and a
    // leading "=" or "-".
    ManifestRow awkward{cp("2;5"),
                        30,
                        cp("Ли \"Сяо\" "),
                        cp("строка\r\nвторая"),
                        cp("=1+1"),
                        cp("-5 В"),
                        "100",
                        cp("2;5\\Ли \"Сяо\" .doc"),
                        "2026-12-16T07:05:04-01:30",
                        cp("-1: no room")};
    const std::string text = ManifestText({plain, awkward});

    // Fatal on failure, because the substr(3) below assumes that the three bytes of the mark are
    // there.
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    // Nothing in this row needs quoting, so its line can be searched for literally. The ";" before
    // the line end closes the document's time and leaves the failure field empty.
    EXPECT_NE(text.find("\r\n251;7;Жуков;Печь;ПИ;температура;50;251\\Жуков.doc;"
                        "2026-12-16T07:05:03+03:00;\r\n"),
              std::string::npos)
        << text;
    const auto rows = test::readCsv(text.substr(3), ';');
    // The heading and two rows: the CR LF inside a quoted field must not start a fourth.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"Группа", "Вариант", "Фамилия", "Объект регулирования",
                                        "Тип регулятора", "Регулируемые величины", "Нагрузка, %",
                                        "Документ", "Создан", "Ошибка"}));
    // The CSV reader takes off the quotes but not the apostrophe, which is part of the stored
    // text: "=1+1" comes out as "'=1+1".
    EXPECT_EQ(rows[2], (std::vector<std::string>{"2;5", "30", "Ли \"Сяо\" ", "строка\r\nвторая",
                                                 "'=1+1", "'-5 В", "100", "2;5\\Ли \"Сяо\" .doc",
                                                 "2026-12-16T07:05:04-01:30", "'-1: no room"}));
    // And back, row for row: the record a later run updates.
    const std::vector<ManifestRow> back = ReadManifestText(text);
    // Here the apostrophes must be gone again, so that "'-5 В" returns as "-5 В" and repeated runs
    // do not pile them up.
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const ManifestRow& row = back[k];
        const ManifestRow& wrote = k == 0 ? plain : awkward;
        // Compares all ten fields at once; a field added to ManifestRow has to join both lists or
        // it goes unchecked.
        EXPECT_EQ(
            std::tie(row.group, row.place, row.surname, row.objekt, row.regulator, row.velichiny,
                     row.load, row.document, row.madeAt, row.failure),
            std::tie(wrote.group, wrote.place, wrote.surname, wrote.objekt, wrote.regulator,
                     wrote.velichiny, wrote.load, wrote.document, wrote.madeAt, wrote.failure));
    }
}

TEST(Manifest, TimesAreLocalWithTheirOffset) {
    // Zeroed first, so the seconds are 0; tm_year counts from 1900 and tm_mon from 0.
    std::tm local{};
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_hour = 2;
    local.tm_min = 30;
    std::tm utc = local;
    // Across midnight and a year's end: local 2027-01-01 02:30 is UTC 2026-12-31 23:00.
    utc.tm_year = 2026 - 1900;
    utc.tm_mon = 11;
    utc.tm_mday = 31;
    utc.tm_hour = 23;
    utc.tm_min = 0;
    // The offset is the first time minus the second: 02:30 is 3 h 30 min after 23:00 the day
    // before. Swapped, the sign covers hours and minutes alike, and equal times give "+00:00", not
    // "Z".
    EXPECT_EQ(IsoTime(local, utc), "2027-01-01T02:30:00+03:30");
    EXPECT_EQ(IsoTime(utc, local), "2026-12-31T23:00:00-03:30");
    EXPECT_EQ(IsoTime(local, local), "2027-01-01T02:30:00+00:00");
}

}  // namespace
}  // namespace orv::batch
