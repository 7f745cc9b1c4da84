// The yardstick of bench_start: the least a Qt 6 Widgets program does to show
// a window (an application object, one empty top-level window of the
// editor's default document size, the event loop).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Untitled 1");
    window.resize(640, 480);
    window.show();
    return app.exec();
}
