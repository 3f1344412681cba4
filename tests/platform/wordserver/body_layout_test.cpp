// Saving an edited document copies the blocks its edits left alone from the text it was
// parsed from: the result must be the text a full write of the tree gives, whatever the
// edits did.

#include "platform/wordserver/package.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/wordserver/story.h"
#include "platform/wordserver/story_tree.h"
#include "platform/wordserver/styles.h"

namespace orv::word {
namespace {

// Positions: "First" 0-4, its mark 5; "Second" 6-11 (a bookmark at 6), mark 12; the
// table's cell "cell" 13-16, cell mark 17, row end 18; an empty paragraph 19; "a;b"
// 20-22, mark 23.
std::string sampleText() {
    const std::string raw =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p><w:r><w:t>First</w:t></w:r></w:p>"
        "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"mark\"/><w:bookmarkEnd w:id=\"0\"/>"
        "<w:r><w:rPr><w:b/></w:rPr><w:t>Second</w:t></w:r></w:p>"
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:p/><w:p><w:r><w:t>a;b</w:t></w:r></w:p><w:sectPr/></w:body></w:document>";
    pugi::xml_document document;
    parsePart(document, raw);
    return serializePart(document);
}

struct Case {
    const char* what;
    std::function<void(Story&)> edit;
};

TEST(BodyLayout, AnEditedPartReadsAsAFullWriteOfIt) {
    const std::string text = sampleText();
    const Styles styles;
    const Case cases[] = {
        {"text in the first block", [](Story& s) { s.insertText(3, "xy"); }},
        {"Russian text", [](Story& s) { s.insertText(3, "Иванов И.И."); }},
        {"text to escape", [](Story& s) { s.insertText(3, "a<b & \"c\" 'd' > e\x01"); }},
        {"text at a bookmark", [](Story& s) { s.insertText(6, "z"); }},
        {"text in a table cell", [](Story& s) { s.insertText(14, "q"); }},
        {"a paragraph mark", [](Story& s) { s.insertParagraphMark(2); }},
        {"text past the end", [](Story& s) { s.insertText(24, "end"); }},
        {"a typing size", [](Story& s) { s.setInsertionFontSize(19, 24); }},
        {"a table", [](Story& s) { s.convertToTable(20, 23, ";"); }},
        {"edits all over",
         [](Story& s) {
             s.insertText(0, "A");
             s.insertText(15, "B\rC");
             s.insertParagraphMark(23);
             s.insertText(9, "\tD");
         }},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        ASSERT_TRUE(parsePart(document, text));
        const BodyLayout layout(document, text);
        Story story(document.child("w:document").child("w:body"), styles);
        c.edit(story);
        const std::string full = serializePart(document);
        EXPECT_NE(full, text) << c.what;
        EXPECT_EQ(layout.serializeChanged(
                      document, text, [&](pugi::xml_node block) { return story.changed(block); }),
                  full)
            << c.what;
    }
}

TEST(BodyLayout, BlocksNoEditTouchedAreCopiedFromTheText) {
    const std::string text = sampleText();
    pugi::xml_document document;
    ASSERT_TRUE(parsePart(document, text));
    const BodyLayout layout(document, text);
    Story story(document.child("w:document").child("w:body"), Styles());
    story.insertText(0, "A");
    // The same length changed in the text of an untouched block shows that it is copied.
    std::string marked = text;
    marked.replace(marked.find("cell"), 4, "CELL");
    const std::string written = layout.serializeChanged(
        document, marked, [&](pugi::xml_node block) { return story.changed(block); });
    EXPECT_NE(written.find("CELL"), std::string::npos);
    EXPECT_NE(written.find(">A</w:t>"), std::string::npos);
    EXPECT_EQ(written.size(), serializePart(document).size());
}

// The template's block counts given beforehand lead every edit where counting the text
// would.
TEST(BodyLayout, KnownBlockExtentsLeadEditsWhereCountingWould) {
    const std::string text = sampleText();
    const auto edit = [](Story& s) {
        s.insertText(6, "z");
        // Again in the block just edited: the text joins the run made for "z".
        EXPECT_EQ(s.insertText(7, "zz"), 2u);
        s.insertText(15, "q");
        s.insertParagraphMark(3);
        s.insertText(22, "y");
        s.insertText(27, "end");
    };
    std::string written[2];
    for (int known = 0; known < 2; ++known) {
        pugi::xml_document document;
        ASSERT_TRUE(parsePart(document, text));
        const pugi::xml_node body = document.child("w:document").child("w:body");
        Story story(body, Styles());
        if (known == 1) {
            std::unordered_map<const void*, std::size_t> extents;
            for (pugi::xml_node block : body.children())
                extents[block.internal_object()] = tree::extent(block);
            story.setKnownExtents(std::move(extents));
        }
        edit(story);
        written[known] = serializePart(document);
    }
    EXPECT_EQ(written[1], written[0]);
    EXPECT_NE(written[0].find(">zzz</w:t>"), std::string::npos);
}

}  // namespace
}  // namespace orv::word
