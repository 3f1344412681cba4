/*
 * Maps character positions of a story onto its XML tree and edits the tree there. locate turns a
 * position into a paragraph and an offset, and pointAt turns the offset into a place among the
 * nodes, stepping out of fields. splitUpTo then cuts the enclosing elements so that a run or a
 * paragraph mark fits between them. The walks share a landmark, the block where the last one
 * ended, and a table of known block sizes, so an edit calls touch on its block before it changes
 * it. What counts as a position is decided in atomWidth and extent, and the other walks build on
 * these two.
 */
#include "story.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "ooxml.h"
#include "story_tree.h"

namespace orv::word {
namespace {

using ooxml::is;
using tree::extent;
using tree::isElement;
using tree::moveContent;
using tree::paragraphLike;
using tree::splitUpTo;

// Run children that take one position each (w:t takes one per UTF-16 unit).
// clang-format off
constexpr const char* kOnePosition[] = {
    "w:tab", "w:br", "w:cr", "w:sym", "w:noBreakHyphen", "w:softHyphen", "w:ptab", "w:drawing",
    "w:pict", "w:object", "w:footnoteReference", "w:endnoteReference", "w:commentReference",
    "w:separator", "w:continuationSeparator", "mc:AlternateContent"};
// clang-format on

std::size_t atomWidth(pugi::xml_node atom) {
    // Whitespace and comments between the elements take no positions.
    if (!isElement(atom))
        return 0;
    const char* name = atom.name();
    // Counted in UTF-16 units, not bytes or letters: a Cyrillic letter counts 1, a character
    // outside the basic plane counts 2.
    if (std::strcmp(name, "w:t") == 0)
        return ooxml::utf16Length(atom.child_value());
    // Would come out as 0 below as well; answering here spares the search through the list.
    if (std::strcmp(name, "w:rPr") == 0)
        return 0;
    // Names not in the list count 0. Field marks (w:fldChar) and field codes (w:instrText) are
    // among these, so of a complex field just the result takes positions.
    return std::any_of(std::begin(kOnePosition), std::end(kOnePosition),
                       [&](const char* n) { return std::strcmp(n, name) == 0; })
               ? 1
               : 0;
}

}  // namespace

namespace tree {

bool isElement(pugi::xml_node node) {
    return node.type() == pugi::node_element;
}

// Adds up the subtree: a run's children through atomWidth, other elements by recursion. Since
// atomWidth doesn't look inside a drawing, the text of a box anchored in a run is not counted
// here; the drawing counts 1.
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
    // The extra one is the paragraph mark or the end-of-row mark. A paragraph with "abc" and a tab
    // takes 3 + 1 + 1 = 5; a row of two cells with an empty paragraph each takes 1 + 1 + 1 = 3.
    return std::strcmp(name, "w:p") == 0 || std::strcmp(name, "w:tr") == 0 ? total + 1 : total;
}

// Climbs from `node` to `stop`, cutting each element on the way in front of `before`, and returns
// the child of `stop` that the second half begins with, or an empty node when the cut is at the
// end. `stop` must be `node` or an ancestor of it, because the climb ends there and nowhere else.
pugi::xml_node splitUpTo(pugi::xml_node node, pugi::xml_node before, pugi::xml_node stop) {
    while (node != stop) {
        pugi::xml_node parent = node.parent();
        // With no content ahead of the cut there is nothing to split off: the cut moves in front
        // of the whole element, and no empty half is made.
        if (!ooxml::hasContentBefore(node, before)) {
            before = node;
        } else if (!before) {
            // The cut is at the element's end, so it moves behind the element. An empty result
            // here means the end of the parent, which the next round handles the same way.
            before = node.next_sibling();
        } else {
            // The new element takes the first half and the old one keeps the second, so handles to
            // `node` now mean the text after the cut. A run "abcd" cut after "ab" becomes a new
            // run "ab" followed by the old run "cd".
            pugi::xml_node head = parent.insert_child_before(node.name(), node);
            for (pugi::xml_attribute a : node.attributes()) {
                head.append_attribute(a.name()).set_value(a.value());
            }
            for (pugi::xml_node child = node.first_child(); child != before;) {
                pugi::xml_node next = child.next_sibling();
                // Properties are copied, not moved, since both halves need the same formatting.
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

// Moves the children of `from` that stand ahead of `before` to the end of `to`, in their order; an
// empty `before` moves them to the last one. Properties stay behind, because `to` is expected to
// have its own.
void moveContent(pugi::xml_node from, pugi::xml_node before, pugi::xml_node to) {
    for (pugi::xml_node child = from.first_child(); child && child != before;) {
        // Fetched before the move, which gives the child new siblings.
        pugi::xml_node next = child.next_sibling();
        if (!ooxml::isProperty(child))
            to.append_move(child);
        child = next;
    }
}

pugi::xml_node paragraphLike(pugi::xml_node model, pugi::xml_node parent, pugi::xml_node before) {
    pugi::xml_node paragraph =
        before ? parent.insert_child_before("w:p", before) : parent.append_child("w:p");
    if (pugi::xml_node pPr = model.child("w:pPr")) {
        // A w:sectPr in the paragraph properties ends a section at that paragraph; copied along,
        // it would add a second section break.
        paragraph.append_copy(pPr).remove_child("w:sectPr");
    }
    return paragraph;
}

}  // namespace tree

namespace {

// The text boxes below `node`, in document order, fallback copies left out.
void addTextBoxes(pugi::xml_node node, std::vector<pugi::xml_node>& roots) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (!isElement(child) || is(child, "mc:Fallback"))
            continue;
        if (is(child, "w:txbxContent"))
            roots.push_back(child);
        // Goes on inside a box just listed, so a box nested in it becomes a root too, after the
        // outer one.
        addTextBoxes(child, roots);
    }
}

// The text boxes of a fallback or choice branch, in document order.
std::vector<pugi::xml_node> boxesIn(pugi::xml_node branch) {
    std::vector<pugi::xml_node> boxes;
    // Doesn't descend into a box it has found: copying the outer box's content brings the nested
    // ones along.
    const auto walk = [&](auto& self, pugi::xml_node node) -> void {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (is(child, "w:txbxContent")) {
                boxes.push_back(child);
            } else if (isElement(child)) {
                self(self, child);
            }
        }
    };
    walk(walk, branch);
    return boxes;
}

void dropBookmarks(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child;) {
        // Taken first, since the child may be removed below.
        const pugi::xml_node next = child.next_sibling();
        if (is(child, "w:bookmarkStart") || is(child, "w:bookmarkEnd")) {
            node.remove_child(child);
        } else if (isElement(child)) {
            dropBookmarks(child);
        }
        child = next;
    }
}

}  // namespace

std::vector<pugi::xml_node> storyRoots(pugi::xml_node part) {
    std::vector<pugi::xml_node> roots;
    if (is(part, "w:document")) {
        roots.push_back(part.child("w:body"));
    } else if (is(part, "w:footnotes") || is(part, "w:endnotes")) {
        for (pugi::xml_node note : part.children()) {
            if (is(note, "w:footnote") || is(note, "w:endnote"))
                roots.push_back(note);
        }
    } else {
        // A header or footer, or another root element, is itself the story.
        roots.push_back(part);
    }
    // Boxes are gathered from the whole part at once, so in a notes part they follow the last note
    // rather than the note that holds them.
    addTextBoxes(part, roots);
    return roots;
}

void matchFallback(pugi::xml_node root) {
    // The box's choice branch and the fallback beside it hold their boxes in one order.
    pugi::xml_node choice = root.parent();
    while (choice && !is(choice, "mc:Choice")) choice = choice.parent();
    // The box has no second copy, so there is nothing to keep in step.
    if (!choice || !is(choice.parent(), "mc:AlternateContent"))
        return;
    const pugi::xml_node fallback = choice.parent().child("mc:Fallback");
    const std::vector<pugi::xml_node> boxes = boxesIn(choice);
    const std::vector<pugi::xml_node> copies = boxesIn(fallback);
    const auto found = std::find(boxes.begin(), boxes.end(), root);
    // Copies are paired by index, which means something only when both branches hold the same
    // number of boxes. A missing fallback gives an empty list and ends here, as does a box nested
    // in another box of the same branch, which boxesIn does not list.
    if (found == boxes.end() || boxes.size() != copies.size())
        return;
    pugi::xml_node copy = copies[static_cast<std::size_t>(found - boxes.begin())];
    copy.remove_children();
    for (pugi::xml_node child : root.children()) copy.append_copy(child);
    // The bookmarks came along with the copied children; left in, the same names would stand in
    // the part twice.
    dropBookmarks(copy);
}

namespace {

// A place inside a paragraph: before `before` in `parent` (at its end when empty),
// with the runs of the characters on either side.
struct Point {
    pugi::xml_node parent;
    pugi::xml_node before;
    pugi::xml_node previousRun;
    pugi::xml_node nextRun;
};

// The complex fields a walk through a paragraph is inside: how deep, and where the
// outermost one begins (its begin mark's run, and the run of the character before it).
struct FieldWalk {
    // Begin marks seen without their end mark; nested fields raise it above 1.
    int depth = 0;
    pugi::xml_node beginRun;
    pugi::xml_node beginMark;
    // Kept so that text put before the field can take the formatting of the character ahead of it.
    pugi::xml_node runBefore;
};

// The place right before the outermost field the walk is in.
Point beforeField(const FieldWalk& fields) {
    return {fields.beginRun, fields.beginMark, fields.runBefore, fields.beginRun};
}

// Follows a field mark; true for a begin mark.
bool followField(pugi::xml_node atom, pugi::xml_node run, const Point& point, FieldWalk& fields) {
    if (!is(atom, "w:fldChar"))
        return false;
    const std::string_view type = atom.attribute("w:fldCharType").value();
    if (type == "begin") {
        // Just the outermost begin mark is recorded, with the depth set to 1 again; a nested one
        // merely raises the depth. The separate mark changes nothing, so code and result both
        // count as inside.
        if (fields.depth++ == 0)
            fields = {1, run, atom, point.previousRun};
        return true;
    }
    // An end mark without a begin in this walk is ignored, which keeps the depth from going below
    // zero.
    if (type == "end" && fields.depth > 0)
        --fields.depth;
    return false;
}

// Finds the place of paragraph offset `offset`: before the first character at or
// after it, so after the markers that stand there, and before a field that begins
// there or holds it. A text it falls inside is split.
bool pointIn(pugi::xml_node node, std::size_t offset, std::size_t& at, Point& point,
             FieldWalk& fields) {
    for (pugi::xml_node child : node.children()) {
        if (!isElement(child) || ooxml::isProperty(child))
            continue;
        if (!is(child, "w:r")) {
            // `at`, `point` and `fields` are shared with the recursion, so the count and an open
            // field carry on across hyperlinks and other containers.
            if (pointIn(child, offset, at, point, fields))
                return true;
            continue;
        }
        for (pugi::xml_node atom : child.children()) {
            // An outermost field that begins exactly at the offset: the place is before it, even
            // though its marks have no width.
            if (followField(atom, child, point, fields) && at >= offset && fields.depth == 1) {
                point = beforeField(fields);
                return true;
            }
            const std::size_t width = atomWidth(atom);
            if (width == 0)
                continue;
            // This character ends at or before the offset, so the place lies further on. It
            // becomes the latest candidate for the character whose formatting new text takes.
            if (at + width <= offset) {
                at += width;
                point.previousRun = child;
                continue;
            }
            // The character at the offset belongs to a field's result, so the place moves back to
            // where the outermost field begins.
            if (fields.depth > 0) {
                point = beforeField(fields);
                return true;
            }
            point.parent = child;
            point.nextRun = child;
            if (at < offset) {
                // A copy, because setText below replaces the value that child_value points to.
                const std::string text = atom.child_value();
                // Turns UTF-16 units into UTF-8 bytes. With "Hello" starting at 3 and an offset of
                // 5, the cut is 2 units in: the atom keeps "He" and a new w:t after it gets "llo".
                // For Cyrillic text the same 2 units are 4 bytes.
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

// When the walk runs out, the offset is at the paragraph mark: the place is the paragraph's end,
// and previousRun still names the run of the last character.
Point pointAt(pugi::xml_node paragraph, std::size_t offset) {
    Point point;
    std::size_t at = 0;
    FieldWalk fields;
    if (!pointIn(paragraph, offset, at, point, fields)) {
        // A field still open at the paragraph's end goes on in a later one, so the end of this
        // paragraph is inside it too.
        if (fields.depth > 0)
            return beforeField(fields);
        point.parent = paragraph;
        point.before = pugi::xml_node();
    }
    return point;
}

void setValue(pugi::xml_node node, const char* value) {
    pugi::xml_attribute val = node.attribute("w:val");
    if (!val)
        val = node.append_attribute("w:val");
    val.set_value(value);
}

// Appends text to a run: returns the positions it takes.
std::size_t appendText(pugi::xml_node run, std::string_view utf8) {
    // For a run that holds "ab", the text "cd\tef" leaves "abcd", a tab and "ef" in it and returns
    // 5; the "ab" already there is not counted.
    std::size_t width = 0;
    std::string pending;
    const auto flush = [&] {
        if (pending.empty())
            return;
        // Counted before it joins the text already there.
        width += ooxml::utf16Length(pending);
        pugi::xml_node last = run.last_child();
        if (last && is(last, "w:t")) {
            pending.insert(0, last.child_value());
            ooxml::setText(last, pending);
        } else {
            ooxml::setText(run.append_child("w:t"), pending);
        }
        pending.clear();
    };
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
    // negative there and pass for control characters.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
    for (auto c = utf8.begin(); c != utf8.end();) {
        if (!control(*c)) {
            const auto text = std::find_if(c, utf8.end(), control);
            pending.append(c, text);
            c = text;
            continue;
        }
        // Other control characters are skipped without a flush, so the text on both sides of them
        // ends up in one w:t.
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

// Windows-1251 letters to lower case, for names compared without regard to case: one
// look-up per character.
constexpr std::array<unsigned char, 256> kLowerCp1251 = [] {
    std::array<unsigned char, 256> lower{};
    for (int c = 0; c < 256; ++c) {
        // In these two ranges the small letter stands 32 codes after the capital, as 'A' (65) and
        // 'a' (97) do; the pairs below cover letters with other distances.
        const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF);
        lower[c] = static_cast<unsigned char>(upper ? c + 32 : c);
    }
    constexpr unsigned char kPairs[][2] = {{0xA8, 0xB8}, {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A},
                                           {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
                                           {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xAA, 0xBA},
                                           {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& pair : kPairs) lower[pair[0]] = pair[1];
    return lower;
}();

char lowerCp1251(char c) {
    return static_cast<char>(kLowerCp1251[static_cast<unsigned char>(c)]);
}

// Expects Windows-1251, one byte per letter; UTF-8 names must be converted first, as bookmark
// does.
std::string nameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = lowerCp1251(c);
    return key;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Counts the widths of whatever precedes `node`: first the blocks before its own, then, level by
// level, the siblings before it inside the block. The node must lie in this story, since the count
// runs until it meets the node's block. The root itself gives 0.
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
    for (pugi::xml_node c = from; c != block; c = c.next_sibling()) position += blockExtent(c);
    landmark_ = {block, position};

    pugi::xml_node container = block;
    for (auto step = path.rbegin() + 1; step != path.rend(); ++step) {
        for (pugi::xml_node c = container.first_child(); c != *step; c = c.next_sibling()) {
            // Children of a run are measured by atomWidth because extent finds no runs in a w:t
            // and would give 0 for it.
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
        // Walks the tree without recursion: down to the first child, else to the next sibling,
        // else up until an ancestor has one. It starts below the root, so a story that is itself a
        // text box is still searched.
        for (pugi::xml_node node = body_.first_child(); node;) {
            if (is(node, "w:bookmarkStart")) {
                const std::string_view utf8 = node.attribute("w:name").value();
                // UTF-8 and Windows-1251 agree on ASCII names, the usual kind.
                bookmarks_.try_emplace(
                    nameKey(isAscii(utf8) ? std::string(utf8) : cp1251::fromUtf8(utf8)), node);
            }
            // Text boxes are stories of their own; fallback copies are no story at all.
            if (node.first_child() && !is(node, "w:txbxContent") && !is(node, "mc:Fallback")) {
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

std::unordered_map<std::string, std::size_t> Story::bookmarkStarts() {
    // Called for its side effect of building the index; the empty name's result is not used.
    bookmark({});
    std::unordered_map<std::string, std::size_t> starts;
    for (const auto& [key, node] : bookmarks_) starts.emplace(key, positionOf(node));
    return starts;
}

std::string Story::bookmarkKey(std::string_view name) {
    return nameKey(name);
}

// Finds the first paragraph that ends beyond `position`; `at` counts along. False means that the
// position falls on a mark outside the paragraphs, such as the end of a row.
bool Story::locateIn(pugi::xml_node container, std::size_t position, std::size_t& at,
                     Spot& spot) const {
    for (pugi::xml_node child : container.children()) {
        const std::size_t size = extent(child);
        if (is(child, "w:p")) {
            if (position < at + size) {
                // Here `position` can be less than `at` when it fell on an end-of-row mark. With a
                // row of two empty cells at 0, its mark is position 2; the next row's first
                // paragraph begins at 3 and is returned with offset 0.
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

// `length` is the number of positions in the whole story, which locate has just counted.
Story::Spot Story::appendParagraph(std::size_t length) {
    for (pugi::xml_node child = body_.last_child(); child; child = child.previous_sibling()) {
        if (is(child, "w:p")) {
            const std::size_t size = extent(child);
            landmark_ = {child, length - size};
            // One less than the size: the offset right before the paragraph's mark.
            return {child, size - 1, length - size};
        }
        if (isElement(child) && !is(child, "w:sectPr"))
            break;
    }
    // The body's own w:sectPr has to stay its last child, so the new paragraph goes in front of
    // it.
    pugi::xml_node section = body_.child("w:sectPr");
    pugi::xml_node paragraph =
        section ? body_.insert_child_before("w:p", section) : body_.append_child("w:p");
    landmark_ = {paragraph, length};
    return {paragraph, 0, length};
}

Story::Spot Story::locate(std::size_t position) {
    pugi::xml_node block = body_.first_child();
    std::size_t at = 0;
    // Chooses the shortest way: forward from the landmark, back from it, or from the start of the
    // story. With the landmark at 1000, position 900 is 100 away from it and 900 from the start,
    // so the walk steps back.
    if (landmark_.block && position >= landmark_.start) {
        block = landmark_.block;
        at = landmark_.start;
    } else if (landmark_.block && landmark_.start - position < position) {
        // Nearer the landmark than the start: step back to the block it lies in.
        block = landmark_.block;
        at = landmark_.start;
        while (at > position && block.previous_sibling()) {
            block = block.previous_sibling();
            // The counts are unsigned; the smaller of the two keeps `at` from wrapping below zero.
            at -= std::min(at, blockExtent(block));
        }
    }
    for (; block; block = block.next_sibling()) {
        const std::size_t size = blockExtent(block);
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

pugi::xml_node Story::blockOf(pugi::xml_node node) const {
    while (node && node.parent() != body_) node = node.parent();
    return node;
}

// Must run before the edit, as it hands back the block's size from before it. The entry is erased,
// so a caller that can work out the new size has to store it again; otherwise the block is counted
// afresh.
std::optional<std::size_t> Story::touch(pugi::xml_node node) {
    const pugi::xml_node block = blockOf(node);
    if (!block) {
        // Without a block to blame, the whole story counts as changed and no remembered size is
        // kept.
        allTouched_ = true;
        knownExtents_.clear();
        return std::nullopt;
    }
    if (std::find(touched_.begin(), touched_.end(), block) == touched_.end())
        touched_.push_back(block);
    const auto known = knownExtents_.find(block.internal_object());
    if (known == knownExtents_.end())
        return std::nullopt;
    const std::size_t extent = known->second;
    knownExtents_.erase(known);
    return extent;
}

// Replaces the whole table. The sizes are not checked, so each must be what extent gives for that
// block now.
void Story::setKnownExtents(std::unordered_map<const void*, std::size_t> extents) {
    knownExtents_ = std::move(extents);
}

std::size_t Story::blockExtent(pugi::xml_node block) const {
    const auto known = knownExtents_.find(block.internal_object());
    return known != knownExtents_.end() ? known->second : extent(block);
}

bool Story::changed(pugi::xml_node block) const {
    return allTouched_ || std::find(touched_.begin(), touched_.end(), block) != touched_.end();
}

// Cuts the text at line ends and alternates insertPlain and insertParagraphMark. "ab\r\ncd" at 10
// puts "ab" at 10, a mark at 12 and "cd" at 13, and returns 5.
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
        // "\r\n" is consumed as one mark, while "\n\r" gives two.
        const bool pair = utf8[mark] == '\r' && mark + 1 < utf8.size() && utf8[mark + 1] == '\n';
        utf8.remove_prefix(mark + (pair ? 2 : 1));
    }
}

std::size_t Story::insertPlain(std::size_t position, std::string_view utf8) {
    // Leaves before anything is touched: locate may add a paragraph and pointAt may split a text,
    // which is too much for text that would be dropped.
    if (!printable(utf8))
        return 0;
    const Spot spot = locate(position);
    const std::optional<std::size_t> extentBefore = touch(spot.paragraph);
    const Point point = pointAt(spot.paragraph, spot.offset);

    // Word's rule: new text takes the formatting of the character before it in the
    // paragraph, else of the one after it, else of the paragraph mark.
    pugi::xml_node joined = point.previousRun ? point.previousRun : point.nextRun;
    pugi::xml_node model =
        joined ? joined.child("w:rPr") : spot.paragraph.child("w:pPr").child("w:rPr");

    pugi::xml_node parent = point.parent;
    pugi::xml_node before = point.before;
    if (is(parent, "w:r")) {
        // Splits just the run, so the new run can stand between its halves. `model` stays valid,
        // because the original run keeps its properties.
        before = splitUpTo(parent, before, parent.parent());
        parent = parent.parent();
    }
    // At the start of a hyperlink or another container the text goes before it, and
    // anywhere in a simple field: its result is written anew when it is updated.
    while (parent != spot.paragraph && !ooxml::hasContentBefore(parent, before)) {
        before = parent;
        parent = parent.parent();
    }
    // Climbs on to the paragraph even after a match, so with nested simple fields the text goes
    // before the outermost.
    for (pugi::xml_node up = parent; up && up != spot.paragraph; up = up.parent()) {
        if (is(up, "w:fldSimple")) {
            before = up;
            parent = up.parent();
        }
    }

    pugi::xml_node run =
        before ? parent.insert_child_before("w:r", before) : parent.append_child("w:r");
    pugi::xml_node rPr = model ? run.append_copy(model) : run.append_child("w:rPr");
    rPr.set_name("w:rPr");
    // Tracked-change marks belong to the text the formatting was copied from; kept, they would
    // make the new text part of that earlier insertion, deletion or move.
    for (const char* revision : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"}) {
        while (rPr.remove_child(revision)) {
        }
    }
    // Fonts named by the copied properties are left as they are.
    if (!rPr.child("w:rFonts")) {
        styles_.applyFonts(ooxml::runProperty(rPr, "w:rFonts"), rPr, spot.paragraph);
    }
    setValue(ooxml::runProperty(rPr, "w:lang"), "ru-RU");

    // Text added right after text formatted the same joins its run.
    pugi::xml_node previous = run.previous_sibling();
    while (previous && !isElement(previous)) previous = previous.previous_sibling();
    // The comparison comes after the fonts and language are set, since the run of an earlier
    // insertion has them too. That way "ab" and then "cd" typed behind it share one run. A
    // bookmark or another element in between prevents the joining, which keeps the text on its
    // side of the marker.
    if (previous && is(previous, "w:r") && ooxml::sameElement(previous.child("w:rPr"), rPr)) {
        parent.remove_child(run);
        run = previous;
    }
    const std::size_t width = appendText(run, utf8);
    // The text takes its own positions and moves no others: the block's count stays known.
    if (extentBefore)
        knownExtents_[blockOf(spot.paragraph).internal_object()] = *extentBefore + width;
    return width;
}

void Story::insertParagraphMark(std::size_t position) {
    const Spot spot = locate(position);
    // The known size is given up here: the block's content is about to be divided between two
    // paragraphs.
    touch(spot.paragraph);
    const Point point = pointAt(spot.paragraph, spot.offset);
    pugi::xml_node before = splitUpTo(point.parent, point.before, spot.paragraph);
    // The new mark ends the first half; the paragraph's own mark, with its section
    // break, stays at the end of the second.
    pugi::xml_node head = paragraphLike(spot.paragraph, spot.paragraph.parent(), spot.paragraph);
    // With the place at the paragraph's end, `before` is empty: the content moves to the new
    // paragraph, and the old one stays behind with just its mark.
    moveContent(spot.paragraph, before, head);
    // The new paragraph now begins where the old one did. For "abcd" at 10 split at 12, "ab"
    // begins at 10 and "cd" at 13, so the landmark's start fits the new block.
    if (landmark_.block == spot.paragraph)
        landmark_.block = head;
}

bool Story::setInsertionFontSize(std::size_t position, int halfPoints) {
    const Spot spot = locate(position);
    // An extent of 1 is the mark alone, so the paragraph has no text. insertPlain finds no run to
    // join there and copies the mark's properties, which is how the size reaches the typed text.
    if (extent(spot.paragraph) != 1)
        return false;
    touch(spot.paragraph);
    const std::string value = std::to_string(halfPoints);
    pugi::xml_node rPr = ooxml::markProperties(spot.paragraph);
    setValue(ooxml::runProperty(rPr, "w:sz"), value.c_str());
    // The size for complex scripts is a separate property. Both are in half-points, so 24 means 12
    // points.
    setValue(ooxml::runProperty(rPr, "w:szCs"), value.c_str());
    return true;
}

}  // namespace orv::word
