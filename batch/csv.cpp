/*
 * Parses CSV text into records, guesses its separator, and turns single texts into CSV fields and
 * back. ReadCsv walks the bytes once, gathering fields into records and counting lines, so that
 * records and errors can name theirs. CsvField and UnguardedField share one set of formula starts,
 * so the apostrophe the first puts on is recognised by the second.
 */
#include "csv.h"

#include <algorithm>

#include "common/cp1251.h"
#include "common/translation.h"

namespace orv::batch {
namespace {

constexpr std::string_view kFormulaStarts = "=+-@\t\r";

}  // namespace

std::vector<CsvRecord> ReadCsv(std::string_view text, char separator) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    int line = 1;
    record.line = line;
    bool fieldQuoted = false;  // the field was a quoted one
    bool recordEmpty = true;   // nothing but the line end so far
    const auto endField = [&] {
        record.fields.push_back(std::move(field));
        field.clear();
        fieldQuoted = false;
    };
    // An empty line arrives here as a record of one empty field, which recordEmpty keeps out of
    // the result. The next record takes its number from line, so line is advanced before the call.
    const auto endRecord = [&] {
        endField();
        if (!recordEmpty)
            records.push_back(std::move(record));
        record = CsvRecord{};
        record.line = line;
        recordEmpty = true;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && field.empty() && !fieldQuoted) {
            // Kept apart from line, which moves on with each break inside the quotes: an unclosed
            // field is reported where it opened, not at the end of the text.
            const int opened = line;
            recordEmpty = false;
            fieldQuoted = true;
            for (++i;; ++i) {
                if (i >= text.size())
                    throw CsvError(opened, tr("a quoted field is not closed"));
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n')
                    ++line;
                field += text[i];
            }
            if (i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n')
                throw CsvError(line, tr("text after a quoted field's closing quote"));
            continue;
        }
        if (c == separator) {
            recordEmpty = false;
            endField();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            // CR LF counts as one line end; a CR with no LF behind it goes into the field as data.
            if (c == '\r')
                ++i;
            ++line;
            endRecord();
        } else {
            if (fieldQuoted)
                throw CsvError(line, tr("text after a quoted field's closing quote"));
            recordEmpty = false;
            field += c;
        }
        ++i;
    }
    // A last record without a line end is still stored: "a;b" gives two fields, "a;" gives "a" and
    // an empty one.
    if (!recordEmpty || !field.empty())
        endRecord();
    return records;
}

char GuessSeparator(std::string_view text) {
    int counts[3] = {};
    const char separators[3] = {';', '\t', ','};
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (c == '\n' || c == '\r'))
            break;
        for (int k = 0; k < 3; ++k) counts[k] += !quoted && c == separators[k];
    }
    int best = 0;
    for (int k = 1; k < 3; ++k) {
        if (counts[k] > counts[best])
            best = k;
    }
    return counts[best] > 0 ? separators[best] : 0;
}

std::string CsvField(const std::string& windows1251, bool guardFormula) {
    // The guard goes on before the quoting and so ends up inside it: =1;2 becomes '=1;2 and then
    // "'=1;2".
    std::string text = cp1251::toUtf8(windows1251);
    if (guardFormula && !text.empty() && kFormulaStarts.find(text[0]) != std::string_view::npos)
        text = "'" + text;
    // A control character stays as it is, as data, inside quotes.
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes of UTF-8 letters are negative where char is signed, and Cyrillic
        // texts would be quoted as if they held control characters.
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

std::string UnguardedField(const std::string& field) {
    if (field.size() >= 2 && field[0] == '\'' &&
        kFormulaStarts.find(field[1]) != std::string_view::npos)
        return field.substr(1);
    return field;
}

}  // namespace orv::batch
