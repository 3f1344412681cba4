#pragma once
// Pictures the windows show, compiled in as Qt resources (drawn at build time from
// installation/pictures/*.pic). Link orv_assets and load them by these paths, e.g.
// QPixmap(orv::assets::RosterPicture).
//
// Glyphs hold two 16 x 16 images side by side (32 x 16): normal, then disabled.

#include <QIcon>
#include <QImage>
#include <QStringList>

namespace orv::assets {

// Roster editor: the group names window's picture button, 240 x 180, 256 colours.
inline constexpr const char* RosterPicture = ":/orvenda/roster_picture.png";
// Roster editor: the splash's emblem, an 81 x 81 JPEG.
inline constexpr const char* SplashEmblem = ":/orvenda/splash_emblem.jpg";
// Generator: the selection window's print-settings speed button.
inline constexpr const char* PrintGainGlyph = ":/orvenda/glyph_print_gain.png";
// Table editor: the "В память" and "Печать" speed buttons.
inline constexpr const char* StoreGlyph = ":/orvenda/glyph_store.png";
inline constexpr const char* PrintGlyph = ":/orvenda/glyph_print.png";
// Window and desktop icons, 48 x 48.
inline constexpr const char* GeneratorIcon = ":/orvenda/icon_generator.png";
inline constexpr const char* TableEditorIcon = ":/orvenda/icon_table_editor.png";
inline constexpr const char* RosterEditorIcon = ":/orvenda/icon_roster_editor.png";

// Every path above.
QStringList all();

// The picture at one of the paths above, decoded in the format its name says: left to
// find the format itself, Qt would load every image plugin it has to ask each one.
QImage picture(const char* path);
// The same picture as an icon.
QIcon icon(const char* path);

}  // namespace orv::assets
