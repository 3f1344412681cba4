#pragma once
// Pictures the windows show, compiled into the program (drawn at build time from
// resources/pictures/*.pic). Link orv_assets and take them by these names, e.g.
// orv::assets::picture(orv::assets::RosterPicture).
//
// Glyphs hold two 16 x 16 images side by side (32 x 16): normal, then disabled.

#include <string_view>
#include <vector>

#include "platform/ui/picture.h"

namespace orv::assets {

// Roster editor: the group names window's picture button, 240 x 180, 256 colours.
inline constexpr const char* RosterPicture = "roster_picture.png";
// Roster editor: the splash's emblem, an 81 x 81 JPEG.
inline constexpr const char* SplashEmblem = "splash_emblem.jpg";
// Generator: the selection window's print-settings speed button.
inline constexpr const char* PrintGainGlyph = "glyph_print_gain.png";
// Table editor: the "В память" and "Печать" speed buttons.
inline constexpr const char* StoreGlyph = "glyph_store.png";
inline constexpr const char* PrintGlyph = "glyph_print.png";
// Window and desktop icons, 48 x 48.
inline constexpr const char* GeneratorIcon = "icon_generator.png";
inline constexpr const char* TableEditorIcon = "icon_table_editor.png";
inline constexpr const char* RosterEditorIcon = "icon_roster_editor.png";

// Every name above.
std::vector<std::string_view> all();

// The file's bytes as drawn (PNG or JPEG, as its name says); empty for an unknown name.
std::string_view bytes(std::string_view name);

// The picture, decoded (once per run).
ui::Picture picture(std::string_view name);

}  // namespace orv::assets
