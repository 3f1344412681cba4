#pragma once
// Reading what a .docx package holds, for tests: the text of each paragraph of the
// body (tabs as '\t') and the cells of each table, all UTF-8.

#include <zip.h>
#include <pugixml.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::test {

inline std::string zipPart(const std::filesystem::path& package, const std::string& name) {
    int error = 0;
    zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        throw std::runtime_error("not a package: " + package.string());
    zip_stat_t stat;
    std::string bytes;
    if (zip_stat(archive, name.c_str(), 0, &stat) == 0) {
        bytes.resize(stat.size);
        zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
    }
    zip_close(archive);
    if (bytes.empty())
        throw std::runtime_error("no " + name + " in " + package.string());
    return bytes;
}

inline std::string textOf(const pugi::xml_node& node) {
    std::string text;
    pugi::xpath_node_set pieces = node.select_nodes(".//w:r/w:t | .//w:r/w:tab");
    pieces.sort();  // a union comes in no particular order
    for (const auto& item : pieces) {
        const pugi::xml_node n = item.node();
        text += std::string(n.name()) == "w:tab" ? std::string("\t") : n.text().get();
    }
    return text;
}

// The paragraphs of the body outside tables, in order.
inline std::vector<std::string> paragraphs(const std::filesystem::path& package) {
    pugi::xml_document doc;
    doc.load_string(zipPart(package, "word/document.xml").c_str(),
                    pugi::parse_default | pugi::parse_ws_pcdata);
    std::vector<std::string> result;
    for (const auto& p : doc.select_nodes("/w:document/w:body/w:p")) {
        result.push_back(textOf(p.node()));
    }
    return result;
}

using Table = std::vector<std::vector<std::string>>;

inline std::vector<Table> tables(const std::filesystem::path& package) {
    pugi::xml_document doc;
    doc.load_string(zipPart(package, "word/document.xml").c_str(),
                    pugi::parse_default | pugi::parse_ws_pcdata);
    std::vector<Table> result;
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
