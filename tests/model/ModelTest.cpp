// Nodes, the node factory and tree editing, template builders, colour table,
// nudge registry and the equation object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/Compiler.h"

#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace {

struct PrefsGuard {
    qn_model::ModelPrefs saved = qn_model::prefs();
    ~PrefsGuard() { qn_model::prefs() = saved; }
};

// Accent records and matrix headers share one slot of the node: each kind of
// record, and a template holding both, reads and frees what it was given.
TEST(EqNode, AccentsAndMatrixHeaderShareTheSideSlot) {
    long before = eq_live_node_count();
    CEq* accentEx = eq_create_node();
    CEq* accentEy = eq_create_node();
    struct Case {
        const char* what;
        bool matrixFirst, accents, matrix, clearAccents;
    } cases[] = {
        {"accents only", false, true, false, false},
        {"matrix only", true, false, true, false},
        {"accents, then a matrix", false, true, true, false},
        {"a matrix, then accents", true, true, true, false},
        {"both, accents cleared", true, true, true, true},
        {"accents cleared without a matrix", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEq* n = eq_create_node();
        n->m_Type = EQ_TEMPLATE;
        EXPECT_FALSE(n->HasMatrixInfo());
        EXPECT_EQ(n->GetAccentInfo().m_Upper, nullptr);
        MATRIX_INFO* m = nullptr;
        if (c.matrix && c.matrixFirst) m = n->GetMatrixInfo();
        if (c.accents) {
            n->EditAccentInfo().m_Upper = accentEx;
            n->EditAccentInfo().m_Lower = accentEy;
        }
        if (c.matrix && !c.matrixFirst) m = n->GetMatrixInfo();
        if (m) m->m_Rows = 3;
        if (c.clearAccents) n->ClearAccentInfo();
        const bool accents = c.accents && !c.clearAccents;
        EXPECT_EQ(n->GetAccentInfo().m_Upper, accents ? accentEx : nullptr);
        EXPECT_EQ(n->GetAccentInfo().m_Lower, accents ? accentEy : nullptr);
        EXPECT_EQ(n->HasMatrixInfo(), c.matrix);
        if (c.matrix) {
            EXPECT_EQ(n->GetMatrixInfo(), m);
            EXPECT_EQ(n->GetMatrixInfo()->m_Rows, 3);
        }
        // A record given back is made anew, empty.
        n->EditAccentInfo().m_Left = accentEx;
        EXPECT_EQ(n->GetAccentInfo().m_Left, accentEx);
        EXPECT_EQ(n->GetAccentInfo().m_Upper, accents ? accentEx : nullptr);
        delete n; // frees every record (the address checker sees a leak otherwise)
    }
    delete accentEx;
    delete accentEy;
    EXPECT_EQ(eq_live_node_count(), before);
}

// A matrix's line records are made with the first one written, as many as
// the highest written needs; every other record reads as no line.  A copy
// owns its records, and a table given back reads empty again.
TEST(EqNode, MatrixLineRecordsAreMadeOnFirstWrite) {
    auto same = [](const MATRIX_LINE& a, const MATRIX_LINE& b) {
        return a.m_From == b.m_From && a.m_To == b.m_To && a.m_Line == b.m_Line;
    };
    const MATRIX_LINE none{0, 0, nullptr};
    MatrixLines t;
    EXPECT_FALSE(t.Made());
    EXPECT_EQ(t.begin(), t.end());
    for (int i : {-1, 0, 5, int(EQ_MATRIX_MAX) - 1, int(EQ_MATRIX_MAX)}) EXPECT_TRUE(same(t[i], none)) << i;
    CEq* a = eq_create_node();
    CEq* b = eq_create_node();
    struct Write {
        int index;
        MATRIX_LINE line;
    } writes[] = {{1, {0, 2, a}}, {0, {1, 1, b}}, {6, {3, 4, nullptr}}, {EQ_MATRIX_MAX - 1, {2, 3, a}}, {1, {5, 6, b}}};
    MATRIX_LINE want[EQ_MATRIX_MAX] = {};
    for (const Write& w : writes) {
        SCOPED_TRACE(w.index);
        t.Edit(w.index) = w.line;
        want[w.index] = w.line;
        EXPECT_TRUE(t.Made());
        EXPECT_GT(t.end() - t.begin(), w.index);
        EXPECT_LE(t.end() - t.begin(), EQ_MATRIX_MAX);
        for (int i = 0; i < EQ_MATRIX_MAX; ++i) EXPECT_TRUE(same(t[i], want[i])) << i;
    }
    EXPECT_THROW(t.Edit(EQ_MATRIX_MAX), unsigned);
    EXPECT_THROW(t.Edit(-1), unsigned);

    MatrixLines copy = t;
    copy.Edit(1).m_To = 9;
    EXPECT_EQ(t[1].m_To, 6);
    EXPECT_EQ(copy[1].m_To, 9);
    MatrixLines other;
    other.Swap(copy);
    EXPECT_FALSE(copy.Made());
    EXPECT_EQ(other[1].m_To, 9);
    copy = other;
    EXPECT_EQ(copy[EQ_MATRIX_MAX - 1].m_Line, a);
    t.Clear();
    EXPECT_FALSE(t.Made());
    EXPECT_TRUE(same(t[1], none));
    // The header of a matrix without lines is a few words, not the records.
    EXPECT_LE(sizeof(MATRIX_INFO), 64u);
    delete a;
    delete b;
}

// A node without a line record reads spacings of 0 in the unit it was made
// with, stack index -1, height 0 and no marks; the record, made at the first
// write, starts from those, and copies of the spacings keep value and unit.
TEST(EqNode, LineRecordDefaultsWritesAndCopies) {
    PrefsGuard g;
    long before = eq_live_node_count();
    qn_model::prefs().preferredFontSizeUnit = kUnitMillimetre;
    CEq* mm = eq_create_node_box(0);
    qn_model::prefs().preferredFontSizeUnit = kUnitPoint;
    CEq* pt = eq_create_node_box(0);
    CEq* plain = eq_create_node();
    for (CEq* n : {mm, pt, plain}) {
        EXPECT_FALSE(n->HasLineInfo());
        EXPECT_EQ(n->StackIndex(), -1);
        EXPECT_EQ(n->StackHeight(), 0);
        EXPECT_EQ(n->AlignCount(), 0u);
    }
    EXPECT_EQ(mm->LineSpaceAbove(), HUnit(kUnitMillimetre, 0.0f));
    EXPECT_EQ(mm->LineSpaceBelow(), HUnit(kUnitMillimetre, 0.0f));
    EXPECT_EQ(plain->LineSpaceAbove(), HUnit(kUnitPoint, 0.0f));

    // Rebuilding the index of a node without marks makes no record.
    CEqn::eq_reset_array(pt);
    EXPECT_FALSE(pt->HasLineInfo());

    mm->EditLineInfo().stackIndex = 4;
    EXPECT_EQ(mm->StackIndex(), 4);
    EXPECT_EQ(mm->StackHeight(), 0);
    EXPECT_EQ(mm->LineSpaceAbove(), HUnit(kUnitMillimetre, 0.0f)); // the unit stays
    mm->EditLineInfo().below = HUnit(kUnitPercent, 150.0f);

    struct Case {
        const char* what;
        CEq* from;
        bool toHasRecord;
        HUnit above, below;
    } cases[] = {
        {"defaults onto defaults", plain, false, HUnit(kUnitPoint, 0.0f), HUnit(kUnitPoint, 0.0f)},
        {"a record onto defaults", mm, false, HUnit(kUnitMillimetre, 0.0f), HUnit(kUnitPercent, 150.0f)},
        {"defaults onto a record", plain, true, HUnit(kUnitPoint, 0.0f), HUnit(kUnitPoint, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qn_model::prefs().preferredFontSizeUnit = kUnitInch;
        CEq* to = eq_create_node_box(0);
        if (c.toHasRecord) to->EditLineInfo().above = HUnit(kUnitPica, 2.0f);
        to->CopyLineSpacing(*c.from);
        EXPECT_EQ(to->LineSpaceAbove(), c.above);
        EXPECT_EQ(to->LineSpaceBelow(), c.below);
        eq_dispose_all(to);
    }
    eq_dispose_all(mm); // frees the record (the address checker sees a leak otherwise)
    eq_dispose_all(pt);
    eq_dispose_all(plain);
    EXPECT_EQ(eq_live_node_count(), before);
}

TEST(EqNode, FreshNodeAndWidthNeighbours) {
    long before = eq_live_node_count();
    CEq* n = eq_create_node();
    EXPECT_EQ(n->m_Type, 0u);
    EXPECT_EQ(n->m_Flags, 0x500u);
    EXPECT_EQ(n->m_Array.Count(), 0u);
    EXPECT_EQ(n->m_Parent, nullptr);
    EXPECT_EQ(n->GetMatrixInfo(), nullptr); // not a template

    // A node followed by a strut, an alignment mark and a vertical phantom has
    // no next node with width; a horizontal phantom after them counts.
    CEq* box = eq_create_node_box(0);
    EQTYPE kinds[] = {EQ_CHAR, EQ_MATHSTRUCT, EQ_ALIGN, EQ_VPHANTOM};
    CEq* last = nullptr;
    for (EQTYPE k : kinds) {
        CEq* c = eq_create_node();
        c->m_Type = k;
        if (!last)
            eq_set_leaf(box, c);
        else
            eq_set_append(last, c);
        last = c;
    }
    EXPECT_EQ(box->m_Child->GetNextWithWidth(), nullptr);
    CEq* h = eq_create_node();
    h->m_Type = EQ_HPHANTOM;
    eq_set_append(last, h);
    EXPECT_EQ(box->m_Child->GetNextWithWidth(), h);
    EXPECT_EQ(h->GetPrevWithWidth(), box->m_Child);
    eq_dispose_all(box);
    eq_dispose_all(n);
    EXPECT_EQ(eq_live_node_count(), before);
}

TEST(EqNode, CenterOfFrameAndCompareByLeftEdge) {
    CEq* a = eq_create_node();
    CEq* b = eq_create_node();
    a->m_Frame = HRect{0, 3, 10, 13};
    a->m_Rect = HRect{5, 7, 15, 20};
    EXPECT_EQ(a->eq_get_center(), 5 + 7);
    b->m_Rect = HRect{5, 0, 99, 1};
    CEqArray arr;
    EXPECT_EQ(arr.Compare(&a, &b), 0);
    b->m_Rect.left = 6;
    EXPECT_EQ(arr.Compare(&a, &b), -1);
    eq_dispose_all(a);
    eq_dispose_all(b);
}

// Nodes made by the tens of thousands (past the first small slabs, into a
// large one left part cut), nearly all freed (which puts the pool's free
// nodes back in address order), then made again: no two live nodes ever
// share a place, each keeps what was written to it, and the second making
// takes the places the first gave back before any fresh memory.  On a fresh
// thread, whose pool is new.
TEST(NodeFactory, NodesMadeFreedAndMadeAgainNeverShareAPlace) {
    std::thread([] {
        const long before = eq_live_node_count();
        std::vector<CEq*> live;
        auto make = [&](size_t n) {
            for (size_t i = 0; i < n; ++i) {
                CEq* c = eq_create_node();
                c->m_Code = static_cast<uint32_t>(live.size());
                live.push_back(c);
            }
        };
        constexpr size_t kFirst = 30000;
        make(kFirst);
        std::vector<uintptr_t> firstPlaces;
        for (CEq* c : live) firstPlaces.push_back(reinterpret_cast<uintptr_t>(c));
        std::sort(firstPlaces.begin(), firstPlaces.end());
        // Every 500th node stays.
        std::vector<CEq*> kept;
        for (size_t i = 0; i < live.size(); ++i) {
            if (i % 500 == 0)
                kept.push_back(live[i]);
            else
                eq_dispose_all(live[i]);
        }
        live = kept;
        const size_t freed = kFirst - kept.size();
        make(freed + 20000);
        std::vector<uintptr_t> places;
        for (size_t i = 0; i < live.size(); ++i) {
            EXPECT_EQ(live[i]->m_Code, i < kept.size() ? i * 500 : i) << "node " << i << " was written over";
            places.push_back(reinterpret_cast<uintptr_t>(live[i]));
        }
        std::sort(places.begin(), places.end());
        for (size_t i = 1; i < places.size(); ++i)
            ASSERT_GE(places[i] - places[i - 1], eq_node_size()) << "two live nodes overlap";
#if !QN_ADDRESS_SANITIZER
        // The pool's nodes: the places given back are taken again first.
        size_t reused = 0;
        for (size_t i = kept.size(); i < kept.size() + freed; ++i)
            reused += std::binary_search(firstPlaces.begin(), firstPlaces.end(), reinterpret_cast<uintptr_t>(live[i]));
        EXPECT_EQ(reused, freed);
#endif
        for (CEq* c : live) eq_dispose_all(c);
        EXPECT_EQ(eq_live_node_count(), before);
    }).join();
}

TEST(NodeFactory, DefaultsFromPreferences) {
    PrefsGuard g;
    qn_model::prefs().minBoxHeight = 3;
    CEq* b = eq_create_node_box(0);
    EXPECT_EQ(b->m_Flags & (EQF_MIN_ASCENT | EQF_MIN_DESCENT), EQF_MIN_ASCENT | EQF_MIN_DESCENT);
    qn_model::prefs().minBoxHeight = 5;
    CEq* b2 = eq_create_node_box(0);
    EXPECT_EQ(b2->m_Flags & (EQF_MIN_ASCENT | EQF_MIN_DESCENT), 0u);

    qn_model::prefs().fenceAlignDefault = 3;
    qn_model::prefs().fenceAlignDefaultVLine = 4;
    qn_model::prefs().rootAlignDefault = 2;
    CEq* f = eq_create_node_template(0, true);
    CEq* d = eq_create_node_template(13, false);
    CEq* s = eq_create_node_template(16, false);
    EXPECT_EQ(f->m_TempAlign, 4u);
    EXPECT_EQ(d->m_TempAlign, 2u);
    EXPECT_EQ(s->m_TempAlign, 0u);

    struct {
        uint16_t autoStyle;
        unsigned short code;
        uint32_t style;
    } cases[] = {{2, 'x', 2}, {2, '7', 0}, {6, '7', 6}, {31, '-', 7}, {0, '<', 10}, {0, '>', 10}};
    for (auto& c : cases) {
        qn_model::prefs().autoApplyStyle = c.autoStyle;
        CEq* ch = eq_create_node_char(EQCHAR_ENGLISH, c.code);
        EXPECT_EQ(ch->m_Style, c.style) << char(c.code);
        EXPECT_EQ(ch->m_FuncIdx, -1);
        eq_dispose_all(ch);
    }
    CEq* alpha = eq_create_node_char(EQCHAR_SYMBOL, 63); // \alpha
    CEq* Delta = eq_create_node_char(EQCHAR_SYMBOL, 8);  // \Delta
    EXPECT_EQ(alpha->m_Style, 3u);
    EXPECT_EQ(Delta->m_Style, 4u);
    CEq* acc = eq_create_node_accent(2, 30);
    EXPECT_EQ(acc->m_Code, 0u);
    for (CEq* n : {b, b2, f, d, s, alpha, Delta, acc}) eq_dispose_all(n);
}

TEST(NodeFactory, AccentsChainAndRemoval) {
    CEq* ch = eq_create_node_char(EQCHAR_ENGLISH, 'x');
    CEq* u1 = eq_make_upper_accent(ch, 3);
    CEq* u2 = eq_make_upper_accent(ch, 4);
    CEq* l = eq_make_left_accent(ch, 5);
    EXPECT_EQ(ch->GetAccentInfo().m_Upper, u1);
    EXPECT_EQ(u1->m_Next, u2);
    EXPECT_EQ(ch->GetAccentInfo().m_First, u1);
    EXPECT_EQ(u1->m_NextAccent, u2);
    EXPECT_EQ(u2->m_NextAccent, l);
    EXPECT_EQ(eq_remove_accent(ch), l);
    EXPECT_EQ(ch->GetAccentInfo().m_Left, nullptr);
    EXPECT_EQ(u2->m_NextAccent, nullptr);
    eq_dispose_all(l);
    CEq* mark = eq_make_align();
    EXPECT_EQ(eq_make_upper_accent(mark, 1), nullptr); // not a character
    eq_dispose_all(mark);
    eq_dispose_all(ch);
}

TEST(NodeFactory, DeleteKeepsChildrenLinked) {
    long before = eq_live_node_count();
    CEq* box = eq_create_node_box(0);
    CEq* a = eq_create_node_char(0, 'a');
    CEq* b = eq_create_node_char(0, 'b');
    CEq* c = eq_create_node_char(0, 'c');
    eq_set_leaf(box, a);
    eq_set_append(a, b);
    eq_set_insert_next(b, c);
    EXPECT_EQ(b->m_Next, c);
    CEq* first = eq_delete(box);
    EXPECT_EQ(first, a);
    EXPECT_EQ(a->m_Next, b);
    EXPECT_EQ(b->m_Next, c);
    eq_delete_list(first);
    EXPECT_EQ(eq_live_node_count(), before);
}

TEST(NodeFactory, AppendChildLinksAtTheEndOfTheParent) {
    long before = eq_live_node_count();
    CEq* box = eq_create_node_box(0);
    CEq* other = eq_create_node_box(0);
    CEq* a = eq_create_node_char(0, 'a');
    EXPECT_EQ(eq_append_child(box, a), box); // an empty box: a becomes its child
    EXPECT_EQ(box->m_Child, a);
    EXPECT_EQ(a->m_Parent, box);
    EXPECT_EQ(a->m_Prev, nullptr);

    // A chain given by its second node goes in whole, after a, under box, even
    // where it had another parent before.
    CEq* b = eq_create_node_char(0, 'b');
    CEq* c = eq_create_node_char(0, 'c');
    eq_set_leaf(other, b);
    eq_set_append(b, c);
    other->m_Child = nullptr;
    EXPECT_EQ(eq_append_child(box, c), box);
    EXPECT_EQ(a->m_Next, b);
    EXPECT_EQ(b->m_Prev, a);
    EXPECT_EQ(b->m_Next, c);
    EXPECT_EQ(c->m_Next, nullptr);
    EXPECT_EQ(b->m_Parent, box);
    EXPECT_EQ(c->m_Parent, box);
    EXPECT_EQ(box->m_Array.Count(), 0u); // the index is the caller's to rebuild

    EXPECT_EQ(eq_append_child(box, nullptr), box);
    EXPECT_EQ(eq_append_child(nullptr, other), nullptr);
    EXPECT_EQ(other->m_Parent, nullptr);
    eq_dispose_all(box);
    eq_dispose_all(other);
    EXPECT_EQ(eq_live_node_count(), before);
}

// The child index reads as the links at its last rebuild for every number of
// children (none, one, a few, rows longer than the gathering buffer), through
// rows that grow and shrink between rebuilds; the mark count follows too.
TEST(ChildIndex, RebuildsMatchTheLinksAtEverySize) {
    long before = eq_live_node_count();
    CEq* box = eq_create_node_box(0);
    std::vector<CEq*> kids;
    for (size_t want : {0u, 1u, 2u, 3u, 1u, 70u, 200u, 5u, 0u, 1u, 64u, 65u, 2u}) {
        while (kids.size() < want) {
            CEq* c = kids.size() % 7 == 3 ? eq_make_align() : eq_create_node_char(EQCHAR_ENGLISH, 'a');
            eq_append_child(box, c);
            kids.push_back(c);
        }
        while (kids.size() > want) {
            eq_delete_all(kids.back());
            kids.pop_back();
        }
        CEqn::eq_reset_array(box);
        ASSERT_EQ(box->m_Array.Count(), kids.size()) << want;
        uint32_t marks = 0;
        for (size_t i = 0; i < kids.size(); ++i) {
            EXPECT_EQ(box->m_Array.At(unsigned(i)), kids[i]) << want << " " << i;
            marks += kids[i]->m_Type == EQ_ALIGN;
        }
        EXPECT_EQ(box->m_Array.At(unsigned(kids.size())), nullptr) << want;
        EXPECT_EQ(box->AlignCount(), marks) << want;
    }
    eq_dispose_all(box);
    EXPECT_EQ(eq_live_node_count(), before);
}

// Indexing a row again whose index lists its children already leaves it as
// it is; one that lists other nodes, or keeps the layout's runs, is made again.
TEST(ChildIndex, ARebuildKeepsOnlyAnIndexThatListsTheChildren) {
    const long before = eq_live_node_count();
    CEq* box = eq_create_node_box(0);
    std::vector<CEq*> kids;
    for (int i = 0; i < 40; ++i) {
        kids.push_back(eq_create_node_char(EQCHAR_ENGLISH, 'a'));
        eq_append_child(box, kids.back());
    }
    CEqn::eq_reset_array(box);
    CEqn::eq_reset_array(box);
    for (size_t i = 0; i < kids.size(); ++i) ASSERT_EQ(box->m_Array.At(unsigned(i)), kids[i]);
    // The runs the layout keeps are dropped by a rebuild, as before.
    ASSERT_NE(box->m_Array.EditRuns(2), nullptr);
    box->m_Array.KeepRuns(2);
    ASSERT_EQ(box->m_Array.RunsKept(), 2u);
    CEqn::eq_reset_array(box);
    EXPECT_EQ(box->m_Array.RunsKept(), 0u);
    // A child replaced, the count unchanged: the index follows the links.
    CEq* fresh = eq_create_node_char(EQCHAR_ENGLISH, 'c');
    eq_set_insert_prev(kids[4], fresh);
    eq_delete_all(kids[3]);
    kids[3] = fresh;
    CEqn::eq_reset_array(box);
    for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(box->m_Array.At(unsigned(i)), kids[i]) << i;
    // One child, none: the index follows too.
    CEq* only = eq_create_node_box(0);
    CEq* c = eq_create_node_char(EQCHAR_ENGLISH, 'b');
    eq_append_child(only, c);
    CEqn::eq_reset_array(only);
    CEqn::eq_reset_array(only);
    EXPECT_EQ(only->m_Array.Count(), 1u);
    EXPECT_EQ(only->m_Array.At(0), c);
    eq_delete_all(c);
    CEqn::eq_reset_array(only);
    EXPECT_EQ(only->m_Array.Count(), 0u);
    eq_dispose_all(only);
    eq_dispose_all(box);
    EXPECT_EQ(eq_live_node_count(), before);
}

// The record of the entries after the last whole run that a long row keeps
// for the next key at its end holds only while nothing before its end
// changes: an edit of the index there, a rebuild or the runs stated anew
// drop it; an edit at or after its end keeps it.
TEST(ChildIndex, TheTailRecordGoesWithAnyEditBeforeItsEnd) {
    const long before = eq_live_node_count();
    // A fresh node listed at entry `at` (the links are left as they are).
    static const auto insertFresh = [](CEq* box, unsigned at) {
        CEq* n = eq_create_node_char(EQCHAR_ENGLISH, 'z');
        box->m_Array.Insert(at, &n, 1);
    };
    struct Case {
        const char* what;
        std::function<void(CEq* box)> edit;
        bool kept;
    };
    const Case cases[] = {
        {"a child put in at the end", [](CEq* box) { insertFresh(box, 75); }, true},
        {"a child put in at the record's end",
         [](CEq* box) { insertFresh(box, 70); },
         true},
        {"a child put in before the record's end",
         [](CEq* box) { insertFresh(box, 69); },
         false},
        {"the first child put in anew",
         [](CEq* box) { insertFresh(box, 0); },
         false},
        {"the child at the record's end taken out", [](CEq* box) { box->m_Array.Erase(70, 1); }, true},
        {"the child before the record's end taken out", [](CEq* box) { box->m_Array.Erase(69, 1); }, false},
        {"a child in a whole run taken out", [](CEq* box) { box->m_Array.Erase(3, 1); }, false},
        {"the runs stated anew", [](CEq* box) { box->m_Array.KeepRuns(4); }, false},
        {"the entries from the record's end changed", [](CEq* box) { box->m_Array.KeepBefore(70); }, true},
        {"the entries from before the record's end changed", [](CEq* box) { box->m_Array.KeepBefore(69); }, false},
        {"the index cleared", [](CEq* box) { box->m_Array.Clear(); }, false},
        {"the index made again from the links", [](CEq* box) { CEqn::eq_reset_array(box); }, false},
    };
    for (const Case& c : cases) {
        CEq* box = eq_create_node_box(0);
        for (int i = 0; i < 75; ++i) eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, 'a'));
        CEqn::eq_reset_array(box);
        ASSERT_NE(box->m_Array.EditRuns(4), nullptr);
        box->m_Array.KeepRuns(4);
        CEqRunExtent tail{};
        tail.right = 123;
        box->m_Array.KeepTail(64, 70, tail);
        unsigned from = 0, to = 0;
        ASSERT_NE(box->m_Array.KeptTail(from, to), nullptr) << c.what;
        ASSERT_EQ(from, 64u);
        ASSERT_EQ(to, 70u);
        c.edit(box);
        const CEqRunExtent* kept = box->m_Array.KeptTail(from, to);
        EXPECT_EQ(kept != nullptr, c.kept) << c.what;
        if (kept) { EXPECT_EQ(kept->right, 123) << c.what; }
        // The index may list nodes the links do not hold: it is emptied
        // before the nodes go.
        std::vector<CEq*> listed;
        for (unsigned i = 0; i < box->m_Array.Count(); ++i)
            if (box->m_Array.At(i)->m_Parent != box) listed.push_back(box->m_Array.At(i));
        box->m_Array.Clear();
        for (CEq* n : listed) eq_dispose_all(n);
        eq_dispose_all(box);
    }
    EXPECT_EQ(eq_live_node_count(), before);
}

// Runs linked in and taken out anywhere in a row (the first node, the last,
// the middle; one node or several; marks among them; rows of none, one and
// many children) leave the index a rebuild from the links would make, and a
// run whose neighbours the index does not hold side by side rebuilds it.
TEST(ChildIndex, RunsLinkedInOrTakenOutUpdateTheIndexInPlace) {
    const long before = eq_live_node_count();
    CEq* box = eq_create_node_box(0);
    auto expectIndexed = [&](const std::string& where) {
        unsigned i = 0;
        uint32_t marks = 0;
        for (CEq* c = box->m_Child; c; c = c->m_Next, ++i) {
            ASSERT_EQ(box->m_Array.At(i), c) << where << " " << i;
            EXPECT_EQ(box->m_Array.Find(c), int(i)) << where;
            marks += c->m_Type == EQ_ALIGN;
        }
        EXPECT_EQ(box->m_Array.Count(), i) << where;
        EXPECT_EQ(box->AlignCount(), marks) << where;
    };
    auto makeRun = [](int n, int seed) {
        CEq* first = nullptr;
        CEq* last = nullptr;
        for (int k = 0; k < n; ++k) {
            CEq* c = (seed + k) % 5 == 2 ? eq_make_align() : eq_create_node_char(EQCHAR_ENGLISH, 'a');
            if (last) {
                last->m_Next = c;
                c->m_Prev = last;
            } else {
                first = c;
            }
            last = c;
        }
        return std::pair{first, last};
    };
    struct Step {
        int at;   // children before the place (-1: the last place)
        int size; // nodes linked in, or taken out when negative
    };
    const Step kSteps[] = {{0, 1},  {0, 1},  {-1, 3}, {1, 2},   {-1, -1}, {0, -1},  {2, 70}, {-1, 1},
                           {5, -3}, {0, -2}, {3, 1},  {-1, -4}, {10, 5},  {0, -20}, {0, 2},
                           // One node at a time, the last of them a mark, then the mark taken out.
                           {1, 1},  {2, 1},  {3, 1},  {4, 1},   {4, -1},  {-1, 1},  {-1, -1}};
    int seed = 0;
    for (const Step& step : kSteps) {
        unsigned count = box->m_Array.Count();
        const std::string where = std::to_string(step.at) + " " + std::to_string(step.size);
        if (step.size > 0) {
            auto [first, last] = makeRun(step.size, seed++);
            const unsigned at = step.at < 0 ? count : std::min<unsigned>(unsigned(step.at), count);
            CEq* after = box->m_Child;
            for (unsigned k = 0; k < at; ++k) after = after->m_Next;
            if (after)
                eq_set_insert_prev(after, first);
            else
                eq_append_child(box, first);
            CEqn::eq_array_linked(box, first, last);
        } else {
            const unsigned n = std::min<unsigned>(unsigned(-step.size), count);
            if (n == 0) continue;
            const unsigned at = step.at < 0 ? count - n : std::min<unsigned>(unsigned(step.at), count - n);
            CEq* first = box->m_Child;
            for (unsigned k = 0; k < at; ++k) first = first->m_Next;
            CEq* last = first;
            for (unsigned k = 1; k < n; ++k) last = last->m_Next;
            CEq* prev = first->m_Prev;
            CEq* next = last->m_Next;
            if (prev)
                prev->m_Next = next;
            else
                box->m_Child = next;
            if (next) next->m_Prev = prev;
            CEqn::eq_array_unlinked(box, first, last);
            last->m_Next = nullptr;
            first->m_Prev = nullptr;
            for (CEq* c = first; c;) {
                CEq* following = c->m_Next;
                c->m_Next = c->m_Prev = nullptr;
                eq_dispose_all(c);
                c = following;
            }
        }
        expectIndexed(where);
    }
    // A node linked in behind the index's back: the next update rebuilds it.
    eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, 'b'));
    auto [first, last] = makeRun(2, 1);
    eq_append_child(box, first);
    CEqn::eq_array_linked(box, first, last);
    expectIndexed("after an unindexed node");
    eq_dispose_all(box);
    EXPECT_EQ(eq_live_node_count(), before);
}

// Entries added one at a time or in runs keep their order (a null entry
// included); emptying keeps nothing readable.
TEST(ChildIndex, AddedEntriesKeepTheirOrder) {
    CEq nodes[40];
    CEqArray index;
    index.Add(&nodes[0]);
    EXPECT_EQ(index.Count(), 1u);
    EXPECT_EQ(index.At(0), &nodes[0]);
    EXPECT_EQ(index.At(1), nullptr);
    index.Add(nullptr);
    index.Add(&nodes[1]);
    ASSERT_EQ(index.Count(), 3u);
    EXPECT_EQ(index.At(0), &nodes[0]);
    EXPECT_EQ(index.At(1), nullptr);
    EXPECT_EQ(index.At(2), &nodes[1]);
    CEq* run[37];
    for (int i = 0; i < 37; ++i) run[i] = &nodes[i + 2];
    index.Append(run, 37);
    ASSERT_EQ(index.Count(), 40u);
    for (unsigned i = 3; i < 40; ++i) EXPECT_EQ(index.At(i), &nodes[i - 1]) << i;
    index.Clear();
    EXPECT_EQ(index.Count(), 0u);
    EXPECT_EQ(index.At(0), nullptr);
    index.Add(&nodes[5]);
    index.Add(&nodes[6]);
    ASSERT_EQ(index.Count(), 2u);
    EXPECT_EQ(index.At(1), &nodes[6]);
    index.Assign(run, 1);
    ASSERT_EQ(index.Count(), 1u);
    EXPECT_EQ(index.At(0), run[0]);
    index.Assign(run, 0);
    EXPECT_EQ(index.Count(), 0u);
}

TEST(TemplateBuilders, ShapesOfTemplates) {
    EXPECT_EQ(eq_make_left_right(0, 0), nullptr);
    CEq* f = eq_make_left_right(0, 4);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_Array.Count(), 3u);
    EXPECT_EQ(f->m_Child->m_Next->m_Type, EQ_VARIABLE);
    EXPECT_EQ(f->m_Child->m_Next->m_SubType, 0u);
    EXPECT_EQ(f->m_Child->m_Next->m_Next->m_SubType, 4u);

    EXPECT_EQ(eq_make_int_box(1, 4, 1), nullptr);
    CEq* i = eq_make_int_box(0, 1, 2);
    ASSERT_NE(i, nullptr);
    CEq* sign = i->m_Child->m_Next;
    EXPECT_EQ(sign->m_Type, EQ_INTEGRAL);
    EXPECT_EQ(sign->m_SubType, 1u);
    EXPECT_EQ(sign->m_IntCount, 2);
    EXPECT_EQ(sign->m_Size, 3u);
    EXPECT_EQ(eq_make_op_box(0, 1), nullptr);
    EXPECT_EQ(eq_make_temp_upper_accent(0), nullptr);
    EXPECT_THROW(eq_make_angle_division(32), uint32_t);

    CEq* m = eq_make_matrix(3, 2, 1, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMatrixInfo()->m_Rows, 2);
    EXPECT_EQ(m->GetMatrixInfo()->m_Columns, 3);
    int cols = 0;
    for (CEq* c = m->m_Child; c; c = c->m_Next, ++cols) {
        EXPECT_EQ(c->m_Type, EQ_ROWBOX);
        EXPECT_EQ(c->m_AlignH, 1u);
        EXPECT_EQ(c->m_Array.Count(), 2u);
    }
    EXPECT_EQ(cols, 3);
    for (CEq* n : {f, i, m}) eq_dispose_all(n);
}

TEST(ColorTable, IdentifiersAndLookups) {
    CColorTable t;
    COLOR_UNIT c = CColorTable::kFactoryColors[2];
    t.append(c);
    t.append(c);
    EXPECT_EQ(t.getUIDFromIndex(0), 128);
    EXPECT_EQ(t.getUIDFromIndex(1), 129);
    t.remove(0);
    t.append(c);
    EXPECT_EQ(t.getUIDFromIndex(1), 130);

    CColorTable f;
    f.setFactoryDefineColor();
    COLOR_UNIT red = CColorTable::kFactoryColors[2];
    color_set_name(red, "rgb-red", 7);
    red.rgb[0] = 1;
    red.strength = 0.5f;
    EXPECT_EQ(f.hasSameColor(red), 2);
    COLOR_UNIT w = CColorTable::kFactoryColors[1];
    EXPECT_EQ(f.appendWithFixedUID(w), -8);
    EXPECT_EQ(f.getByIndex(0, nullptr), -5);
    EXPECT_EQ(f.getByIndex(99, &w), -6);
    for (int i = 0; i < 128; ++i) EXPECT_TRUE(f.transferColor(i, i + 1));
    EXPECT_FALSE(f.transferColor(1, 2));
    EXPECT_EQ(CColorTable::GetWebColorFirstIndexFromValue(0x00FFFF), 2);
    EXPECT_EQ(CColorTable::GetWebColorNextIndexFromValue(3, 0x00FFFF), 20);
    EXPECT_EQ(CColorTable::GetWebColorFirstIndexFromValue(0x123456), -1);
}

// Identifiers are found through the table's index, which follows inserts
// and removals; the table holds at most its cap.
TEST(ColorTable, IndexFollowsEditsAndTheCountIsCapped) {
    CColorTable t;
    t.setFactoryDefineColor();
    COLOR_UNIT c = CColorTable::kFactoryColors[2];
    c.uid = 500;
    EXPECT_EQ(t.appendWithFixedUID(c), 0);
    EXPECT_EQ(t.getIndexFromUID(500), t.getUsedCount() - 1);
    c.uid = 1;
    t.remove(1);                           // the factory colour with identifier 1
    EXPECT_EQ(t.appendWithFixedUID(c), 0); // goes in at position 1
    EXPECT_EQ(t.getIndexFromUID(1), 1u);
    EXPECT_EQ(t.getIndexFromUID(500), t.getUsedCount() - 1);
    COLOR_UNIT got{};
    EXPECT_EQ(t.getByUID(500, &got), int(t.getUsedCount() - 1));
    EXPECT_EQ(got.uid, 500u);
    EXPECT_EQ(t.getByUID(777, &got), -4);

    while (t.getUsedCount() < CColorTable::kMaxColors) ASSERT_EQ(t.append(c), 0);
    EXPECT_EQ(t.append(c), -10);
    c.uid = 99999;
    EXPECT_EQ(t.appendWithFixedUID(c), -10);
    EXPECT_EQ(t.getUsedCount(), CColorTable::kMaxColors);
}

// A copy takes the other's colours and transfers whatever the table held
// before (more colours, fewer, none), into the block it has or a new one.
TEST(ColorTable, CopyTakesTheOthersColoursWhateverTheTableHeld) {
    CColorTable many;
    many.setFactoryDefineColor();
    EXPECT_TRUE(many.transferColor(7, 130));
    EXPECT_TRUE(many.transferColor(8, 131));
    CColorTable one;
    one.setDefaultDocumentColor();
    CColorTable none;
    struct Case {
        const char* what;
        const CColorTable* from;
    };
    const Case kCases[] = {{"many", &many}, {"one", &one}, {"many again", &many}, {"none", &none}, {"one again", &one}};
    CColorTable t;
    t.setDefaultDocumentColor();
    for (const Case& c : kCases) {
        t.CopyFrom(*c.from);
        EXPECT_TRUE(t.sameAs(*c.from)) << c.what;
        ASSERT_EQ(t.getUsedCount(), c.from->getUsedCount()) << c.what;
        COLOR_UNIT got{}, want{};
        for (unsigned i = 0; i < t.getUsedCount(); ++i) {
            ASSERT_EQ(t.getByIndex(i, &got), 0) << c.what;
            ASSERT_EQ(c.from->getByIndex(i, &want), 0) << c.what;
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.what << " " << i;
            EXPECT_EQ(t.getIndexFromUID(got.uid), i) << c.what;
        }
        EXPECT_EQ(t.getByIndex(t.getUsedCount(), &got), -6) << c.what;
        EXPECT_EQ(t.getTransferedColorIndex(8), c.from == &many ? 131 : -1) << c.what;
    }
    // A table copied onto itself stays as it is.
    t.CopyFrom(many);
    t.CopyFrom(t);
    EXPECT_TRUE(t.sameAs(many));
}

TEST(NudgeList, ChainKeepsRegistrationOrder) {
    CEqNudgeList list;
    CEq nodes[3];
    EXPECT_TRUE(list.Add(&nodes[2]));
    EXPECT_TRUE(list.Add(&nodes[0]));
    EXPECT_FALSE(list.Add(&nodes[2]));
    EXPECT_TRUE(list.Add(&nodes[1]));
    CEq* order[3];
    int i = 0;
    for (CEqNudgeNode* e = list.Head()->m_Next; e != list.Tail(); e = e->m_Next) order[i++] = e->m_Node;
    ASSERT_EQ(i, 3);
    EXPECT_EQ(order[0], &nodes[2]);
    EXPECT_EQ(order[1], &nodes[0]);
    EXPECT_FALSE(list.Delete(nullptr));
    EXPECT_TRUE(list.Delete(&nodes[0]));
    EXPECT_FALSE(list.Delete(&nodes[0]));
    list.Delete_All();
    EXPECT_EQ(list.Head()->m_Next, list.Tail());
    EXPECT_TRUE(list.Add(&nodes[1]));
}

TEST(Equation, NewEquationCopiesTheUserDefaults) {
    CEqn e;
    EXPECT_EQ(e.m_ViewRate, 300);
    ASSERT_NE(e.m_Root, nullptr);
    EXPECT_EQ(e.m_Root->m_Type, EQ_BOX);
    EXPECT_EQ(e.m_Root->m_Child, nullptr);
    EXPECT_EQ(e.m_SumSymbolIdx, 3);
    EXPECT_EQ(e.m_IntSymbolIdx, 1);
    EXPECT_EQ(qn_model::unit_value(e.m_EqDefineSizeTbl[0]), 12.0f);
    EXPECT_EQ(qn_model::unit_kind(e.m_EqDefineSpaceTbl[117]), 4);
    EXPECT_EQ(qn_model::unit_kind(e.m_EqDefineSpaceTbl[143]), 0);
    EXPECT_EQ(qn_model::unit_value(e.m_EqDefineSpaceTbl[143]), 1.0f);
    EXPECT_EQ(pstr_get(e.m_EqDefineStyleTbl[11].m_FontName), pstr_get(e.m_EqDefineStyleTbl[0].m_FontName));
    EXPECT_EQ(pstr_get(e.m_EqFontTbl[9]), "ZURizadide2");
    EXPECT_EQ(e.m_ColorTable->getUsedCount(), 1u);
    // Levels 8 and 9 take the sizes of entries 3 and 4.
    e.m_EqDefineSizeTbl[8] = qn_model::unit_make(1, 999);
    EXPECT_EQ(&e.eq_get_size_unit(8), &e.m_EqDefineSizeTbl[3]);
    EXPECT_EQ(&e.eq_get_size_unit(9), &e.m_EqDefineSizeTbl[4]);
    // Up arrows are left arrows turned.
    EXPECT_EQ(e.m_UpArrowGlyph.m_Width, e.m_LeftArrowGlyph.m_Height);
    EXPECT_EQ(e.m_UpArrowGlyphTbl[0].x, e.m_LeftArrowGlyphTbl[0].y);
}

TEST(Equation, SpaceWidthsAndNudgedFrames) {
    CEqn e;
    e.m_ViewRate = 50;
    EXPECT_FLOAT_EQ(e.eq_get_space_width(1, 12), 1.0f);
    e.m_ViewRate = 300;
    EXPECT_FLOAT_EQ(e.eq_get_space_width(15, 12), 6.0f);
    EXPECT_FLOAT_EQ(e.eq_get_space_width(31, 12), -3.0f);
    // Em-based spaces measure the text font: an em space is at least as wide
    // as a sixth of it, and a space of nothing is nothing.
    float em = e.eq_get_space_width(6, 36);
    EXPECT_GE(em, 0.0f);
    EXPECT_LE(e.eq_get_space_width(2, 36), em);
    EXPECT_FLOAT_EQ(e.eq_get_space_width(0, 36), 0.0f);

    CEq* n = eq_create_node_char(0, 'x');
    n->m_NudgeX = 32;
    eq_set_leaf(e.m_Root, n);
    HRect r, f;
    e.m_ViewRate = 100;
    e.eq_get_frame_nudge(n, r, f);
    EXPECT_EQ(r.left, 1);
    e.m_ViewRate = 150;
    e.eq_get_frame_nudge(n, r, f);
    EXPECT_EQ(r.left, 2);

    CEq* t = eq_make_vertical_fraction(23);
    unsigned depth = 99;
    EQTEMP kinds[] = {6};
    EXPECT_EQ(CEqn::eq_find_template(t, kinds, 1, &depth), t);
    EXPECT_EQ(depth, 0u);
    eq_dispose_all(t);
}

TEST(Equation, SetContentRegistersNudges) {
    CEqn e;
    CEq* box = eq_create_node_box(0);
    CEq* ch = eq_create_node_char(0, 'x');
    eq_set_leaf(box, ch);
    CEq* acc = eq_make_upper_accent(ch, 3);
    acc->m_NudgeY = 5;
    EXPECT_EQ(e.SetContent(nullptr, 0), 0);
    EXPECT_EQ(e.SetContent(box, 0), 1);
    EXPECT_EQ(e.m_Root, box);
    EXPECT_EQ(box->m_Array.Count(), 1u);
    EXPECT_EQ(box->m_Flags & EQF_LAYOUT_STATE, 0x500u);
    EXPECT_EQ(e.m_NudgeList.Count(), 1u);
    EXPECT_TRUE(e.m_NudgeList.Contains(acc));
}

// Content set on an equation has every node indexed from its links (a stale
// index made again, a line record's mark count set) and its nudged parts
// registered in tree order, each before its children.
TEST(Equation, SetContentIndexesEveryNodeAndRegistersNudgesInTreeOrder) {
    CEqn e;
    CEq* root = eq_create_node_box(0);
    CEq* first = eq_create_node_char(0, 'x');
    CEq* frac = eq_make_vertical_fraction(23);
    CEq* last = eq_create_node_char(0, 'y');
    for (CEq* n : {first, frac, last}) eq_append_child(root, n);
    CEq* top = frac->m_Child;
    CEq* inTop = eq_create_node_char(0, 'a');
    CEq* inTop2 = eq_create_node_char(0, 'b');
    eq_append_child(top, inTop);
    eq_append_child(top, inTop2);
    top->m_Array.Assign(&inTop2, 1); // stale
    inTop->EditLineInfo().alignCount = 3;
    last->m_NudgeX = 4;
    frac->m_NudgeY = 2;
    inTop2->m_NudgeX = -1;
    first->m_NudgeY = 6;
    ASSERT_EQ(e.SetContent(root, 0), 1);
    std::vector<CEq*> walk{root};
    for (size_t i = 0; i < walk.size(); ++i) {
        CEq* n = walk[i];
        unsigned k = 0;
        for (CEq* c = n->m_Child; c; c = c->m_Next, ++k) {
            EXPECT_EQ(n->m_Array.At(k), c) << i << " " << k;
            walk.push_back(c);
        }
        EXPECT_EQ(n->m_Array.Count(), k) << i;
    }
    EXPECT_EQ(inTop->AlignCount(), 0u);
    std::vector<CEq*> order;
    for (CEqNudgeNode* n = e.m_NudgeList.Head()->m_Next; n != e.m_NudgeList.Tail(); n = n->m_Next)
        order.push_back(n->m_Node);
    EXPECT_EQ(order, (std::vector<CEq*>{first, frac, inTop2, last}));
    // Content set again registers anew.
    CEq* other = eq_create_node_box(0);
    ASSERT_EQ(e.SetContent(other, 0), 1);
    EXPECT_EQ(e.m_NudgeList.Count(), 0u);
}

TEST(SettingTables, StoredStyleOrderRoundTrip) {
    STYLE_TABLE t[EQ_STYLE_ROWS];
    for (int i = 0; i < EQ_STYLE_ROWS; ++i) {
        std::memset(&t[i], 0, sizeof t[i]);
        t[i].m_Face = static_cast<int16_t>(i);
    }
    ConvertToOldStyleTableOrderForSaving(t);
    EXPECT_EQ(t[30].m_Face, 10);
    EXPECT_EQ(t[31].m_Face, 21);
    EXPECT_EQ(t[10].m_Face, 11);
    EXPECT_EQ(t[29].m_Face, 31);
    ConvertToNewStyleTableOrderAfterReading(t);
    for (int i = 0; i < EQ_STYLE_ROWS; ++i) EXPECT_EQ(t[i].m_Face, i);
    uint8_t name[64];
    pstr_set(name, "QNa VariableB Bold");
    CEqn::FIX_VARF_FONT_NAME(name);
    EXPECT_EQ(pstr_get(name), "QNa VariableF Bold");
}

TEST(Equation, UnitValuesStayWithinTheSizeLimitAndTheFullSizeIsPositive) {
    struct Case {
        int8_t kind;
        float value, base, expected;
    } cases[] = {
        {2, 12.0f, 0.0f, 12.0f},               // points as they are
        {1, 50.0f, 24.0f, 12.0f},              // a percentage of the base
        {2, 1e9f, 0.0f, CEqn::kMaxUnitPoints}, // absurd sizes are cut down
        {6, -1e9f, 0.0f, -CEqn::kMaxUnitPoints},
        {1, 1e9f, 12.0f, CEqn::kMaxUnitPoints},
        {0, 5.0f, 0.0f, 0.0f}, // no unit: nothing
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CEqn::eq_get_value(qn_model::unit_make(c.kind, c.value), c.base), c.expected)
            << int(c.kind) << " " << c.value;

    CEqn eqn;
    for (float full : {0.0f, -12.0f, 1e9f}) {
        eqn.m_EqDefineSizeTbl[0] = qn_model::unit_make(2, full);
        EXPECT_GE(eqn.eq_get_size_full(), 1.0f) << full;
        EXPECT_LE(eqn.eq_get_size_full(), CEqn::kMaxUnitPoints) << full;
    }
    eqn.m_EqDefineSizeTbl[0] = qn_model::unit_make(1, 50.0f); // half of nothing
    EXPECT_FLOAT_EQ(eqn.eq_get_size_full(), 1.0f);
}

} // namespace
