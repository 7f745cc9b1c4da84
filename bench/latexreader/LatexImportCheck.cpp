// The check that goes with the LaTeX import's speed work: imports every
// formula of the three LaTeX corpora (ours, KaTeX's accessibility tests and
// SymPy's parser tests, as bench_latex_peers reads them) as "\[formula\]"
// under a few import settings (each formula read under every setting in
// turn, so that whatever a thread keeps from one read to the next is asked
// for a different setting each time), and writes one line a read: corpus,
// index, setting, whether the import succeeded and a 64-bit FNV-1a hash of
// its QNF text.  Two builds whose outputs are equal imported the same text.
// Run with time() fixed (the information block dates the text).
//
//   latex_import_check [node_modules folder] > digest.txt
//   latex_import_check --text CORPUS INDEX SETTING   (the QNF text itself)

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/readers/CMlLatexReader.h"

#include "bench/peers/PeerCorpora.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char b : bytes) h = (h ^ static_cast<uint8_t>(b)) * 0x100000001b3ull;
    return h;
}

// The settings a read is made under: the defaults, the batch's (no local
// DTD), Windows at the current release, Windows before the style names.
std::vector<st_import_param> Settings() {
    std::vector<st_import_param> all(4);
    all[1].bLocalDTD = 0;
    all[2].iPlatform = 0;
    all[3].iPlatform = 0;
    all[3].iVersion = 351;
    return all;
}

} // namespace

int main(int argc, char** argv) {
    CMlInstallLatexReader();
    const bool text = argc > 1 && std::string(argv[1]) == "--text";
    const std::string modules = !text && argc > 1 ? argv[1] : peers::node_modules();
    const std::vector<std::vector<std::string>> corpora = {peers::non_empty_lines(QN_CORPUS),
                                                           peers::katex_a11y_formulas(modules),
                                                           peers::non_empty_lines(QN_SYMPY_CORPUS)};
    const std::vector<st_import_param> settings = Settings();
    std::string qnf, tex;
    bool block = false;
    if (text) {
        if (argc < 5) return 2;
        const size_t c = std::strtoul(argv[2], nullptr, 10), i = std::strtoul(argv[3], nullptr, 10),
                     s = std::strtoul(argv[4], nullptr, 10);
        if (c >= corpora.size() || i >= corpora[c].size() || s >= settings.size()) return 2;
        const bool ok = ImportFromLatex("\\[" + corpora[c][i] + "\\]", qnf, settings[s], block, tex);
        std::printf("%s\n%s\n", ok ? "ok" : "failed", qnf.c_str());
        return 0;
    }
    for (size_t c = 0; c < corpora.size(); ++c) {
        if (corpora[c].empty()) std::fprintf(stderr, "corpus %zu is empty\n", c);
        for (size_t i = 0; i < corpora[c].size(); ++i)
            for (size_t s = 0; s < settings.size(); ++s) {
                qnf.clear();
                const bool ok = ImportFromLatex("\\[" + corpora[c][i] + "\\]", qnf, settings[s], block, tex);
                std::printf("%zu %zu %zu %s %016llx %zu\n", c, i, s, ok ? "ok" : "failed",
                            static_cast<unsigned long long>(fnv1a(qnf)), qnf.size());
            }
    }
    return 0;
}
