// Picture exports of a 1,000-node equation: EPS, PNG at 300 dpi, GIF, JPEG
// and TIFF (at 72 dpi unless named), each from its QNF text.
#include <benchmark/benchmark.h>

#include "drawing/EquationRenderer.h"
#include "export/EpsWriter.h"
#include "export/RasterExports.h"
#include "layout/CEqLayout.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace {

// Times five picture exports of one equation. The equation is built once as a tree of nodes and
// saved as QNF text, and each export starts from that string, not from the tree. One shared loop
// does the timing: a benchmark hands it a callable that takes the text and returns a result with a
// status, an error and the picture's bytes. The small helper here appends one node per character.
void text(CEq* box, const char* s) {
    for (; *s; ++s) eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>(*s)));
}

// The list has to be complete before any cell is filled, because filling adds children to the
// cells and brings in new boxes of the fraction and the root.
void collect_empty_boxes(CEq* n, std::vector<CEq*>& out) {
    if (!n) return;
    if (n->m_Type == EQ_BOX && !n->m_Child) out.push_back(n);
    for (CEq* c = n->m_Child; c; c = c->m_Next) collect_empty_boxes(c, out);
}

// A matrix of cells, each a fraction, a sum and a root: about 1,000 nodes.
const std::string& qnf() {
    // Built on the first call, which run makes before its timing loop, so this work is not
    // measured. The string stays after the local CEqn is gone.
    static const std::string text = [] {
        qndraw::prepare_engine();
        CEqn e;
        CEq* m = eq_make_matrix(8, 9, 1, 1);
        std::vector<CEq*> cells;
        collect_empty_boxes(m, cells);
        for (CEq* cell : cells) {
            // In this initialiser the name text means the static string, so the helper has to be
            // called as ::text. The fraction's first child takes "ab" and the sibling after it
            // takes "c".
            CEq* f = eq_make_vertical_fraction(23);
            ::text(f->m_Child, "ab");
            ::text(f->m_Child->m_Next, "c");
            eq_append_child(cell, f);
            ::text(cell, "+x");
            CEq* r = eq_make_sqrt();
            ::text(r->m_Child, "y");
            eq_append_child(cell, r);
        }
        eq_append_child(e.m_Root, m);
        e.eq_reset_all_array(e.m_Root);
        return e.eq_save_all_text();
    }();
    return text;
}

template <typename F>
void run(benchmark::State& state, F f) {
    const std::string& q = qnf();
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = f(q);
        if (!r.ok()) state.SkipWithError(r.error.c_str());
        bytes = r.data.size();
    }
    // A plain counter, not a rate: the size of the last export, shown beside the time so that a
    // change in speed can be set against a change in output size.
    state.counters["bytes"] = double(bytes);
}

void eps(benchmark::State& s) {
    run(s, [](const std::string& q) { return qn::exporter::ExportEpsfFromQnf(q); });
}
void png300(benchmark::State& s) {
    qn::exporter::RasterOptions o;
    o.dpi = 300;
    run(s, [&](const std::string& q) { return qn::exporter::ExportPNG(q, o); });
}
void gif(benchmark::State& s) {
    run(s, [](const std::string& q) { return qn::exporter::ExportGif(q); });
}
void jpeg(benchmark::State& s) {
    run(s, [](const std::string& q) { return qn::exporter::ExportJpeg(q); });
}
void tiff(benchmark::State& s) {
    run(s, [](const std::string& q) { return qn::exporter::ExportTIFF(q); });
}

BENCHMARK(eps)->Unit(benchmark::kMillisecond);
BENCHMARK(png300)->Unit(benchmark::kMillisecond);
BENCHMARK(gif)->Unit(benchmark::kMillisecond);
BENCHMARK(jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(tiff)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
