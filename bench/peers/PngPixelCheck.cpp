// The check that goes with the LaTeX to PNG benchmark: converts every
// formula of both corpora (ours and KaTeX's accessibility tests, as
// bench_latex_peers reads them) the way the benchmark does, decodes each PNG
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

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The first argument of every renderA11yString("...") call, unescaped, each
// formula once (the same list as the benchmark's).
std::vector<std::string> katex_tests(const std::string& modules) {
    std::ifstream in(modules + "/katex/contrib/render-a11y-string/test/render-a11y-string-spec.ts");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string call = "renderA11yString(\"";
    std::vector<std::string> formulas;
    for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at)) {
        at += call.size();
        std::string formula;
        bool closed = false;
        for (; at < text.size(); ++at) {
            if (text[at] == '"') {
                closed = true;
                break;
            }
            if (text[at] == '\\' && at + 1 < text.size()) ++at;
            formula += text[at];
        }
        bool seen = false;
        for (const std::string& f : formulas) seen = seen || f == formula;
        if (closed && !formula.empty() && !seen) formulas.push_back(formula);
    }
    return formulas;
}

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
    std::string modules;
    if (argc > 1) {
        modules = argv[1];
    } else if (const char* dir = std::getenv("QN_NODE_MODULES")) {
        modules = dir;
    } else {
        const char* home = std::getenv("HOME");
        modules = std::string(home ? home : "/root") + "/.cache/quillnote/node/node_modules";
    }
    CMlInstallQnfReaders();
    CMlInstallLatexReader();
    qndraw::prepare_engine();
    const std::vector<std::string> ours = lines_of(QN_CORPUS), theirs = katex_tests(modules);
    if (theirs.empty()) std::fprintf(stderr, "no KaTeX test formulas under %s\n", modules.c_str());
    bool ok = !theirs.empty();
    size_t bytes = 0;
    for (size_t i = 0; i < ours.size(); ++i) ok = check("ours", i, ours[i], bytes) && ok;
    for (size_t i = 0; i < theirs.size(); ++i) ok = check("katex", i, theirs[i], bytes) && ok;
    std::fprintf(stderr, "%zu formulas, %zu bytes of PNG\n", ours.size() + theirs.size(), bytes);
    return ok ? 0 : 1;
}
