// Story::convertToTable: paragraphs turned into a table, and the table's layout.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ooxml.h"
#include "story.h"
#include "story_tree.h"

namespace orv::word {
namespace {

using ooxml::is;
using tree::extent;
using tree::isElement;
using tree::moveContent;
using tree::paragraphLike;
using tree::splitUpTo;

// A separator found in a paragraph: in `atom` of `run`, at byte `offset` of its text
// (npos: the atom is a tab).
struct Separator {
    pugi::xml_node run;
    pugi::xml_node atom;
    std::size_t offset;
};

bool findSeparator(pugi::xml_node node, std::string_view separator, Separator& found) {
    for (pugi::xml_node child : node.children()) {
        if (!isElement(child) || ooxml::isProperty(child))
            continue;
        if (!is(child, "w:r")) {
            if (findSeparator(child, separator, found))
                return true;
            continue;
        }
        for (pugi::xml_node atom : child.children()) {
            if (is(atom, "w:t")) {
                const std::size_t at = std::string_view(atom.child_value()).find(separator);
                if (at != std::string_view::npos) {
                    found = {child, atom, at};
                    return true;
                }
            } else if (is(atom, "w:tab") && separator == "\t") {
                found = {child, atom, std::string_view::npos};
                return true;
            }
        }
    }
    return false;
}

// Removes the separator; returns the run child that followed it (empty: the run's end).
pugi::xml_node cutSeparator(Separator found, std::size_t separatorSize) {
    if (found.offset == std::string_view::npos) {
        pugi::xml_node next = found.atom.next_sibling();
        found.run.remove_child(found.atom);
        return next;
    }
    const std::string text = found.atom.child_value();
    const std::string head = text.substr(0, found.offset);
    const std::string tail = text.substr(found.offset + separatorSize);
    pugi::xml_node next;
    if (!tail.empty()) {
        next = found.run.insert_child_after("w:t", found.atom);
        ooxml::setText(next, tail);
    } else {
        next = found.atom.next_sibling();
    }
    if (head.empty()) {
        found.run.remove_child(found.atom);
    } else {
        ooxml::setText(found.atom, head);
    }
    return next;
}

// Runs left without content by the cuts go.
void dropEmptyRuns(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (is(child, "w:r")) {
            if (!ooxml::hasContentBefore(child, pugi::xml_node()))
                node.remove_child(child);
        } else if (isElement(child) && !ooxml::isProperty(child)) {
            dropEmptyRuns(child);
        }
        child = next;
    }
}

// The length of a cell's text (its w:t texts run together) and of its longest word, in
// characters; words end at spaces.
struct TextMeasure {
    long units = 0;
    long word = 0;
    long longest = 0;

    void add(pugi::xml_node node) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!isElement(child))
                continue;
            const char* name = child.name();
            if (std::strcmp(name, "w:t") == 0) {
                addText(child.child_value());
            } else if (!ooxml::isProperty(name)) {
                add(child);
            }
        }
    }
    void addText(const char* utf8) {
        units += static_cast<long>(ooxml::utf16Length(utf8));
        for (const char* c = utf8; *c != 0; ++c) {
            if ((static_cast<unsigned char>(*c) & 0xC0) == 0x80)
                continue;
            word = *c == ' ' ? 0 : word + 1;
            longest = std::max(longest, word);
        }
    }
};

// The width of the text column in twips, from the document's last section.
long textWidth(pugi::xml_node body) {
    pugi::xml_node section = body.child("w:sectPr");
    const long page = section.child("w:pgSz").attribute("w:w").as_int(11906);
    pugi::xml_node margins = section.child("w:pgMar");
    const long width =
        page - margins.attribute("w:left").as_int(1701) - margins.attribute("w:right").as_int(850);
    return width > 1000 ? width : 9355;
}

void addBorders(pugi::xml_node tblPr) {
    pugi::xml_node borders = tblPr.append_child("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        pugi::xml_node border = borders.append_child(side);
        border.append_attribute("w:val").set_value("single");
        border.append_attribute("w:sz").set_value("4");
        border.append_attribute("w:space").set_value("0");
        border.append_attribute("w:color").set_value("auto");
    }
}

void setWidth(pugi::xml_node node, long twips) {
    node.append_attribute("w:w").set_value(twips);
    node.append_attribute("w:type").set_value("dxa");
}

pugi::xml_node appendCell(pugi::xml_node row) {
    pugi::xml_node cell = row.append_child("w:tc");
    cell.append_child("w:tcPr");
    return cell;
}

// Column widths: each column wishes for room for its longest text on one line and needs
// room for its longest word; what the page has is shared out between those bounds, so
// a column of numbers stays narrow and long texts get the rest.
std::vector<long> columnWidths(pugi::xml_node table, std::size_t columns, long total) {
    constexpr long kCharacter = 120;  // twips for an average letter at 12 points
    constexpr long kPadding = 2 * 108 + 60;
    std::vector<long> wish(columns, 0);
    std::vector<long> need(columns, 0);
    for (pugi::xml_node row : table.children("w:tr")) {
        std::size_t column = 0;
        for (pugi::xml_node cell : row.children("w:tc")) {
            TextMeasure text;
            text.add(cell);
            wish[column] = std::max(wish[column], text.units);
            need[column] = std::max(need[column], text.longest);
            ++column;
        }
    }
    long wished = 0;
    long needed = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        need[c] = std::max(need[c] * kCharacter + kPadding, 400L);
        wish[c] = std::max(wish[c] * kCharacter + kPadding, need[c]);
        wished += wish[c];
        needed += need[c];
    }
    std::vector<long> widths(columns);
    long given = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        if (wished <= total) {
            widths[c] = wish[c] * total / wished;
        } else if (needed >= total) {
            widths[c] = need[c] * total / needed;
        } else {
            widths[c] = need[c] + (wish[c] - need[c]) * (total - needed) / (wished - needed);
        }
        given += widths[c];
    }
    widths.back() += total - given;
    return widths;
}

void layOut(pugi::xml_node table, pugi::xml_node grid, std::size_t columns, long total) {
    const std::vector<long> widths = columnWidths(table, columns, total);
    pugi::xml_node tblPr = table.child("w:tblPr");
    setWidth(tblPr.append_child("w:tblW"), total);
    addBorders(tblPr);
    tblPr.append_child("w:tblLayout").append_attribute("w:type").set_value("fixed");
    pugi::xml_node margins = tblPr.append_child("w:tblCellMar");
    setWidth(margins.append_child("w:left"), 108);
    setWidth(margins.append_child("w:right"), 108);
    for (long w : widths) grid.append_child("w:gridCol").append_attribute("w:w").set_value(w);
    for (pugi::xml_node row : table.children("w:tr")) {
        std::size_t column = 0;
        for (pugi::xml_node cell : row.children("w:tc")) {
            setWidth(cell.child("w:tcPr").append_child("w:tcW"), widths[column++]);
        }
    }
}
// The paragraphs from `first` to `last`, siblings, and the empty markers between them
// (bookmark ends and the like), which move out before the table.
struct Stretch {
    std::vector<pugi::xml_node> paragraphs;
    std::vector<pugi::xml_node> markers;
};

Stretch stretchBetween(pugi::xml_node first, pugi::xml_node last) {
    Stretch stretch;
    const auto refuse = [] {
        return StoryError(
            "The range cannot be converted to a table: it does not lie in one stretch of "
            "paragraphs.");
    };
    for (pugi::xml_node node = first;; node = node.next_sibling()) {
        if (!node)
            throw refuse();
        if (is(node, "w:p")) {
            stretch.paragraphs.push_back(node);
        } else if (isElement(node) && !node.first_child() && !ooxml::isProperty(node)) {
            stretch.markers.push_back(node);
        } else if (isElement(node)) {
            throw refuse();
        }
        if (node == last)
            return stretch;
    }
}

// One row per paragraph, one cell per piece between separators.
struct Rows {
    std::size_t columns = 1;
    std::size_t cuts = 0;
};

Rows fillRows(pugi::xml_node table, const std::vector<pugi::xml_node>& paragraphs,
              std::string_view separator) {
    Rows rows;
    for (pugi::xml_node paragraph : paragraphs) {
        pugi::xml_node row = table.append_child("w:tr");
        std::size_t cells = 1;
        for (Separator found; !separator.empty() && findSeparator(paragraph, separator, found);
             ++cells, ++rows.cuts) {
            pugi::xml_node rest = cutSeparator(found, separator.size());
            pugi::xml_node before = splitUpTo(found.run, rest, paragraph);
            pugi::xml_node cell = appendCell(row);
            pugi::xml_node piece = paragraphLike(paragraph, cell, pugi::xml_node());
            moveContent(paragraph, before, piece);
            dropEmptyRuns(piece);
        }
        appendCell(row).append_move(paragraph);
        paragraph.child("w:pPr").remove_child("w:sectPr");
        dropEmptyRuns(paragraph);
        rows.columns = std::max(rows.columns, cells);
    }
    return rows;
}

// Short rows are padded with empty cells; returns how many were added.
std::size_t padRows(pugi::xml_node table, std::size_t columns) {
    std::size_t padding = 0;
    for (pugi::xml_node row : table.children("w:tr")) {
        const auto cells = static_cast<std::size_t>(
            std::distance(row.children("w:tc").begin(), row.children("w:tc").end()));
        pugi::xml_node model = row.last_child().child("w:p");
        for (std::size_t c = cells; c < columns; ++c, ++padding) {
            paragraphLike(model, appendCell(row), pugi::xml_node());
        }
    }
    return padding;
}

}  // namespace

Story::Converted Story::convertToTable(std::size_t start, std::size_t end,
                                       std::string_view separator) {
    allTouched_ = true;
    knownExtents_.clear();
    // The end first: the landmark is usually right after it, and the start is found from
    // there or from the start of the text.
    const Spot last = locate(end > start ? end - 1 : start);
    const Spot first = end > start ? locate(start) : last;
    const Stretch stretch = stretchBetween(first.paragraph, last.paragraph);
    const std::vector<pugi::xml_node>& paragraphs = stretch.paragraphs;

    // The markers between the paragraphs take no positions.
    const std::size_t begin = first.start;
    const std::size_t oldEnd = last.start + extent(last.paragraph);
    pugi::xml_node parent = first.paragraph.parent();
    pugi::xml_node lastPPr = paragraphs.back().child("w:pPr");
    pugi::xml_node following = paragraphs.back().next_sibling();
    while (following && !isElement(following)) following = following.next_sibling();
    // A table needs a paragraph after it; a section break of the last paragraph moves there.
    pugi::xml_node after;
    if (lastPPr.child("w:sectPr") || !following || !is(following, "w:p")) {
        after = parent.insert_child_after("w:p", paragraphs.back());
        if (lastPPr)
            after.append_copy(lastPPr);
    }

    pugi::xml_node table = parent.insert_child_before("w:tbl", first.paragraph);
    for (pugi::xml_node marker : stretch.markers) parent.insert_move_before(marker, table);
    table.append_child("w:tblPr");
    pugi::xml_node grid = table.append_child("w:tblGrid");
    const Rows rows = fillRows(table, paragraphs, separator);
    const std::size_t padding = padRows(table, rows.columns);
    layOut(table, grid, rows.columns, textWidth(body_));
    if (parent == body_)
        landmark_ = {table, begin};

    // The table holds the text less its separators, a paragraph mark for each piece cut
    // off and each padding cell, and an end-of-row mark for each row.
    const std::size_t tableEnd = oldEnd - rows.cuts * ooxml::utf16Length(separator) + rows.cuts +
                                 padding + paragraphs.size();
    return {begin, oldEnd, tableEnd, tableEnd + (after ? extent(after) : 0)};
}

}  // namespace orv::word
