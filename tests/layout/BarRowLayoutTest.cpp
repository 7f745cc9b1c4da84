// Long rows of everyday formulas holding plain vertical bars (|x| + |y|, a
// lone "divides" bar), edited as the editor edits them: the layout of a key
// takes a number of spacing steps bounded by the neighbourhood of the change,
// however long the row, and every edit gives what a full layout of a copy
// gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace {

// Links `item` into the row after `after` (at the start when null), with the
// row's child index updated in place as the editor does.
void insertAfter(CEq* row, CEq* after, CEq* item) {
    CEq* before = after ? after->m_Next : row->m_Child;
    item->m_Parent = row;
    item->m_Prev = after;
    item->m_Next = before;
    (after ? after->m_Next : row->m_Child) = item;
    if (before) before->m_Prev = item;
    CEqn::eq_array_linked(row, item, item);
    CEqLayout::mark_gap_neighbours(after, before);
}

// Takes `victim` out of its row and frees it; answers the node before it.
CEq* removeNode(CEq* row, CEq* victim) {
    CEq* prev = victim->m_Prev;
    CEq* next = victim->m_Next;
    (prev ? prev->m_Next : row->m_Child) = next;
    if (next) next->m_Prev = prev;
    CEqn::eq_array_unlinked(row, victim, victim);
    victim->m_Next = victim->m_Prev = victim->m_Parent = nullptr;
    eq_dispose_all(victim);
    CEqLayout::mark_gap_neighbours(prev, next);
    return prev;
}

// The layout after a node was put in (or changed): the row hears of it from
// the node, as after a typed key.
void layoutAfterKey(CEqLayout& lay, CEq* root, CEq* changed) {
    lay.set_recalc_flag(changed);
    lay.eq_calc(root);
}

// The layout after nodes were taken out of a row, as after Backspace: the
// row restarts at the node before the gap and its bars pair up anew.
void layoutAfterGap(CEqLayout& lay, CEq* root, CEq* row, CEq* before) {
    row->m_RecalcFrom = before ? before : row->m_Child;
    CEqLayout::mark_bar_pairs(row);
    lay.set_recalc_flag(row);
    lay.eq_calc(root);
}

// One everyday formula with bars: |x| + |y| = z, then a root of |a| - b.
void appendFormula(CEq* row) {
    lt::appendText(row, "|x|+|y|=z-");
    CEq* root = eq_make_sqrt();
    lt::appendText(root->m_Child, "|a|-b");
    lt::reindex(root);
    lt::append(row, root);
    lt::appendText(row, ",");
}

class BarRow : public ::testing::Test {
protected:
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope{&fake};
    CEqn eqn;
    CEq* row = nullptr;
    void SetUp() override {
        eqn.m_DrawnViewRate = eqn.m_ViewRate;
        row = eqn.m_Root;
        ASSERT_EQ(row->m_Type, EQ_BOX);
    }
    CEq* last() {
        CEq* n = row->m_Child;
        while (n && n->m_Next) n = n->m_Next;
        return n;
    }
};

// A key at the end of a row of 1,000 or 4,000 nodes (a letter typed, a bar
// typed, Backspace over a letter and over a bar) takes the same few spacing
// steps: the bars far before the change keep their pairs and places.
TEST_F(BarRow, AKeyAtTheEndTakesStepsOfItsNeighbourhoodOnly) {
    constexpr uint64_t kNeighbourhood = 24;
    enum Edit { kTypeLetter, kTypeBar, kBackspaceLetter, kBackspaceBar };
    const char* const names[] = {"type a letter", "type a bar", "backspace over a letter", "backspace over a bar"};
    for (long nodes : {1000L, 4000L}) {
        while (true) {
            long n = 0;
            for (CEq* c = row->m_Child; c; c = c->m_Next) ++n;
            if (n >= nodes) break;
            appendFormula(row);
        }
        lt::reindex(row);
        CEqLayout lay(eqn);
        lay.eq_calc_all(row);
        for (int edit : {kTypeLetter, kTypeBar, kBackspaceBar, kBackspaceLetter}) {
            // Backspace takes away what the two keys before it typed.
            if (edit == kBackspaceLetter || edit == kBackspaceBar) {
                ASSERT_EQ(last()->m_Code, edit == kBackspaceBar ? unsigned('|') : unsigned('z'));
            }
            const uint64_t before = CEqLayout::spacing_steps();
            switch (edit) {
            case kTypeLetter: {
                CEq* item = lt::ch('z');
                insertAfter(row, last(), item);
                layoutAfterKey(lay, row, item);
                break;
            }
            case kTypeBar: {
                CEq* item = lt::ch('|');
                insertAfter(row, last(), item);
                layoutAfterKey(lay, row, item);
                break;
            }
            default: {
                CEq* prev = removeNode(row, last());
                layoutAfterGap(lay, row, row, prev);
                break;
            }
            }
            const uint64_t steps = CEqLayout::spacing_steps() - before;
            EXPECT_LE(steps, kNeighbourhood) << names[edit] << " in a row of " << nodes;
            ASSERT_EQ(lt::compareWithFresh(eqn, row), "") << names[edit] << " in a row of " << nodes;
        }
    }
}

// Rows in which one bar finds no partner: a conditional probability, a bar
// typed for \\mid in a set, an evaluation bar under its script at the start
// of a row of everyday formulas, or an absolute value left open at its end.
// A key at the end (a letter, an operator, Backspace over them; in the open
// absolute value its closing bar too) takes the steps of its neighbourhood:
// the bar without a partner and the bars after it keep their classes and
// places.  A bar typed at the end of the first three pairs with the lone bar
// at the start, which moves the whole row: it is only checked against a full
// layout.
TEST_F(BarRow, AKeyInARowWithABarWithoutPartnerTakesStepsOfItsNeighbourhoodOnly) {
    constexpr uint64_t kNeighbourhood = 24;
    enum Head { kConditional, kSetBuilder, kEvaluation, kOpenAtTheEnd };
    const char* const heads[] = {"a conditional probability P(A|B) at the start", "a set {x|x>0} at the start",
                                 "an evaluation bar x^2|_{x=0} at the start", "an absolute value |x+y left open at the end"};
    struct Key {
        const char* name;
        char code; // the character typed; 0: Backspace
        bool bounded;
    };
    const Key kOpenKeys[] = {{"type a letter", 'z', true},  {"type an operator", '+', true},
                             {"backspace over it", 0, true}, {"backspace over the letter", 0, true},
                             {"type a bar", '|', false},     {"backspace over the bar", 0, false}};
    const Key kEndKeys[] = {{"type a letter", 'z', true},        {"type the closing bar", '|', true},
                            {"backspace over the bar", 0, true}, {"backspace over the letter", 0, true},
                            {"type an operator", '+', true},     {"backspace over it", 0, true}};
    for (int head : {kConditional, kSetBuilder, kEvaluation, kOpenAtTheEnd}) {
        for (long nodes : {1000L, 4000L}) {
            CEqn e;
            e.m_DrawnViewRate = e.m_ViewRate;
            CEq* r = e.m_Root;
            switch (head) {
            case kConditional:
                lt::appendText(r, "P(A|B)=");
                break;
            case kSetBuilder:
                lt::appendText(r, "{x|x>0},");
                break;
            case kEvaluation: {
                lt::appendText(r, "x");
                CEq* sup = eq_make_superscript();
                lt::appendText(sup->m_Child, "2");
                lt::reindex(sup);
                lt::append(r, sup);
                lt::appendText(r, "|");
                CEq* sub = eq_make_subscript();
                lt::appendText(sub->m_Child, "x=0");
                lt::reindex(sub);
                lt::append(r, sub);
                lt::appendText(r, ",");
                break;
            }
            default:
                break;
            }
            long n = 0;
            while (n < nodes) {
                appendFormula(r);
                n = 0;
                for (CEq* c = r->m_Child; c; c = c->m_Next) ++n;
            }
            if (head == kOpenAtTheEnd) lt::appendText(r, "|x+y");
            lt::reindex(r);
            CEqLayout lay(e);
            lay.eq_calc_all(r);
            const std::string where = std::string(heads[head]) + ", " + std::to_string(nodes) + " nodes: ";
            ASSERT_EQ(lt::compareWithFresh(e, r), "") << where;
            for (const Key& key : head == kOpenAtTheEnd ? kEndKeys : kOpenKeys) {
                CEq* end = r->m_Child;
                while (end->m_Next) end = end->m_Next;
                const uint64_t before = CEqLayout::spacing_steps();
                if (key.code) {
                    CEq* item = lt::ch(static_cast<unsigned char>(key.code));
                    insertAfter(r, end, item);
                    layoutAfterKey(lay, r, item);
                } else {
                    CEq* prev = removeNode(r, end);
                    layoutAfterGap(lay, r, r, prev);
                }
                const uint64_t steps = CEqLayout::spacing_steps() - before;
                if (key.bounded) {
                    EXPECT_LE(steps, kNeighbourhood) << where << key.name;
                }
                ASSERT_EQ(lt::compareWithFresh(e, r), "") << where << key.name;
            }
        }
    }
}

// Random edits of a long row of bars, letters, operators, fences and roots
// holding bars, most of them near the end (where typing happens), some
// anywhere: after each one the incremental layout equals a full layout of a
// copy, whichever bars now pair.
TEST_F(BarRow, RandomEditsKeepTheBarsPairedAsAFullLayoutDoes) {
    for (unsigned seed : {5u, 17u, 41u, 73u}) {
        CEqn e;
        e.m_DrawnViewRate = e.m_ViewRate;
        CEq* r = e.m_Root;
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto item = [&]() -> CEq* {
            static const char kCodes[] = "||||xy+-=(),";
            const int k = pick(0, 13);
            if (k < 12) return lt::ch(static_cast<unsigned char>(kCodes[k]));
            CEq* t = eq_make_sqrt();
            lt::appendText(t->m_Child, pick(0, 1) ? "|a|" : "a|");
            lt::reindex(t);
            return t;
        };
        for (int i = 0; i < 600; ++i) lt::append(r, item());
        lt::reindex(r);
        CEqLayout lay(e);
        lay.eq_calc_all(r);
        ASSERT_EQ(lt::compareWithFresh(e, r), "") << "seed " << seed;
        for (int step = 0; step < 300; ++step) {
            std::vector<CEq*> kids;
            for (CEq* c = r->m_Child; c; c = c->m_Next) kids.push_back(c);
            const int n = static_cast<int>(kids.size());
            const int at = pick(0, 3) ? std::max(0, n - pick(1, 6)) : pick(0, n - 1);
            std::string what;
            if (pick(0, 1) || n < 300) {
                CEq* node = item();
                insertAfter(r, pick(0, 4) ? kids[size_t(at)] : kids[size_t(at)]->m_Prev, node);
                layoutAfterKey(lay, r, node);
                what = "insert";
            } else {
                CEq* prev = removeNode(r, kids[size_t(at)]);
                if (pick(0, 1)) {
                    layoutAfterGap(lay, r, r, prev);
                } else {
                    CEq* mark = prev ? prev : r->m_Child;
                    layoutAfterKey(lay, r, mark);
                }
                what = "delete";
            }
            ASSERT_EQ(lt::compareWithFresh(e, r), "") << "seed " << seed << " step " << step << " " << what << " at "
                                                      << at << " of " << n;
        }
    }
}

} // namespace
