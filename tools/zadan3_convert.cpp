// zadan3_convert SOURCE OUTPUT: writes the sample assignment table file (30 records of
// 303 bytes, Windows-1251, every byte after a text zero) from its readable UTF-8
// source. A malformed source stops the build with "file:line: what".
//
// Source: '#' lines and blank lines are skipped; each variant is "Вариант N" with N
// counting 1..30, then "Объект: ...", "Регулятор: ...", "Величины: ...", texts
// without commas.

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "table_editor/tapes.h"

namespace {

using orv::tapes::variant_;

constexpr int kVariants = 30;

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

class Source {
public:
    Source(std::istream& in, std::string fileName) : in_(in), fileName_(std::move(fileName)) {}

    std::array<variant_, kVariants> read() {
        std::array<variant_, kVariants> table{};
        for (int k = 1; k <= kVariants; ++k) {
            const std::string heading = "Вариант " + std::to_string(k);
            if (next("\"" + heading + "\"") != heading) {
                fail("expected \"" + heading + "\", found \"" + line_ + "\"");
            }
            table[k - 1].objekt.assign(field("Объект:"));
            table[k - 1].regulator.assign(field("Регулятор:"));
            table[k - 1].velichiny.assign(field("Величины:"));
        }
        if (nextLine())
            fail("text after variant 30; the table holds thirty variants");
        return table;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw SourceError(fileName_ + ":" + std::to_string(number_) + ": " + what);
    }

    // The next line that is neither blank nor a comment; false at the end.
    bool nextLine() {
        while (std::getline(in_, line_)) {
            ++number_;
            if (!line_.empty() && line_.back() == '\r')
                line_.pop_back();
            const std::string_view text = trimmed(line_);
            if (!text.empty() && text.front() != '#') {
                line_ = std::string(text);
                return true;
            }
        }
        return false;
    }

    std::string next(const std::string& expected) {
        if (!nextLine()) {
            ++number_;
            fail("unexpected end of file, expected " + expected);
        }
        return line_;
    }

    // The text after `key`, in Windows-1251, checked to fit a field.
    std::string field(const std::string& key) {
        const std::string line = next("\"" + key + " ...\"");
        if (line.rfind(key, 0) != 0)
            fail("expected \"" + key + " ...\", found \"" + line + "\"");
        const std::string utf8(trimmed(std::string_view(line).substr(key.size())));
        const std::string text = orv::cp1251::fromUtf8(utf8);
        if (orv::cp1251::toUtf8(text) != utf8) {
            fail("a character without a Windows-1251 form (or malformed UTF-8)");
        }
        if (text.size() > 100) {
            fail("the text has " + std::to_string(text.size()) + " characters; at most 100 fit");
        }
        // The printed assignment list cuts each line into table cells at its commas.
        if (text.find(',') != std::string::npos) {
            fail("a comma would split the variant's row of the printed list into more cells");
        }
        return text;
    }

    std::istream& in_;
    std::string fileName_;
    std::string line_;
    int number_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zadan3_convert SOURCE OUTPUT\n";
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path output = argv[2];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source.string() << ": cannot read the table source\n";
        return 1;
    }
    std::array<variant_, kVariants> table;
    try {
        table = Source(in, source.string()).read();
    } catch (const SourceError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }

    try {
        orv::replaceFileContents(
            output, std::string_view(reinterpret_cast<const char*>(table.data()), sizeof table));
    } catch (const orv::IoError& e) {
        std::cerr << output.string() << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
