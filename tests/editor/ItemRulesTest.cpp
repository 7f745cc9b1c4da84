// The items that do more than one builder call: struck-through symbols,
// the dash between zero-width spaces, preset contents, accents and their
// refusals, font-bound letters, the dialog items and macros.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "editor/EditorMacros.h"
#include "editor/EditorServices.h"
#include "foundation/Keys.h"
#include "model/NodeFactory.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

std::unique_ptr<CEqEdit> after_x() {
    auto e = et::editor("\\B{\\C(x)}");
    et::caret(*e, e->m_Root, 0);
    return e;
}

} // namespace

TEST(ItemRules, AStruckSymbolIsOneInsertionWithItsStroke) {
    et::EditorFixture fx;
    for (int i : {32, 33, 34, 35}) {
        auto e = after_x();
        do_info_t info;
        ASSERT_EQ(CEqEdit::Do(e.get(), 22, short(i), &info), 1);
        ASSERT_EQ(info.kind, DO_INFO_NODE);
        CEq* sym = info.node[0];
        ASSERT_NE(sym, nullptr);
        EXPECT_EQ(sym->m_Parent, e->m_Root);
        CEq* stroke = sym->GetAccentInfo().m_Through;
        ASSERT_NE(stroke, nullptr);
        EXPECT_EQ(stroke->m_Accent, i < 34 ? 0u : 17u);
        // Everything the item added hangs on the one recorded node.
        EXPECT_EQ(sym->m_Next, nullptr);
        EXPECT_EQ(sym->m_Prev, e->m_Root->m_Child);
    }
}

TEST(ItemRules, TheDashBetweenZeroWidthSpacesIsRecordedWhole) {
    et::EditorFixture fx;
    auto e = et::editor("\\B{\\C(x)\\C(y)}");
    et::select(*e, e->m_Root, 1, 2);
    do_info_t info;
    ASSERT_EQ(CEqEdit::Do(e.get(), 15, 35, &info), 1);
    ASSERT_NE(info.node[0], nullptr);
    ASSERT_NE(info.extra[0], nullptr);
    ASSERT_NE(info.extra[1], nullptr);
    EXPECT_EQ(info.node[0]->m_Type, EQ_SPACE);
    EXPECT_EQ(info.extra[0]->m_Code, 0x2Du);
    EXPECT_EQ(info.extra[0]->m_Style, EQSTYLE_TEXT);
    EXPECT_EQ(info.extra[1]->m_Type, EQ_SPACE);
    EXPECT_EQ(info.node[0]->m_Next, info.extra[0]);
    EXPECT_EQ(info.extra[0]->m_Next, info.extra[1]);
    // The selected y went first.
    EXPECT_EQ(e->m_Root->m_Child->m_Code, unsigned('x'));
    EXPECT_EQ(e->m_Root->m_Child->m_Next, info.node[0]);
    et::release(info);
}

TEST(ItemRules, PresetContents) {
    et::EditorFixture fx;
    // Squared after x: the caret goes on after the new template.
    auto e = after_x();
    ASSERT_EQ(et::item(*e, 2, 6), 1);
    CEq* tpl = e->m_Root->m_Child->m_Next;
    EXPECT_EQ(e->m_CurrentBox, e->m_Root);
    EXPECT_EQ(e->m_CurrentNode, tpl);
    EXPECT_EQ(tpl->m_Child->m_Child->m_Code, unsigned('2'));
    EXPECT_EQ(tpl->m_Child->m_Child->m_Style, EQSTYLE_NUMBER);
    // Fourth root: 4 in the index at the index slot's level, the caret in the radicand.
    auto r = et::editor();
    ASSERT_EQ(et::item(*r, 5, 3), 1);
    CEq* root = r->m_Root->m_Child;
    CEq* index = root->m_Child->m_Next;
    EXPECT_EQ(index->m_Child->m_Code, unsigned('4'));
    EXPECT_EQ(index->m_Child->m_Size, index->m_Size);
    EXPECT_EQ(r->m_CurrentBox, root->m_Child);
    // Square of dots: five symbols in their cells.
    auto m = et::editor();
    ASSERT_EQ(et::item(*m, 13, 14), 1);
    int symbols = 0;
    for (CEq* col = m->m_Root->m_Child->m_Child; col; col = col->m_Next)
        for (CEq* cell = col->m_Child; cell; cell = cell->m_Next)
            if (cell->m_Child) ++symbols;
    EXPECT_EQ(symbols, 5);
    // The two alignment marks: the second is of its own kind and writes its
    // own form, after the first and before another.
    auto a = et::editor();
    ASSERT_EQ(et::item(*a, 17, 0), 1);
    ASSERT_EQ(et::item(*a, 17, 1), 1);
    ASSERT_EQ(et::item(*a, 17, 0), 1);
    EXPECT_EQ(a->m_Root->m_Child->m_SubType, uint32_t(EQALIGNMARK_AMP));
    EXPECT_EQ(a->m_Root->m_Child->m_Next->m_SubType, uint32_t(EQALIGNMARK_BACKSLASH_AMP));
    EXPECT_NE(et::content(*a).find("{&\\&&}"), std::string::npos) << et::content(*a);
}

TEST(ItemRules, AccentsAndTheirRefusals) {
    et::EditorFixture fx;
    // No node before the caret: message 83.
    auto empty = et::editor();
    EXPECT_EQ(et::item(*empty, 3, 3), 0);
    EXPECT_EQ(fx.alerts.shown.size(), 1u);
    // Two nodes selected: message 84.
    auto two = et::editor("\\B{\\C(x)\\C(y)}");
    et::select(*two, two->m_Root, 0, 2);
    EXPECT_EQ(et::item(*two, 3, 3), 0);
    EXPECT_EQ(fx.alerts.shown.size(), 2u);
    // One node selected backwards: the accent goes on it.
    auto back = et::editor("\\B{\\C(x)\\C(y)}");
    et::select(*back, back->m_Root, 1, 2);
    std::swap(back->m_BlockStartNode, back->m_BlockEndNode);
    back->ed_set_current_index();
    do_info_t info;
    ASSERT_EQ(CEqEdit::Do(back.get(), 3, 3, &info), 1);
    EXPECT_EQ(info.kind, DO_INFO_ACCENT_ADDED);
    EXPECT_EQ(info.target->m_Code, unsigned('y'));
    // A space takes no accent: item 2 is silent, item 1 beeps.
    auto sp = et::editor();
    et::item(*sp, 15, 0);
    int beeps = fx.alerts.beeps;
    EXPECT_EQ(et::item(*sp, 3, 2), 0);
    EXPECT_EQ(fx.alerts.beeps, beeps);
    EXPECT_EQ(et::item(*sp, 3, 1), 0);
    EXPECT_EQ(fx.alerts.beeps, beeps + 1);
    // Removing accents hands their block to the record.
    auto rm = after_x();
    et::item(*rm, 3, 3);
    do_info_t removed;
    ASSERT_EQ(CEqEdit::Do(rm.get(), 3, 0, &removed), 1);
    EXPECT_EQ(removed.kind, DO_INFO_ACCENT_REMOVED);
    EXPECT_NE(removed.node[5], nullptr);
    EXPECT_EQ(rm->m_Root->m_Child->GetAccentInfo().m_First, nullptr);
    // Nothing is freed: the record owns the accents until its action does.
    eq_dispose_all(removed.node[5]);
    // An accent over a template wraps it, with its base when it is a script.
    auto t = after_x();
    et::item(*t, 2, 0);
    et::key(*t, 124);
    ASSERT_EQ(t->m_CurrentNode->m_Type, EQ_TEMPLATE);
    do_info_t wrap;
    ASSERT_EQ(CEqEdit::Do(t.get(), 3, 3, &wrap), 1);
    CEq* acc = wrap.node[0];
    EXPECT_EQ(acc->m_SubType, EQTEMP_UPPER_ACCENT);
    EXPECT_EQ(t->m_Root->m_Child, acc);
    EXPECT_EQ(acc->m_Child->m_Child->m_Code, unsigned('x'));
    EXPECT_EQ(t->m_CurrentNode, acc);
    et::release(wrap);
}

TEST(ItemRules, AFontBoundLetterWarnsOfAMissingFontAndIsInserted) {
    et::EditorFixture fx;
    auto& h = qn_editor::host();
    h.fontInstalled = [](const std::string&) { return false; };
    auto e = et::editor();
    do_info_t info;
    ASSERT_EQ(CEqEdit::Do(e.get(), 35, 0, &info), 1);
    h.fontInstalled = nullptr;
    EXPECT_EQ(fx.alerts.shown.size(), 1u);
    EXPECT_NE(fx.alerts.shown[0].find("ZIz Ovavozo"), std::string::npos);
    EXPECT_EQ(info.node[0]->m_Code, unsigned('A'));
    EXPECT_EQ(info.node[0]->m_Style, EQSTYLE_FRAKTUR);
    EXPECT_TRUE(info.node[0]->m_Flags & EQF_STYLE);
}

TEST(ItemRules, IntegralsWithShiftAreStretchy) {
    et::EditorFixture fx;
    auto fixed = et::editor();
    do_info_t a;
    ASSERT_EQ(CEqEdit::Do(fixed.get(), 6, 0, &a), 1);
    CEq* last = a.node[0]->m_Child;
    while (last->m_Next) last = last->m_Next;
    EXPECT_EQ(last->m_Type, EQ_INTEGRAL);
    qn::defaultKeyState().setKey(kVKShift, true);
    auto stretchy = et::editor();
    do_info_t b;
    ASSERT_EQ(CEqEdit::Do(stretchy.get(), 6, 0, &b), 1);
    qn::defaultKeyState().setKey(kVKShift, false);
    last = b.node[0]->m_Child;
    while (last->m_Next) last = last->m_Next;
    EXPECT_EQ(last->m_Type, EQ_VARIABLE);
    EXPECT_EQ(last->m_SubType, EQV_INTEGRAL);
}

namespace {

class ScriptedDialogs : public qn_editor::DialogService {
public:
    qn_editor::FenceTypeAnswer fence;
    qn_editor::RadioDialogAnswer radio;
    qn_editor::RadioDialogState seen;
    qn_editor::MatrixAnswer matrix_;
    qn_editor::FenceTypeAnswer fenceType(CEqEdit&) override { return fence; }
    qn_editor::RadioDialogAnswer largeOperator(const qn_editor::RadioDialogState& s) override {
        seen = s;
        return radio;
    }
    qn_editor::RadioDialogAnswer frameStyle(const qn_editor::RadioDialogState& s) override {
        seen = s;
        return radio;
    }
    qn_editor::MatrixAnswer matrix(int rows, int columns) override {
        matrix_.rows = matrix_.rows ? matrix_.rows : rows;
        return matrix_;
    }
};

class UseDialogs {
public:
    explicit UseDialogs(qn_editor::DialogService* d) : m_Prev(qn_editor::setDialogService(d)) {}
    ~UseDialogs() { qn_editor::setDialogService(m_Prev); }

private:
    qn_editor::DialogService* m_Prev;
};

} // namespace

TEST(DialogItems, FenceOperatorFrameAndMatrix) {
    et::EditorFixture fx;
    ScriptedDialogs d;
    UseDialogs use(&d);
    // Fence: only a right shape, with a height step.
    d.fence = {true, -1, EQV_RBRACE, 2, false};
    auto f = et::editor();
    do_info_t fi;
    ASSERT_EQ(CEqEdit::Do(f.get(), 0, 23, &fi), 1);
    EXPECT_EQ(fi.node[0]->m_SubType, EQTEMP_RIGHT);
    EXPECT_EQ(fi.node[0]->m_TempParam, 2);
    // Shapes from the dialog are range-checked.
    d.fence = {true, 5000, -7, 0, false};
    do_info_t bad;
    EXPECT_EQ(CEqEdit::Do(f.get(), 0, 23, &bad), 0);
    // Operator inside a sum: the sum's button and the check box are on.
    auto s = et::editor();
    et::item(*s, 7, 0);
    d.radio = {true, 2, true};
    do_info_t oi;
    EXPECT_EQ(CEqEdit::Do(s.get(), 8, 40, &oi), 0);
    EXPECT_EQ(d.seen.chosen, 2);
    EXPECT_TRUE(d.seen.checkEnabled);
    EXPECT_TRUE(d.seen.checkOn);
    // Choosing the product with the check box off inserts a new template.
    d.radio = {true, 3, false};
    ASSERT_EQ(CEqEdit::Do(s.get(), 8, 40, &oi), 1);
    EXPECT_EQ(oi.node[0]->m_SubType, EQTEMP_OP_BOX);
    // No framed box around: button 10, the check box disabled.
    auto b = et::editor();
    d.radio = {true, 7, false};
    do_info_t bi;
    ASSERT_EQ(CEqEdit::Do(b.get(), 14, 9, &bi), 1);
    EXPECT_EQ(d.seen.chosen, 10);
    EXPECT_FALSE(d.seen.checkEnabled);
    // Matrix with a selection: the selection goes first, the matrix is inserted.
    auto m = et::editor("\\B{\\C(x)\\C(y)}");
    et::select(*m, m->m_Root, 0, 2);
    d.matrix_ = {true, 2, 2, EQALIGN_CENTER, 0};
    do_info_t mi;
    ASSERT_EQ(CEqEdit::Do(m.get(), 13, 11, &mi), 1);
    EXPECT_EQ(mi.kind, DO_INFO_TEMPLATE);
    EXPECT_EQ(m->m_Root->m_Child, mi.node[0]);
    EXPECT_EQ(m->m_Root->m_Child->m_Next, nullptr);
    EXPECT_EQ(m->m_CurrentBox, mi.node[0]->m_Child->m_Child);
    et::release(mi);
    // Sizes from the dialog are range-checked.
    d.matrix_ = {true, 0, 99, EQALIGN_CENTER, 0};
    do_info_t none;
    EXPECT_EQ(CEqEdit::Do(m.get(), 13, 11, &none), 0);
}

TEST(Macros, CommentsNamesAndLimits) {
    et::EditorFixture fx;
    auto comment = qn_editor::macro_comment("\\CONTENT{\\B{\\C(x)}}");
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->rfind("QNCL35##########", 0), 0u);
    EXPECT_EQ(comment->substr(comment->size() - 10), "##########");
    // Text that cannot shrink enough does not fit in one comment.
    std::mt19937 rng(7);
    std::string noise;
    for (int i = 0; i < 40000; ++i) noise.push_back(char(33 + rng() % 90));
    EXPECT_FALSE(qn_editor::macro_comment(noise));
    EXPECT_EQ(qn_editor::baseline_comment(nullptr).substr(0, 4), "\xB7\x78\x70\x72");
    // Names: the smallest free counter, within 255 bytes.
    std::vector<std::string> names;
    auto taken = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    names.push_back(qn_editor::macro_name("Sum", taken));
    names.push_back(qn_editor::macro_name("Sum", taken));
    EXPECT_EQ(names[0], "Sum-1");
    EXPECT_EQ(names[1], "Sum-2");
    names.erase(names.begin());
    EXPECT_EQ(qn_editor::macro_name("Sum", taken), "Sum-1");
    EXPECT_LE(qn_editor::macro_name(std::string(400, 'T'), taken).size(), 255u);
    // Adding a macro from a selection.
    auto& h = qn_editor::host();
    h.frontWindowTitle = [] { return std::optional<std::string>("Sum"); };
    std::string seenComment;
    h.nodePicture = [&](CEqEdit&, CEq*, const std::string* c) {
        seenComment = c ? *c : "";
        return std::optional<std::string>("PICT");
    };
    auto e = et::editor("\\B{\\C(x)\\C(y)}");
    e->ed_select_all();
    qn_editor::macroHotKeys().Clear();
    ASSERT_TRUE(e->do_add_macro(400));
    ASSERT_TRUE(e->do_add_macro(400));
    EXPECT_EQ(qn_editor::macroHotKeys().At(1).name, "Sum-2");
    EXPECT_EQ(seenComment.rfind("QNCL35", 0), 0u);
    EXPECT_EQ(e->m_ViewRate, 300);
    qn_editor::macroHotKeys().Clear();
    h.frontWindowTitle = nullptr;
    h.nodePicture = nullptr;
}
