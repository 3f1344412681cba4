#pragma once
// Text typed into a new document, spliced into the bytes of its main part rather than
// parsed, edited and written out again: a pick types a few texts at bookmarks and saves.
// For each place typed at, the package works out once how typing there changes its main
// part (a marker typed through Story::insertText, the part written as a save writes it,
// compared with the part as it was); any text then takes the marker's place. A text
// without control characters changes the part the same way whatever it says, so the
// bytes are those the edit and the save would have written.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package.h"

namespace orv::word {

// How the main part changes when text is typed at one place: the bytes [from, to) give
// way to `before`, the text (escaped as XML character data), then `after`.
struct TextSplice {
    std::size_t from = 0;
    std::size_t to = 0;
    std::string before;
    std::string after;
};

// A text typed at a place of the body as the template has it.
struct TypedText {
    std::size_t position = 0;
    std::string utf8;
};

// Whether a text can be spliced in: not empty, no control characters.
bool spliceable(std::string_view utf8);

// mainPartTextWith(sizes) with each text typed at its place; nothing when a place
// cannot be spliced at or two places change the same bytes.
std::optional<std::string> spliceTexts(const Package& package, const TypingSizes& sizes,
                                       const std::vector<const TypedText*>& texts);
std::optional<std::string> spliceTexts(const Package& package, const TypingSizes& sizes,
                                       const std::vector<TypedText>& texts);

}  // namespace orv::word
