// Every QNF fixture of the model lays out, fully and incrementally alike; the
// model's fuzz corpus, and damaged copies of it, lay out without a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "LayoutTestSupport.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "tests/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// Binary mode hands the loader the file's bytes unchanged, line endings included. A file that
// cannot be opened comes back as an empty string, not as an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The order of a directory listing is unspecified, so the paths are sorted: the fuzz test draws
// from one random stream across files, and another order would damage each file differently. A
// missing folder gives an empty list, which the tests reject with their ASSERT_FALSE.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    if (!fs::exists(dir)) return out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Loads a text and lays it out; false when the text does not load.
bool loadAndLayOut(const std::string& text, std::string& diff) {
    CEqn eqn;
    CEq* tree = eqn.eq_load(text, 0);
    if (!tree) return false;
    eqn.eq_load_style_copy();
    eqn.SetContent(tree, 0);
    CEqLayout lay(eqn);
    lay.eq_calc_all(eqn.m_Root);
    CEq* copy = lt::cloneTree(eqn.m_Root);
    lay.eq_calc_all(copy);
    // The first layout after the load equals a second one, and a fresh copy's.
    lay.eq_calc_all(eqn.m_Root);
    diff = lt::geometryDiff(eqn.m_Root, copy);
    // With QN_LAYOUT_DUMP set in the environment, a mismatch prints both trees to stderr, the
    // equation's first.
    if (!diff.empty() && getenv("QN_LAYOUT_DUMP"))
        fprintf(stderr, "%s\n=====\n%s\n", lt::dumpTree(eqn.m_Root).c_str(), lt::dumpTree(copy).c_str());
    eq_dispose_all(copy);
    return true;
}

TEST(FixtureLayout, ModelFixturesLayOutWithTheFakeAndTheRealMetrics) {
    auto files = filesIn(fs::path(qntest::TestDataDir()) / "model");
    ASSERT_FALSE(files.empty());
    for (bool fake : {true, false}) {
        qnlayout::FakeMetrics fm;
        // A null source selects the real metrics for the second pass. The fake is declared before
        // the scope, so it outlives its use there.
        qnlayout::ScopedMetrics scope(fake ? &fm : nullptr);
        for (const auto& f : files) {
            if (f.extension() != ".qnf") continue;
            std::string diff;
            bool loaded = false;
            EXPECT_NO_THROW(loaded = loadAndLayOut(readFile(f), diff)) << f;
            EXPECT_TRUE(loaded) << f;
            EXPECT_EQ(diff, "") << f;
        }
    }
}

TEST(FixtureLayout, FuzzCorpusAndDamagedCopiesLayOutWithoutCrash) {
    qnlayout::FakeMetrics fm;
    qnlayout::ScopedMetrics scope(&fm);
    auto files = filesIn(fs::path(qntest::SourceDir()) / "fuzz" / "model" / "corpus" / "qnf_load");
    ASSERT_FALSE(files.empty());
    std::mt19937 rng(42);
    int laidOut = 0;
    for (const auto& f : files) {
        std::string text = readFile(f);
        std::vector<std::string> variants{text};
        // Ten copies of each kind of damage. An empty text gets none, since v.size() - 1 would
        // wrap around.
        for (int i = 0; i < 40 && !text.empty(); ++i) {
            std::string v = text;
            size_t at = std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng);
            switch (i % 4) {
            case 0: v.resize(at); break;
            case 1: v[at] = static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng)); break;
            // Repeats up to 40 bytes from halfway to the cut: in a 50-byte text with at = 40, the
            // 30 bytes from 20 on.
            case 2: v.insert(at, v.substr(at / 2, std::min<size_t>(40, v.size() - at / 2))); break;
            default: v.erase(at, std::min<size_t>(7, v.size() - at)); break;
            }
            variants.push_back(v);
        }
        for (const auto& v : variants) {
            std::string diff;
            try {
                if (loadAndLayOut(v, diff)) ++laidOut;
            } catch (uint32_t code) {
                // A broken tree invariant is reported, not a crash.
                EXPECT_EQ(code, 0x61737274u);
            }
        }
    }
    // Each file adds at most one undamaged text, so a count above the number of files proves that
    // some damaged copy was laid out too.
    EXPECT_GT(laidOut, static_cast<int>(files.size()));
}

} // namespace
