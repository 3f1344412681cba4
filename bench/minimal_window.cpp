// The yardstick for the programs' start-up: a Qt Widgets program that shows one
// window of the generator splash's size and nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(493, 442);
    window.show();
    return application.exec();
}
