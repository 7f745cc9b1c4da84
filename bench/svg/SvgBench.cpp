// The SVG of a 1,000-node equation: the document written from the laid-out
// equation's items (without and with the font subsets), and the whole export
// from QNF text (load, layout at 3200 %, items, document).
#include <benchmark/benchmark.h>

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/ExportItems.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"
#include "svg/SvgExport.h"
#include "svg/SvgGenerator.h"

namespace {

int count_nodes(const CEq* n) {
    int k = 0;
    for (; n; n = n->m_Next) k += 1 + count_nodes(n->m_Child);
    return k;
}

// Rows of letters, fractions over letters and radicals (or, without
// radicals, subscripts in their place): about 1,000 nodes.
std::string build_equation(bool radicals) {
    qndraw::prepare_engine();
    CEqn e;
    CEq* box = e.m_Root;
    while (count_nodes(e.m_Root) < 1000) {
        eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, 'k'));
        CEq* f = eq_make_vertical_fraction(23);
        eq_append_child(f->m_Child, eq_create_node_char(EQCHAR_ENGLISH, 'p'));
        eq_append_child(f->m_Child->m_Next, eq_create_node_char(EQCHAR_ENGLISH, 'q'));
        eq_append_child(box, f);
        CEq* r = radicals ? eq_make_sqrt() : eq_make_subscript();
        eq_append_child(r->m_Child, eq_create_node_char(EQCHAR_ENGLISH, 'z'));
        eq_append_child(box, r);
        eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, '='));
    }
    e.eq_reset_all_array(e.m_Root);
    return e.eq_save_all_text();
}

const std::string& equation_qnf() {
    static const std::string text = build_equation(true);
    return text;
}

// The same without radicals: what the writer costs apart from the screen's radical drawer.
const std::string& equation_without_radicals_qnf() {
    static const std::string text = build_equation(false);
    return text;
}

void document(benchmark::State& state, bool fonts, bool radicals = true) {
    const std::string& qnf = radicals ? equation_qnf() : equation_without_radicals_qnf();
    auto e = qndraw::load_equation(qnf, kSvgExportRate, nullptr);
    if (!e) {
        state.SkipWithError("the equation does not load");
        return;
    }
    const std::string web = qn::exporter::qnf_web_data(qnf);
    SvgExportOptions o;
    o.embedFonts = fonts;
    for (auto _ : state) {
        qn::exporter::ExportItems items(e.get());
        items.gather_all();
        svg_generator gen(e.get(), o);
        std::string svg;
        gen.svg_save(e.get(), items.tree(), web, svg);
        benchmark::DoNotOptimize(svg);
    }
    state.counters["nodes"] = count_nodes(e->m_Root);
    // The size of the document written.
    qn::exporter::ExportItems items(e.get());
    items.gather_all();
    svg_generator gen(e.get(), o);
    std::string svg;
    gen.svg_save(e.get(), items.tree(), web, svg);
    state.counters["bytes"] = double(svg.size());
}

void BM_SvgDocument(benchmark::State& state) { document(state, false); }
void BM_SvgDocumentWithFonts(benchmark::State& state) { document(state, true); }
void BM_SvgDocumentNoRadicals(benchmark::State& state) { document(state, false, false); }
void BM_SvgDocumentNoRadicalsWithFonts(benchmark::State& state) { document(state, true, false); }

void BM_SvgFromQnf(benchmark::State& state) {
    const std::string& qnf = equation_qnf();
    SvgExportOptions o;
    o.embedFonts = false;
    for (auto _ : state) benchmark::DoNotOptimize(svg_from_qnf(qnf, o));
}

BENCHMARK(BM_SvgDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgDocumentWithFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgDocumentNoRadicals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgDocumentNoRadicalsWithFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgFromQnf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
