// The yardstick of bench_start: the least a Qt 6 Widgets program does to show
// a window with contents (an application object, one top-level window of the
// editor's default document size holding a line of text, the event loop).
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Untitled 1");
    window.resize(640, 480);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Untitled 1", &window), 0, Qt::AlignLeft | Qt::AlignTop);
    window.show();
    return app.exec();
}
