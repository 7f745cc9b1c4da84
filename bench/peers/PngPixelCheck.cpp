// The check that goes with the LaTeX to PNG benchmark: converts every
// formula of its three corpora (ours, KaTeX's accessibility tests and
// SymPy's parser tests, as bench_latex_peers reads them) the way the benchmark does, decodes each PNG
// with libpng and writes one line a formula: corpus, index, width, height and
// a 64-bit FNV-1a hash of the decoded RGBA pixels, then whether the embedded
// QNF reads back to the very text exported.  Two builds whose outputs are
// equal drew the same pixels and embedded the same equations; the file sizes
// (which may change with the encoders) go to standard error.
//
//   png_pixel_check [node_modules folder] > digest.txt

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/RasterExports.h"

#include "bench/peers/PeerCorpora.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

// One line for a formula; false when any step failed.
bool check(const char* corpus, size_t index, const std::string& latex, size_t& bytes) {
    std::string qnf, tex;
    bool block = false;
    st_import_param param;
    if (!ImportFromLatex("\\[" + latex + "\\]", qnf, param, block, tex)) {
        std::printf("%s %zu import-failed\n", corpus, index);
        return false;
    }
    const qn::exporter::ExportResult r = qn::exporter::ExportPNG(qnf, qn::exporter::RasterOptions());
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> rgba;
    bool decoded = r.error.empty() && png_image_begin_read_from_memory(&img, r.data.data(), r.data.size());
    if (decoded) {
        img.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(img));
        decoded = png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr);
    }
    if (!decoded) {
        std::printf("%s %zu export-failed %s\n", corpus, index, r.error.c_str());
        return false;
    }
    const auto back = qn::exporter::qnf_from_picture_bytes(r.data);
    const bool same = back && *back == qnf;
    bytes += r.data.size();
    std::printf("%s %zu %ux%u %016llx %s\n", corpus, index, img.width, img.height,
                static_cast<unsigned long long>(fnv1a(rgba)), same ? "qnf-same" : "qnf-DIFFERS");
    return same;
}

} // namespace

int main(int argc, char** argv) {
    const std::string modules = argc > 1 ? std::string(argv[1]) : peers::node_modules();
    CMlInstallQnfReaders();
    CMlInstallLatexReader();
    qndraw::prepare_engine();
    const std::vector<std::string> ours = peers::non_empty_lines(QN_CORPUS), theirs = peers::katex_a11y_formulas(modules),
                                   sympy = peers::non_empty_lines(QN_SYMPY_CORPUS);
    if (theirs.empty()) std::fprintf(stderr, "no KaTeX test formulas under %s\n", modules.c_str());
    bool ok = !theirs.empty();
    size_t bytes = 0;
    for (size_t i = 0; i < ours.size(); ++i) ok = check("ours", i, ours[i], bytes) && ok;
    for (size_t i = 0; i < theirs.size(); ++i) ok = check("katex", i, theirs[i], bytes) && ok;
    for (size_t i = 0; i < sympy.size(); ++i) ok = check("sympy", i, sympy[i], bytes) && ok;
    std::fprintf(stderr, "%zu formulas, %zu bytes of PNG\n", ours.size() + theirs.size() + sympy.size(), bytes);
    return ok ? 0 : 1;
}
