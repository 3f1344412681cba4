// The yardsticks for the programs' start-up: a Qt Widgets program that shows one window
// and nothing else, either bare, of the size given (`minimal_window WIDTH HEIGHT`; the
// generator splash's, 493 x 442, without), or with the controls a layout file of
// bench/first_windows/ lists and the picture given (`minimal_window LAYOUT [PICTURE]`,
// the lines as bench/win32/yardstick_window.cpp reads them), so that each program is
// measured against a bare window and against a window showing the same labels and
// picture.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QWidget>

#include <cstdlib>

namespace {

// A grid's lines, drawn.
class GridLines : public QWidget {
public:
    GridLines(QWidget* parent, int columns, int rows, int columnWidth, int rowHeight)
        : QWidget(parent),
          columns_(columns),
          rows_(rows),
          columnWidth_(columnWidth),
          rowHeight_(rowHeight) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int c = 0; c <= columns_; ++c)
            painter.drawLine(c * columnWidth_, 0, c * columnWidth_, height());
        for (int r = 0; r <= rows_; ++r)
            painter.drawLine(0, r * rowHeight_, width(), r * rowHeight_);
    }

private:
    int columns_;
    int rows_;
    int columnWidth_;
    int rowHeight_;
};

QFont fontOf(int height, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(height < 0 ? -height : height * 4 / 5);
    font.setBold(bold);
    return font;
}

void build(QWidget& window, const QString& layoutFile, const QString& pictureFile) {
    QFile file(layoutFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        std::exit(1);
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList words = line.split(' ');
        const auto number = [&](int i) { return i < words.size() ? words[i].toInt() : 0; };
        const auto rest = [&](int from) { return words.mid(from).join(' '); };
        const QString& kind = words[0];
        if (kind == "window") {
            window.resize(number(2), number(3));
            window.setWindowTitle(rest(4));
            if (words.value(1) == "popup")
                window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            continue;
        }
        const QRect bounds(number(1), number(2), number(3), number(4));
        QWidget* control = nullptr;
        if (kind == "image") {
            auto* image = new QLabel(&window);
            image->setPixmap(QPixmap(pictureFile));
            image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            control = image;
        } else if (kind == "label") {
            auto* label = new QLabel(rest(7), &window);
            label->setFont(fontOf(number(5), number(6) != 0));
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            control = label;
        } else if (kind == "button") {
            control = new QPushButton(rest(5), &window);
        } else if (kind == "grid") {
            control = new GridLines(&window, number(5), number(6), number(7), number(8));
        }
        if (control != nullptr)
            control->setGeometry(bounds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool isNumber = false;
    first.toInt(&isNumber);
    if (argc > 1 && !isNumber) {
        build(window, first, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    } else {
        window.resize(argc > 2 ? std::atoi(argv[1]) : 493, argc > 2 ? std::atoi(argv[2]) : 442);
    }
    window.show();
    return application.exec();
}
