// The layout items of the vector exports and the exporters' accessors.
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "drawing/EquationRenderer.h"
#include "export/ExportAccessors.h"
#include "export/ExportItems.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

using namespace qn::exporter;

// A null equation is a legal argument for these accessors, and the fallback is not zero
// everywhere: the view rate falls back to 400 and the two arrow ratios to 1.
TEST(ExportAccessors, NeutralWithoutEquationOrNode) {
    EXPECT_EQ(eq_set_view_rate_plug_in(nullptr, 100), 0);
    EXPECT_EQ(eq_calc_plug_in(nullptr), nullptr);
    EXPECT_EQ(get_cur_view_rate_plug_in(nullptr), 400);
    EXPECT_EQ(eq_get_font_name_plug_in(nullptr, nullptr), "");
    EXPECT_EQ(eq_get_font_face_plug_in(nullptr, nullptr), 0);
    EXPECT_EQ(eq_get_font_size_plug_in(nullptr, nullptr), 0.0f);
    EXPECT_EQ(DefaultEqFontTbl_plug_in(nullptr, 3), "");
    EXPECT_EQ(get_fidx_from_sbtable_plug_in(nullptr, 288, kSymbolGlyph), 0);
    EXPECT_EQ(get_spacetbl_plug_in(nullptr, nullptr, 7), 0.0f);
    EXPECT_EQ(get_arrow_glyph_count_plug_in(nullptr, 1), 0);
    EXPECT_EQ(get_left_arrow_glyph_ratio_plug_in(nullptr, nullptr), 1.0f);
    EXPECT_EQ(get_right_arrow_glyph_ratio_plug_in(nullptr, nullptr), 1.0f);
}

TEST(ExportAccessors, ReadTheEquationWithCheckedIndexes) {
    qndraw::prepare_engine();
    // The smart pointer e owns the equation; eq and root below only borrow it, so they are valid
    // only while e lives.
    auto e = qndraw::load_equation(qnexport_test::gallery_qnf("template_06"), 3200, nullptr);
    ASSERT_TRUE(e);
    void* eq = e.get();
    EXPECT_EQ(get_cur_view_rate_plug_in(eq), 3200);
    EXPECT_EQ(DefaultEqFontTbl_plug_in(eq, 12), "ZUZovuvoroV");
    // Indexes 16 and -1 give the same empty name as a null equation, so a caller cannot tell the
    // two cases apart by the result.
    EXPECT_EQ(DefaultEqFontTbl_plug_in(eq, 16), "");
    EXPECT_EQ(DefaultEqFontTbl_plug_in(eq, -1), "");
    EXPECT_EQ(get_fidx_from_sbtable_plug_in(eq, 716, kSymbolGlyph), 0);
    EXPECT_EQ(get_fidx_from_sbtable_plug_in(eq, -5, kSymbolGlyph), 0);
    // The last argument picks the field of the symbol's entry: code 359 gives 12 as its font slot
    // and 81 as its glyph.
    EXPECT_EQ(get_fidx_from_sbtable_plug_in(eq, 359, kSymbolFontSlot), 12); // \lparen
    EXPECT_EQ(get_fidx_from_sbtable_plug_in(eq, 359, kSymbolGlyph), 81);
    // The factory arrow heads: five points, 120 by 80.
    EXPECT_EQ(get_arrow_glyph_count_plug_in(eq, 1), 5);
    EXPECT_EQ(get_arrow_glyph_width_or_height_plug_in(eq, 1, 1), 120);
    EXPECT_EQ(get_arrow_glyph_width_or_height_plug_in(eq, 0, 0), 80);
    EXPECT_EQ(get_left_arrow_glyph_plug_in(eq, 0, 0), 80);
    // With five points, index 4 is the last one, and the coordinate argument is 0 or 1.
    EXPECT_EQ(get_right_arrow_glyph_plug_in(eq, 4, 1), 47);
    EXPECT_EQ(get_left_arrow_glyph_plug_in(eq, 5, 0), 0); // past the count
    EXPECT_EQ(get_left_arrow_glyph_plug_in(eq, 0, 2), 0); // no such coordinate
    CEq* root = e->m_Root;
    // A spacing entry at 3200 %: 32 layout units per point.
    EXPECT_NEAR(get_spacetbl_plug_in(eq, root, 85), 0.5f * 32, 0.01f);
    // Entry 85 above gives 0.5 * 32 = 16 units; index 145 gives no spacing at all.
    EXPECT_EQ(get_spacetbl_plug_in(eq, root, 145), 0.0f);
    EXPECT_GT(eq_get_font_size_plug_in(eq, root->m_Child), 0.0f);
}

TEST(ExportItems, OrderedByKindWithChains) {
    qndraw::prepare_engine();
    for (const char* name : {"template_06", "shape_07", "frame_13", "template_48"}) {
        auto e = qndraw::load_equation(qnexport_test::gallery_qnf(name), 3200, nullptr);
        ASSERT_TRUE(e);
        // The items borrow the equation, and the pointers collected in seen point into the items,
        // so both must outlive the checks below.
        ExportItems items(e.get());
        ASSERT_TRUE(items.gather_all());
        std::vector<const EPSF*> seen;
        items.walk([&](const EPSF& i) { seen.push_back(&i); });
        ASSERT_EQ(seen.size(), items.count()) << name;
        ASSERT_FALSE(seen.empty());
        // Neighbours are compared in pairs, so the loop starts at 1; equal types pass, since
        // several items may share a kind.
        for (size_t k = 1; k < seen.size(); ++k) {
            ASSERT_TRUE(seen[k]->pNode);
            EXPECT_LE(int(seen[k - 1]->pNode->m_Type), int(seen[k]->pNode->m_Type)) << name;
        }
        // The top box encloses everything and comes first; its item is its box made absolute.
        EXPECT_EQ(seen[0]->pNode, e->m_Root);
        // The root's own left counts twice in its absolute box: a left of 10 would give 20.
        EXPECT_EQ(seen[0]->rcItem.left, 2 * e->m_Root->m_Rect.left);
        // The three letters of every sample draw with one font, size and colour: one chain.
        const EPSF* first = nullptr;
        for (const EPSF* i : seen)
            if (i->pNode->m_Type == EQ_CHAR && !first) first = i;
        // If no letter was gathered, first stays null, the loop does not run and the count of 0
        // fails the check.
        int inChain = 0;
        for (const EPSF* i = first; i; i = i->hNext) ++inChain;
        EXPECT_GE(inChain, 2) << name;
    }
    // Constructing the items on a null equation is allowed; the failure shows only when gathering.
    EXPECT_FALSE(ExportItems(nullptr).gather_all());
    EXPECT_EQ(fcmp_epsf(nullptr, nullptr, nullptr), -1);
}

TEST(ExportItems, ChainsKeepTheGatheringOrderAndNameTheirLastItem) {
    qndraw::prepare_engine();
    // A long row of letters of one font, size and colour: one chain of them
    // all, in the row's order, its first item naming its last.
    CEqn row;
    constexpr int kLetters = 500;
    // The codes cycle through a, b, c, a and so on, so the single chain also shows that differing
    // characters do not split one.
    for (int i = 0; i < kLetters; ++i)
        eq_append_child(row.m_Root, eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>('a' + i % 3)));
    row.eq_reset_all_array(row.m_Root);
    auto gallery = qndraw::load_equation(qnexport_test::gallery_qnf("template_06"), 3200, nullptr);
    ASSERT_TRUE(gallery);
    for (CEqn* e : {&row, gallery.get()}) {
        ExportItems items(e);
        ASSERT_TRUE(items.gather_all());
        size_t walked = 0, chains = 0;
        // The tree holds just the first item of each chain; the others are reached through hNext,
        // whereas items.walk visits them all.
        rb_walk(items.tree(), [&](void* p) {
            const EPSF* first = static_cast<const EPSF*>(p);
            ++chains;
            const EPSF* last = first;
            for (const EPSF* i = first; i; i = i->hNext, ++walked) last = i;
            // A chain of one leaves hLast null instead of pointing at itself, so code looking for
            // the end must handle both forms.
            EXPECT_EQ(first->hLast, last == first ? nullptr : last);
        });
        EXPECT_EQ(walked, items.count());
        // Strictly fewer chains than items means at least one chain holds several: 500 chained
        // letters add 500 to walked but 1 to chains.
        EXPECT_LT(chains, walked);
    }
    ExportItems items(&row);
    ASSERT_TRUE(items.gather_all());
    std::vector<const CEq*> letters;
    items.walk([&](const EPSF& i) {
        // The row's box yields an item too, so only the characters are kept for the comparison
        // with the siblings.
        if (i.pNode->m_Type == EQ_CHAR) letters.push_back(i.pNode);
    });
    // This must stop the test on a mismatch: with more letters than siblings, the loop below would
    // follow m_Next from a null node.
    ASSERT_EQ(letters.size(), size_t(kLetters));
    const CEq* n = row.m_Root->m_Child;
    for (size_t k = 0; k < letters.size(); ++k, n = n->m_Next) EXPECT_EQ(letters[k], n) << k;
}

} // namespace
