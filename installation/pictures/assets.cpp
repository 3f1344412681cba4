#include "assets.h"

namespace orv::assets {

QStringList all() {
    return {RosterPicture, SplashEmblem,  PrintGainGlyph,  StoreGlyph,
            PrintGlyph,    GeneratorIcon, TableEditorIcon, RosterEditorIcon};
}

}  // namespace orv::assets
