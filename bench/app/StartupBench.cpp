// Start to the first shown document window (preferences read, classes
// registered, menu bar built, a QNF file read, laid out, drawn and its
// window shown), and opening the preferences dialog.  Offscreen platform,
// warm file cache.
#include "app/CEqApp.h"
#include "app/DocumentFactory.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/URegistrar.h"
#include "ui/PaneClasses.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

QApplication& qtApp() {
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        // Every layout's pane classes, as the program registers them.
        URegistrar::RegisterClasses(PaneClasses());
        return made;
    }();
    return *app;
}

fs::path prefsDir() {
    fs::path d = fs::temp_directory_path() / ("qn-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

void closeAll() {
    std::vector<LWindow*> windows = LWindow::WindowOrder();
    for (LWindow* w : windows) delete w;
}

void BM_StartToFirstShownWindow(benchmark::State& state) {
    qtApp();
    fs::path file = fs::path(QN_SOURCE_DIR) / "tests/data/model/worked_example.qnf";
    fs::path dir = prefsDir();
    for (auto _ : state) {
        CEqApp app(dir);
        app.MakeMenuBar();
        app.OpenOrPrintDocuments({file}, false);
        LWindow* w = LWindow::FrontRegularWindow();
        if (!w) state.SkipWithError("no window");
        QApplication::processEvents();
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstShownWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenPreferencesDialog(benchmark::State& state) {
    qtApp();
    CEqApp app(prefsDir());
    app.MakeMenuBar();
    app.MakeNewDocument();
    for (auto _ : state) {
        StDialogHandler handler(1901, &app);
        handler.GetDialog()->Show();
        QApplication::processEvents();
    }
    closeAll();
}
BENCHMARK(BM_OpenPreferencesDialog)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
