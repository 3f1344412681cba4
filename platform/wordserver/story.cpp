#include "story.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "ooxml.h"

namespace orv::word {
namespace {

using ooxml::is;

// Run children that take one position each (w:t takes one per UTF-16 unit).
// clang-format off
constexpr const char* kOnePosition[] = {
    "w:tab", "w:br", "w:cr", "w:sym", "w:noBreakHyphen", "w:softHyphen", "w:ptab", "w:drawing",
    "w:pict", "w:object", "w:footnoteReference", "w:endnoteReference", "w:commentReference",
    "w:separator", "w:continuationSeparator", "mc:AlternateContent"};
// clang-format on

bool isElement(pugi::xml_node node) {
    return node.type() == pugi::node_element;
}

std::size_t atomWidth(pugi::xml_node atom) {
    if (!isElement(atom))
        return 0;
    const char* name = atom.name();
    if (std::strcmp(name, "w:t") == 0)
        return ooxml::utf16Length(atom.child_value());
    if (std::strcmp(name, "w:rPr") == 0)
        return 0;
    return std::any_of(std::begin(kOnePosition), std::end(kOnePosition),
                       [&](const char* n) { return std::strcmp(n, name) == 0; })
               ? 1
               : 0;
}

std::size_t extent(pugi::xml_node node) {
    if (!isElement(node))
        return 0;
    const char* name = node.name();
    std::size_t total = 0;
    if (std::strcmp(name, "w:r") == 0) {
        for (pugi::xml_node atom = node.first_child(); atom; atom = atom.next_sibling()) {
            total += atomWidth(atom);
        }
        return total;
    }
    if (ooxml::isProperty(name))
        return 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        total += extent(child);
    }
    return std::strcmp(name, "w:p") == 0 || std::strcmp(name, "w:tr") == 0 ? total + 1 : total;
}

// A place inside a paragraph: before `before` in `parent` (at its end when empty),
// with the runs of the characters on either side.
struct Point {
    pugi::xml_node parent;
    pugi::xml_node before;
    pugi::xml_node previousRun;
    pugi::xml_node nextRun;
};

// Finds the place of paragraph offset `offset`: before the first character at or
// after it, so after the markers that stand there. A text it falls inside is split.
bool pointIn(pugi::xml_node node, std::size_t offset, std::size_t& at, Point& point) {
    for (pugi::xml_node child : node.children()) {
        if (!isElement(child) || ooxml::isProperty(child))
            continue;
        if (!is(child, "w:r")) {
            if (pointIn(child, offset, at, point))
                return true;
            continue;
        }
        for (pugi::xml_node atom : child.children()) {
            const std::size_t width = atomWidth(atom);
            if (width == 0)
                continue;
            if (at + width <= offset) {
                at += width;
                point.previousRun = child;
                continue;
            }
            point.parent = child;
            point.nextRun = child;
            if (at < offset) {
                const std::string text = atom.child_value();
                const std::size_t cut = ooxml::byteOffset(text, offset - at);
                ooxml::setText(atom, std::string_view(text).substr(0, cut));
                pugi::xml_node rest = child.insert_child_after("w:t", atom);
                ooxml::setText(rest, std::string_view(text).substr(cut));
                point.previousRun = child;
                point.before = rest;
            } else {
                point.before = atom;
            }
            return true;
        }
    }
    return false;
}

Point pointAt(pugi::xml_node paragraph, std::size_t offset) {
    Point point;
    std::size_t at = 0;
    if (!pointIn(paragraph, offset, at, point)) {
        point.parent = paragraph;
        point.before = pugi::xml_node();
    }
    return point;
}

// Splits `node` and its ancestors below `stop` so that the place before `before` in
// `node` becomes a place between two children of `stop`; returns the child of `stop`
// that follows it (empty: the end). Each split element keeps its properties on both
// halves.
pugi::xml_node splitUpTo(pugi::xml_node node, pugi::xml_node before, pugi::xml_node stop) {
    while (node != stop) {
        pugi::xml_node parent = node.parent();
        if (!ooxml::hasContentBefore(node, before)) {
            before = node;
        } else if (!before) {
            before = node.next_sibling();
        } else {
            pugi::xml_node head = parent.insert_child_before(node.name(), node);
            for (pugi::xml_attribute a : node.attributes()) {
                head.append_attribute(a.name()).set_value(a.value());
            }
            for (pugi::xml_node child = node.first_child(); child != before;) {
                pugi::xml_node next = child.next_sibling();
                if (ooxml::isProperty(child)) {
                    head.append_copy(child);
                } else {
                    head.append_move(child);
                }
                child = next;
            }
            before = node;
        }
        node = parent;
    }
    return before;
}

// Moves the content of `from` up to `before` into `to`, which has its properties.
void moveContent(pugi::xml_node from, pugi::xml_node before, pugi::xml_node to) {
    for (pugi::xml_node child = from.first_child(); child && child != before;) {
        pugi::xml_node next = child.next_sibling();
        if (!ooxml::isProperty(child))
            to.append_move(child);
        child = next;
    }
}

// A new paragraph in `parent` before `before` with the properties of `model`, except a
// section break, which stays where it was.
pugi::xml_node paragraphLike(pugi::xml_node model, pugi::xml_node parent, pugi::xml_node before) {
    pugi::xml_node paragraph =
        before ? parent.insert_child_before("w:p", before) : parent.append_child("w:p");
    if (pugi::xml_node pPr = model.child("w:pPr")) {
        paragraph.append_copy(pPr).remove_child("w:sectPr");
    }
    return paragraph;
}

void setValue(pugi::xml_node node, const char* value) {
    pugi::xml_attribute val = node.attribute("w:val");
    if (!val)
        val = node.append_attribute("w:val");
    val.set_value(value);
}

// Appends text to a run: returns the positions it takes.
std::size_t appendText(pugi::xml_node run, std::string_view utf8) {
    std::size_t width = 0;
    std::string pending;
    const auto flush = [&] {
        if (pending.empty())
            return;
        pugi::xml_node last = run.last_child();
        if (last && is(last, "w:t")) {
            pending.insert(0, last.child_value());
            ooxml::setText(last, pending);
        } else {
            ooxml::setText(run.append_child("w:t"), pending);
        }
        width += ooxml::utf16Length(pending);
        pending.clear();
    };
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
    for (auto c = utf8.begin(); c != utf8.end();) {
        if (!control(*c)) {
            const auto text = std::find_if(c, utf8.end(), control);
            pending.append(c, text);
            c = text;
            continue;
        }
        if (*c == '\t' || *c == '\v') {
            flush();
            run.append_child(*c == '\t' ? "w:tab" : "w:br");
            ++width;
        }
        ++c;
    }
    flush();
    return width;
}

bool printable(std::string_view utf8) {
    return std::any_of(utf8.begin(), utf8.end(), [](char c) {
        return c == '\t' || c == '\v' || static_cast<unsigned char>(c) >= 0x20;
    });
}

// Windows-1251 letters to lower case, for names compared without regard to case.
char lowerCp1251(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDF))
        return static_cast<char>(u + 32);
    static constexpr unsigned char kPairs[][2] = {
        {0xA8, 0xB8}, {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
        {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC},
        {0xA5, 0xB4}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& pair : kPairs) {
        if (u == pair[0])
            return static_cast<char>(pair[1]);
    }
    return c;
}

// A Windows-1251 name in lower case: names that differ in case alone give the same key.
std::string nameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = lowerCp1251(c);
    return key;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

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

}  // namespace

std::size_t Story::positionOf(pugi::xml_node node) {
    std::vector<pugi::xml_node> path;
    for (pugi::xml_node n = node; n && n != body_; n = n.parent()) path.push_back(n);
    if (path.empty())
        return 0;
    // Where its block begins, counted on from the landmark when that comes before it.
    const pugi::xml_node block = path.back();
    pugi::xml_node from = body_.first_child();
    std::size_t position = 0;
    if (landmark_.block) {
        pugi::xml_node c = landmark_.block;
        while (c && c != block) c = c.next_sibling();
        if (c) {
            from = landmark_.block;
            position = landmark_.start;
        }
    }
    for (pugi::xml_node c = from; c != block; c = c.next_sibling()) position += extent(c);
    landmark_ = {block, position};

    pugi::xml_node container = block;
    for (auto step = path.rbegin() + 1; step != path.rend(); ++step) {
        for (pugi::xml_node c = container.first_child(); c != *step; c = c.next_sibling()) {
            position += is(container, "w:r") ? atomWidth(c) : extent(c);
        }
        container = *step;
    }
    return position;
}

pugi::xml_node Story::bookmark(std::string_view name) {
    // Indexed once, in document order: the first of a name wins. Edits move bookmarks
    // but never make or remove one.
    if (!bookmarksIndexed_) {
        bookmarksIndexed_ = true;
        for (pugi::xml_node node = body_.first_child(); node;) {
            if (is(node, "w:bookmarkStart")) {
                const std::string_view utf8 = node.attribute("w:name").value();
                // UTF-8 and Windows-1251 agree on ASCII names, the usual kind.
                bookmarks_.try_emplace(
                    nameKey(isAscii(utf8) ? std::string(utf8) : cp1251::fromUtf8(utf8)), node);
            }
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node != body_ && !node.next_sibling()) node = node.parent();
            node = node != body_ ? node.next_sibling() : pugi::xml_node();
        }
    }
    const auto found = bookmarks_.find(nameKey(name));
    return found != bookmarks_.end() ? found->second : pugi::xml_node();
}

bool Story::locateIn(pugi::xml_node container, std::size_t position, std::size_t& at,
                     Spot& spot) const {
    for (pugi::xml_node child : container.children()) {
        const std::size_t size = extent(child);
        if (is(child, "w:p")) {
            if (position < at + size) {
                spot = {child, position > at ? position - at : 0, at};
                return true;
            }
        } else if (size > 0 && position < at + size) {
            std::size_t inner = at;
            if (locateIn(child, position, inner, spot))
                return true;
        }
        at += size;
    }
    return false;
}

Story::Spot Story::appendParagraph(std::size_t length) {
    for (pugi::xml_node child = body_.last_child(); child; child = child.previous_sibling()) {
        if (is(child, "w:p")) {
            const std::size_t size = extent(child);
            landmark_ = {child, length - size};
            return {child, size - 1, length - size};
        }
        if (isElement(child) && !is(child, "w:sectPr"))
            break;
    }
    pugi::xml_node section = body_.child("w:sectPr");
    pugi::xml_node paragraph =
        section ? body_.insert_child_before("w:p", section) : body_.append_child("w:p");
    landmark_ = {paragraph, length};
    return {paragraph, 0, length};
}

Story::Spot Story::locate(std::size_t position) {
    pugi::xml_node block = body_.first_child();
    std::size_t at = 0;
    if (landmark_.block && position >= landmark_.start) {
        block = landmark_.block;
        at = landmark_.start;
    } else if (landmark_.block && landmark_.start - position < position) {
        // Nearer the landmark than the start: step back to the block it lies in.
        block = landmark_.block;
        at = landmark_.start;
        while (at > position && block.previous_sibling()) {
            block = block.previous_sibling();
            at -= std::min(at, extent(block));
        }
    }
    for (; block; block = block.next_sibling()) {
        const std::size_t size = extent(block);
        Spot spot;
        if (is(block, "w:p")) {
            if (position < at + size) {
                // A position between blocks (an end-of-row mark) counts as the next start.
                landmark_ = {block, at};
                return {block, position > at ? position - at : 0, at};
            }
        } else if (size > 0 && position < at + size) {
            std::size_t inner = at;
            if (locateIn(block, position, inner, spot)) {
                landmark_ = {block, at};
                return spot;
            }
        }
        at += size;
    }
    // Past the end: the end of the last paragraph (one is added after a last table).
    return appendParagraph(at);
}

std::size_t Story::insertText(std::size_t position, std::string_view utf8) {
    std::size_t inserted = 0;
    while (true) {
        const auto mark = static_cast<std::size_t>(
            std::find_if(utf8.begin(), utf8.end(), [](char c) { return c == '\r' || c == '\n'; }) -
            utf8.begin());
        inserted += insertPlain(position + inserted, utf8.substr(0, mark));
        if (mark == utf8.size())
            return inserted;
        insertParagraphMark(position + inserted);
        ++inserted;
        const bool pair = utf8[mark] == '\r' && mark + 1 < utf8.size() && utf8[mark + 1] == '\n';
        utf8.remove_prefix(mark + (pair ? 2 : 1));
    }
}

std::size_t Story::insertPlain(std::size_t position, std::string_view utf8) {
    if (!printable(utf8))
        return 0;
    const Spot spot = locate(position);
    const Point point = pointAt(spot.paragraph, spot.offset);

    // Word's rule: new text takes the formatting of the character before it in the
    // paragraph, else of the one after it, else of the paragraph mark.
    pugi::xml_node joined = point.previousRun ? point.previousRun : point.nextRun;
    pugi::xml_node model =
        joined ? joined.child("w:rPr") : spot.paragraph.child("w:pPr").child("w:rPr");

    pugi::xml_node parent = point.parent;
    pugi::xml_node before = point.before;
    if (is(parent, "w:r")) {
        before = splitUpTo(parent, before, parent.parent());
        parent = parent.parent();
    }
    // At the start of a hyperlink or another container the text goes before it.
    while (parent != spot.paragraph && !ooxml::hasContentBefore(parent, before)) {
        before = parent;
        parent = parent.parent();
    }

    pugi::xml_node run =
        before ? parent.insert_child_before("w:r", before) : parent.append_child("w:r");
    pugi::xml_node rPr = model ? run.append_copy(model) : run.append_child("w:rPr");
    rPr.set_name("w:rPr");
    for (const char* revision : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"}) {
        while (rPr.remove_child(revision)) {
        }
    }
    if (!rPr.child("w:rFonts")) {
        styles_.applyFonts(ooxml::runProperty(rPr, "w:rFonts"), rPr, spot.paragraph);
    }
    setValue(ooxml::runProperty(rPr, "w:lang"), "ru-RU");

    // Text added right after text formatted the same joins its run.
    pugi::xml_node previous = run.previous_sibling();
    while (previous && !isElement(previous)) previous = previous.previous_sibling();
    if (previous && is(previous, "w:r") && ooxml::sameElement(previous.child("w:rPr"), rPr)) {
        parent.remove_child(run);
        run = previous;
    }
    return appendText(run, utf8);
}

void Story::insertParagraphMark(std::size_t position) {
    const Spot spot = locate(position);
    const Point point = pointAt(spot.paragraph, spot.offset);
    pugi::xml_node before = splitUpTo(point.parent, point.before, spot.paragraph);
    // The new mark ends the first half; the paragraph's own mark, with its section
    // break, stays at the end of the second.
    pugi::xml_node head = paragraphLike(spot.paragraph, spot.paragraph.parent(), spot.paragraph);
    moveContent(spot.paragraph, before, head);
    if (landmark_.block == spot.paragraph)
        landmark_.block = head;
}

Story::Converted Story::convertToTable(std::size_t start, std::size_t end,
                                       std::string_view separator) {
    // The end first: the landmark is usually right after it, and the start is found from
    // there or from the start of the text.
    const Spot last = locate(end > start ? end - 1 : start);
    const Spot first = end > start ? locate(start) : last;

    std::vector<pugi::xml_node> paragraphs;
    std::vector<pugi::xml_node> markers;
    for (pugi::xml_node node = first.paragraph;; node = node.next_sibling()) {
        if (!node) {
            throw StoryError(
                "The range cannot be converted to a table: it does not lie in one stretch of "
                "paragraphs.");
        }
        if (is(node, "w:p")) {
            paragraphs.push_back(node);
        } else if (isElement(node) && !node.first_child() && !ooxml::isProperty(node)) {
            markers.push_back(node);
        } else if (isElement(node)) {
            throw StoryError(
                "The range cannot be converted to a table: it does not lie in one stretch of "
                "paragraphs.");
        }
        if (node == last.paragraph)
            break;
    }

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
    for (pugi::xml_node marker : markers) parent.insert_move_before(marker, table);
    table.append_child("w:tblPr");
    pugi::xml_node grid = table.append_child("w:tblGrid");
    std::size_t columns = 1;
    std::size_t cuts = 0;
    for (pugi::xml_node paragraph : paragraphs) {
        pugi::xml_node row = table.append_child("w:tr");
        std::size_t cells = 1;
        for (Separator found; !separator.empty() && findSeparator(paragraph, separator, found);
             ++cells, ++cuts) {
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
        columns = std::max(columns, cells);
    }
    // Short rows are padded with empty cells.
    std::size_t padding = 0;
    for (pugi::xml_node row : table.children("w:tr")) {
        const auto cells = static_cast<std::size_t>(
            std::distance(row.children("w:tc").begin(), row.children("w:tc").end()));
        pugi::xml_node model = row.last_child().child("w:p");
        for (std::size_t c = cells; c < columns; ++c, ++padding) {
            paragraphLike(model, appendCell(row), pugi::xml_node());
        }
    }
    layOut(table, grid, columns, textWidth(body_));
    if (parent == body_)
        landmark_ = {table, begin};

    // The table holds the text less its separators, a paragraph mark for each piece cut
    // off and each padding cell, and an end-of-row mark for each row.
    const std::size_t tableEnd =
        oldEnd - cuts * ooxml::utf16Length(separator) + cuts + padding + paragraphs.size();
    return {begin, oldEnd, tableEnd, tableEnd + (after ? extent(after) : 0)};
}

bool Story::setInsertionFontSize(std::size_t position, int halfPoints) {
    const Spot spot = locate(position);
    if (extent(spot.paragraph) != 1)
        return false;
    const std::string value = std::to_string(halfPoints);
    pugi::xml_node rPr = ooxml::markProperties(spot.paragraph);
    setValue(ooxml::runProperty(rPr, "w:sz"), value.c_str());
    setValue(ooxml::runProperty(rPr, "w:szCs"), value.c_str());
    return true;
}

}  // namespace orv::word
