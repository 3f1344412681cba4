#pragma once
// Reading what a .docx package holds, for tests: the text of each paragraph of the
// body (tabs as '\t') and the cells of each table, all UTF-8.

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/zip_package.h"

namespace orv::test {

// The text of a node: its runs' w:t texts, "\t" for a w:tab, in document order.
std::string textOf(const pugi::xml_node& node);

// The paragraphs of the body outside tables, in order.
std::vector<std::string> paragraphs(const std::filesystem::path& package);

using Table = std::vector<std::vector<std::string>>;

// Every table of the document, row by row.
std::vector<Table> tables(const std::filesystem::path& package);

// Where a bookmark stands: its story (the kind of part: "document", "header", "footer",
// "footnotes", "endnotes") and the text of the paragraph holding its start.
struct BookmarkText {
    std::string story;
    std::string paragraph;
    bool operator==(const BookmarkText&) const = default;
};

// Every bookmark of the document's stories by name (the word processor's own hidden
// ones, "_…", left out).
std::map<std::string, BookmarkText> bookmarkTexts(const std::filesystem::path& package);

}  // namespace orv::test
