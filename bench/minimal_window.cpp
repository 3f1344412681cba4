// The yardsticks for the programs' start-up: a Qt Widgets program that shows one window
// and nothing else, either bare, of the size given (`minimal_window WIDTH HEIGHT`; the
// generator splash's, 493 x 442, without), or with the controls a layout file of
// bench/first_windows/ lists and the picture given (`minimal_window LAYOUT [PICTURE]`,
// the lines as bench/win32/yardstick_window.cpp reads them; the `columns`, `fixed`,
// `cellfont` and `cell` lines after a grid's give its column widths, fixed cells and
// texts), so that each program is measured against a bare window and against a window
// showing the same labels, picture and grid texts.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QWidget>

#include <cstdlib>
#include <vector>

namespace {

// A grid drawn by hand: its lines, the fixed cells in their colour and the cells' texts.
class Grid : public QWidget {
public:
    Grid(QWidget* parent, int columns, int rows, int columnWidth, int rowHeight)
        : QWidget(parent), widths_(columns, columnWidth), rows_(rows), rowHeight_(rowHeight) {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        setPalette(colours);
    }

    void setWidths(const QStringList& widths) {
        for (int c = 0; c < widths.size() && c < widths_.size(); ++c)
            widths_[c] = widths[c].toInt();
    }
    void setFixed(int columns, int rows, const QColor& colour) {
        fixedColumns_ = columns;
        fixedRows_ = rows;
        fixedColour_ = colour;
    }
    void setCell(int column, int row, const QString& text) { cells_.append({column, row, text}); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        std::vector<int> lefts{0};
        for (int width : widths_) lefts.push_back(lefts.back() + width + 1);
        const auto top = [this](int row) { return row * (rowHeight_ + 1); };
        if (fixedColumns_ > 0)
            painter.fillRect(0, 0, lefts[fixedColumns_], height(), fixedColour_);
        if (fixedRows_ > 0)
            painter.fillRect(0, 0, width(), top(fixedRows_), fixedColour_);
        for (const Cell& cell : cells_) {
            if (cell.column >= widths_.size())
                continue;
            const QRect bounds(lefts[cell.column], top(cell.row), widths_[cell.column], rowHeight_);
            painter.save();
            painter.setClipRect(bounds);
            painter.drawText(bounds.left() + 2, bounds.top() + 2 + painter.fontMetrics().ascent(),
                             cell.text);
            painter.restore();
        }
        for (int left : lefts) painter.drawLine(left - 1, 0, left - 1, height());
        for (int r = 1; r <= rows_; ++r) painter.drawLine(0, top(r) - 1, width(), top(r) - 1);
    }

private:
    struct Cell {
        int column;
        int row;
        QString text;
    };
    QList<int> widths_;
    int rows_;
    int rowHeight_;
    int fixedColumns_ = 0;
    int fixedRows_ = 0;
    QColor fixedColour_;
    QList<Cell> cells_;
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
    Grid* grid = nullptr;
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
        // What follows a grid's line describes that grid.
        if (grid != nullptr && kind == "columns") {
            grid->setWidths(words.mid(1));
            continue;
        }
        if (grid != nullptr && kind == "fixed") {
            grid->setFixed(number(1), number(2), QColor(QStringLiteral("#") + words.value(3)));
            continue;
        }
        if (grid != nullptr && kind == "cellfont") {
            grid->setFont(fontOf(number(1), false));
            continue;
        }
        if (grid != nullptr && kind == "cell") {
            grid->setCell(number(1), number(2), rest(3));
            continue;
        }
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
            grid = new Grid(&window, number(5), number(6), number(7), number(8));
            control = grid;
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
