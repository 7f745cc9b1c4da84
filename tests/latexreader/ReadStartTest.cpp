// What a LaTeX import keeps on its thread from one read to the next (the
// information block and the style slots made for a platform and release, the
// room the text is written in) never shows in the next read: each read gives
// the text a thread that never read gives.
#include "LatexTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The import's text without its date line: two reads a second apart differ
// there only.
std::string Import(const std::string& latex, const st_import_param& param) {
    std::string qnf, tex;
    bool block = false;
    if (!ImportFromLatex(latex, qnf, param, block, tex)) return "ERR";
    if (block) return "BLOCK " + tex;
    if (const size_t date = qnf.find("\\DATE("); date != std::string::npos)
        qnf.erase(date, qnf.find('\n', date) - date);
    return qnf;
}

// The same read on a thread that never read.
std::string FreshImport(const std::string& latex, const st_import_param& param) {
    std::string qnf;
    std::thread([&] { qnf = Import(latex, param); }).join();
    return qnf;
}

} // namespace

// Each case reads `first`, then `second`, which differs from it in one of
// the things the kept start and the read's walk depend on; the second read
// must give what it gives alone, and differ from the first (else the case
// could not catch a key that misses that input).
TEST(LatexReadStart, EveryReadGivesWhatAFreshThreadGives) {
    struct Read {
        const char* latex;
        st_import_param param;
    };
    struct Case {
        const char* what;
        Read first, second;
    };
    const char* const formula = "\\[x^2+\\alpha\\text{ if }\\mathbf{v}\\]";
    const std::vector<Case> cases = {
        {"the platform, Mac to Windows", {formula, ltxtest::Param(1, 933)}, {formula, ltxtest::Param(0, 933)}},
        {"the platform, Windows to Mac", {formula, ltxtest::Param(0, 933)}, {formula, ltxtest::Param(1, 933)}},
        {"the release on Windows", {formula, ltxtest::Param(0, 933)}, {formula, ltxtest::Param(0, 351)}},
        {"the release on Windows, back", {formula, ltxtest::Param(0, 351)}, {formula, ltxtest::Param(0, 933)}},
        {"the release on Mac", {formula, ltxtest::Param(1, 933)}, {formula, ltxtest::Param(1, 554)}},
        {"a phantom after none", {formula, ltxtest::Param()}, {"\\[x\\phantom{y}z\\]", ltxtest::Param()}},
        {"none after a phantom", {"\\[x\\phantom{y}z\\]", ltxtest::Param()}, {formula, ltxtest::Param()}},
        {"a phantom in a script after none",
         {"\\[a_{n}\\]", ltxtest::Param()},
         {"\\[a_{\\vphantom{b}n}\\]", ltxtest::Param()}},
        {"a longer text after a short one", {"\\[x\\]", ltxtest::Param()}, {formula, ltxtest::Param()}},
        {"a short text after a longer one", {formula, ltxtest::Param()}, {"\\[x\\]", ltxtest::Param()}},
    };
    ltxtest::Install();
    for (const Case& c : cases) {
        const std::string first = Import(c.first.latex, c.first.param);
        const std::string second = Import(c.second.latex, c.second.param);
        ASSERT_NE(first, "ERR") << c.what;
        ASSERT_NE(second, "ERR") << c.what;
        EXPECT_NE(first, second) << c.what;
        EXPECT_EQ(second, FreshImport(c.second.latex, c.second.param)) << c.what;
        // And the first again, after the second.
        EXPECT_EQ(Import(c.first.latex, c.first.param), FreshImport(c.first.latex, c.first.param)) << c.what;
    }
}

// A phantom's content is drawn in white, which joins the colours; a formula
// without a phantom adds no white.
TEST(LatexReadStart, OnlyAPhantomAddsWhite) {
    ltxtest::Install();
    const std::string phantom = Import("\\[x\\phantom{y}\\]", ltxtest::Param());
    const std::string plain = Import("\\[x{y}\\]", ltxtest::Param());
    EXPECT_NE(phantom.find("65535,65535,65535"), std::string::npos) << phantom;
    EXPECT_EQ(plain.find("65535,65535,65535"), std::string::npos) << plain;
}
