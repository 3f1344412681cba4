#pragma once
// One open document of the server: the package it was made from, its own copy of the
// main part, its selection and the ranges handed out on it. Ranges are character
// positions (see story.h) that follow the edits as the word processor's do: an
// insertion moves every position after it, and the range that inserts grows over what
// it inserted. Texts in and out are Windows-1251; failures are ole::OleError.
//
// Documents stay open until closed or the program ends, so the main part is parsed only
// while it is edited: a new document starts as the template's text, and one saved, shown or no
// longer active is set aside as its XML text, a fraction of the parsed tree's size. The
// next edit parses it again. A font size set on the selection waits for that parse: a
// document made, shown and never saved is not parsed at all. Its bookmarks are where
// the template's were, moved along by the edits, until a table conversion: from then
// on they are looked up in the text.

#include <pugixml.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "package.h"
#include "story.h"

namespace orv::word {

struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
};

class Document {
public:
    // `name` is unique in the process ("Документ3"); `origin` is the template's path for
    // messages, empty for a blank document (both Windows-1251).
    Document(std::shared_ptr<const Package> package, std::string name, std::string origin);

    const std::string& name() const { return name_; }

    // A range tracked from now on; the selection is one too.
    std::shared_ptr<Span> addRange(std::size_t start, std::size_t end);
    const std::shared_ptr<Span>& selection() const { return selection_; }

    void insertAfter(Span& range, std::string_view text);
    void insertParagraphAfter(Span& range);
    void convertToTable(Span& range, std::string_view separator);
    // Where the bookmark of that name begins.
    std::size_t bookmarkStart(std::string_view name);
    // The font size set through the selection.
    void setSelectionFontSize(int points);

    // Saves under `fileName` (a DOS path as the programs give it).
    void saveAs(std::string_view fileName);

    // The file to show: the saved file while unchanged since, else a fresh viewing copy.
    std::filesystem::path fileToShow();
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
    // The main part's XML; sets the document aside.
    std::string_view mainText();
    void shift(std::size_t at, std::size_t count, const Span* grower);

    std::shared_ptr<const Package> package_;
    pugi::xml_document xml_;
    std::optional<Story> story_;  // while `xml_` holds the main part
    // Where the blocks of `xml_` lie in the text it was parsed from (held only while
    // parsed: documents stay open).
    std::unique_ptr<BodyLayout> layout_;
    // Font sizes set through the selection since the last parse (position, half points).
    TypingSizes pendingSizes_;
    // The template's bookmark starts (Package::bookmarkStarts), kept where the edits
    // move them.
    std::vector<std::size_t> bookmarkStarts_;
    bool bookmarksFollowed_ = true;
    bool edited_ = false;  // since it was parsed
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
