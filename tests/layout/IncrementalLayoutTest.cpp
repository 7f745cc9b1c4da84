// The incremental layout after an edit gives exactly what a full layout of a
// fresh copy gives, across random trees of every template kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LayoutTestSupport.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/FoundationGlue.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace {

class IncrementalLayout : public ::testing::TestWithParam<unsigned> {
protected:
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope{&fake};
};

TEST_P(IncrementalLayout, EditsThenIncrementalEqualsFreshFull) {
    unsigned seed = GetParam();
    CEqn eqn;
    eqn.m_DrawnViewRate = eqn.m_ViewRate;
    lt::RandomTree r(seed);
    if (seed % 3 == 0) {
        // Other settings: switches, options and entries that change the rules.
        auto set = [&](int entry, float v) { qn_model::unit_set(eqn.m_EqDefineSpaceTbl[entry], 1, v); };
        auto setRaw = [&](int entry, float v) { qn_model::unit_set(eqn.m_EqDefineSpaceTbl[entry], 0, v); };
        setRaw(123, static_cast<float>(seed % 2));
        setRaw(143, static_cast<float>((seed / 2) % 2));
        setRaw(133, (seed % 4 == 0) ? 1.0f : 0.0f);
        set(91, (seed % 5) * 10.0f);
        set(92, (seed % 7) * 20.0f - 20.0f);
        set(125, (seed % 2) ? 25.0f : 0.0f);
        set(61, (seed % 4) * -5.0f);
        eqn.m_EqRelationTbl[11][10] = static_cast<int8_t>(seed % 16);
        eqn.m_EqRelationTbl[11][2 + seed % 3] = 1;
        eqn.m_IntSymbolIdx = static_cast<uint16_t>(1 + seed % 3);
        eqn.m_UseGlyphVectorAccent = static_cast<uint16_t>(seed % 2);
        eqn.m_ViewRate = eqn.m_DrawnViewRate = static_cast<int16_t>(100 + 50 * (seed % 5));
    }
    CEq* root = eqn.m_Root;
    r.fill(root, 6 + static_cast<int>(seed % 5), 3);
    lt::reindex(root);
    CEqLayout lay(eqn);
    lay.eq_calc_all(root);
    ASSERT_EQ(lt::compareWithFresh(eqn, root), "") << "seed " << seed << " first layout";

    for (int step = 0; step < 40; ++step) {
        std::string what;
        std::string before = getenv("QN_LAYOUT_DUMP") ? lt::dumpTree(root) : "";
        CEq* mark = lt::randomEdit(lay, r, root, what);
        lay.set_recalc_flag(mark);
        lay.eq_calc(root);
        std::string d = lt::compareWithFresh(eqn, root);
        if (!d.empty() && getenv("QN_LAYOUT_DUMP")) {
            CEq* copy = lt::cloneTree(root);
            CEqLayout(eqn).eq_calc_all(copy);
            fprintf(stderr, "BEFORE\n%s\nINCREMENTAL\n%s\nFRESH\n%s\n", before.c_str(), lt::dumpTree(root).c_str(),
                    lt::dumpTree(copy).c_str());
            eq_dispose_all(copy);
        }
        ASSERT_EQ(d, "") << "seed " << seed << " step " << step << " after " << what;
    }
}

INSTANTIATE_TEST_SUITE_P(RandomTrees, IncrementalLayout, ::testing::Range(1u, 161u));

// One long row edited as the editor edits it (its child index updated in
// place, so that the extents the row keeps run by run outlive the edits):
// after every edit the incremental layout equals a full layout of a copy.
// Most edits fall at the end of the row, where taking away the widest or
// tallest items leaves the row's new extent to the children before them.
TEST(LongRowLayout, KeptRunExtentsEqualFullLayoutAfterRandomEdits) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope(&fake);
    for (unsigned seed : {3u, 11u, 29u}) {
        CEqn eqn;
        eqn.m_DrawnViewRate = eqn.m_ViewRate;
        lt::RandomTree r(seed);
        auto makeItem = [&](int depth) { return r.randomItem(depth); };
        CEq* row = eqn.m_Root;
        ASSERT_EQ(row->m_Type, EQ_BOX);
        for (int i = 0; i < 700; ++i) eq_append_child(row, makeItem(i % 7 == 0 ? 2 : 1));
        lt::reindex(row);
        CEqLayout lay(eqn);
        lay.eq_calc_all(row);
        ASSERT_EQ(lt::compareWithFresh(eqn, row), "") << "seed " << seed;
        ASSERT_GT(row->m_Array.RunsKept(), 0u);

        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r.rng); };
        for (int step = 0; step < 300; ++step) {
            std::vector<CEq*> kids;
            for (CEq* c = row->m_Child; c; c = c->m_Next) kids.push_back(c);
            const int n = static_cast<int>(kids.size());
            // Three edits in four at the last few places of the row.
            const int at = pick(0, 3) ? std::max(0, n - pick(1, 4)) : pick(0, n - 1);
            const int op = pick(0, 99);
            std::string what;
            CEq* mark = nullptr;
            if (op < 45 || n < 200) {
                CEq* item = makeItem(pick(0, 4) == 0 ? 2 : 1);
                lt::reindex(item);
                CEq* before = pick(0, 1) ? kids[size_t(at)] : kids[size_t(at)]->m_Next;
                CEq* after = before ? before->m_Prev : kids.back();
                item->m_Parent = row;
                item->m_Prev = after;
                item->m_Next = before;
                (after ? after->m_Next : row->m_Child) = item;
                if (before) before->m_Prev = item;
                CEqn::eq_array_linked(row, item, item);
                CEqLayout::mark_gap_neighbours(after, before);
                mark = item;
                what = "insert";
            } else if (op < 85) {
                CEq* victim = kids[size_t(at)];
                CEq* prev = victim->m_Prev;
                CEq* next = victim->m_Next;
                (prev ? prev->m_Next : row->m_Child) = next;
                if (next) next->m_Prev = prev;
                CEqn::eq_array_unlinked(row, victim, victim);
                victim->m_Next = victim->m_Prev = victim->m_Parent = nullptr;
                eq_dispose_all(victim);
                CEqLayout::mark_gap_neighbours(prev, next);
                mark = next ? next : prev;
                what = "delete";
            } else {
                EQSIZE sizes[] = {0, 1, 2, 3, 4};
                mark = kids[size_t(at)];
                lay.set_default(sizes[pick(0, 4)], mark);
                what = "size";
            }
            // The neighbour of what was taken out, or what was put in or
            // resized, tells its row (whose bars pair up anew).
            lay.set_recalc_flag(mark);
            lay.eq_calc(row);
            ASSERT_EQ(lt::compareWithFresh(eqn, row), "")
                << "seed " << seed << " step " << step << " " << what << " at " << at << " of " << n;
        }
        EXPECT_GT(row->m_Array.RunsKept(), 0u) << "seed " << seed;
    }
}

TEST(LayoutTwice, SecondFullLayoutChangesNothing) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope(&fake);
    for (unsigned seed = 100; seed < 130; ++seed) {
        CEqn eqn;
        lt::RandomTree r(seed);
        r.fill(eqn.m_Root, 8, 3);
        lt::reindex(eqn.m_Root);
        CEqLayout lay(eqn);
        lay.eq_calc_all(eqn.m_Root);
        CEq* snapshot = lt::cloneTree(eqn.m_Root);
        CEqLayout(eqn).eq_calc_all(snapshot);
        lay.eq_calc_all(eqn.m_Root);
        EXPECT_EQ(lt::geometryDiff(eqn.m_Root, snapshot), "") << "seed " << seed;
        eq_dispose_all(snapshot);
    }
}

// Slanted letters: italic corrections that grow with the size and differ
// between faces, so that a correction kept from an earlier measure of a
// glyph shows in the geometry.
class SlantedMetrics : public qnlayout::FakeMetrics {
public:
    float italicCorrection(const std::string&, short face, float size, unsigned code) override {
        return ((face & 2) ? 0.25f : 0.05f) * size + static_cast<float>(code % 3);
    }
};

// A letter keeps the italic correction found for its glyph only while the
// glyph stands as measured: after its size, its style or the view rate
// changed, the spacing beside it (before a superscript, at the end of the
// row) is the full layout's.
TEST(LayoutViewRate, ItalicCorrectionsFollowTheGlyph) {
    SlantedMetrics slanted;
    qnlayout::ScopedMetrics scope(&slanted);
    struct Change {
        const char* what;
        void (*apply)(CEqn&, CEq* letter);
    };
    const Change kChanges[] = {
        {"size", [](CEqn&, CEq* l) { l->m_Size = EQSIZE_SUB; }},
        {"style", [](CEqn&, CEq* l) { l->m_Style = EQSTYLE_TEXT; }},
        {"view rate", [](CEqn& e, CEq*) { e.m_ViewRate = 400; }},
    };
    // a, f, x in a row, or a, f and a superscript; the letter changed is the
    // last letter or the f.
    auto build = [](CEqn& eqn, bool last) {
        eqn.m_ViewRate = eqn.m_DrawnViewRate = 100;
        CEq* letter = nullptr;
        for (unsigned code : {'a', 'f', 'x'}) {
            letter = eq_create_node_char(EQCHAR_ENGLISH, code);
            letter->m_Style = EQSTYLE_VARIABLE;
            eq_append_child(eqn.m_Root, letter);
            if (code == 'f' && !last) {
                CEq* sup = eq_make_superscript();
                eq_append_child(sup->m_Child, eq_create_node_char(EQCHAR_ENGLISH, '2'));
                eq_append_child(eqn.m_Root, sup);
                break;
            }
        }
        lt::reindex(eqn.m_Root);
        return letter;
    };
    for (const Change& c : kChanges) {
        for (bool last : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (last ? ", the row's last letter" : ", before a superscript"));
            // Laid out, changed and laid out again where it changed...
            CEqn edited;
            CEq* letter = build(edited, last);
            CEqLayout(edited).eq_calc_all(edited.m_Root);
            c.apply(edited, letter);
            CEqLayout lay(edited);
            lay.set_recalc_flag(letter);
            lay.eq_calc(edited.m_Root);
            // ...against the same equation changed before its first layout.
            CEqn fresh;
            c.apply(fresh, build(fresh, last));
            CEqLayout(fresh).eq_calc_all(fresh.m_Root);
            EXPECT_EQ(lt::geometryDiff(edited.m_Root, fresh.m_Root), "");
        }
    }
}

TEST(LayoutViewRate, HighViewRatesKeepIncrementalEqualToFull) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope(&fake);
    for (short rate : {100, 800, 3200}) {
        CEqn eqn;
        eqn.m_ViewRate = eqn.m_DrawnViewRate = rate;
        lt::RandomTree r(7u + static_cast<unsigned>(rate));
        r.fill(eqn.m_Root, 8, 2);
        lt::reindex(eqn.m_Root);
        CEqLayout lay(eqn);
        lay.eq_calc_all(eqn.m_Root);
        for (int step = 0; step < 15; ++step) {
            std::string what;
            CEq* mark = lt::randomEdit(lay, r, eqn.m_Root, what);
            lay.set_recalc_flag(mark);
            lay.eq_calc(eqn.m_Root);
            ASSERT_EQ(lt::compareWithFresh(eqn, eqn.m_Root), "") << "rate " << rate << " step " << step << " " << what;
        }
    }
}

} // namespace

// Metrics in which the fonts whose names begin with a prefix ("": every font)
// are taller than the plain ones.
class TallFontMetrics : public qnlayout::FakeMetrics {
public:
    explicit TallFontMetrics(std::string prefix) : m_Prefix(std::move(prefix)) {}
    qnlayout::FontMetricsRec fontInfo(const std::string& name, short face, float size) override {
        qnlayout::FontMetricsRec f = FakeMetrics::fontInfo(name, face, size);
        if (name.rfind(m_Prefix, 0) == 0) f.ascent = static_cast<short>(f.ascent * 2 + 3);
        return f;
    }

private:
    std::string m_Prefix;
};

// The font that boxes measure is kept from one layout to the next on a
// thread.  A pile of two lines, whose baseline comes from its font, laid out
// again after the metrics in force or its plain text font changed, has the
// geometry of the same pile laid out on a thread that never laid out before.
TEST(LayoutBoxFont, BoxesTakeTheFontAndTheMetricsInForce) {
    auto setPlainFont = [](CEqn& eqn, const char* name) {
        uint8_t* cell = eqn.m_EqFontTbl[1];
        const size_t n = std::strlen(name);
        cell[0] = static_cast<uint8_t>(n);
        std::memcpy(cell + 1, name, n);
    };
    auto build = [&](CEqn& eqn, const char* font) {
        eqn.m_DrawnViewRate = eqn.m_ViewRate;
        setPlainFont(eqn, font);
        CEq* pile = eq_create_node_align_box(EQALIGN_LEFT, 0);
        for (const char* line : {"ab", "xy"}) {
            CEq* row = eq_create_node_box(EQBOX_NORMAL);
            for (const char* c = line; *c; ++c)
                eq_append_child(row, eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>(*c)));
            eq_append_child(pile, row);
        }
        eq_dispose_all(eqn.m_Root);
        eqn.m_Root = pile;
        eqn.eq_reset_all_array(pile);
    };
    auto layOutOnItsOwnThread = [](CEqn& fresh) {
        std::thread([&fresh] { CEqLayout(fresh).eq_calc_all(fresh.m_Root); }).join();
    };
    qnlayout::FakeMetrics plain;
    TallFontMetrics tall("");
    TallFontMetrics tallByName("Tall");
    struct Change {
        const char* what;
        qnlayout::MetricsSource* before;
        qnlayout::MetricsSource* after;
        const char* fontBefore;
        const char* fontAfter;
    };
    const Change kChanges[] = {
        {"other metrics installed", &plain, &tall, "Plain Serif", "Plain Serif"},
        {"the plain text font changed", &tallByName, &tallByName, "Plain Serif", "Tall Serif"},
        {"the plain text font changed back", &tallByName, &tallByName, "Tall Serif", "Plain Serif"},
    };
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        CEqn eqn;
        CEqn fresh;
        qnlayout::ScopedMetrics before(c.before);
        build(eqn, c.fontBefore);
        CEqLayout(eqn).eq_calc_all(eqn.m_Root);
        {
            // The same metrics stay installed when only the font changes.
            std::optional<qnlayout::ScopedMetrics> after;
            if (c.after != c.before) after.emplace(c.after);
            setPlainFont(eqn, c.fontAfter);
            // A key's layout in the last line, then the whole pile again.
            CEq* letter = eqn.m_Root->m_Child->m_Next->m_Child;
            CEqLayout lay(eqn);
            lay.set_recalc_flag(letter);
            lay.eq_calc(eqn.m_Root);
            build(fresh, c.fontAfter);
            layOutOnItsOwnThread(fresh);
            EXPECT_EQ(lt::geometryDiff(eqn.m_Root, fresh.m_Root), "") << "after a key";
            CEqLayout(eqn).eq_calc_all(eqn.m_Root);
            EXPECT_EQ(lt::geometryDiff(eqn.m_Root, fresh.m_Root), "") << "laid out whole";
        }
    }
}
