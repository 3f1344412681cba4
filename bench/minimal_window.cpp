// The yardstick for the programs' start-up: a Qt Widgets program that shows one
// window and nothing else, of the size given (`minimal_window WIDTH HEIGHT`; the
// generator splash's, 493 x 442, without), so that each program is measured against
// a bare window of its own first window's size.

#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 493;
    const int height = argc > 2 ? std::atoi(argv[2]) : 442;
    QWidget window;
    window.resize(width, height);
    window.show();
    return application.exec();
}
