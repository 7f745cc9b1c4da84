// Every LaTeX text that the elements write in the AMS-LaTeX dialect must
// parse in KaTeX.  The few commands that KaTeX does not know are listed in
// katex_check.js, which stands them in before parsing.  All formulas go to
// one node process.
#include "MlElemTestUtil.h"
#include "tests/TestProcess.h"

#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlPhantom.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace mltest;

namespace {

// Any failure of stat counts as missing, and a folder counts as existing just as a file does.
bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// QN_KATEX_DIR wins whenever it is set, even to an empty text; otherwise the path is built under
// HOME, or under /root when HOME is unset.
std::string KatexFolder() {
    if (const char* dir = std::getenv("QN_KATEX_DIR")) return dir;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/root") + "/.cache/quillnote/node/node_modules/katex";
}

using Builder = std::function<void(CMlBox* row)>;

// Adds one variable as a child. The box is dereferenced at once, so it must not be null.
void Leaves(CMlBox* box, const char* text) { box->AddChild(Var(text)); }

// Returns closures, not trees: nothing is built until the test calls each one with a row of its
// own. The lambdas outlive the loops that make them, so they must capture the loop values by copy.
std::vector<Builder> AllBuilders() {
    std::vector<Builder> b;
    for (int kind : {6, 7, 8, 9, 10, 13, 14, 52, 54, 55, 60})
        b.push_back([kind](CMlBox* row) {
            auto* f = Put(row, new CMlFraction(kind, -1));
            Leaves(f->GetNumeBox(), "a");
            // The denominator box can be null, so it is tested before Leaves uses it.
            if (f->GetDenoBox()) Leaves(f->GetDenoBox(), "b");
        });
    for (int shape : {3, 5, 7, 9, 11, 13, 22, 24, 33, 39, 57, 63, 65, 67})
        for (int kind : {0, 1, 2})
            b.push_back([shape, kind](CMlBox* row) {
                // The closing shape is normally the opening one plus 1, so 3 pairs with 4 and 33
                // with 34. Shapes 22, 24 and 57 close with themselves; 22 is caught by the test
                // for 23.
                auto* f =
                    Put(row, new CMlFence(kind, shape,
                                          shape + 1 == 23 ? 22 : (shape == 24 || shape == 57 ? shape : shape + 1)));
                Leaves(f->m_pBox, "x");
            });
    for (int pos : {0, 1, 2})
        for (int k = 0; k <= 29; ++k)
            b.push_back([pos, k](CMlBox* row) {
                auto* a = Put(row, new CMlAccent(pos, k, -1));
                Leaves(a->m_pBox, "x");
            });
    // The 60 combinations all have both limits filled, whatever the kind. A kind without limits
    // leaves them out: LatexWriterTest expects kind 30 to give \int{x} with both boxes filled.
    for (int kind = 30; kind <= 34; ++kind)
        for (int fam = 0; fam <= 3; ++fam)
            for (int count = 1; count <= 3; ++count)
                b.push_back([kind, fam, count](CMlBox* row) {
                    auto* i = Put(row, new CMlIntegral(kind, true, fam, count));
                    Leaves(i->m_pIntegrandBox, "x");
                    Leaves(i->m_pLowerBox, "a");
                    Leaves(i->m_pUpperBox, "b");
                });
    // With the second argument false, the third is a stretchy shape and not a family of fixed
    // signs. The limit boxes stay empty here, so kind 34 is also tried without limit texts.
    for (int fam : {1, 2, 43, 44})
        b.push_back([fam](CMlBox* row) {
            auto* i = Put(row, new CMlIntegral(34, false, fam, 1));
            Leaves(i->m_pIntegrandBox, "x");
        });
    b.push_back([](CMlBox* row) {
        auto* m = Put(row, new CMlMatrix(2, 3, 0, 1));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) Leaves(m->GetElementBox(r, c), "m");
        // The last two flags ask for a rule below and to the right of the cell. Set on one cell
        // only, they are rules over part of a row and a column, which the writer extends across
        // the whole table.
        m->SetProperty(0, 0, 0, 1, true, true);
        m->SetProperty(0, 2, 2, 1, false, false);
    });
    // A grid without cells must still give an array that parses.
    b.push_back([](CMlBox* row) { Put(row, new CMlMatrix(0, 0, 0, 0)); });
    // Both texts are filled for each template, though template 41 writes only the lower one and 42
    // only the upper one.
    for (int t : {40, 41, 42})
        for (int k : {29, 30, 31, 45, 46, 47, 48, 50})
            b.push_back([t, k](CMlBox* row) {
                auto* a = Put(row, new CMlLongArrow(t, k));
                Leaves(a->m_pLowerBox, "l");
                Leaves(a->m_pUpperBox, "u");
            });
    for (int v : {22, 24, 21})
        b.push_back([v](CMlBox* row) {
            auto* m = Put(row, new CMlMid(v));
            Leaves(m->m_pLeftBox, "a");
            Leaves(m->m_pRightBox, "b");
        });
    for (int k : {11, 12, 61, 62})
        b.push_back([k](CMlBox* row) {
            auto* r = Put(row, new CMlRoot(k));
            Leaves(r->m_pRadicandBox, "x");
            Leaves(r->m_pIndexBox, "n");
        });
    for (int k = 21; k <= 29; ++k)
        b.push_back([k](CMlBox* row) {
            auto* s = Put(row, new CMlScript(k));
            Leaves(s->m_pBaseBox, "B");
            Leaves(s->m_pLowerBox, "L");
            Leaves(s->m_pUpperBox, "U");
        });
    for (int k = 35; k <= 39; ++k)
        for (int id : {450, 389, 145, 84, 86, 90, 96, 95, 94, 87, 88, 89})
            b.push_back([k, id](CMlBox* row) {
                auto* s = Put(row, new CMlSum(k, id));
                Leaves(s->m_pOperandBox, "x");
                Leaves(s->m_pLowerBox, "i");
                Leaves(s->m_pUpperBox, "n");
            });
    // Some of these pairs have no LaTeX form, such as 43 with 70 or 46 with 16. They fall back to
    // the bare base, which has to parse too.
    for (int t = 43; t <= 46; ++t)
        for (int v : {15, 16, 17, 18, 19, 20, 23, 25, 29, 30, 31, 41, 42, 51, 52, 53, 54, 69, 70})
            b.push_back([t, v](CMlBox* row) {
                auto* u = Put(row, new CMlUnderOver(t, v));
                Leaves(u->m_pBaseBox, "x");
            });
    for (int t : {3, 4})
        for (int v : {15, 16, 17, 18})
            b.push_back([t, v](CMlBox* row) {
                auto* h = Put(row, new CMlUpperLowerHorizontal(t, v));
                Leaves(h->m_pBaseBox, "b");
                Leaves(h->m_pLabelBox, "l");
            });
    // A side with no scripts ignores its template number, so left 0 with right 0 gives the same
    // bare base nine times. The repeats cost only a few more formulas.
    for (int left : {0, 1})
        for (int right : {0, 1, 2})
            for (int lk : {18, 19, 20})
                for (int rk : {15, 16, 17})
                    b.push_back([left, right, lk, rk](CMlBox* row) {
                        auto* m = Put(row, new CMlMultiScript(left, right));
                        Leaves(m->m_pBaseBox, "x");
                        for (int i = 0; i < left; ++i) {
                            m->SetLeftTemplateNumber(i, lk);
                            Leaves(m->GetLeftDownScriptBox(i), "a");
                            Leaves(m->GetLeftUpScriptBox(i), "b");
                        }
                        for (int i = 0; i < right; ++i) {
                            m->SetRightTemplateNumber(i, rk);
                            Leaves(m->GetRightDownScriptBox(i), "c");
                            Leaves(m->GetRightUpScriptBox(i), "d");
                        }
                    });
    for (int style = -1; style <= 11; ++style)
        b.push_back([style](CMlBox* row) {
            auto* t = Put(row, new CMlTempBox(style));
            Leaves(t->m_pContentBox, "x");
        });
    for (int shape : {21, 22, 23, 24, 25, 36, 37, 30})
        for (int accent : {-1, 0})
            b.push_back([shape, accent](CMlBox* row) {
                // Exactly one of the two arguments is set and the other is -1. In the accent
                // round, shape 21 becomes accent 0 and the other seven shapes all become accent 1,
                // so the 16 builders make ten different elements.
                auto* t =
                    Put(row, new CMlThrough(accent == -1 ? shape : -1, accent == -1 ? -1 : (shape == 21 ? 0 : 1)));
                Leaves(t->m_pBox, "x");
            });
    for (int id : {523, 524, 525, 600})
        b.push_back([id](CMlBox* row) {
            auto* w = Put(row, new CMlWide(id));
            Leaves(w->m_pBaseBox, "x");
        });
    for (int k = 0; k <= 30; ++k) b.push_back([k](CMlBox* row) { Put(row, new CMlSpace(k)); });
    for (int k : {58, 59})
        b.push_back([k](CMlBox* row) {
            auto* s = Put(row, new CMlSlot(k));
            Leaves(s->m_pBox, "x");
        });
    b.push_back([](CMlBox* row) {
        // The phantom takes its content as a direct child, not through a content box.
        auto* p = Put(row, new CMlPhantom());
        p->AddChild(Var("x"));
    });
    // Characters with a meaning in LaTeX must come out escaped. An unescaped % would comment out
    // the rest of the formula, closing braces included; 50% has to become 50\%.
    for (const char* text : {"50%", "a_b", "\\alpha", "x^2", "~", "{$&#}", "sin", "a b"})
        b.push_back([text](CMlBox* row) { Put(row, Raw(text)); });
    b.push_back([](CMlBox* row) { Put(row, Face("sin", 0)); });
    for (int a : {0, 1, 2})
        for (int marks : {0, 1})
            b.push_back([a, marks](CMlBox* row) {
                auto* p = Put(row, new CMlMultiLine(a, 0, 2));
                // The flag and the CMlAlign children go together: the pile is told of marks
                // exactly when its lines hold them.
                p->hasAlignMark = marks == 1;
                for (int i = 0; i < 2; ++i) {
                    auto* line = static_cast<CMlBox*>(p->GetChild(i));
                    line->AddChild(Var("x"));
                    if (marks) line->AddChild(new CMlAlign());
                    line->AddChild(Num("=1"));
                }
            });
    return b;
}

TEST(KatexTest, AmsLatexOutputParses) {
    const std::string katex = KatexFolder();
    ASSERT_TRUE(FileExists(katex + "/package.json"))
        << "KaTeX is missing at " << katex
        << " (tools/deps.sh installs it with npm; QN_KATEX_DIR names another folder)";

    std::vector<std::string> formulas;
    for (const Builder& build : AllBuilders()) {
        auto top = Top();
        auto* row = new CMlBox();
        top->AddChild(row);
        build(row);
        // Each tree is written twice, with package bit 0x1 alone and with the nine low bits set,
        // because a package can change the command chosen for a sign. Builder n therefore owns
        // formulas 2n and 2n + 1.
        for (uint32_t packages : {0x1u, 0x1FFu}) formulas.push_back(top->GenerateLatex(Ltx(1, packages, true)));
    }
    std::string output;
    const bool ran = qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/mlelements/katex_check.js", katex,
                                           qntest::JsonArray(formulas), output);
    ASSERT_TRUE(ran) << "node failed: " << output;
    // The script reports only rejected formulas, so one that stopped early would look like a pass.
    // The count on its done line shows that it went through the whole list.
    ASSERT_NE(output.find("done\t" + std::to_string(formulas.size())), std::string::npos) << output;

    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("done\t", 0) == 0) continue;
        const size_t tab = line.find('\t');
        // The number before the tab is a zero-based index into formulas: 5 is the second text of
        // builder 2.
        const size_t index = std::stoul(line.substr(0, tab));
        const std::string message = line.substr(tab + 1);
        // This failure does not end the test, so one run lists every rejected formula.
        ADD_FAILURE() << "KaTeX rejects: " << formulas[index] << "\n  " << message;
    }
}

} // namespace
