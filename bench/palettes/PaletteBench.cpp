// The palettes' speed goals, under Qt's offscreen platform:
// - every palette picture (36 icons, 36 pop-ups, 989 cells) made from
//   nothing, as at the first start: at most 500 ms;
// - a press on a top button to the pop-up's first painted frame: at most
//   16 ms (the pictures already made, as after the first start).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>

#include "main/Compose.h"
#include "document/CEqFrameWnd.h"
#include "platform/framework/URegistrar.h"
#include "ui/CPopButtonList.h"
#include "ui/PaletteGeometry.h"
#include "ui/PalettePictures.h"
#include "ui/PalettePopup.h"
#include "ui/PaneClasses.h"

namespace {

QApplication& app() {
    static QApplication* a = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench-palettes";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *a;
}

void BM_AllPalettePicturesAtFirstStart(benchmark::State& state) {
    app();
    // The engine's fonts are loaded once per run, before the first start's clock.
    (void)qn_palette::ItemPicture(1, 0, 1.0, qn_palette::kCellPitch - 2);
    for (auto _ : state) {
        qn_palette::PalettePictureSet::ForgetAll();
        const auto& set = qn_palette::PalettePictureSet::ForRatio(1.0);
        set.BuildAll();
        benchmark::DoNotOptimize(&set);
    }
}
BENCHMARK(BM_AllPalettePicturesAtFirstStart)->Unit(benchmark::kMillisecond)->Iterations(3);

// Stops the clock at the pop-up's first paint and closes it.
class FirstPaint : public QObject {
public:
    std::chrono::steady_clock::time_point painted;
    bool seen = false;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen && dynamic_cast<qn_palette::PalettePopup*>(o)) {
            seen = true;
            QTimer::singleShot(0, [o] {
                if (auto* p = dynamic_cast<QWidget*>(o)) p->hide();
            });
            // The paint itself counts: timed when it has run.
            QTimer::singleShot(0, [this] { painted = std::chrono::steady_clock::now(); });
        }
        return false;
    }
};

void BM_PopupToFirstPaintedFrame(benchmark::State& state) {
    app();
    static bool registered = [] {
        URegistrar::RegisterClasses(PaneClasses());
        qn_compose::ComposeDocumentWindows();
        qn_palette::InstallPaletteRows();
        return true;
    }();
    (void)registered;
    CEqFrameWnd* w = CEqFrameWnd::Create(nullptr);
    w->Show();
    QApplication::processEvents();
    qn_palette::PalettePictureSet::ForRatio(w->GetWidget()->devicePixelRatioF()).BuildAll();
    const int palette = int(state.range(0));
    qn_palette::CPopButtonList* row = qn_palette::PaletteRowOf(w, palette);
    QWidget* rw = row->GetWidget();
    const QPoint at = row->ButtonRect(palette % qn_palette::kPalettesPerRow).center();
    FirstPaint watch;
    app().installEventFilter(&watch);
    for (auto _ : state) {
        watch.seen = false;
        const auto start = std::chrono::steady_clock::now();
        QTest::mousePress(rw, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(rw, Qt::LeftButton, Qt::NoModifier, at);
        state.SetIterationTime(std::chrono::duration<double>(watch.painted - start).count());
    }
    app().removeEventFilter(&watch);
    w->DoClose();
    QApplication::processEvents();
}
// The smallest pop-up, a middle one and the largest (the arrows, 96 cells).
BENCHMARK(BM_PopupToFirstPaintedFrame)->Arg(17)->Arg(1)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
