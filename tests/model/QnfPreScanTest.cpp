// The model's pre-load checks give the verdicts of the checks every reader of
// QNF shares: on hand-made edge cases and on many random texts built from the
// bytes the checks look at, under small limits so that both verdicts occur.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/QnfNesting.h"
#include "model/QnfPreScan.h"

namespace {

void expect_same_verdicts(const std::string& text, int depth, long nodes) {
    EXPECT_EQ(qnf::braces_too_deep(text, depth), qn::qnf_braces_too_deep(text, depth)) << text;
    EXPECT_EQ(qnf::surely_more_nodes_than(text, nodes), qn::qnf_surely_more_nodes_than(text, nodes)) << text;
    const bool deep = qn::qnf_braces_too_deep(text, depth);
    const bool large = qn::qnf_surely_more_nodes_than(text, nodes);
    const qnf::PreScanVerdict want =
        deep ? qnf::PreScanVerdict::TooDeep : (large ? qnf::PreScanVerdict::TooManyNodes : qnf::PreScanVerdict::Fine);
    EXPECT_EQ(qnf::pre_scan(text, depth, nodes), want) << text;
}

TEST(QnfPreScan, EdgeCasesGiveTheSharedVerdicts) {
    const std::string hi = "\x93";
    const std::vector<std::string> cases = {
        "",
        "{{{",
        "{{{}}}{{{",
        "\\{\\{\\{\\{",
        "{\\}}{{",
        hi + "{{{{",
        hi + "{)" + "{{{",
        hi + "\\" + hi + "{{{{",
        hi + "}",
        hi,
        "\\",
        "{{{\\",
        "\\CONTENT",
        "\\CONTENT\\",
        "\\CONTENT\\C",
        "\\CONTENT\\C(",
        "\\CONTENT\\C(ab",
        "\\CONTENT\\C(abcdef",
        "\\CONTENT\\C(abcdef)",
        "\\CONTENT\\C(ab\\)cd\\(ef)",
        "\\CONTENT\\C(ab" + hi + ")cdef)",
        "\\CONTENT\\C(ab" + hi + "xcdef)",
        "\\CONTENT\\C(abc\\",
        "\\CONTENT\\C(abc\\x",
        "\\CONTENT\\S(1)\\S[,,](2)\\T(3){}\\T[]\\B{}\\B[]\\B(\\S{\\C[x](ab)",
        "abcdef\\S(1)\\S(1)\\S(1)\\S(1)\\S(1)\\S(1)\\CONTENT\\B{\\C(xy)}",
        "\\CONTENT" + hi + "\\S(1)\\S(1)\\S(1)\\S(1)\\S(1)\\S(1)\\S(1)",
        "\\CONTENT\\\\S(1)\\S(1)\\S(1)\\S(1)\\S(1)\\S(1)\\S(1)",
        "\\CONTENT\\S(",
        "\\CONTENT\\S",
        "{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}",
        "{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{",
        "\\CONTENT\\C(abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ)",
    };
    // An escape at every place of the sixteen- and sixty-four-byte blocks,
    // before a brace, a backslash or a two-byte character's first byte, after
    // an open brace: an escape at a block's last byte takes the next block's
    // first.
    std::vector<std::string> placed = cases;
    for (size_t k = 0; k < 140; ++k)
        for (const std::string& after : {std::string("{}"), std::string("}}"), std::string("\\{"), hi + "{"})
            placed.push_back("{" + std::string(k, 'x') + "\\" + after + "}" + std::string(k % 7, 'y'));
    for (const std::string& text : placed)
        for (int depth : {0, 1, 3, 40})
            for (long nodes : {0L, 2L, 5L, 1000L}) expect_same_verdicts(text, depth, nodes);
}

// The check resumed where a first part left it gives the whole check's
// verdict, at every place the first part may end: rests shorter than the
// room left under the limit, as long as it, and a brace longer.
TEST(QnfPreScan, ACheckResumedAfterAFirstPartGivesTheWholeChecksVerdict) {
    const int limit = 6;
    const long nodes = 1000;
    const std::vector<std::string> cases = {
        "{{{{{{", "{{{{{{{", "{{{}{{{{", "{{{{{{}{", "x{{{{{{", "{{{\\{{{{", "{{\\}{{{{{", "{{{{{{xyz}}}}}}{",
        "\\CONTENT{\\B{\\C(x)}}", "{{{{{" "\\C(a)" "{{",
    };
    for (const std::string& text : cases) {
        const qnf::PreScanVerdict whole = qnf::pre_scan(text, limit, nodes);
        for (size_t split = 0; split <= text.size(); ++split) {
            qnf::DepthScan scan;
            if (qnf::depth_scan(text, split, limit, scan)) continue; // the first part is too deep already
            EXPECT_EQ(qnf::pre_scan_from(text, limit, nodes, scan), whole) << text << " at " << split;
        }
    }
}

TEST(QnfPreScan, RandomTextsGiveTheSharedVerdicts) {
    // Pieces rather than single bytes, so that commands and runs occur often;
    // long plain stretches exercise the sixteen-byte steps.
    const std::vector<std::string> pieces = {
        "{", "}", "\\", "(", ")", "[", "]", ",", "x", "7", " ", "\x93", "\xfe", "\\CONTENT", "\\C(", "\\S(",
        "\\T[", "\\B{", "\\B[", "\\C[", "abcdefghijklmnopqrstu", ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,", "\\{",
        "\\}", "\\)", "\x93\\", "\x93{", "\x93}"};
    std::mt19937 rng(36);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1), length(0, 120);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (size_t k = length(rng); k > 0; --k) text += pieces[pick(rng)];
        for (int depth : {2, 6})
            for (long nodes : {3L, 12L}) expect_same_verdicts(text, depth, nodes);
        if (HasFailure()) break;
    }
}

} // namespace
