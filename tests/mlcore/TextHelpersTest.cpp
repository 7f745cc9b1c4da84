/*
 * Checks the string helpers of CMlBase and the way a CMlBox joins the texts of its children. The
 * helpers are called directly with literal strings. For the rows, fake leaves with fixed texts
 * stand in for real elements, so spaces, brackets and phrases that appear in the result without
 * being in a leaf come from the row itself. Child order matters, since the row decides by an
 * element's type and by what follows it.
 */
#include "MlTestElements.h"

#include <gtest/gtest.h>

namespace {

TEST(MlTextHelpers, ParenthesesAndTrimming) {
    // Each input goes through the three helpers separately. Parentheses are added from two
    // characters on, so an empty text or a single x stays bare, and blanks count as characters.
    // Removal also trims inside the pair, which turns "( a )" into "a", but takes off one pair at
    // most.
    const struct {
        const char* in;
        const char* paren;
        const char* trim;
        const char* unparen;
    } cases[] = {
        {"", "", "", ""},
        {"x", "x", "x", "x"},
        {"xy", "(xy)", "xy", "xy"},
        {"  a b  ", "(  a b  )", "a b", "a b"},
        {"   ", "(   )", "", ""},
        {"( a )", "(( a ))", "( a )", "a"},
        {"(a", "((a)", "(a", "(a"},
        {"()", "(())", "()", ""},
        // Only a pair of parentheses around the whole text is taken off.
        {"(a)+(b)", "((a)+(b))", "(a)+(b)", "(a)+(b)"},
        {"( a )/( b )", "(( a )/( b ))", "( a )/( b )", "( a )/( b )"},
        {"((a)+(b))", "(((a)+(b)))", "((a)+(b))", "(a)+(b)"},
        {"(a))", "((a)))", "(a))", "(a))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMlBase::PutAsciiMathParenthesis(c.in), c.paren) << c.in;
        EXPECT_EQ(CMlBase::TrimString(c.in), c.trim) << c.in;
        EXPECT_EQ(CMlBase::RemoveParenthesisAndTrim(c.in), c.unparen) << c.in;
    }
}

TEST(MlTextHelpers, Dashes) {
    st_export_param_mathspeech dash{};
    // A value-initialised parameter set already asks for dashes, so blanks must be requested by
    // setting the flag to 0.
    st_export_param_mathspeech blank{};
    blank.bDashBetweenWords = 0;
    EXPECT_EQ(CMlBase::GetDash(dash), "-");
    EXPECT_EQ(CMlBase::GetDash(blank), " ");
    // The last argument is a bit set: 1 adds a separating blank in front, 2 adds one behind, 3
    // both and 0 neither. The dash replaces the blank inside the phrase, not these outer ones.
    EXPECT_EQ(CMlBase::AddDash("square root", dash, 3), " square-root ");
    EXPECT_EQ(CMlBase::AddDash("square root", dash, 1), " square-root");
    EXPECT_EQ(CMlBase::AddDash("square root", dash, 2), "square-root ");
    EXPECT_EQ(CMlBase::AddDash("square root", blank, 0), "square root");
}

TEST(MlTextHelpers, SpokenRowJoinsNumbersAndWords) {
    CMlBox row;
    row.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "1", 1));
    row.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "2", 1));
    row.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "x", 2));
    row.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "y", 2));
    // An empty last child must not leave a trailing blank in the spoken row.
    row.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "", 1));
    st_export_param_mathspeech p{};
    p.bReadByWord = 0;
    // Digits, given kind 1, merge into "12" under this flag, while letters, given kind 2, merge
    // under bReadByWord. The two flags work independently, as the three results show.
    p.bReadWholeNumber = 1;
    EXPECT_EQ(row.GenerateMathSpeech(p), "12 x y");
    p.bReadByWord = 1;
    EXPECT_EQ(row.GenerateMathSpeech(p), "12 xy");
    p.bReadWholeNumber = 0;
    EXPECT_EQ(row.GenerateMathSpeech(p), "1 2 xy");

    // A symbol between two digits ends the number, and the empty symbol after it adds no second
    // blank.
    CMlBox split;
    split.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "1", 1));
    split.AddChild(new FakeLeaf(ML_TYPE_SYMBOL, "plus"));
    split.AddChild(new FakeLeaf(ML_TYPE_SYMBOL, ""));
    split.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "2", 1));
    p.bReadWholeNumber = 1;
    EXPECT_EQ(split.GenerateMathSpeech(p), "1 plus 2");
}

TEST(MlTextHelpers, WolframAlphaRowPhrasesLimitsLogsAndDerivatives) {
    const st_export_param_asciimath p{};
    CMlBox limitRow;
    auto* lim = new FakeLeaf(ML_TYPE_SCRIPT, "ignored");
    // The row uses the limit text in place of the leaf's own, so "ignored" must not appear. It
    // moves to the end: "limit ", the body " sin " and "x", then " as " and "x->0", which explains
    // the double blank.
    lim->m_limit = "x->0";
    limitRow.AddChild(lim);
    limitRow.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, " sin "));
    limitRow.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "x"));
    EXPECT_EQ(limitRow.GenerateWolframAlpha(p), "limit  sin x as x->0");

    CMlBox onlyLimit;
    auto* lone = new FakeLeaf(ML_TYPE_SCRIPT, "");
    lone->m_limit = "n->oo";
    // With no body the two fixed parts meet, which leaves two blanks between "limit" and "as".
    onlyLimit.AddChild(lone);
    EXPECT_EQ(onlyLimit.GenerateWolframAlpha(p), "limit  as n->oo");

    // A further script after the limit stays in the limit's body.
    CMlBox squared;
    auto* lim2 = new FakeLeaf(ML_TYPE_SCRIPT, "");
    lim2->m_limit = "x->1";
    squared.AddChild(lim2);
    squared.AddChild(new FakeLeaf(ML_TYPE_SCRIPT, "x^2"));
    EXPECT_EQ(squared.GenerateWolframAlpha(p), "limit x^2 as x->1");

    CMlBox logRow;
    logRow.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, " log "));
    logRow.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "x"));
    EXPECT_EQ(logRow.GenerateWolframAlpha(p), " log (x)");
    // The argument of a logarithm is put in parentheses, but a fence that brings its own is not
    // wrapped a second time.
    CMlBox logParen;
    logParen.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, " log "));
    logParen.AddChild(new FakeLeaf(ML_TYPE_FENCE, "(x+1)"));
    EXPECT_EQ(logParen.GenerateWolframAlpha(p), " log (x+1)");
    CMlBox logEmpty;
    logEmpty.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, " log "));
    // The child directly after the log is taken as its argument. Here that is an empty space, so
    // no parentheses are written and y follows as ordinary text.
    logEmpty.AddChild(new FakeLeaf(ML_TYPE_SPACE, ""));
    logEmpty.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "y"));
    EXPECT_EQ(logEmpty.GenerateWolframAlpha(p), " log y");
    CMlBox baseLog;
    auto* multi = new FakeLeaf(ML_TYPE_MULTI_SCRIPT, "log_2");
    // A script element has no " log " text to recognise, so the row relies on this mark to wrap
    // the next child.
    multi->m_log = true;
    baseLog.AddChild(multi);
    baseLog.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "x"));
    EXPECT_EQ(baseLog.GenerateWolframAlpha(p), "log_2(x)");

    CMlBox derivative;
    // A fraction whose text is D acts as an operator, and the next child becomes its argument in
    // square brackets.
    derivative.AddChild(new FakeLeaf(ML_TYPE_FRACTION, "D"));
    derivative.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "f(x)"));
    EXPECT_EQ(derivative.GenerateWolframAlpha(p), "D[f(x)]");
}

} // namespace
