#include "font.h"

#include <array>

#include "common/ascii.h"

namespace orv::ui {
namespace {

// The sizes "MS Sans Serif" exists in (8, 10, 12, 14, 18 and 24 points at 96 pixels per
// inch): the character height and the cell height of each.
struct BitmapSize {
    int character;
    int cell;
};
constexpr std::array<BitmapSize, 6> kSansSerifSizes{
    {{11, 13}, {13, 16}, {16, 20}, {19, 24}, {24, 29}, {32, 37}}};

bool isSansSerif(const std::string& name) {
    return FaceKey(name) == "ms sans serif";
}

}  // namespace

std::string FaceKey(std::string_view faceName) {
    return asciiLowered(faceName);
}

int BitmapCharacterHeight(const TFont& font) {
    if (!isSansSerif(font.name))
        return 0;
    // Windows draws a bitmap face in the largest of its sizes that the requested height
    // does not exceed, and never below its smallest one.
    const int height = font.height;
    int character = kSansSerifSizes.front().character;
    for (const BitmapSize& size : kSansSerifSizes) {
        if ((height < 0 ? size.character <= -height : size.cell <= height))
            character = size.character;
    }
    return character;
}

}  // namespace orv::ui
