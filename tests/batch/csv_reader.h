/*
 * Walks the whole text once, gathering characters into a field, fields into a record and records
 * into the result. A field's first character decides whether it is read as quoted or plain. Broken
 * quoting throws std::runtime_error, which fails the calling test. A byte-order mark must be cut
 * off beforehand, as its bytes would count as the start of the first field.
 */
#pragma once
// A CSV reader for the tests, written from RFC 4180 alone: fields apart by `separator`,
// records apart by CR LF, a quoted field may hold separators, line breaks and doubled
// quotes.

#include <stdexcept>
#include <string>
#include <vector>

namespace orv::test {

inline std::vector<std::vector<std::string>> readCsv(const std::string& text, char separator) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    bool fieldStarted = false;
    while (i < text.size()) {
        const char c = text[i];
        if (!fieldStarted && c == '"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    throw std::runtime_error("unterminated quoted field");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
            // Set even when the quotes held nothing, so a text of just two quotes still yields one
            // record with one empty field.
            fieldStarted = true;
            if (i < text.size() && text[i] != separator && text[i] != '\r')
                throw std::runtime_error("text after a closing quote");
            continue;
        }
        if (c == separator) {
            record.push_back(field);
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            fieldStarted = false;
            i += 2;
        } else {
            if (c == '"')
                throw std::runtime_error("a quote inside an unquoted field");
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    // A last line without CR LF still counts: "a;b" arrives here with a in the record and b in the
    // field.
    if (fieldStarted || !record.empty()) {
        record.push_back(field);
        records.push_back(record);
    }
    return records;
}

}  // namespace orv::test
