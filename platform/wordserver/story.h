#pragma once
// A story of a document as the word processor addresses it: character positions over
// its text, and the edits the programs make through ranges. The main text (the body of
// word/document.xml) is one story; each header, footer, footnote, endnote and text box
// is another, with positions of its own (storyRoots lists them).
//
// Positions count UTF-16 units of text, one for each tab, break or inline object, one
// for each paragraph mark (the last one in a cell is its end-of-cell mark) and one for
// each end-of-row mark, in document order. An edit at a position goes after every
// zero-width marker there (bookmark starts and ends, proofing marks): text inserted where
// a bookmark begins lands inside a bookmark that spans text and after one that is empty,
// and every bookmark keeps its start and end. Text never goes inside a field: at a
// field's start, or inside its code or result, it goes before the field.

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "styles.h"

namespace orv::word {

// An edit the story cannot make; the text says why.
class StoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stories a part holds (its root element given), in document order: its own text
// (the main part's body, a header's or footer's text, or each footnote or endnote of
// the notes parts), then its text boxes. A text box's fallback copy for older readers
// (inside mc:Fallback) is no story: editText keeps it the same as the box.
std::vector<pugi::xml_node> storyRoots(pugi::xml_node part);

// Gives the fallback copy of the text box whose story `root` is (if it has one) the
// box's text, without its bookmarks, so both copies read the same.
void matchFallback(pugi::xml_node root);

class Story {
public:
    // `body` is the story's root: w:body, w:hdr, w:footnote, w:txbxContent, ...
    Story(pugi::xml_node body, const Styles& styles) : body_(body), styles_(styles) {}

    pugi::xml_node root() const { return body_; }
    std::size_t positionOf(pugi::xml_node node);

    // The first w:bookmarkStart named so (Windows-1251, any case); empty when there is none.
    pugi::xml_node bookmark(std::string_view name);
    // Where each bookmark begins (the first of each name), by bookmarkKey of its name.
    std::unordered_map<std::string, std::size_t> bookmarkStarts();
    // A bookmark's name as bookmarkStarts keys it: case does not count.
    static std::string bookmarkKey(std::string_view name);

    // Inserts UTF-8 text at `position` in a run of its own that keeps the formatting of
    // the text it joins, with its fonts made explicit and Russian as its language. Tabs
    // and line breaks ("\v") become their elements, "\r", "\n" and "\r\n" paragraph
    // marks; other control characters are dropped. Returns the positions inserted.
    std::size_t insertText(std::size_t position, std::string_view utf8);

    // Splits the paragraph at `position` with a new paragraph mark there.
    void insertParagraphMark(std::size_t position);

    // Turns the paragraphs of [start, end] into a table: one row per paragraph, one cell
    // per piece between separators (an empty separator: one cell), as many columns as the
    // longest row.
    struct Converted {
        std::size_t start;     // where the paragraphs began and the table begins
        std::size_t oldEnd;    // where the paragraphs ended
        std::size_t tableEnd;  // where the table ends
        std::size_t newEnd;    // where the replaced stretch ends now
    };
    Converted convertToTable(std::size_t start, std::size_t end, std::string_view separator);

    // The font size for text typed at `position`: kept by the mark of an empty paragraph.
    // False when there is none there, and nothing changed.
    bool setInsertionFontSize(std::size_t position, int halfPoints);

    // Whether an edit of this story changed `block`, a child of the body as it was parsed.
    // The others still read as the text they were parsed from, so a save copies that
    // instead of writing them out again (blocks an edit made are written out).
    bool changed(pugi::xml_node block) const;
    // Notes that something inside the block holding `node` changed (a text box of its
    // own, edited through its story).
    void noteChanged(pugi::xml_node node) { touch(node); }

    // The positions blocks of the body take, known beforehand (a template's, worked out
    // once): walks over the text count them without looking inside until an edit
    // changes them. Keyed by the blocks' internal_object().
    void setKnownExtents(std::unordered_map<const void*, std::size_t> extents);

private:
    struct Spot {
        pugi::xml_node paragraph;
        std::size_t offset;
        std::size_t start;  // where the paragraph begins
    };
    // A child of the body and where it begins, from the last walk. The programs edit
    // where they edited last (at the end of a growing range, at the next bookmark), so
    // walks start from here rather than from the start of the text: typing line after
    // line costs the same for the last line as for the first. Edits are made in the
    // block a walk ended in, which leaves its start where it was.
    struct Landmark {
        pugi::xml_node block;
        std::size_t start = 0;
    };
    Spot locate(std::size_t position);
    bool locateIn(pugi::xml_node container, std::size_t position, std::size_t& at,
                  Spot& spot) const;
    Spot appendParagraph(std::size_t length);
    std::size_t insertPlain(std::size_t position, std::string_view utf8);
    // The child of the body that holds `node`.
    pugi::xml_node blockOf(pugi::xml_node node) const;
    // Notes that the block holding `node` changed; returns the positions it took, when
    // known.
    std::optional<std::size_t> touch(pugi::xml_node node);
    std::size_t blockExtent(pugi::xml_node block) const;

    pugi::xml_node body_;
    const Styles& styles_;
    Landmark landmark_;
    bool bookmarksIndexed_ = false;
    std::unordered_map<std::string, pugi::xml_node> bookmarks_;  // by nameKey
    std::vector<pugi::xml_node> touched_;  // blocks changed, few: an edit is local
    bool allTouched_ = false;              // a table conversion moves blocks about
    std::unordered_map<const void*, std::size_t> knownExtents_;  // of blocks not touched
};

}  // namespace orv::word
