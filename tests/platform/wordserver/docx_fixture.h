#pragma once
// Small .docx packages for the document server's tests: written from a body given as
// XML, read back and checked for what Word and LibreOffice need of them.

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/docx_text.h"
#include "tests/support/zip_package.h"

namespace orv::test {

using Entries = ZipEntries;

// The entries of a package whose body holds `bodyXml` (UTF-8, the children of w:body
// before its w:sectPr); `styles` gives word/styles.xml, none when empty.
Entries docxEntries(const std::string& bodyXml, const std::string& styles);
void writeDocx(const std::filesystem::path& file, const std::string& bodyXml,
               const std::string& styles = "");

struct Docx {
    std::vector<std::string> order;  // entry names in archive order
    std::map<std::string, std::string> parts;
    pugi::xml_document document;
    pugi::xml_node body() const { return document.child("w:document").child("w:body"); }
};

// Reads a package back; empty (with a test failure) when it is no zip with a main part.
std::unique_ptr<Docx> readDocx(const std::filesystem::path& file);

// Checks what every saved package must hold: content types first and right, a UTF-8
// declaration, xml:space on texts with spaces at their ends, paired bookmarks, tables
// with a grid as wide as their rows and a paragraph last in every cell, a paragraph
// before the final section properties.
void expectValidPackage(const Docx& docx);

// The texts of the body's top-level paragraphs.
std::vector<std::string> paragraphTexts(const Docx& docx);
// The text between a bookmark's start and end, and the text right after its end up to
// the end of that paragraph.
std::string bookmarkedText(const Docx& docx, const char* name);
std::string textAfterBookmark(const Docx& docx, const char* name);
// The cell texts of the first table, row by row.
std::vector<std::vector<std::string>> tableCells(const Docx& docx);

}  // namespace orv::test
