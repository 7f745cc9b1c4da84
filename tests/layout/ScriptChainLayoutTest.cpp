// Long chains of scripts: the row walk finds a chain's base once, and every
// script of the chain is still placed against that base, in a full layout
// and after edits inside the chain, its base or the row before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace {

CEq* script(unsigned kind) {
    CEq* t = nullptr;
    switch (kind) {
    case EQTEMP_SUB_SUPER: t = eq_make_subscript_superscript(); break;
    case EQTEMP_SUB: t = eq_make_subscript(); break;
    case EQTEMP_SUPER: t = eq_make_superscript(); break;
    case EQTEMP_LSUB_LSUPER: t = eq_make_lsubscript_lsuperscript(); break;
    case EQTEMP_LSUB: t = eq_make_lsubscript(); break;
    default: t = eq_make_lsuperscript(); break;
    }
    for (CEq* slot = t->m_Child; slot; slot = slot->m_Next) lt::append(slot, lt::ch('2'));
    return t;
}

// A chain of n scripts of the three kinds of one side, with a space between
// some of them (a space does not part a script from its base).
void appendChain(CEq* row, unsigned firstKind, int n, std::vector<CEq*>& scripts) {
    for (int i = 0; i < n; ++i) {
        if (i % 7 == 3) lt::append(row, eq_create_node_space(0, 1));
        CEq* s = script(firstKind + static_cast<unsigned>(i % 3));
        lt::append(row, s);
        scripts.push_back(s);
    }
}

// What a script's place against its base decides: its size, its ink and its
// baseline (not where the row put it across).
std::vector<long> placeAgainstBase(const CEq* s) {
    return {s->m_Rect.right - s->m_Rect.left, s->m_Rect.top, s->m_Rect.bottom, s->m_Frame.left, s->m_Frame.top,
            s->m_Frame.right, s->m_Frame.bottom, s->m_Baseline};
}

struct Row {
    CEqn eqn;
    std::vector<CEq*> baseless, left, right;
    CEq* base = nullptr;
    // Scripts at the start of the row (no base), a chain of left scripts
    // before the base (a tall fraction) and a chain of right scripts after it.
    explicit Row(int n) {
        CEq* root = eqn.m_Root;
        appendChain(root, EQTEMP_SUB_SUPER, n, baseless);
        lt::append(root, lt::ch('+'));
        appendChain(root, EQTEMP_LSUB_LSUPER, n, left);
        base = eq_make_vertical_fraction(23);
        lt::append(base->m_Array.At(0), lt::ch('x'));
        lt::append(base->m_Array.At(1), lt::ch('y'));
        lt::append(root, base);
        appendChain(root, EQTEMP_SUB_SUPER, n, right);
        lt::append(root, lt::ch('z'));
        lt::reindex(root);
        CEqLayout(eqn).eq_calc_all(root);
    }
};

TEST(ScriptChainLayout, EveryScriptOfALongChainSitsAsInAShortOne) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope(&fake);
    Row shortRow(3), longRow(3000);
    const struct {
        const char* what;
        std::vector<CEq*> Row::*chain;
    } kChains[] = {{"scripts without a base", &Row::baseless},
                   {"left scripts", &Row::left},
                   {"right scripts", &Row::right}};
    for (const auto& c : kChains) {
        const std::vector<CEq*>& few = shortRow.*c.chain;
        const std::vector<CEq*>& many = longRow.*c.chain;
        for (size_t i = 0; i < many.size(); ++i)
            ASSERT_EQ(placeAgainstBase(many[i]), placeAgainstBase(few[i % 3])) << c.what << ", script " << i;
    }
}

TEST(ScriptChainLayout, EditsInALongChainLeaveTheGeometryOfAFullLayout) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope(&fake);
    Row row(600);
    row.eqn.m_DrawnViewRate = row.eqn.m_ViewRate;
    CEqLayout lay(row.eqn);
    CEq* root = row.eqn.m_Root;
    const struct {
        const char* what;
        CEq* slot;
    } kEdits[] = {
        {"a letter into a script in the middle of the right chain", row.right[300]->m_Child},
        {"a letter into the last right script", row.right.back()->m_Child},
        {"a letter into a left script in the middle of its chain", row.left[300]->m_Child},
        {"a letter into the base's numerator", row.base->m_Array.At(0)},
        {"a letter into a script without a base", row.baseless[599]->m_Child},
    };
    for (const auto& e : kEdits) {
        CEq* c = lt::ch('w');
        lt::append(e.slot, c);
        lay.set_recalc_flag(c);
        lay.eq_calc(root);
        ASSERT_EQ(lt::compareWithFresh(row.eqn, root), "") << e.what;
    }
}

// Finding the bases of a chain costs in the chain's length, in a full layout
// and in the layout after an edit: a chain four times as long asks about its
// nodes about four times as often (a walk back from every script past the
// earlier ones would ask sixteen times as often).  Counted, not timed.
TEST(ScriptChainLayout, FindingTheBasesCostsInTheChainsLength) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope(&fake);
    struct Looks {
        std::uint64_t full = 0, edit = 0;
    };
    auto looks = [](int n) {
        Looks out;
        std::uint64_t before = CEqLayout::script_base_looks();
        Row row(n);
        out.full = CEqLayout::script_base_looks() - before;
        row.eqn.m_DrawnViewRate = row.eqn.m_ViewRate;
        CEqLayout lay(row.eqn);
        // A letter into the last right script: the row is walked again.
        CEq* c = lt::ch('w');
        lt::append(row.right.back()->m_Child, c);
        lay.set_recalc_flag(c);
        before = CEqLayout::script_base_looks();
        lay.eq_calc(row.eqn.m_Root);
        out.edit = CEqLayout::script_base_looks() - before;
        return out;
    };
    const Looks few = looks(100), many = looks(400);
    ASSERT_GT(few.full, 0u);
    ASSERT_GT(few.edit, 0u);
    EXPECT_LE(many.full, 5 * few.full) << "full layout: " << few.full << " looks at 100 scripts, " << many.full
                                       << " at 400";
    EXPECT_LE(many.edit, 5 * few.edit) << "after an edit: " << few.edit << " looks at 100 scripts, " << many.edit
                                       << " at 400";
}

} // namespace
