#include "document.h"

#include <algorithm>
#include <new>

#include "atomic_file.h"
#include "common/automation.h"
#include "common/cp1251.h"
#include "common/translation.h"
#include "member_args.h"
#include "ooxml.h"
#include "platform/runtime/paths.h"
#include "viewer.h"

namespace orv::word {
namespace {

using members::failure;

std::string named(const std::filesystem::path& path) {
    return cp1251::fromUtf8(path.string());
}

}  // namespace

Document::Document(std::shared_ptr<const Package> package, std::string name, std::string origin)
    : package_(std::move(package)),
      bookmarkPlaces_(package_->bookmarkPlaces()),
      name_(std::move(name)),
      origin_(std::move(origin)) {
    // A new document opens with the insertion point at its start.
    selection_ = addRange(0, 0);
}

// Pairs the first block with the first extent, the second with the second, and stops at the
// shorter list. The keys are node addresses, good only while this tree lives.
std::unordered_map<const void*, std::size_t> Document::templateExtents(pugi::xml_node body) const {
    // Parsed from the template's text: its blocks, in its order.
    const std::vector<std::size_t>& extents = package_->blockExtents();
    std::unordered_map<const void*, std::size_t> known(extents.size());
    std::size_t i = 0;
    for (pugi::xml_node block = body.first_child(); block && i < extents.size();
         block = block.next_sibling()) {
        known.emplace(block.internal_object(), extents[i++]);
    }
    return known;
}

Story& Document::story() {
    if (!story_) {
        // The text parsed before: the package checked it, or this document wrote it. Only
        // memory can fail.
        const std::string& text = text_.empty() ? package_->mainPartText() : text_;
        if (!parsePart(xml_, text))
            throw std::bad_alloc();
        layout_ = std::make_unique<BodyLayout>(xml_, text);
        const pugi::xml_node body = xml_.child("w:document").child("w:body");
        story_.emplace(body, package_->styles());
        if (text_.empty())
            story_->setKnownExtents(templateExtents(body));
        for (const auto& [position, halfPoints] : pendingSizes_) {
            if (story_->setInsertionFontSize(position, halfPoints))
                markEdited();
        }
        pendingSizes_.clear();
        // Typed in order, where each was typed then.
        for (const Typed& typed : typed_) {
            story_->insertText(typed.typedAt, typed.text.utf8);
            markEdited();
        }
        typed_.clear();
    }
    return *story_;
}

bool Document::typeForSplice(std::size_t at, std::string utf8) {
    if (story_ || !text_.empty() || !spliceable(utf8))
        return false;
    // Where `at` was in the template: each text typed before it takes positions of its
    // own. Typed inside or beside another, it shares that one's place: no splice.
    std::size_t position = at;
    for (const Typed& typed : typed_) {
        if (typed.start + typed.count <= at)
            position -= typed.count;
        if (typed.start <= at && at <= typed.start + typed.count)
            return false;
    }
    const std::size_t count = ooxml::utf16Length(utf8);
    for (Typed& typed : typed_) {
        if (typed.start > at)
            typed.start += count;
    }
    typed_.push_back({{position, std::move(utf8)}, at, at, count});
    return true;
}

void Document::markEdited() {
    edited_ = true;
}

// Marks the document before the caller's edit runs, so an edit that throws halfway is still
// written out by setAside().
Story& Document::edit() {
    Story& text = story();
    markEdited();
    return text;
}

Story& Document::storyAt(std::size_t index) {
    Story& body = story();
    if (index == 0)
        return body;
    const StoryPlace place = package_->stories().at(index);
    if (place.part != 0) {
        PartCopy& copy = partCopy(place.part);
        return copy.stories.try_emplace(place.root, copy.roots.at(place.root), package_->styles())
            .first->second;
    }
    auto found = boxStories_.find(index);
    if (found == boxStories_.end()) {
        const std::vector<pugi::xml_node> roots = storyRoots(xml_.document_element());
        found = boxStories_.try_emplace(index, roots.at(place.root), package_->styles()).first;
    }
    return found->second;
}

Story& Document::edit(std::size_t index) {
    if (index == 0)
        return edit();
    Story& text = storyAt(index);
    const StoryPlace place = package_->stories()[index];
    if (place.part == 0) {
        // A text box of the body: the block that holds it is written out.
        story_->noteChanged(text.root());
        markEdited();
    } else {
        partCopy(place.part).edited = true;
    }
    return text;
}

void Document::finishEdit(std::size_t index) {
    if (index != 0)
        matchFallback(storyAt(index).root());
}

Document::PartCopy& Document::partCopy(std::size_t part) {
    std::unique_ptr<PartCopy>& copy = partCopies_[part];
    if (!copy) {
        copy = std::make_unique<PartCopy>();
        // The package wrote this text; only memory can fail.
        if (!parsePart(copy->xml, package_->storyPartText(part)))
            throw std::bad_alloc();
        copy->roots = storyRoots(copy->xml.document_element());
    }
    return *copy;
}

std::vector<PartText> Document::editedParts() const {
    std::vector<PartText> parts;
    for (const auto& [part, copy] : partCopies_) {
        if (copy->edited)
            parts.push_back({package_->storyParts()[part], serializePart(copy->xml)});
    }
    return parts;
}

void Document::setAside() {
    if (!story_)
        return;
    boxStories_.clear();
    // Unedited, the text it was parsed from still says the same; edited, the blocks the
    // edits left alone still do.
    if (edited_) {
        const Story& story = *story_;
        std::string text = layout_->serializeChanged(
            xml_, text_.empty() ? std::string_view(package_->mainPartText()) : text_,
            [&](pugi::xml_node block) { return story.changed(block); });
        text.shrink_to_fit();
        text_ = std::move(text);
        edited_ = false;
    }
    story_.reset();
    layout_.reset();
    xml_.reset();
}

std::optional<std::string> Document::splicedText() const {
    if (story_ || !text_.empty() || typed_.empty())
        return std::nullopt;
    std::vector<const TypedText*> texts;
    texts.reserve(typed_.size());
    for (const Typed& typed : typed_) texts.push_back(&typed.text);
    return spliceTexts(*package_, pendingSizes_, texts);
}

std::string_view Document::mainText() {
    // New but for its typing sizes: the package has the text that makes.
    if (!story_ && text_.empty() && typed_.empty() && !pendingSizes_.empty())
        return package_->mainPartTextWith(pendingSizes_);
    if (!pendingSizes_.empty() || !typed_.empty())
        story();
    setAside();
    return text_.empty() ? std::string_view(package_->mainPartText()) : std::string_view(text_);
}

std::string Document::packageBytes() {
    // New but for texts typed: spliced into the template's text for each save, where that
    // can be, so the document keeps only its texts.
    if (const std::optional<std::string> spliced = splicedText())
        return package_->write(*spliced, editedParts());
    return package_->write(mainText(), editedParts());
}

std::shared_ptr<Span> Document::addRange(std::size_t start, std::size_t end, std::size_t story) {
    std::erase_if(ranges_, [](const std::weak_ptr<Span>& r) { return r.expired(); });
    auto range = std::make_shared<Span>(Span{start, end, story});
    ranges_.push_back(range);
    return range;
}

void Document::shift(std::size_t story, std::size_t at, std::size_t count, const Span* grower) {
    for (const std::weak_ptr<Span>& weak : ranges_) {
        const std::shared_ptr<Span> range = weak.lock();
        if (!range || range.get() == grower || range->story != story)
            continue;
        if (range->start > at)
            range->start += count;
        if (range->end > at)
            range->end += count;
    }
    for (BookmarkPlace& place : bookmarkPlaces_) {
        if (place.story == story && place.position > at)
            place.position += count;
    }
}

void Document::insertAfter(Span& range, std::string_view text) {
    const std::size_t at = range.end;
    std::string utf8 = cp1251::toUtf8(text);
    std::size_t count = ooxml::utf16Length(utf8);
    // Typed into the body of a new document, the text waits for a splice.
    if (range.story != 0 || !typeForSplice(at, std::move(utf8))) {
        count = edit(range.story).insertText(at, cp1251::toUtf8(text));
        finishEdit(range.story);
    }
    shift(range.story, at, count, &range);
    range.start = std::min(range.start, at);
    range.end = at + count;
    changed_ = true;
}

void Document::insertParagraphAfter(Span& range) {
    const std::size_t at = range.end;
    edit(range.story).insertParagraphMark(at);
    finishEdit(range.story);
    shift(range.story, at, 1, &range);
    range.start = std::min(range.start, at);
    range.end = at + 1;
    changed_ = true;
}

void Document::convertToTable(Span& range, std::string_view separator) {
    Story::Converted done;
    unfollowed_.insert(range.story);
    try {
        done = edit(range.story).convertToTable(range.start, range.end, cp1251::toUtf8(separator));
    } catch (const StoryError& error) {
        throw failure(error.what());
    }
    finishEdit(range.story);
    const auto follow = [&](std::size_t& position) {
        if (position >= done.oldEnd) {
            position = position - done.oldEnd + done.newEnd;
        } else if (position > done.start) {
            position = done.start;
        }
    };
    for (const std::weak_ptr<Span>& weak : ranges_) {
        const std::shared_ptr<Span> other = weak.lock();
        if (!other || other.get() == &range || other->story != range.story)
            continue;
        follow(other->start);
        follow(other->end);
    }
    range = Span{done.start, done.tableEnd, range.story};
    changed_ = true;
}

BookmarkPlace Document::bookmarkStart(std::string_view name) {
    const auto missing = [&] { return failure(members::missingBookmark(name, name_, origin_)); };
    // Edits move bookmarks but never make or remove one: the story of each stays.
    const std::size_t number = package_->bookmarkNumber(Story::bookmarkKey(name));
    if (number == std::string::npos)
        throw missing();
    const BookmarkPlace place = bookmarkPlaces_[number];
    if (!unfollowed_.contains(place.story))
        return place;
    Story& text = storyAt(place.story);
    const pugi::xml_node start = text.bookmark(name);
    if (!start)
        throw missing();
    return {place.story, text.positionOf(start)};
}

void Document::setSelectionFontSize(int points) {
    // A collapsed selection keeps the size for what is typed there. Unparsed, the
    // document takes it at its next parse, before any other edit.
    if (selection_->start == selection_->end) {
        if (!story_ && typed_.empty()) {
            pendingSizes_.emplace_back(selection_->start, points * 2);
        } else if (story().setInsertionFontSize(selection_->start, points * 2)) {
            markEdited();
        }
        changed_ = true;
    }
}

void Document::saveAs(std::string_view fileName) {
    std::filesystem::path file = runtime::hostPath(fileName);
    try {
        writeFileAtomically(file, packageBytes());
    } catch (const WriteError& error) {
        throw failure(members::cannotSave(named(file), error.what()));
    } catch (const PackageError& error) {
        throw failure(members::cannotSave(named(file), error.what()));
    }
    savedFile_ = std::move(file);
    changed_ = false;
}

std::filesystem::path Document::savedFile() const {
    return changed_ ? std::filesystem::path() : savedFile_;
}

void Document::writeCopy(const std::filesystem::path& file) {
    writeFileAtomically(file, packageBytes());
}

}  // namespace orv::word
