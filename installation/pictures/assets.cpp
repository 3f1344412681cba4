#include "assets.h"

#include <QImageReader>
#include <QPixmap>

namespace orv::assets {

QStringList all() {
    return {RosterPicture, SplashEmblem,  PrintGainGlyph,  StoreGlyph,
            PrintGlyph,    GeneratorIcon, TableEditorIcon, RosterEditorIcon};
}

QImage picture(const char* path) {
    const QString name = QString::fromUtf8(path);
    QImageReader reader(name, name.section(QLatin1Char('.'), -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon icon(const char* path) {
    return QIcon(QPixmap::fromImage(picture(path)));
}

}  // namespace orv::assets
