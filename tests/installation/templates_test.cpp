// The built templates: packages that hold well-formed parts and exactly the bookmarks
// the generator fills.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>

#include "tests/support/test_support.h"
#include "tests/support/zip_package.h"

namespace orv {
namespace {

// Every part of a .docx package, by name (a UTF-8 path).
std::map<std::string, std::string> unzip(const char* path) {
    // The path goes through utf8Path because a narrow path is read in the ANSI code page on
    // Windows.
    const test::ZipEntries entries = test::readZip(test::utf8Path(path));
    return {entries.begin(), entries.end()};
}

// Starts are kept by name and ends by id alone, since the id is all the two elements share.
struct Bookmarks {
    std::map<std::string, std::string> idByName;
    std::multiset<std::string> endIds;
};

// The query compares prefixed names as plain text, so the document must use the prefix "w:".
// pugixml gives an empty string for a missing attribute, so a start without an id is stored with
// an empty one.
Bookmarks bookmarksOf(const std::string& documentXml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(documentXml.c_str()));
    Bookmarks found;
    for (const auto& start : doc.select_nodes("//w:bookmarkStart")) {
        // A repeated name overwrites the earlier id; the end of the lost start still adds to
        // endIds and shows in the total.
        found.idByName[start.node().attribute("w:name").value()] =
            start.node().attribute("w:id").value();
    }
    for (const auto& end : doc.select_nodes("//w:bookmarkEnd")) {
        found.endIds.insert(end.node().attribute("w:id").value());
    }
    return found;
}

TEST(Templates, PackagesHoldWellFormedPartsInRussian) {
    for (const char* path : {ORVENDA_TEMPLATE_1, ORVENDA_TEMPLATE_2}) {
        SCOPED_TRACE(path);
        const auto parts = unzip(path);
        for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                 "word/styles.xml", "word/_rels/document.xml.rels"}) {
            // Stops the test here, since parts.at() further down throws when the part is missing.
            ASSERT_EQ(parts.count(name), 1u) << name;
        }
        for (const auto& [name, bytes] : parts) {
            pugi::xml_document doc;
            EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size())) << name;
        }
        EXPECT_NE(parts.at("word/styles.xml").find("w:val=\"ru-RU\""), std::string::npos);
    }
}

TEST(Templates, TheCadetSheetHoldsTheSevenBookmarksPaired) {
    const Bookmarks found = bookmarksOf(unzip(ORVENDA_TEMPLATE_1).at("word/document.xml"));
    std::set<std::string> names;
    for (const auto& [name, id] : found.idByName) {
        names.insert(name);
        // Looks up each start's id among the ends: exactly one may close it.
        EXPECT_EQ(found.endIds.count(id), 1u) << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"Familija", "grup", "nomer", "objekt", "nagruzka",
                                            "regulator", "nact_par"}));
    // Catches an eighth end whose id no start has, which the loop cannot see.
    EXPECT_EQ(found.endIds.size(), 7u);
}

TEST(Templates, TheCommonAssignmentHasNoBookmarks) {
    const Bookmarks found = bookmarksOf(unzip(ORVENDA_TEMPLATE_2).at("word/document.xml"));
    // An unreadable document would also give empty sets, but bookmarksOf reports the failed parse
    // itself.
    EXPECT_TRUE(found.idByName.empty());
    EXPECT_TRUE(found.endIds.empty());
}

}  // namespace
}  // namespace orv
