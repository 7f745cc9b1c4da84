// seven top-level windows of the editor's start sizes, each with one label
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The order counts: with SEVEN_N=3 only the first three open, Untitled 1, Main and User.
    struct S {
        int w, h;
        const char* t;
    } sizes[] = {{720, 479, "Untitled 1"}, {714, 56, "Main"},  {420, 50, "User"},  {342, 330, "Macros"},
                 {312, 330, "Colours"},    {156, 208, "Size"}, {210, 236, "Nudge"}};
    int n = std::getenv("SEVEN_N") ? std::atoi(std::getenv("SEVEN_N")) : 7;
    for (int i = 0; i < n; ++i) {
        auto* w = new QWidget;
        w->setWindowTitle(sizes[i].t);
        w->resize(sizes[i].w, sizes[i].h);
        auto* l = new QVBoxLayout(w);
        l->addWidget(new QLabel(sizes[i].t, w), 0, Qt::AlignLeft | Qt::AlignTop);
        // Steps each window 20 pixels right and down, so the seventh is asked to go to (120, 120).
        w->move(20 * i, 20 * i);
        w->show();
    }
    // By Qt's default the loop ends when the last window is closed.
    return app.exec();
}
