// A multi-line box stacks again only the lines from the first one changed:
// after every edit, in any line, the geometry is the full layout's, whatever
// the line spacing, the gap between lines, the baseline mode, the alignment
// and the number of lines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"
#include "model/FoundationGlue.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace {

void text(CEq* box, const char* s) {
    for (; *s; ++s) eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>(*s)));
}

// A fraction with a bar, its numerator and denominator typed.
CEq* fraction(const char* numerator, const char* denominator) {
    CEq* f = eq_make_vertical_fraction(EQV_HLINE);
    text(f->m_Child, numerator);
    text(f->m_Child->m_Next, denominator);
    return f;
}

// Makes `root` the equation's root, its child indexes made from the links.
void takeRoot(CEqn& eqn, CEq* root) {
    eq_dispose_all(eqn.m_Root);
    eqn.m_Root = root;
    eqn.eq_reset_all_array(root);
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
            if (i % 4 == 2) eq_append_child(line, fraction("p", "q"));
            if (s.spacing && i % 2 == 0) {
                qn_model::unit_set(line->EditLineInfo().above, 1, float(3 + i));
                qn_model::unit_set(line->EditLineInfo().below, 1, float(i % 3 == 0 ? 6 : -2));
            }
            eq_append_child(root, line);
            lines.push_back(line);
        }
        takeRoot(eqn, root);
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
                CEq* f = fraction("tall", "u");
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
            if (i % 3 == 1) eq_append_child(line, fraction("p", "q"));
            eq_append_child(root, line);
            lines.push_back(line);
        }
        takeRoot(eqn, root);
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

// A long pile of lines edited as the editor edits it (the box's child index
// updated in place, so that the extents kept run by run outlive the edits):
// typing, taller and shorter lines, characters taken out in the first, a
// middle and the last line, lines broken in two and joined again.  After
// every edit the incremental layout equals a full layout of a copy.
TEST(LineStacking, ManyLinesEditedAnywhereGiveTheFullLayout) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope{&fake};
    struct Pile {
        const char* name;
        int lines;
        int baselineMode;
        bool spacing;
        float gap;
    };
    const Pile kPiles[] = {
        {"plain", 300, 0, false, -1},
        {"even, spaced", 260, 0, true, -1},
        {"wide gap, last baseline", 201, EQLINES_BASELINE_LAST, false, 30},
        {"ink bottom", 150, EQLINES_BASELINE_INK_BOTTOM, true, -1},
    };
    for (const Pile& s : kPiles) {
        SCOPED_TRACE(s.name);
        CEqn eqn;
        eqn.m_DrawnViewRate = eqn.m_ViewRate;
        qn_model::unit_set(eqn.m_EqDefineSpaceTbl[kLineBaselineMode], 0, float(s.baselineMode));
        if (s.gap >= 0) qn_model::unit_set(eqn.m_EqDefineSpaceTbl[kLineGap], 1, s.gap);
        CEq* root = eq_create_node_align_box(EQALIGN_LEFT, EQALIGN_V(0));
        for (int i = 0; i < s.lines; ++i) {
            CEq* line = eq_create_node_box(EQBOX_NORMAL);
            text(line, i % 5 == 1 ? "abcdefg" : i % 2 ? "xy" : "bdl");
            if (i % 7 == 3) eq_append_child(line, fraction("p", "q"));
            if (s.spacing && i % 3 == 0) {
                qn_model::unit_set(line->EditLineInfo().above, 1, float(2 + i % 5));
                qn_model::unit_set(line->EditLineInfo().below, 1, float(i % 2 ? 5 : -2));
            }
            eq_append_child(root, line);
        }
        takeRoot(eqn, root);
        CEqLayout lay(eqn);
        lay.eq_calc_all(root);
        ASSERT_EQ(lt::compareWithFresh(eqn, root), "");

        std::mt19937 rng(17u + unsigned(s.lines));
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto lineAt = [&](int i) {
            CEq* l = root->m_Child;
            while (i-- > 0 && l->m_Next) l = l->m_Next;
            return l;
        };
        // Items that move to another line are laid out anew there, as the
        // editor has them.
        auto moved = [](CEq* n) {
            CEqLayout::eq_set_all_flag(n, EQF_NEEDS_LAYOUT, 1);
            CEqLayout::eq_set_all_flag(n, EQF_CALCED | EQF_DRAWN, 0);
        };
        int count = s.lines;
        for (int step = 0; step < 160; ++step) {
            // The first, a middle and the last line, and now and then any other.
            const int where = pick(0, 3);
            const int at = where == 0 ? 0 : where == 1 ? count / 2 : where == 2 ? count - 1 : pick(0, count - 1);
            CEq* line = lineAt(at);
            const int op = pick(0, 99);
            std::string what =
                "step " + std::to_string(step) + " line " + std::to_string(at) + " of " + std::to_string(count);
            if (op < 50) {
                // Typing, mostly letters that keep the line's height.
                CEq* c = eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>(pick(0, 3) ? 'x' : 'k'));
                eq_append_child(line, c);
                eqn.eq_reset_all_array(line);
                lay.set_recalc_flag(c);
                what += " typing";
            } else if (op < 60) {
                CEq* f = fraction("tall", "u");
                eq_append_child(line, f);
                eqn.eq_reset_all_array(line);
                lay.set_recalc_flag(f);
                what += " fraction";
            } else if (op < 75 && line->m_Child && line->m_Child->m_Next) {
                // The last item taken out: the line may get shorter or narrower.
                CEq* gone = lastChild(line);
                CEq* before = gone->m_Prev;
                before->m_Next = nullptr;
                gone->m_Prev = gone->m_Parent = nullptr;
                eq_dispose_all(gone);
                eqn.eq_reset_all_array(line);
                lay.set_recalc_flag(before);
                what += " removal";
            } else if (op < 88 && line->m_Child && line->m_Child->m_Next) {
                // A line break before the line's last item: it starts a new line.
                CEq* item = lastChild(line);
                item->m_Prev->m_Next = nullptr;
                item->m_Prev = nullptr;
                moved(item);
                CEq* fresh = eq_create_node_box(EQBOX_NORMAL);
                eq_append_child(fresh, item);
                fresh->m_Parent = root;
                fresh->m_Prev = line;
                fresh->m_Next = line->m_Next;
                if (line->m_Next) line->m_Next->m_Prev = fresh;
                line->m_Next = fresh;
                CEqn::eq_array_linked(root, fresh, fresh);
                eqn.eq_reset_all_array(line);
                eqn.eq_reset_all_array(fresh);
                lay.set_recalc_flag(lastChild(line));
                lay.set_recalc_flag(item);
                ++count;
                what += " line break";
            } else if (line->m_Next) {
                // The line after joined to this one.
                CEq* gone = line->m_Next;
                CEq* first = gone->m_Child;
                for (CEq* c = first; c;) {
                    CEq* next = c->m_Next;
                    c->m_Prev = c->m_Next = nullptr;
                    c->m_Parent = nullptr;
                    moved(c);
                    eq_append_child(line, c);
                    c = next;
                }
                gone->m_Child = nullptr;
                line->m_Next = gone->m_Next;
                if (gone->m_Next) gone->m_Next->m_Prev = line;
                CEqn::eq_array_unlinked(root, gone, gone);
                gone->m_Next = gone->m_Prev = gone->m_Parent = nullptr;
                eq_dispose_all(gone);
                eqn.eq_reset_all_array(line);
                lay.set_recalc_flag(first ? first : line);
                --count;
                what += " join";
            } else {
                continue;
            }
            lay.eq_calc(root);
            ASSERT_EQ(lt::compareWithFresh(eqn, root), "") << what;
        }
    }
}

// Long lines edited as the editor edits them (the child index updated in
// place, so the extents kept for runs of a line's children stay): a line
// aligned without marks keeps its runs, and after every edit at the end, in
// the middle or at the start of a long line, under every alignment, with
// and without marks, the geometry is the full layout's.
TEST(LineStacking, LongLinesEditedInPlaceKeepTheirRunsAndGiveTheFullLayout) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope{&fake};
    struct Pile {
        const char* name;
        EQALIGN_H align;
        bool marks; // a mark in every third line
    };
    const Pile kPiles[] = {
        {"left", EQALIGN_LEFT, false},
        {"left, marks", EQALIGN_LEFT, true},
        {"centred", EQALIGN_CENTER, false},
        {"right, marks", EQALIGN_RIGHT, true},
        {"at equals", EQALIGN_EQUAL, false},
    };
    constexpr int kLines = 5;
    // Long enough to keep runs, with a few whole runs and a part of one.
    constexpr int kLength = int(qnlayout::kRunRowMin) + 3 * int(CEqArray::kRunLength) + 7;
    for (const Pile& s : kPiles) {
        SCOPED_TRACE(s.name);
        CEqn eqn;
        eqn.m_DrawnViewRate = eqn.m_ViewRate;
        CEq* root = eq_create_node_align_box(s.align, EQALIGN_V(0));
        for (int i = 0; i < kLines; ++i) {
            CEq* line = eq_create_node_box(EQBOX_NORMAL);
            for (int k = 0; k < kLength; ++k) {
                if (k == kLength / 3 && i % 2 == 0) text(line, "=");
                if (k == kLength / 2 && s.marks && i % 3 == 0)
                    eq_append_child(line, eq_make_align());
                else if (k % 40 == 5)
                    eq_append_child(line, fraction("ab", "c"));
                else
                    text(line, i % 2 ? "x" : "k");
            }
            eq_append_child(root, line);
        }
        takeRoot(eqn, root);
        CEqLayout lay(eqn);
        lay.eq_calc_all(root);
        ASSERT_EQ(lt::compareWithFresh(eqn, root), "");
        auto lineAt = [&](int i) {
            CEq* l = root->m_Child;
            while (i-- > 0) l = l->m_Next;
            return l;
        };
        // Puts `n` after `after` (first when null) and into the index.
        auto insert = [&](CEq* line, CEq* after, CEq* n) {
            n->m_Parent = line;
            n->m_Prev = after;
            n->m_Next = after ? after->m_Next : line->m_Child;
            if (n->m_Next) n->m_Next->m_Prev = n;
            (after ? after->m_Next : line->m_Child) = n;
            CEqn::eq_array_linked(line, n, n);
            lay.set_recalc_flag(n);
        };
        for (int step = 0; step < 60; ++step) {
            const int at = step % 3 == 0 ? kLines - 1 : step % 3 == 1 ? 0 : kLines / 2;
            CEq* line = lineAt(at);
            CEq* last = lastChild(line);
            std::string what = "step " + std::to_string(step) + " line " + std::to_string(at);
            const int op = step % 6;
            if (op < 3) {
                // Typing at the end.
                insert(line, last, eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>('k' + step % 3)));
                what += " typing at the end";
            } else if (op == 3) {
                // A taller item in the middle.
                CEq* mid = line->m_Array.At(line->m_Array.Count() / 2);
                insert(line, mid, fraction("tall", "u"));
                what += " fraction in the middle";
            } else if (op == 4) {
                // Typing at the start.
                insert(line, nullptr, eq_create_node_char(EQCHAR_ENGLISH, 'w'));
                what += " typing at the start";
            } else {
                // Backspace at the end.
                CEq* before = last->m_Prev;
                before->m_Next = nullptr;
                last->m_Prev = nullptr;
                CEqn::eq_array_unlinked(line, last, last);
                last->m_Parent = nullptr;
                eq_dispose_all(last);
                lay.set_recalc_flag(before);
                what += " backspace";
            }
            lay.eq_calc(root);
            ASSERT_EQ(lt::compareWithFresh(eqn, root), "") << what;
            if (s.align == EQALIGN_LEFT && !s.marks) {
                EXPECT_GT(line->m_Array.RunsKept(), 0u) << what << ": the line keeps the extents of its runs";
            }
        }
    }
}
