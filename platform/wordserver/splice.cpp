/*
 * Puts typed text into the main part by copying bytes of the stored XML around it, so the part is
 * parsed and serialized only when a place is first used. workOut types a marker into a parsed copy
 * and keeps the bytes that changed on either side of it. Package::spliceAt stores that result by
 * sizes and position, and spliceTexts joins the stored splices with the escaped texts in one
 * forward pass. A null splice or an empty optional means the text cannot be made this way.
 */
#include "splice.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "story.h"

namespace orv::word {
namespace {

// Typed where the splice is worked out: a private-use character, in no template's text.
constexpr std::string_view kMarker = "\xEE\x80\x80";  // U+E000

// Whether `utf8` holds a character XML character data must escape; most texts do not.
bool needsEscaping(std::string_view utf8) {
    return std::memchr(utf8.data(), '&', utf8.size()) != nullptr ||
           std::memchr(utf8.data(), '<', utf8.size()) != nullptr ||
           std::memchr(utf8.data(), '>', utf8.size()) != nullptr;
}

void appendEscaped(std::string& out, std::string_view utf8) {
    if (!needsEscaping(utf8)) {
        out += utf8;
        return;
    }
    // Runs without a character to escape go in whole.
    std::size_t run = 0;
    // For "a<b" the loop appends "a" and "&lt;" and moves run to 2; the append after it adds "b".
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const char c = utf8[at];
        if (c != '&' && c != '<' && c != '>')
            continue;
        out.append(utf8, run, at - run);
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
        run = at + 1;
    }
    out.append(utf8, run);
}

// The size of `utf8` escaped as appendEscaped escapes it.
std::size_t escapedSize(std::string_view utf8) {
    std::size_t size = utf8.size();
    if (!needsEscaping(utf8))
        return size;
    // Counts what each entity adds to the one byte already counted: "&amp;" four, "&lt;" and
    // "&gt;" three, so "a<b" gives 6.
    for (const char c : utf8) size += c == '&' ? 4 : c == '<' || c == '>' ? 3 : 0;
    return size;
}

// The splice for the marker typed at `position` of `base`, or null.
std::shared_ptr<const TextSplice> workOut(const std::string& base, const Styles& styles,
                                          std::size_t position) {
    // The marker is found again by searching the output, so a base that already holds it would
    // give a false place.
    if (base.find(kMarker) != std::string::npos)
        return nullptr;
    pugi::xml_document xml;
    if (!parsePart(xml, base))
        throw std::bad_alloc();  // the package wrote this text; only memory can fail
    // The layout needs the document as freshly parsed, so it is made before insertText changes the
    // tree.
    const BodyLayout layout(xml, base);
    Story story(xml.child("w:document").child("w:body"), styles);
    try {
        if (story.insertText(position, kMarker) != 1)
            return nullptr;
    } catch (const StoryError&) {
        return nullptr;
    }
    const std::string typed = layout.serializeChanged(
        xml, base, [&](pugi::xml_node block) { return story.changed(block); });
    const std::size_t marker = typed.find(kMarker);
    if (marker == std::string::npos || typed.find(kMarker, marker + 1) != std::string::npos)
        return nullptr;
    // The bytes before and after the change are the base's own; the marker's are in none.
    const std::size_t head = std::min(
        marker, static_cast<std::size_t>(
                    std::mismatch(base.begin(), base.end(), typed.begin(), typed.end()).first -
                    base.begin()));
    std::size_t tail = 0;
    // The first bound keeps the common end from overlapping the common start, so `to` never falls
    // below `from`; the second keeps it out of the marker.
    while (tail < base.size() - head && tail < typed.size() - marker - kMarker.size() &&
           base[base.size() - 1 - tail] == typed[typed.size() - 1 - tail]) {
        ++tail;
    }
    auto splice = std::make_shared<TextSplice>();
    // If typing turns "<p/>" into "<p><r><t>", the marker and "</t></r></p>", head is 2 and tail
    // is 1: bytes 2 to 3 (the "/") give way to "><r><t>", the text and "</t></r></p".
    splice->from = head;
    splice->to = base.size() - tail;
    splice->before = typed.substr(head, marker - head);
    splice->after =
        typed.substr(marker + kMarker.size(), typed.size() - tail - marker - kMarker.size());
    return splice;
}

}  // namespace

// A null result is stored too, so a refused position is not worked out again. The map owns the
// splice, and later insertions do not move it.
const TextSplice* Package::spliceAt(const TypingSizes& sizes, std::size_t position) const {
    auto found = splices_.find(std::pair<const TypingSizes&, std::size_t>(sizes, position));
    if (found == splices_.end()) {
        found = splices_
                    .emplace(std::make_pair(sizes, position),
                             workOut(mainPartTextWith(sizes), styles_, position))
                    .first;
    }
    return found->second.get();
}

// Refuses empty text and control characters, tabs and line breaks among them. Without the cast,
// bytes of multi-byte characters would count as below 0x20 where char is signed.
bool spliceable(std::string_view utf8) {
    return !utf8.empty() && std::none_of(utf8.begin(), utf8.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20;
    });
}

std::optional<std::string> spliceTexts(const Package& package, const TypingSizes& sizes,
                                       const std::vector<TypedText>& texts) {
    std::vector<const TypedText*> pointed;
    pointed.reserve(texts.size());
    for (const TypedText& text : texts) pointed.push_back(&text);
    return spliceTexts(package, sizes, pointed);
}

// The texts may come in any order; one place without a splice gives up the whole result, and no
// texts give the base unchanged.
std::optional<std::string> spliceTexts(const Package& package, const TypingSizes& sizes,
                                       const std::vector<const TypedText*>& texts) {
    struct Placed {
        const TextSplice* splice;
        const std::string* utf8;
    };
    std::vector<Placed> placed;
    std::size_t size = 0;
    placed.reserve(texts.size());
    for (const TypedText* text : texts) {
        const TextSplice* splice = package.spliceAt(sizes, text->position);
        if (splice == nullptr)
            return std::nullopt;
        placed.push_back({splice, &text->utf8});
        // An upper bound, as the base bytes that splices replace are not subtracted.
        size += splice->before.size() + escapedSize(text->utf8) + splice->after.size();
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.splice->from < b.splice->from; });
    const std::string& base = package.mainPartTextWith(sizes);
    std::string out;
    out.reserve(base.size() + size);
    std::size_t copied = 0;
    for (const Placed& p : placed) {
        // After a splice replacing bytes 10 to 20, one from 15 is refused and one from 20 passes;
        // the check also keeps the subtraction below from wrapping.
        if (p.splice->from < copied)
            return std::nullopt;  // two changes meet: the edits must make the part
        out.append(base, copied, p.splice->from - copied);
        out += p.splice->before;
        appendEscaped(out, *p.utf8);
        out += p.splice->after;
        copied = p.splice->to;
    }
    out.append(base, copied, std::string::npos);
    return out;
}

}  // namespace orv::word
