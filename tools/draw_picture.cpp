// Build tool: draws a picture from a small text description and saves it.
//
//   draw_picture INPUT OUTPUT [WIDTHxHEIGHT] [--glyph] [--colors N] [--quality Q]
//
// The description draws in its own coordinates ("size W H"); the picture is scaled
// to WIDTHxHEIGHT when given. The format follows OUTPUT's extension (jpg, png, bmp).
// --glyph puts a disabled copy (grey, faded) to the right of the picture, the two
// images a speed button's glyph holds. --colors N reduces to an N-colour palette.
//
// One command per line, "# " starts a comment; colours are #rrggbb, #aarrggbb or
// names; numbers may have decimals:
//   size W H                    background COLOR
//   pen COLOR WIDTH | pen none  brush COLOR | brush none
//   antialias on|off            (shapes and text; off keeps the colours few)
//   rect X Y W H                roundrect X Y W H R
//   ellipse X Y W H             arc X Y W H START SPAN        (degrees)
//   line X1 Y1 X2 Y2            polyline X,Y X,Y ...          polygon X,Y X,Y ...
//   star CX CY OUTER INNER N [ROTATION]
//   text X Y W H SIZE bold|normal TEXT...   (UTF-8, centred in the box, DejaVu Sans)

#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>
#include <QtMath>

#include <cstdio>

namespace {

struct Failure {
    QString text;
};

[[noreturn]] void fail(const QString& where, const QString& text) {
    throw Failure{where + ": " + text};
}

class Drawing {
public:
    Drawing(QString file, QSize output) : file_(std::move(file)), output_(output) {}

    void run(const QStringList& lines) {
        for (int i = 0; i < lines.size(); ++i) {
            line_ = i + 1;
            QString text = lines[i];
            // "# " or a lone "#" starts a comment; "#1f3a93" is a colour.
            for (int c = 0; c < text.size(); ++c) {
                if (text[c] == '#' && (c + 1 == text.size() || text[c + 1].isSpace())) {
                    text.truncate(c);
                    break;
                }
            }
            const QStringList words = text.split(' ', Qt::SkipEmptyParts);
            if (!words.isEmpty())
                command(words, text);
        }
        if (image_.isNull())
            fail(file_, "no size given");
        painter_.end();
    }

    QImage image() const { return image_; }

private:
    [[noreturn]] void error(const QString& text) const {
        fail(file_ + ":" + QString::number(line_), text);
    }

    double number(const QString& word) const {
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (!ok)
            error("not a number: " + word);
        return value;
    }

    QColor colour(const QString& word) const {
        if (!QColor::isValidColorName(word))
            error("not a colour: " + word);
        return QColor::fromString(word);
    }

    QPointF point(const QString& word) const {
        const QStringList xy = word.split(',');
        if (xy.size() != 2)
            error("not a point X,Y: " + word);
        return {number(xy[0]), number(xy[1])};
    }

    QPolygonF points(const QStringList& words) const {
        QPolygonF polygon;
        for (int i = 1; i < words.size(); ++i) polygon << point(words[i]);
        if (polygon.size() < 2)
            error("at least two points needed");
        return polygon;
    }

    void need(const QStringList& words, int count) const {
        if (words.size() < count + 1) {
            error(words[0] + " needs " + QString::number(count) + " values");
        }
    }

    QRectF box(const QStringList& words) const {
        need(words, 4);
        return {number(words[1]), number(words[2]), number(words[3]), number(words[4])};
    }

    void command(const QStringList& w, const QString& line) {
        const QString& name = w[0];
        if (name == "size") {
            need(w, 2);
            if (!image_.isNull())
                error("size given twice");
            const QSizeF design(number(w[1]), number(w[2]));
            const QSize pixels = output_.isValid() ? output_ : design.toSize();
            image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            image_.fill(Qt::transparent);
            painter_.begin(&image_);
            painter_.setRenderHint(QPainter::Antialiasing);
            painter_.setRenderHint(QPainter::TextAntialiasing);
            painter_.scale(pixels.width() / design.width(), pixels.height() / design.height());
            painter_.setPen(Qt::NoPen);
            return;
        }
        if (image_.isNull())
            error("the first command must be size");
        if (name == "background") {
            need(w, 1);
            image_.fill(colour(w[1]));
        } else if (name == "pen") {
            need(w, 1);
            if (w[1] == "none") {
                painter_.setPen(Qt::NoPen);
            } else {
                need(w, 2);
                QPen pen(colour(w[1]), number(w[2]));
                pen.setJoinStyle(Qt::RoundJoin);
                pen.setCapStyle(Qt::RoundCap);
                painter_.setPen(pen);
            }
        } else if (name == "brush") {
            need(w, 1);
            painter_.setBrush(w[1] == "none" ? QBrush(Qt::NoBrush) : QBrush(colour(w[1])));
        } else if (name == "antialias") {
            need(w, 1);
            painter_.setRenderHint(QPainter::Antialiasing, w[1] == "on");
            painter_.setRenderHint(QPainter::TextAntialiasing, w[1] == "on");
        } else if (name == "rect") {
            painter_.drawRect(box(w));
        } else if (name == "roundrect") {
            need(w, 5);
            painter_.drawRoundedRect(box(w), number(w[5]), number(w[5]));
        } else if (name == "ellipse") {
            painter_.drawEllipse(box(w));
        } else if (name == "arc") {
            need(w, 6);
            painter_.drawArc(box(w), qRound(number(w[5]) * 16), qRound(number(w[6]) * 16));
        } else if (name == "line") {
            need(w, 4);
            painter_.drawLine(QPointF(number(w[1]), number(w[2])),
                              QPointF(number(w[3]), number(w[4])));
        } else if (name == "polyline") {
            painter_.drawPolyline(points(w));
        } else if (name == "polygon") {
            painter_.drawPolygon(points(w));
        } else if (name == "star") {
            star(w);
        } else if (name == "text") {
            text(w, line);
        } else {
            error("unknown command " + name);
        }
    }

    void star(const QStringList& w) {
        need(w, 5);
        const QPointF centre(number(w[1]), number(w[2]));
        const double outer = number(w[3]), inner = number(w[4]);
        const int tips = static_cast<int>(number(w[5]));
        const double turn = w.size() > 6 ? number(w[6]) : 0.0;
        if (tips < 2)
            error("a star needs at least two tips");
        QPolygonF polygon;
        for (int i = 0; i < 2 * tips; ++i) {
            const double angle = qDegreesToRadians(turn - 90.0 + i * 180.0 / tips);
            const double radius = i % 2 == 0 ? outer : inner;
            polygon << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
        }
        painter_.drawPolygon(polygon);
    }

    void text(const QStringList& w, const QString& line) {
        need(w, 7);
        QFont font("DejaVu Sans");
        font.setPixelSize(qMax(1, qRound(number(w[5]))));
        font.setBold(w[6] == "bold");
        // The text is the rest of the line after the seventh word, blanks kept.
        QString rest = line.trimmed();
        for (int i = 0; i < 7; ++i) rest = rest.section(' ', 1).trimmed();
        painter_.save();
        painter_.setFont(font);
        painter_.drawText(box(w), Qt::AlignCenter, rest);
        painter_.restore();
    }

    QString file_;
    QSize output_;
    int line_ = 0;
    QImage image_;
    QPainter painter_;
};

// The disabled image of a glyph: grey, faded towards the button face.
QImage disabled(const QImage& normal) {
    QImage grey = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = 128 + qGray(row[x]) / 2;
            row[x] = qRgba(level, level, level, qAlpha(row[x]) * 3 / 4);
        }
    }
    return grey;
}

QImage glyph(const QImage& normal) {
    QImage both(normal.width() * 2, normal.height(), QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, normal);
    painter.drawImage(normal.width(), 0, disabled(normal));
    return both;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool asGlyph = false;
    int colours = 0;
    int quality = 90;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--glyph") {
            asGlyph = true;
        } else if (args[i] == "--colors" && i + 1 < args.size()) {
            colours = args[++i].toInt();
        } else if (args[i] == "--quality" && i + 1 < args.size()) {
            quality = args[++i].toInt();
        } else {
            positional << args[i];
        }
    }
    if (positional.size() < 2 || positional.size() > 3) {
        std::fprintf(stderr, "usage: draw_picture INPUT OUTPUT [WxH] [--glyph] [--colors N]\n");
        return 2;
    }
    const QStringList files = positional.mid(0, 2);
    QSize size;
    if (positional.size() == 3) {
        const QStringList wh = positional[2].split('x');
        size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        if (!size.isValid() || size.isEmpty()) {
            std::fprintf(stderr, "draw_picture: bad size %s\n", qPrintable(positional[2]));
            return 2;
        }
    }
    try {
        QFile input(files[0]);
        if (!input.open(QIODevice::ReadOnly | QIODevice::Text))
            fail(files[0], input.errorString());
        QStringList lines = QTextStream(&input).readAll().split('\n');
        Drawing drawing(files[0], size);
        drawing.run(lines);
        QImage image = drawing.image();
        if (asGlyph)
            image = glyph(image);
        const bool opaque = files[1].endsWith(".jpg") || files[1].endsWith(".bmp") || colours > 0;
        if (opaque) {
            // JPEG, BMP and palette pictures hold no transparency: lay it on white.
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter(&flat).drawImage(0, 0, image);
            image = flat;
        }
        if (colours > 0) {
            image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
            if (image.colorCount() > colours)
                fail(files[1], "more colours than allowed");
        }
        if (!image.save(files[1], nullptr, quality))
            fail(files[1], "cannot be written");
    } catch (const Failure& failure) {
        std::fprintf(stderr, "draw_picture: %s\n", qPrintable(failure.text));
        return 1;
    }
    return 0;
}
