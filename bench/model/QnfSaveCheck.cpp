// The check that goes with the speed work on the model's save: loads QNF
// texts into equations and saves them again, and writes one line a save
// (source, index, writer setting, whether the text loaded, a 64-bit FNV-1a
// hash of the saved text and its length).  Two builds whose outputs are equal
// saved the same bytes.  The texts are every formula of the three LaTeX
// corpora (ours, KaTeX's accessibility tests and SymPy's parser tests, as
// bench_latex_peers reads them) imported as "\[formula\]", the gallery's
// samples, and the QNF files of the model's, drawing's and recovery's tests
// and of the fuzzers' seed corpora.
//
// Every equation is saved under each writer setting in turn (the defaults,
// the short command names, the compact annotation form, function names left
// to the writer, and the defaults again), so that whatever a thread keeps
// from one save to the next is asked for a different setting each time; the
// whole run is made twice, first with no hooks installed and then with the
// drawing engine's (fonts, layout), as the editor runs.  Run with time()
// fixed (the information block dates the text), e.g. with the LD_PRELOAD
// library of the speed-path round of 2026-12-16 (git history).
//
//   qnf_save_check [node_modules folder] > digest.txt
//   qnf_save_check --text SOURCE INDEX SETTING   (the saved text itself, hooks installed)

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "bench/peers/PeerCorpora.h"
#include "drawing/EquationRenderer.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "tools/render/Gallery.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char b : bytes) h = (h ^ static_cast<uint8_t>(b)) * 0x100000001b3ull;
    return h;
}

struct Source {
    std::string name;
    std::vector<std::string> texts;
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The QNF files of a folder, in name order.
std::vector<std::string> qnf_files(const std::string& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".qnf") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const auto& p : paths) texts.push_back(read_file(p));
    return texts;
}

std::vector<std::string> imported(const std::vector<std::string>& formulas) {
    std::vector<std::string> texts;
    for (const std::string& f : formulas) {
        std::string qnf, tex;
        bool block = false;
        st_import_param param;
        param.bLocalDTD = 0;
        if (!ImportFromLatex("\\[" + f + "\\]", qnf, param, block, tex)) qnf.clear();
        texts.push_back(qnf);
    }
    return texts;
}

std::vector<Source> sources(const std::string& modules) {
    std::vector<Source> all;
    all.push_back({"corpus", imported(peers::non_empty_lines(QN_CORPUS))});
    all.push_back({"katex", imported(peers::katex_a11y_formulas(modules))});
    all.push_back({"sympy", imported(peers::non_empty_lines(QN_SYMPY_CORPUS))});
    Source gallery{"gallery", {}};
    for (const auto& list : {qnrender::template_samples(), qnrender::shape_samples(), qnrender::frame_samples(),
                             qnrender::golden_samples()})
        for (const auto& s : list) gallery.texts.push_back(s.qnf);
    all.push_back(gallery);
    for (const char* folder : {"tests/data/model", "tests/data/drawing", "tests/data/recovery", "fuzz/model/corpus/qnf_load",
                               "fuzz/layout/corpus/qnf_layout", "fuzz/qnfreaders/corpus/qnf_export",
                               "fuzz/drawing/corpus/render_qnf", "fuzz/document/corpus/damaged_qnf", "fuzz/editor/corpus"})
        all.push_back({folder, qnf_files(std::string(QN_SOURCE_DIR) + "/" + folder)});
    return all;
}

enum Setting : int { kDefaults, kShortNames, kCompactAnnotation, kNamesLeftAlone, kDefaultsAgain, kSettings };

// The text saved (whole text, then the content part alone) under a setting;
// nothing when the text does not load.
std::optional<std::string> save(const std::string& qnf, int setting) {
    qn_model::ModelPrefs own = qn_model::prefs();
    if (setting == kShortNames) own.compactQNF = 1;
    if (setting == kNamesLeftAlone) own.autoApplyStyle = static_cast<uint16_t>(own.autoApplyStyle ^ 0x1);
    qn_model::ScopedModelPrefs scope(own);
    CEqn::gUseQNFannoCompact = setting == kCompactAnnotation;
    CEqn eq;
    CEq* root = eq.eq_load(qnf, 0);
    std::optional<std::string> saved;
    if (root) {
        eq.eq_load_style_copy();
        eq.SetContent(root, 0);
        saved = eq.eq_save_all_text();
        *saved += eq.eq_save_content_text();
    }
    CEqn::gUseQNFannoCompact = false;
    return saved;
}

void run(const std::vector<Source>& all, const char* hooks) {
    for (const Source& s : all) {
        if (s.texts.empty()) std::fprintf(stderr, "%s holds no text\n", s.name.c_str());
        for (size_t i = 0; i < s.texts.size(); ++i)
            for (int setting = 0; setting < kSettings; ++setting) {
                const std::optional<std::string> saved = save(s.texts[i], setting);
                std::printf("%s %s %zu %d %s %016llx %zu\n", hooks, s.name.c_str(), i, setting,
                            saved ? "ok" : "failed", static_cast<unsigned long long>(saved ? fnv1a(*saved) : 0),
                            saved ? saved->size() : 0);
            }
    }
}

} // namespace

int main(int argc, char** argv) {
    CMlInstallLatexReader();
    const bool text = argc > 1 && std::string(argv[1]) == "--text";
    const std::string modules = !text && argc > 1 ? argv[1] : peers::node_modules();
    const std::vector<Source> all = sources(modules);
    if (text) {
        if (argc < 5) return 2;
        const std::string name = argv[2];
        const size_t i = std::strtoul(argv[3], nullptr, 10);
        const int setting = std::atoi(argv[4]);
        qndraw::prepare_engine();
        for (const Source& s : all)
            if (s.name == name && i < s.texts.size() && setting >= 0 && setting < kSettings) {
                const std::optional<std::string> saved = save(s.texts[i], setting);
                std::printf("%s\n%s\n", saved ? "ok" : "failed", saved ? saved->c_str() : "");
                return 0;
            }
        return 2;
    }
    run(all, "plain");
    qndraw::prepare_engine();
    run(all, "engine");
    return 0;
}
