/*
 * Loads a package's main part into a pugixml tree, picks nodes by XPath and flattens each to a
 * string. paragraphs and tables each parse the part anew and share textOf. Nodes point into the
 * tree, so the document stays in a local until the strings are copied out.
 */
#include "docx_text.h"

namespace orv::test {
namespace {

pugi::xml_document mainPart(const std::filesystem::path& package) {
    pugi::xml_document doc;
    // Without parse_ws_pcdata pugixml drops whitespace-only text, and runs "a", " ", "b" would
    // read "ab".
    doc.load_string(zipPart(package, "word/document.xml").c_str(),
                    pugi::parse_default | pugi::parse_ws_pcdata);
    return doc;
}

}  // namespace

std::string textOf(const pugi::xml_node& node) {
    std::string text;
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
    // A nested table matches too: it gets its own entry, and its text also stays in the outer
    // cell.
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
