/*
 * Builds small .docx packages from body XML and reads saved ones back for checking. Writing runs
 * from docxEntries, which makes the parts in memory, to writeDocx, which zips them. Reading runs
 * through readDocx, which keeps both the raw part texts and the parsed main part. The package
 * check and the text helpers then work on that parsed tree, comparing prefixed element names as
 * plain text. A failed read records a test failure and gives null, so a caller has to assert the
 * pointer before passing the document on.
 */
#include "docx_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace orv::test {
namespace {

// Bound to the prefix w in the main part and in the styles part. The helpers below look names up
// with that prefix written out, so another prefix would hide the elements from them.
const char kW[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// pugixml keeps the prefix in the name and resolves no namespaces, so "w:t" is compared as it
// stands. A null node has an empty name and simply fails to match.
bool is(pugi::xml_node node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

}  // namespace

Entries docxEntries(const std::string& bodyXml, const std::string& styles) {
    const std::string declaration =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    // The order matters to callers: the content types come first, as expectValidPackage demands,
    // and without styles word/document.xml is last. Tests change a package by these positions,
    // editing entries[0] or dropping the last entry.
    Entries entries = {
        {"[Content_Types].xml",
         declaration +
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/word/document.xml\" "
             "ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>" +
             (styles.empty()
                  ? ""
                  : "<Override PartName=\"/word/styles.xml\" "
                    "ContentType=\"application/"
                    "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>") +
             "</Types>"},
        {"_rels/.rels",
         declaration + "<Relationships "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                       "officeDocument\" Target=\"word/document.xml\"/>"
                       "</Relationships>"},
        {"word/document.xml", declaration + "<w:document xmlns:w=\"" + kW + "\">\n  <w:body>\n" +
                                  bodyXml +
                                  "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar "
                                  "w:top=\"1134\" w:right=\"850\" "
                                  "w:bottom=\"1134\" w:left=\"1701\" w:header=\"708\" "
                                  "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>"
                                  "\n  </w:body>\n</w:document>"},
    };
    // Styles need three things to agree: the content type override above, this relationship from
    // the main part, and the part itself. With empty styles all three are left out together.
    if (!styles.empty()) {
        entries.emplace_back(
            "word/_rels/document.xml.rels",
            declaration +
                "<Relationships "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "styles\" Target=\"styles.xml\"/>"
                "</Relationships>");
        entries.emplace_back("word/styles.xml", declaration + "<w:styles xmlns:w=\"" + kW + "\">" +
                                                    styles + "</w:styles>");
    }
    return entries;
}

void writeDocx(const std::filesystem::path& file, const std::string& bodyXml,
               const std::string& styles) {
    writeZip(file, docxEntries(bodyXml, styles));
}

std::unique_ptr<Docx> readDocx(const std::filesystem::path& file) {
    auto docx = std::make_unique<Docx>();
    try {
        // The archive order is kept apart because the map sorts its names. An archive that cannot
        // be read throws, which the handler below turns into a test failure and a null result.
        for (auto& [name, data] : readZip(file)) {
            docx->order.push_back(name);
            docx->parts[name] = std::move(data);
        }
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << error.what();
        return nullptr;
    }
    const auto main = docx->parts.find("word/document.xml");
    if (main == docx->parts.end()) {
        ADD_FAILURE() << file << " has no word/document.xml";
        return nullptr;
    }
    // By default pugixml drops text made of white space alone. The extra flag keeps it where it is
    // the sole child of its element, so a w:t holding one space survives while the indentation
    // between elements still disappears.
    const pugi::xml_parse_result parsed =
        docx->document.load_buffer(main->second.data(), main->second.size(),
                                   pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        ADD_FAILURE() << "word/document.xml: " << parsed.description();
        return nullptr;
    }
    return docx;
}

void expectValidPackage(const Docx& docx) {
    // A failed assertion leaves this function but not the calling test.
    ASSERT_FALSE(docx.order.empty());
    EXPECT_EQ(docx.order.front(), "[Content_Types].xml");
    const std::string& types = docx.parts.at("[Content_Types].xml");
    EXPECT_NE(
        types.find("<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                   "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"),
        std::string::npos)
        << types;
    EXPECT_TRUE(docx.parts.count("_rels/.rels"));
    EXPECT_EQ(
        docx.parts.at("word/document.xml").rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0),
        0u);

    // The walk follows document order. A start raises the count of its id to 1 and an end must
    // find exactly 1, so an end before its start finds 0 and fails. The set is needed as well: an
    // id opened, closed and opened again would show a count of 1 both times.
    std::map<std::string, int> open;
    std::set<std::string> seen;
    for (pugi::xpath_node found : docx.body().select_nodes(".//*")) {
        const pugi::xml_node node = found.node();
        if (is(node, "w:t")) {
            const std::string text = node.child_value();
            if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) {
                EXPECT_STREQ(node.attribute("xml:space").value(), "preserve") << "'" << text << "'";
            }
        } else if (is(node, "w:bookmarkStart")) {
            const std::string id = node.attribute("w:id").value();
            EXPECT_TRUE(seen.insert(id).second) << "bookmark id " << id << " twice";
            ++open[id];
        } else if (is(node, "w:bookmarkEnd")) {
            const std::string id = node.attribute("w:id").value();
            EXPECT_EQ(open[id], 1) << "bookmark end " << id << " without its start before it";
            --open[id];
        } else if (is(node, "w:tbl")) {
            const auto columns = node.child("w:tblGrid").select_nodes("w:gridCol").size();
            EXPECT_GT(columns, 0u) << "table without w:tblGrid";
            for (pugi::xml_node row : node.children("w:tr")) {
                // Cells are counted one for one against the grid columns, so a row with a cell
                // spanning two columns would fail here.
                EXPECT_EQ(row.select_nodes("w:tc").size(), columns);
                for (pugi::xml_node cell : row.children("w:tc")) {
                    EXPECT_STREQ(cell.last_child().name(), "w:p")
                        << "cell not ending in a paragraph";
                }
            }
        }
    }
    for (const auto& [id, count] : open) EXPECT_EQ(count, 0) << "bookmark " << id << " not closed";
    // The closing paragraph is required even when the body's content ends in a table.
    const pugi::xml_node last = docx.body().last_child();
    EXPECT_STREQ(last.name(), "w:sectPr");
    EXPECT_STREQ(last.previous_sibling().name(), "w:p");
}

std::vector<std::string> paragraphTexts(const Docx& docx) {
    std::vector<std::string> texts;
    // Direct children of the body only: paragraphs inside table cells are left out and are read
    // through tableCells.
    for (pugi::xml_node p : docx.body().children("w:p")) texts.push_back(textOf(p));
    return texts;
}

namespace {

// The text of the runs met in document order between two nodes, `from` excluded.
std::string textBetween(pugi::xml_node from, pugi::xml_node to, pugi::xml_node within) {
    // A null end node equals no node met, so the text then runs to the end of `within`. A null
    // start is never met either, and the result is empty. Tabs and breaks between texts add
    // nothing.
    std::string out;
    bool inside = false;
    for (pugi::xpath_node found : within.select_nodes(".//*")) {
        const pugi::xml_node node = found.node();
        if (node == from)
            inside = true;
        else if (node == to)
            break;
        else if (inside && is(node, "w:t"))
            out += node.child_value();
    }
    return out;
}

// The end of a bookmark carries no name, only the id of its start, so the start is looked up first
// in both cases. Names are compared exactly, letter case included.
pugi::xml_node bookmarkNode(const Docx& docx, const char* kind, const char* name) {
    const pugi::xml_node start = docx.body().find_node([&](pugi::xml_node n) {
        return is(n, "w:bookmarkStart") && std::strcmp(n.attribute("w:name").value(), name) == 0;
    });
    if (std::strcmp(kind, "w:bookmarkStart") == 0)
        return start;
    const std::string id = start.attribute("w:id").value();
    return docx.body().find_node([&](pugi::xml_node n) {
        return is(n, "w:bookmarkEnd") && n.attribute("w:id").value() == id;
    });
}

}  // namespace

std::string bookmarkedText(const Docx& docx, const char* name) {
    const pugi::xml_node start = bookmarkNode(docx, "w:bookmarkStart", name);
    const pugi::xml_node end = bookmarkNode(docx, "w:bookmarkEnd", name);
    EXPECT_TRUE(start && end) << name;
    return textBetween(start, end, docx.body());
}

std::string textAfterBookmark(const Docx& docx, const char* name) {
    const pugi::xml_node end = bookmarkNode(docx, "w:bookmarkEnd", name);
    // Climbs to the paragraph around the bookmark's end, which limits the text read. An end lying
    // directly in the body has no such paragraph and fails the check below.
    pugi::xml_node paragraph = end;
    while (paragraph && !is(paragraph, "w:p")) paragraph = paragraph.parent();
    EXPECT_TRUE(end && paragraph) << name;
    return textBetween(end, pugi::xml_node(), paragraph);
}

std::vector<std::vector<std::string>> tableCells(const Docx& docx) {
    std::vector<std::vector<std::string>> rows;
    // The first table directly in the body. Without one the node is null, the loops do nothing and
    // the result is empty.
    const pugi::xml_node table = docx.body().child("w:tbl");
    for (pugi::xml_node row : table.children("w:tr")) {
        rows.emplace_back();
        for (pugi::xml_node cell : row.children("w:tc")) rows.back().push_back(textOf(cell));
    }
    return rows;
}

}  // namespace orv::test
