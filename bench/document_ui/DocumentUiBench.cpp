// The document window's interactive paths, under Qt's offscreen platform:
// opening a 1,000- and a 100,000-node QNF document into a drawn window, one keystroke
// in a 10,000-node document from the key event to the end of the widget's
// repaint, and the status of the hierarchical font menu with every installed
// family when it opens.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include "foundation/Compiler.h"
#if QN_ADDRESS_SANITIZER
// The address checker's allocator keeps its own count (mallinfo2 does not see it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <fstream>
#include <unistd.h>

#include "actions/CActionMgr.h"
#include "app/AppCommands.h"
#include "app/CEqPref.h"
#include "bench/BenchEquations.h"
#include "document/CEqDocument.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "document/DocumentShell.h"
#include "main/Compose.h"
#include "drawing/EquationRenderer.h"
#include "editor/CEqEdit.h"
#include "editor/EditorTree.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/URegistrar.h"
#include "platform/framework/UStandardFontMenu.h"
#include "ui/PaneClasses.h"

namespace fs = std::filesystem;

namespace {

QApplication& app() {
    static QApplication* a = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillnote-bench";
        static char* argv[] = {name, nullptr};
        auto* q = new QApplication(argc, argv);
        URegistrar::RegisterClasses(PaneClasses());
        CEqPref::sAutoRecoveryON = 0;
        qn_compose::ComposeDocumentWindows();
        return q;
    }();
    return *a;
}

using qnbench::count;

// QNF text of lines of fractions, sums and roots: about `nodes` nodes.
std::string makeQnf(long nodes) {
    qndraw::prepare_engine();
    CEqEdit e;
    CEq* root = qnbench::equation_lines(nodes);
    e.SetContent(root, 1);
    return e.eq_save_all_text();
}

fs::path writeQnf(long nodes) {
    fs::path p = fs::temp_directory_path() /
                 ("qn_bench_doc_" + std::to_string(::getpid()) + "_" + std::to_string(nodes) + ".qnf");
    std::ofstream(p, std::ios::binary) << makeQnf(nodes);
    return p;
}

void closeDocument(CEqDocument* doc) {
    if (CEqFrameWnd* w = DocumentWindow(*doc)) w->ProcessCommand(cmd_Close);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void open_document_to_drawn_window(benchmark::State& state) {
    app();
    fs::path file = writeQnf(state.range(0));
    long nodes = 0;
    for (auto _ : state) {
        CEqDocument* doc = CEqDocument::MakeWindowed(nullptr, &file);
        CEqFrameWnd* w = DocumentWindow(*doc);
        // The window's picture is drawn when the document is installed;
        // the widget's own paint follows.
        w->GetView()->GetWidget()->repaint();
        state.PauseTiming();
        nodes = count(doc->GetEditor()->m_Root);
        closeDocument(doc);
        state.ResumeTiming();
    }
    state.counters["nodes"] = double(nodes);
    fs::remove(file);
}
BENCHMARK(open_document_to_drawn_window)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The parts of the opening: the document alone (read, load, lay out) and
// an empty window made from its layout and shown.
void open_document_without_window(benchmark::State& state) {
    app();
    fs::path file = writeQnf(state.range(0));
    for (auto _ : state) {
        CEqDocument doc(nullptr, &file);
        benchmark::DoNotOptimize(doc.GetEditor()->m_Root);
    }
    fs::remove(file);
}
BENCHMARK(open_document_without_window)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void empty_window_shown(benchmark::State& state) {
    app();
    for (auto _ : state) {
        CEqFrameWnd* w = CEqFrameWnd::Create(nullptr);
        w->Show();
        w->GetView()->GetWidget()->repaint();
        state.PauseTiming();
        w->DoClose();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(empty_window_shown)->Unit(benchmark::kMillisecond);

void keystroke_to_repainted_widget(benchmark::State& state) {
    app();
    fs::path file = writeQnf(state.range(0));
    CEqDocument* doc = CEqDocument::MakeWindowed(nullptr, &file);
    CEqFrameWnd* w = DocumentWindow(*doc);
    QWidget* v = w->GetView()->GetWidget();
    CEqEdit* e = doc->GetEditor();
    // The caret at the end of the last line.
    e->m_CurrentBox = qn_editor::ed_last_child(e->m_Root);
    e->m_CurrentNode = qn_editor::ed_last_child(e->m_CurrentBox);
    e->ed_after_move();
    w->GetView()->UpdateAfterEdit();
    for (auto _ : state) {
        QTest::keyClick(v, 'z');
        v->repaint();
    }
    state.counters["nodes"] = double(count(e->m_Root));
    e->m_EdFlags = 0; // closing asks nothing
    closeDocument(doc);
    fs::remove(file);
}
BENCHMARK(keystroke_to_repainted_widget)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Heap growth of a long session of typing through the document window: keys
// of letters, digits and operators, the document emptied (Select All,
// Delete) every 2,000 keys, 100,000 keys in all.  Reports the heap in use
// per key typed after the first round, and what stays per key once the undo
// history is cleared: the history's share is the difference, a leak stays.
// The second argument 0 runs without the history's byte budget (the depth
// alone bounds it, as before the budget).
// (Under the address checker, what its allocator counts as handed out.)
long heapInUse() {
#if QN_ADDRESS_SANITIZER
    return long(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = ::mallinfo2();
    return long(m.uordblks + m.hblkhd);
#endif
}

void typing_session_heap_growth(benchmark::State& state) {
    app();
    const long keys = state.range(0);
    constexpr long kRound = 2000;
    static const char kKeys[] = "abcxyz12+-=ab3cd";
    CEqDocument* doc = CEqDocument::MakeWindowed(nullptr, nullptr);
    CEqFrameWnd* w = DocumentWindow(*doc);
    QWidget* v = w->GetView()->GetWidget();
    CEqEdit* e = doc->GetEditor();
    if (state.range(1) == 0) e->m_ActionMgr->SetByteBudget(0);
    auto round = [&](long n) {
        for (long i = 0; i < n; ++i) {
            QTest::keyClick(v, kKeys[i % (sizeof kKeys - 1)]);
            if ((i & 63) == 63) QApplication::processEvents();
        }
        w->ProcessCommand(cmd_SelectAll);
        QTest::keyClick(v, Qt::Key_Delete);
        QApplication::processEvents();
    };
    long grown = 0, kept = 0, steps = 0;
    std::size_t held = 0;
    for (auto _ : state) {
        round(kRound); // the first round sets up what every session has
        ::malloc_trim(0);
        const long before = heapInUse();
        for (long typed = kRound; typed < keys; typed += kRound) round(kRound);
        ::malloc_trim(0);
        grown = heapInUse() - before;
        steps = long(e->m_ActionMgr->GetUndoCount());
        held = e->m_ActionMgr->GetHeldBytes();
        e->m_ActionMgr->Clear();
        ::malloc_trim(0);
        kept = heapInUse() - before;
    }
    const double counted = double(keys - kRound);
    state.counters["bytes_per_key"] = double(grown) / counted;
    state.counters["bytes_per_key_without_undo"] = double(kept) / counted;
    state.counters["undo_steps"] = double(steps);
    state.counters["undo_bytes"] = double(held);
    e->m_EdFlags = 0;
    closeDocument(doc);
}
BENCHMARK(typing_session_heap_growth)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

// Opening the font menu and each of its submenus once: the status of every
// item, for a current font that no item names (every submenu is searched)
// and one named by the last face item.
void font_menu_status_pass(benchmark::State& state) {
    app();
    const std::int16_t savedOption = CEqPref::sFontMenuOption;
    CEqPref::sFontMenuOption = 1;
    LMenuBar bar(128);
    LMenu* font = bar.FetchMenu(kFontMenuID);
    const int submenus = CreateStandardFontMenu(*font, bar, kFirstFontSubmenuID, kFontMenuHierarchical);
    std::vector<LMenu*> menus{font};
    long items = font->CountItems();
    for (int i = 1; i <= font->CountItems(); ++i)
        if (LMenu* sub = font->GetSubMenu(i)) {
            menus.push_back(sub);
            items += sub->CountItems();
        }
    CEqFrameWnd* w = CEqFrameWnd::Create(nullptr);
    w->Show();
    CEqEdit* e = w->GetEditor();
    LMenu* last = menus.back();
    const std::string lastFace = last->GetItemData(last->CountItems());
    const std::string names[] = {"No Such Font Bold", lastFace};
    long pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e->m_CurrentFontName = HString(names[pass++ % 2].c_str());
        state.ResumeTiming();
        for (LMenu* m : menus) bar.UpdateMenu(*m);
    }
    long marked = 0;
    for (LMenu* m : menus)
        for (int i = 1; i <= m->CountItems(); ++i) marked += m->GetItemMark(i) == kCheckMark;
    state.counters["marked"] = double(marked);
    state.counters["families"] = double(font->CountItems());
    state.counters["submenus"] = double(submenus);
    state.counters["items"] = double(items);
    w->DoClose();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CEqPref::sFontMenuOption = savedOption;
}
BENCHMARK(font_menu_status_pass)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
