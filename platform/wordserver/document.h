#pragma once
// One open document of the server: the package it was made from, its own copy of the
// main part, its selection and the ranges handed out on it. Ranges are character
// positions (see story.h) that follow the edits as the word processor's do: an
// insertion moves every position after it, and the range that inserts grows over what
// it inserted. Texts in and out are Windows-1251; failures are ole::OleError.
//
// Documents stay open until closed or the program ends, so the main part is parsed only
// while it is edited: a new document starts as the template's text, and one saved, shown or no
// longer active is set aside as its XML text, a fraction of the parsed tree's size; a new
// document only typed into keeps no more than its texts, spliced in at each save. The
// next edit parses it again. A font size set on the selection waits for that parse: a
// document made, shown and never saved is not parsed at all. Its bookmarks are where
// the template's were, moved along by the edits, until a table conversion in their story:
// from then on they are looked up in its text.
//
// Each range lies in one story (story.h): the selection in the body, a bookmark's range
// in the bookmark's own story. The other parts holding stories (headers, footers, notes)
// are parsed when one of their stories is first reached and written out when edited;
// every part no edit reached is saved as the template holds it.

#include <pugixml.hpp>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "package.h"
#include "splice.h"
#include "story.h"

namespace orv::word {

struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t story = 0;  // an index of Package::stories; 0 is the body
};

class Document {
public:
    // `name` is unique in the process ("Документ3"); `origin` is the template's path for
    // messages, empty for a blank document (both Windows-1251).
    Document(std::shared_ptr<const Package> package, std::string name, std::string origin);

    const std::string& name() const { return name_; }

    // A range tracked from now on; the selection is one too.
    std::shared_ptr<Span> addRange(std::size_t start, std::size_t end, std::size_t story = 0);
    const std::shared_ptr<Span>& selection() const { return selection_; }

    void insertAfter(Span& range, std::string_view text);
    void insertParagraphAfter(Span& range);
    void convertToTable(Span& range, std::string_view separator);
    // Where the bookmark of that name begins: its story and position.
    BookmarkPlace bookmarkStart(std::string_view name);
    // The font size set through the selection.
    void setSelectionFontSize(int points);

    // Saves under `fileName` (a DOS path as the programs give it).
    void saveAs(std::string_view fileName);

    // The file it was saved as, while unchanged since; else empty.
    std::filesystem::path savedFile() const;
    // Writes the document as it stands to `file` (a copy: the document stays as it was).
    void writeCopy(const std::filesystem::path& file);
    // Made visible and not shown yet; shown.
    bool due = false;
    bool shown = false;
    // Closed in the word processor: its objects answer no more calls.
    bool closed = false;

    // The .docx bytes of the document as it stands; sets the document aside.
    std::string packageBytes();

    // Keeps the main part as XML text only, until the next edit.
    void setAside();

private:
    // The main part parsed, to read it or to edit it.
    Story& story();
    std::unordered_map<const void*, std::size_t> templateExtents(pugi::xml_node body) const;
    Story& edit();
    void markEdited();
    // Story `index`, parsed as needed; edited, noted as such (its fallback copy, if any,
    // is matched to it by finishEdit).
    Story& storyAt(std::size_t index);
    Story& edit(std::size_t index);
    void finishEdit(std::size_t index);
    // A part other than the main one that holds stories, parsed.
    struct PartCopy {
        pugi::xml_document xml;
        std::vector<pugi::xml_node> roots;
        std::map<std::size_t, Story> stories;  // by root
        bool edited = false;
    };
    PartCopy& partCopy(std::size_t part);
    std::vector<PartText> editedParts() const;
    // The main part's XML; sets the document aside.
    std::string_view mainText();
    // The main part of a new document typed into only, its texts spliced in; nothing
    // where the texts cannot be spliced or the document is not such.
    std::optional<std::string> splicedText() const;
    void shift(std::size_t story, std::size_t at, std::size_t count, const Span* grower);

    std::shared_ptr<const Package> package_;
    pugi::xml_document xml_;
    std::optional<Story> story_;               // while `xml_` holds the main part
    std::map<std::size_t, Story> boxStories_;  // the main part's text boxes, by story, as well
    // Where the blocks of `xml_` lie in the text it was parsed from (held only while
    // parsed: documents stay open).
    std::unique_ptr<BodyLayout> layout_;
    // Font sizes set through the selection since the last parse (position, half points).
    TypingSizes pendingSizes_;
    // Texts typed into the body of a new document not parsed yet: spliced into the
    // template's text whenever it is saved (splice.h), typed through the story when it is
    // parsed. Each with the position it was typed at then, where it begins now and the
    // positions it takes.
    struct Typed {
        TypedText text;  // at its place in the template's body
        std::size_t typedAt;
        std::size_t start;
        std::size_t count;
    };
    std::vector<Typed> typed_;
    // Notes `utf8` typed at `at` of the body for a splice; false when it cannot be.
    bool typeForSplice(std::size_t at, std::string utf8);
    // The template's bookmark starts (Package::bookmarkPlaces), kept where the edits
    // move them, but in the stories a table conversion changed.
    std::vector<BookmarkPlace> bookmarkPlaces_;
    std::set<std::size_t> unfollowed_;
    std::map<std::size_t, std::unique_ptr<PartCopy>> partCopies_;  // by part
    bool edited_ = false;                                          // since it was parsed
    // Its XML as last set aside (empty: the template's); while parsed, what `xml_` was
    // parsed from.
    std::string text_;
    std::string name_;
    std::string origin_;
    std::shared_ptr<Span> selection_;
    std::vector<std::weak_ptr<Span>> ranges_;
    std::filesystem::path savedFile_;
    bool changed_ = true;
};

}  // namespace orv::word
