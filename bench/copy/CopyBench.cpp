// Copy (Ctrl+A, Ctrl+C) of one long equation as the editor makes it, with the
// default copy preferences and the system clipboard of Qt's offscreen
// platform: the equation pasted as "$$x_{0}^{2}+\frac{a}{b}+...$$" with n, 2n,
// 4n and 8n terms, so that the growth of the copy's time shows row by row;
// then the time another program waits for one picture of that copy (the
// pictures are drawn when asked for).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstdlib>
#include <string>

#include "actions/PasteSource.h"
#include "app/CEqPref.h"
#include "document/CEqDocument.h"
#include "editor/CEqEdit.h"
#include "export/FileFormats.h"
#include "main/Compose.h"
#include "platform/framework/URegistrar.h"
#include "platform/framework/UScrap.h"
#include "ui/PaneClasses.h"

namespace {

void app() {
    static QApplication* a = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillnote-bench";
        static char* argv[] = {name, nullptr};
        auto* q = new QApplication(argc, argv);
        CEqPref::sAutoRecoveryON = 0;
        UScrap::Install(file_formats::ClipboardFlavors());
        qn_compose::ComposeDocumentWindows();
        return q;
    }();
    (void)a;
}

// "$$x_{0}^{2}+\frac{a}{b}+x_{1}^{2}+...$$" with `terms` scripted letters and
// as many fractions.
std::string latex_row(long terms) {
    std::string s = "$$";
    for (long i = 0; i < terms; ++i) {
        if (i) s += '+';
        s += "x_{" + std::to_string(i) + "}^{2}+\\frac{a}{b}";
    }
    return s + "$$";
}

void copy_whole_equation(benchmark::State& state) {
    app();
    const std::string tex = latex_row(state.range(0));
    CEqDocument doc;
    CEqEdit* e = doc.GetEditor();
    UScrap::ClearData();
    UScrap::AddData(qn_actions::kFlavorUTF8, tex);
    if (!e->EPaste()) {
        state.SkipWithError("the equation was not pasted");
        return;
    }
    e->ESelect_All();
    for (auto _ : state) {
        if (!e->ECopy()) {
            state.SkipWithError("the copy failed");
            return;
        }
    }
    state.counters["latex_kB"] = double(tex.size()) / 1000.0;
    state.counters["qnf_kB"] = double(UScrap::GetData(qn_actions::kFlavorQNF).value_or("").size()) / 1000.0;
}
// 1,500 terms is some 37 kB of LaTeX; 12,000 some 300 kB.
BENCHMARK(copy_whole_equation)
    ->Arg(1500)
    ->Arg(3000)
    ->Arg(6000)
    ->Arg(12000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The pictures another program asks for, by the benchmark's second argument.
constexpr const char* kAskedFor[] = {"image/svg+xml", "image/png"};

// Another program's paste of one picture after the copy: the copy itself is
// not timed, the making of the picture asked for is.  A picture that cannot
// be made (a PNG wider than a picture may be) counts as 0 bytes.
void picture_asked_for_after_copy(benchmark::State& state) {
    app();
    const std::string tex = latex_row(state.range(0));
    const QString type = QString::fromLatin1(kAskedFor[state.range(1)]);
    CEqDocument doc;
    CEqEdit* e = doc.GetEditor();
    UScrap::ClearData();
    UScrap::AddData(qn_actions::kFlavorUTF8, tex);
    if (!e->EPaste()) {
        state.SkipWithError("the equation was not pasted");
        return;
    }
    e->ESelect_All();
    qsizetype bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!e->ECopy()) {
            state.SkipWithError("the copy failed");
            return;
        }
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        state.ResumeTiming();
        bytes = data && data->hasFormat(type) ? data->data(type).size() : 0;
    }
    state.SetLabel(kAskedFor[state.range(1)]);
    state.counters["picture_kB"] = double(bytes) / 1000.0;
}
BENCHMARK(picture_asked_for_after_copy)
    ->ArgsProduct({{1500, 3000, 6000, 12000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
