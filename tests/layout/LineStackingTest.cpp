// A multi-line box stacks again only the lines from the first one changed:
// after every edit, in any line, the geometry is the full layout's, whatever
// the line spacing, the gap between lines, the baseline mode, the alignment
// and the number of lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/FoundationGlue.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace {

void text(CEq* box, const char* s) {
    for (; *s; ++s) eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>(*s)));
}

CEq* lastChild(CEq* box) {
    CEq* n = box->m_Child;
    while (n && n->m_Next) n = n->m_Next;
    return n;
}

struct Setting {
    const char* name;
    EQALIGN_H align;
    int lines;
    int baselineMode; // the stored baseline mode (0: the middle line)
    bool spacing;     // some lines carry space above and below
    float gap;        // least gap between lines, points (negative: the default)
};

const Setting kSettings[] = {
    {"left, odd", EQALIGN_LEFT, 9, 0, false, -1},
    {"left, even", EQALIGN_LEFT, 8, 0, false, -1},
    {"left, spaced", EQALIGN_LEFT, 7, 0, true, -1},
    {"left, wide gap", EQALIGN_LEFT, 7, 0, false, 30},
    {"left, first baseline", EQALIGN_LEFT, 6, EQLINES_BASELINE_FIRST, false, -1},
    {"left, last baseline", EQALIGN_LEFT, 6, EQLINES_BASELINE_LAST, true, -1},
    {"left, ink bottom", EQALIGN_LEFT, 5, EQLINES_BASELINE_INK_BOTTOM, false, -1},
    {"left, ink share", EQALIGN_LEFT, 5, EQLINES_BASELINE_INK_SHARE, true, -1},
    {"centred", EQALIGN_CENTER, 6, 0, false, -1},
    {"right", EQALIGN_RIGHT, 5, 0, false, -1},
    // Enough lines for the box to keep their extents run by run.
    {"left, many lines", EQALIGN_LEFT, 300, 0, false, -1},
    {"left, many spaced lines, ink bottom", EQALIGN_LEFT, 200, EQLINES_BASELINE_INK_BOTTOM, true, -1},
};

} // namespace

TEST(LineStacking, EditsInAnyLineGiveTheFullLayout) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope{&fake};
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.name);
        CEqn eqn;
        eqn.m_DrawnViewRate = eqn.m_ViewRate;
        qn_model::unit_set(eqn.m_EqDefineSpaceTbl[kLineBaselineMode], 0, float(s.baselineMode));
        if (s.gap >= 0) qn_model::unit_set(eqn.m_EqDefineSpaceTbl[kLineGap], 1, s.gap);
        CEq* root = eq_create_node_align_box(s.align, EQALIGN_V(0));
        std::vector<CEq*> lines;
        for (int i = 0; i < s.lines; ++i) {
            CEq* line = eq_create_node_box(EQBOX_NORMAL);
            text(line, i % 3 == 1 ? "abcdefg" : "xy");
            if (i % 4 == 2) {
                CEq* f = eq_make_vertical_fraction(EQV_HLINE);
                text(f->m_Child, "p");
                text(f->m_Child->m_Next, "q");
                eq_append_child(line, f);
            }
            if (s.spacing && i % 2 == 0) {
                qn_model::unit_set(line->EditLineInfo().above, 1, float(3 + i));
                qn_model::unit_set(line->EditLineInfo().below, 1, float(i % 3 == 0 ? 6 : -2));
            }
            eq_append_child(root, line);
            lines.push_back(line);
        }
        eq_dispose_all(eqn.m_Root);
        eqn.m_Root = root;
        eqn.eq_reset_all_array(root);
        CEqLayout lay(eqn);
        lay.eq_calc_all(root);
        ASSERT_EQ(lt::compareWithFresh(eqn, root), "");
        // Typing at the end of the last line, in the middle, in the first;
        // lines growing past the widest and shrinking back; a fraction that
        // makes a line taller.
        const int order[] = {s.lines - 1, s.lines - 1, s.lines / 2, 0, s.lines - 2, 1, s.lines - 1, s.lines / 2};
        for (int step = 0; step < 24; ++step) {
            CEq* line = lines[size_t(order[step % 8])];
            std::string what = "step " + std::to_string(step) + " line " + std::to_string(order[step % 8]);
            CEq* changed = nullptr;
            if (step % 5 == 4 && line->m_Child && line->m_Child->m_Next) {
                // A character taken out: its neighbour is what changed.
                CEq* gone = lastChild(line);
                CEq* before = gone->m_Prev;
                before->m_Next = nullptr;
                gone->m_Prev = gone->m_Parent = nullptr;
                eq_dispose_all(gone);
                changed = before;
                what += " removal";
            } else if (step % 7 == 3) {
                CEq* f = eq_make_vertical_fraction(EQV_HLINE);
                text(f->m_Child, "tall");
                text(f->m_Child->m_Next, "u");
                eq_append_child(line, f);
                changed = f;
                what += " fraction";
            } else {
                for (int k = 0; k < 1 + step % 4 * 3; ++k) {
                    CEq* c = eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>('k' + k % 5));
                    eq_append_child(line, c);
                    changed = c;
                }
                what += " typing";
            }
            eqn.eq_reset_all_array(line);
            lay.set_recalc_flag(changed);
            lay.eq_calc(root);
            ASSERT_EQ(lt::compareWithFresh(eqn, root), "") << what;
        }
    }
}

// Lines taken out of the pile or put into it, laid out together with typing
// in a line before them that keeps its height: the lines after that line
// stay only while each still stands where the last stacking counted it.
TEST(LineStacking, LinesTakenOutOrPutInWithAnEditAboveGiveTheFullLayout) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope{&fake};
    struct Step {
        const char* name;
        int typedInto; // the line typed into (its height stays)
        int removed;   // the line taken out, or -1
        int putBefore; // the line a new line goes before, or -1
    };
    const Step kSteps[] = {
        {"typing in the first line, a middle line taken out", 0, 4, -1},
        {"typing in the first line, the last line taken out", 0, 7, -1},
        {"typing in the first line, a line put in", 0, -1, 5},
        {"typing in a middle line, a later line taken out", 2, 6, -1},
        {"typing in a middle line, a line put in after it", 2, -1, 6},
        {"typing in a middle line, a line put in before the last", 3, -1, 7},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        CEqn eqn;
        eqn.m_DrawnViewRate = eqn.m_ViewRate;
        CEq* root = eq_create_node_align_box(EQALIGN_LEFT, EQALIGN_V(0));
        std::vector<CEq*> lines;
        for (int i = 0; i < 8; ++i) {
            CEq* line = eq_create_node_box(EQBOX_NORMAL);
            // Lines of different heights, so that a line out of its place shows.
            text(line, i % 2 ? "xy" : "bdl");
            if (i % 3 == 1) {
                CEq* f = eq_make_vertical_fraction(EQV_HLINE);
                text(f->m_Child, "p");
                text(f->m_Child->m_Next, "q");
                eq_append_child(line, f);
            }
            eq_append_child(root, line);
            lines.push_back(line);
        }
        eq_dispose_all(eqn.m_Root);
        eqn.m_Root = root;
        eqn.eq_reset_all_array(root);
        CEqLayout lay(eqn);
        lay.eq_calc_all(root);
        ASSERT_EQ(lt::compareWithFresh(eqn, root), "");

        for (int round = 0; round < 2; ++round) {
            // A letter as high as the line's own: the line keeps its height.
            CEq* typed = eq_create_node_char(EQCHAR_ENGLISH, 'x');
            eq_append_child(lines[size_t(s.typedInto)], typed);
            lay.set_recalc_flag(typed);
            if (s.removed >= 0 && size_t(s.removed) < lines.size()) {
                CEq* gone = lines[size_t(s.removed)];
                CEq* before = gone->m_Prev;
                CEq* after = gone->m_Next;
                if (before)
                    before->m_Next = after;
                else
                    root->m_Child = after;
                if (after) after->m_Prev = before;
                gone->m_Prev = gone->m_Next = gone->m_Parent = nullptr;
                eq_dispose_all(gone);
                lines.erase(lines.begin() + s.removed);
                // The line that took its place is what changed.
                if (after)
                    lay.set_recalc_flag(after);
                else if (before)
                    lay.set_recalc_flag(before);
            }
            if (s.putBefore >= 0 && size_t(s.putBefore) < lines.size()) {
                CEq* at = lines[size_t(s.putBefore)];
                CEq* line = eq_create_node_box(EQBOX_NORMAL);
                text(line, "kq");
                line->m_Parent = root;
                line->m_Prev = at->m_Prev;
                line->m_Next = at;
                if (at->m_Prev)
                    at->m_Prev->m_Next = line;
                else
                    root->m_Child = line;
                at->m_Prev = line;
                lines.insert(lines.begin() + s.putBefore, line);
                lay.set_recalc_flag(line->m_Child);
            }
            eqn.eq_reset_all_array(root);
            lay.eq_calc(root);
            ASSERT_EQ(lt::compareWithFresh(eqn, root), "") << "round " << round;
        }
    }
}
