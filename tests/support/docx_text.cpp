/*
 * Pulls plain text out of .docx packages by unzipping their XML parts, parsing them with pugixml
 * and querying them with XPath. Body paragraphs and tables come from the main part alone, while
 * the bookmark search goes through the whole package and keeps the parts that storyOf recognises.
 * Both routes end in textOf, so tabs and runs read alike everywhere.
 */
#include "docx_text.h"

namespace orv::test {
namespace {

pugi::xml_document mainPart(const std::filesystem::path& package) {
    pugi::xml_document doc;
    // Without parse_ws_pcdata pugixml drops text made of white space alone, and a run holding just
    // a space would vanish.
    doc.load_string(zipPart(package, "word/document.xml").c_str(),
                    pugi::parse_default | pugi::parse_ws_pcdata);
    return doc;
}

// The kind of story a part holds, from its name ("word/header2.xml": "header"); empty
// for a part that holds none.
std::string storyOf(const std::string& part) {
    const std::string folder = "word/";
    if (part.rfind(folder, 0) != 0 || part.size() < 4 || part.substr(part.size() - 4) != ".xml" ||
        part.find('/', folder.size()) != std::string::npos)
        return {};
    // For "word/header2.xml" this takes 16 - 5 - 4 = 7 characters, "header2", and the loop below
    // cuts it to "header". Prefix and suffix cannot overlap, so the subtraction never goes below
    // zero.
    std::string kind = part.substr(folder.size(), part.size() - folder.size() - 4);
    while (!kind.empty() && kind.back() >= '0' && kind.back() <= '9') kind.pop_back();
    for (const char* story : {"document", "header", "footer", "footnotes", "endnotes"}) {
        if (kind == story)
            return kind;
    }
    return {};
}

}  // namespace

std::map<std::string, BookmarkText> bookmarkTexts(const std::filesystem::path& package) {
    std::map<std::string, BookmarkText> found;
    for (const auto& [part, bytes] : readZip(package)) {
        const std::string story = storyOf(part);
        if (story.empty())
            continue;
        pugi::xml_document doc;
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        for (const auto& start : doc.select_nodes("//w:bookmarkStart")) {
            const std::string name = start.node().attribute("w:name").value();
            if (name.empty() || name[0] == '_')
                continue;
            // A bookmark between paragraphs belongs to the one that follows.
            pugi::xml_node paragraph = start.node();
            // Climbs to the nearest enclosing paragraph; above the root the node is null, which
            // ends the loop.
            while (paragraph && std::string(paragraph.name()) != "w:p")
                paragraph = paragraph.parent();
            if (!paragraph)
                paragraph = start.node().next_sibling("w:p");
            // A name met again replaces the earlier entry; with no paragraph to be found the text
            // is empty.
            found[name] = {story, paragraph ? textOf(paragraph) : std::string()};
        }
    }
    return found;
}

std::string textOf(const pugi::xml_node& node) {
    std::string text;
    // Asking for w:tab directly under a run leaves out the tab stops defined in paragraph
    // properties, which use the same element name.
    pugi::xpath_node_set pieces = node.select_nodes(".//w:r/w:t | .//w:r/w:tab");
    pieces.sort();  // a union comes in no particular order
    for (const auto& item : pieces) {
        const pugi::xml_node n = item.node();
        text += std::string(n.name()) == "w:tab" ? std::string("\t") : n.text().get();
    }
    return text;
}

std::vector<std::string> paragraphs(const std::filesystem::path& package) {
    const pugi::xml_document doc = mainPart(package);
    std::vector<std::string> result;
    for (const auto& p : doc.select_nodes("/w:document/w:body/w:p")) {
        result.push_back(textOf(p.node()));
    }
    return result;
}

std::vector<Table> tables(const std::filesystem::path& package) {
    const pugi::xml_document doc = mainPart(package);
    std::vector<Table> result;
    // Nested tables are found too: each gets an entry of its own, and its text also appears in the
    // outer cell. Rows are taken from direct children, so they do not mix.
    for (const auto& tbl : doc.select_nodes("//w:tbl")) {
        Table table;
        for (const auto& tr : tbl.node().select_nodes("w:tr")) {
            std::vector<std::string> row;
            for (const auto& tc : tr.node().select_nodes("w:tc")) row.push_back(textOf(tc.node()));
            table.push_back(row);
        }
        result.push_back(table);
    }
    return result;
}

}  // namespace orv::test
