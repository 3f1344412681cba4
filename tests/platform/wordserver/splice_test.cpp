// Texts typed into a new document are spliced into its main part's bytes: the result must
// be the part the edits through the story and a save write, byte for byte, for any text,
// place and order; where it cannot be, the document is edited and saved as before.

#include "platform/wordserver/splice.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/wordserver/document.h"
#include "platform/wordserver/ooxml.h"
#include "platform/wordserver/package.h"
#include "platform/wordserver/story.h"
#include "tests/platform/wordserver/docx_fixture.h"
#include "tests/support/test_support.h"

namespace orv::word {
namespace {

// The part as the edits through the story and a save make it: each text typed, in
// order, where its place in the template has moved to.
std::string editedPart(const Package& package, const TypingSizes& sizes,
                       const std::vector<TypedText>& texts) {
    const std::string& base = package.mainPartTextWith(sizes);
    pugi::xml_document xml;
    EXPECT_TRUE(parsePart(xml, base));
    const BodyLayout layout(xml, base);
    Story story(xml.child("w:document").child("w:body"), package.styles());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::size_t at = texts[i].position;
        for (std::size_t j = 0; j < i; ++j) {
            if (texts[j].position < texts[i].position)
                at += ooxml::utf16Length(texts[j].utf8);
        }
        story.insertText(at, texts[i].utf8);
    }
    return layout.serializeChanged(xml, base,
                                   [&](pugi::xml_node block) { return story.changed(block); });
}

// Positions: "First" 0-4, mark 5; a bookmark "b1" at 6, "Second" 6-11 in a bold run, a
// bookmark "b2" at 9 between two runs ("Sec" | "ond"), mark 12; the cell "cell" 13-16
// with "b3" at 13, cell mark 17, row end 18; an empty paragraph 19 with "b4"; a field
// with "b5" inside its result "7" at 20, mark 21.
const char kBody[] =
    "<w:p><w:r><w:t>First</w:t></w:r></w:p>"
    "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"b1\"/><w:bookmarkEnd w:id=\"1\"/>"
    "<w:r><w:rPr><w:b/></w:rPr><w:t>Sec</w:t></w:r>"
    "<w:bookmarkStart w:id=\"2\" w:name=\"b2\"/><w:bookmarkEnd w:id=\"2\"/>"
    "<w:r><w:rPr><w:b/></w:rPr><w:t>ond</w:t></w:r></w:p>"
    "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p>"
    "<w:bookmarkStart w:id=\"3\" w:name=\"b3\"/><w:r><w:t>cell</w:t></w:r>"
    "<w:bookmarkEnd w:id=\"3\"/></w:p></w:tc></w:tr></w:tbl>"
    "<w:p><w:pPr><w:rPr><w:i/></w:rPr></w:pPr><w:bookmarkStart w:id=\"4\" w:name=\"b4\"/>"
    "<w:bookmarkEnd w:id=\"4\"/></w:p>"
    "<w:p><w:fldSimple w:instr=\"PAGE\"><w:bookmarkStart w:id=\"5\" w:name=\"b5\"/>"
    "<w:r><w:t>7</w:t></w:r><w:bookmarkEnd w:id=\"5\"/></w:fldSimple></w:p>";

class SpliceTest : public testing::Test {
protected:
    std::shared_ptr<const Package> sample() {
        const std::filesystem::path file = workspace_.root() / "sample.docx";
        test::writeDocx(file, kBody);
        return Package::read(test::readFile(file));
    }
    test::TempWorkspace workspace_;
};

TEST_F(SpliceTest, SplicedPartsAreThoseTheEditsWrite) {
    const auto package = sample();
    const std::string russian = "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2";  // Иванов
    const struct Case {
        const char* what;
        TypingSizes sizes;
        std::vector<TypedText> texts;
    } cases[] = {
        {"one text at the start", {}, {{0, "A"}}},
        {"at a bookmark before a bold run", {}, {{6, russian}}},
        {"between two runs formatted alike", {}, {{9, "xy"}}},
        {"in a table cell", {}, {{13, "q"}}},
        {"in an empty paragraph", {}, {{19, "empty"}}},
        {"in a field's result", {}, {{20, "f"}}},
        {"after the last paragraph", {}, {{22, "end"}}},
        {"text to escape, spaces at its ends", {}, {{6, " a<b & \"c\" 'd' > e "}}},
        {"every place, out of order",
         {},
         {{19, "4"}, {6, "1"}, {13, "3"}, {9, "2"}, {0, "0"}, {20, "5"}}},
        {"with a typing size", {{19, 24}}, {{19, "sized"}, {6, russian}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> spliced = spliceTexts(*package, c.sizes, c.texts);
        ASSERT_TRUE(spliced.has_value());
        EXPECT_EQ(*spliced, editedPart(*package, c.sizes, c.texts));
        EXPECT_NE(*spliced, package->mainPartTextWith(c.sizes));
    }
}

TEST_F(SpliceTest, TheTemplatesTakeTheirBookmarksTextsAsEditsWouldWriteThem) {
    for (const char* file : {ORVENDA_TEMPLATE_1, ORVENDA_TEMPLATE_2}) {
        SCOPED_TRACE(file);
        const auto package = Package::read(test::readFile(file));
        std::vector<TypedText> texts;
        for (const BookmarkPlace& place : package->bookmarkPlaces()) {
            if (place.story == 0)
                texts.push_back({place.position, "\xd0\x96 <" + std::to_string(texts.size())});
        }
        const TypingSizes sizes{{0, 24}};
        const std::optional<std::string> spliced = spliceTexts(*package, sizes, texts);
        ASSERT_TRUE(spliced.has_value());
        EXPECT_EQ(*spliced, editedPart(*package, sizes, texts));
    }
}

TEST_F(SpliceTest, WhatCannotBeSplicedIsNot) {
    EXPECT_TRUE(spliceable("a b"));
    EXPECT_FALSE(spliceable(""));
    EXPECT_FALSE(spliceable("a\tb"));  // a tab is an element of its own
    EXPECT_FALSE(spliceable("a\rb"));  // a paragraph mark
    const auto package = sample();
    // Two places whose changes meet: text typed in the middle of a run splits it.
    EXPECT_FALSE(spliceTexts(*package, {}, {{2, "x"}, {3, "y"}}).has_value());
}

// A document typed into at its bookmarks saves the part the edits make, spliced or not
// (a text typed where another was, or one with a tab, is typed through the story).
TEST_F(SpliceTest, ADocumentTypedIntoSavesTheEditedPart) {
    const auto package = sample();
    const struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> typed;  // bookmark, text
    } cases[] = {
        {"at bookmarks in order", {{"b1", "one"}, {"b2", "two"}, {"b4", "four"}}},
        {"out of order", {{"b4", "four"}, {"b1", "one"}, {"b3", "three"}}},
        {"twice at one bookmark", {{"b2", "two"}, {"b2", "again"}, {"b1", "one"}}},
        {"a tab among them", {{"b1", "one"}, {"b2", "t\tab"}, {"b4", "four"}}},
    };
    const std::filesystem::path file = workspace_.root() / "saved.docx";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document(package, "D1", "t");
        document.setSelectionFontSize(12);
        std::vector<TypedText> texts;
        for (const auto& [name, text] : c.typed) {
            const BookmarkPlace place = document.bookmarkStart(name);
            document.insertAfter(*document.addRange(place.position, place.position), text);
            texts.push_back(
                {package->bookmarkPlaces()[package->bookmarkNumber(Story::bookmarkKey(name))]
                     .position,
                 text});
        }
        test::writeFile(file, document.packageBytes());
        EXPECT_EQ(test::zipPart(file, "word/document.xml"), editedPart(*package, {{0, 24}}, texts));
    }
}

// A document saved is still the template and its texts: saved again, and typed into
// and saved once more, it writes the part all the typing so far makes.
TEST_F(SpliceTest, ASavedDocumentTypedIntoAgainSavesEverythingTyped) {
    const auto package = sample();
    Document document(package, "D1", "t");
    document.setSelectionFontSize(12);
    std::vector<TypedText> texts;
    const auto type = [&](const char* name, const char* text) {
        const BookmarkPlace place = document.bookmarkStart(name);
        document.insertAfter(*document.addRange(place.position, place.position), text);
        texts.push_back(
            {package->bookmarkPlaces()[package->bookmarkNumber(Story::bookmarkKey(name))].position,
             text});
    };
    const std::filesystem::path file = workspace_.root() / "saved.docx";
    const auto savedPart = [&] {
        test::writeFile(file, document.packageBytes());
        return test::zipPart(file, "word/document.xml");
    };
    type("b4", "four");
    type("b1", "one & <two>");
    const std::string first = savedPart();
    EXPECT_EQ(first, editedPart(*package, {{0, 24}}, texts));
    EXPECT_EQ(savedPart(), first);
    type("b3", "three");
    EXPECT_EQ(savedPart(), editedPart(*package, {{0, 24}}, texts));
    // A tab typed now goes through the story, with everything typed before it.
    type("b2", "t\tab");
    EXPECT_EQ(savedPart(), editedPart(*package, {{0, 24}}, texts));
}

}  // namespace
}  // namespace orv::word
