// What the painters draw, seen through a recording port: glyph assembly and
// its termination, the 37 frame styles, arrow heads the right way up,
// arrow-head outlines from documents, the sum glyph of each equation, and
// the guards against zero sizes.
#include "DrawingTestSupport.h"

#include <algorithm>
#include <cstring>

#include "model/ColorTable.h"
#include "model/SymbolTable.h"

using namespace qn::graphics;

namespace {

int row(const char* name) { return qn_model::eq_symbol_find(name); }

// The pointers refer to operations inside the picture, so a test that reads them later keeps the
// picture in a variable; a temporary take() lasts only to the end of its statement.
std::vector<const PicOp*> texts(const qn::graphics::Picture& p) { return p.find(PicOp::Text); }

// Restores a symbol-table row when the test ends.
struct RowPatch {
    int row;
    EQSYMBOL saved;
    // The initialisers run before the body, so saved holds the row as it was. The table is static
    // and shared by all equations: a patch left in place would reach later tests.
    RowPatch(int r, uint16_t glyph) : row(r), saved(CEqn::m_EqSymbolTbl[r]) { CEqn::m_EqSymbolTbl[r].glyph = glyph; }
    ~RowPatch() { CEqn::m_EqSymbolTbl[row] = saved; }
};

} // namespace

TEST_F(RecordingView, VerticalAssemblyStacksExtendersBetweenItsEnds) {
    CEq* n = shape(EQV_LPAREN, {100, 100, 120, 400});
    // The extender is the second of the three rows here, between the two ends; the overlap3
    // painters take it last, after top, middle and bottom.
    view.eq_draw_vertical_overlap2(n, row("\\parenlefttp"), row("\\parenleftex"), row("\\parenleftbt"));
    auto pic = take();
    auto ops = texts(*pic);
    ASSERT_GE(ops.size(), 4u);
    int x = ops[0]->a.x;
    for (auto* op : ops) EXPECT_EQ(op->a.x, x); // one column
    EXPECT_LT(ops[0]->a.y, ops[1]->a.y);        // top piece, then bottom piece
    // Operations 0 and 1 are the two end pieces and the extenders start at 2, so the first pair of
    // extenders to compare is 2 and 3. Equal positions are allowed.
    for (size_t i = 3; i < ops.size(); ++i) EXPECT_GE(ops[i]->a.y, ops[i - 1]->a.y);
    EXPECT_LE(ops.back()->a.y, ops[1]->a.y);
    // The pieces are drawn from the part font, not the series font.
    EXPECT_EQ(ops[0]->text, std::string(1, char(CEqn::m_EqSymbolTbl[row("\\parenlefttp")].glyph)));
}

TEST_F(RecordingView, AssemblyEndsWithAZeroHeightExtenderOrAShortRectangle) {
    int ex = row("\\parenleftex");
    {
        // With a blank extender, a loop that advances by the extender's height would never reach
        // the end of the 20000 pixels. The patch lasts only for this inner block, so the tall
        // rectangle at the end of the test gets the real extender back.
        RowPatch blank(ex, ' '); // an extender without ink
        CEq* n = shape(EQV_LPAREN, {0, 0, 20, 20000});
        view.eq_draw_vertical_overlap2(n, row("\\parenlefttp"), ex, row("\\parenleftbt"));
        EXPECT_LE(texts(*take()).size(), 5u);
        CEq* h = shape(EQV_OVERPAREN, {0, 0, 20000, 20});
        view.eq_draw_horizental_overlap2(h, row("\\overparentp"), ex, row("\\overparenbt"));
        EXPECT_LE(texts(*take()).size(), 5u);
    }
    // A rectangle shorter than its end pieces: the run starts past its end.
    CEq* s = shape(EQV_LBRACE, {0, 0, 20, 3});
    // The rectangle is 3 pixels high, so the space left between the pieces is negative; the
    // painter has to stop at once rather than count towards an end it has already passed.
    view.eq_draw_vertical_overlap3(s, row("\\bracelefttp"), row("\\braceleftmid"), row("\\braceleftbt"),
                                   row("\\braceleftex"));
    EXPECT_LE(texts(*take()).size(), 6u);
    // A very tall one is still bounded.
    CEq* t = shape(EQV_LPAREN, {0, 0, 20, 30000});
    view.eq_draw_vertical_overlap2(t, row("\\parenlefttp"), ex, row("\\parenleftbt"));
    // Fewer than 5000 pieces over 30000 pixels means an average advance of more than 6 pixels; a
    // fallback that crept on by one pixel would need about 30000 and fail here.
    EXPECT_LT(texts(*take()).size(), 5000u);
}

TEST_F(RecordingView, HorizontalBraceHasMiddleAndTwoRuns) {
    CEq* n = shape(EQV_OVERBRACE, {50, 50, 450, 70});
    view.eq_draw_horizental_overlap3(n, row("\\overbracetp"), row("\\overbracemid"), row("\\overbracebt"),
                                     row("\\overbraceex"));
    auto pic = take();
    auto ops = texts(*pic);
    // Three pieces and at least one extender in each of the two runs make five.
    ASSERT_GE(ops.size(), 5u);
    int y = ops[0]->a.y;
    for (auto* op : ops) EXPECT_EQ(op->a.y, y); // one baseline
    EXPECT_LT(ops[0]->a.x, ops[2]->a.x);        // left, right, then middle between them
    EXPECT_LT(ops[2]->a.x, ops[1]->a.x);
    // A null node must return before anything is recorded; the zero rows are only fillers.
    view.eq_draw_horizental_overlap3(nullptr, 0, 0, 0, 0);
    EXPECT_TRUE(take()->ops.empty());
}

TEST_F(RecordingView, FrameStyleZeroHugsTheRectangle) {
    CEq* n = shape(EQV_BOX, {10, 10, 50, 30}, 3);
    n->m_ShapeStyle = 0;
    view.eq_draw_variable_frame(n);
    auto pic = take();
    auto lines = pic->find(PicOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    // Left, top, right, bottom.
    PixPoint expected[5] = {{10, 27}, {10, 10}, {47, 10}, {47, 27}, {10, 27}};
    // The pen hangs right and below its path, so the far sides are drawn one pen size inside the
    // rectangle: 50 - 3 = 47 and 30 - 3 = 27, which inks x 47 to 49 and y 27 to 29. The fifth
    // point repeats the first, so each side starts where the last one ended and the outline
    // closes.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i]->a, expected[i]);
        EXPECT_EQ(lines[i]->b, expected[i + 1]);
        EXPECT_EQ(lines[i]->penSize, (PixPoint{3, 3}));
    }
}

TEST_F(RecordingView, EveryFrameStyleDrawsItsOutline) {
    struct Expect {
        // The numbers in each table row stand in this order; the row's index is the style.
        int lines, ovals, roundRects, arcs, regions;
    };
    // Styles 0-36 and the marker of an unknown style.
    const Expect table[38] = {
        {4, 0, 0, 0, 0}, {2, 0, 0, 0, 0},  {2, 0, 0, 0, 0},  {2, 0, 0, 0, 0},  {2, 0, 0, 0, 0}, {2, 0, 0, 0, 0},
        {2, 0, 0, 0, 0}, {0, 1, 0, 0, 0},  {0, 1, 0, 0, 0},  {0, 0, 1, 0, 0},  {0, 0, 1, 0, 0}, {4, 0, 0, 4, 0},
        {8, 0, 0, 0, 0}, {12, 0, 0, 0, 0}, {20, 0, 0, 0, 0}, {29, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {3, 0, 0, 0, 0},
        {3, 0, 0, 0, 0}, {3, 0, 0, 0, 0},  {3, 0, 0, 0, 0},  {3, 0, 0, 0, 0},  {3, 0, 0, 0, 0}, {3, 0, 0, 0, 0},
        {4, 0, 0, 0, 0}, {4, 0, 0, 0, 0},  {4, 0, 0, 0, 0},  {4, 0, 0, 0, 0},  {4, 0, 0, 0, 0}, {5, 0, 0, 0, 0},
        {6, 0, 0, 0, 0}, {6, 0, 0, 0, 0},  {6, 0, 0, 0, 0},  {6, 0, 0, 0, 0},  {6, 0, 0, 0, 0}, {8, 0, 0, 0, 0},
        {0, 0, 0, 0, 1}, {5, 0, 0, 0, 0},
    };
    COLOR_UNIT fill{};
    color_set_name(fill, "Fill", 4);
    fill.rgb[2] = 65535;
    fill.model = 1;
    fill.kind = 1;
    // The strength must not be zero, or the fill checks below would find nothing painted, as with
    // the "Clear" colour in the last test.
    fill.strength = 1.0f;
    fill.uid = 7001;
    ASSERT_EQ(eqn->m_ColorTable->appendWithFixedUID(fill), 0);
    for (int style = 0; style < 38; ++style) {
        CEq* n = shape(EQV_BOX, {20, 20, 120, 80}, 2);
        n->m_ShapeStyle = style;
        view.eq_draw_variable_frame(n);
        // The outline is taken before the background is drawn, so each picture holds the work of
        // one painter and the counts do not mix.
        auto pic = take();
        const Expect& e = table[style];
        EXPECT_EQ(int(pic->find(PicOp::Line).size()), e.lines) << "style " << style;
        EXPECT_EQ(int(pic->find(PicOp::FrameOval).size()), e.ovals) << "style " << style;
        EXPECT_EQ(int(pic->find(PicOp::FrameRoundRect).size()), e.roundRects) << "style " << style;
        EXPECT_EQ(int(pic->find(PicOp::FrameArc).size()), e.arcs) << "style " << style;
        EXPECT_EQ(int(pic->find(PicOp::FrameRgn).size()), e.regions) << "style " << style;
        for (const PicOp& op : pic->ops) {
            // The marker ignores the node's line width of 2: it is recorded in red with a pen of 1
            // by 1.
            if (style == 37) {
                EXPECT_EQ(op.fore, (RGBColor{65535, 0, 0}));
                EXPECT_EQ(op.penSize, (PixPoint{1, 1}));
            } else {
                EXPECT_EQ(op.penSize, (PixPoint{2, 2})) << "style " << style;
            }
        }
        // The fill of the same frame paints and never strokes.
        n->m_BkColor = fill.uid;
        CEq* box = shape(EQ_NONE, {0, 0, 200, 200});
        box->m_Type = EQ_TEMPLATE;
        view.eq_draw_variable_frame_background(box, n);
        // From here to the end of the loop body this name hides the colour unit, whose uid has to
        // be read before this line. Only style 37 may leave the picture empty.
        auto fill = take();
        EXPECT_TRUE(fill->find(PicOp::Line).empty()) << "style " << style;
        EXPECT_EQ(fill->ops.empty(), style == 37) << "style " << style;
    }
}

namespace {
// Highest and lowest point of the painted heads.
std::pair<int, int> head_extent(const qn::graphics::Picture& p) {
    // The start values lie outside any drawing, so the first point replaces both. With no painted
    // head they are returned as they are, and the exact checks against 100 and 400 fail instead of
    // passing by chance.
    int top = 1 << 30, bottom = -(1 << 30);
    for (auto* op : p.find(PicOp::PaintPoly))
        for (auto pt : op->points) top = std::min(top, pt.y), bottom = std::max(bottom, pt.y);
    return {top, bottom};
}
} // namespace

TEST_F(RecordingView, UprightArrowHeadsPointTheWayTheArrowPoints) {
    eqn->m_ViewRate = 400;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // A document whose left outline is the right one: the upright
            // outline derived from it points the other way, and is turned.
            std::copy(eqn->m_RightArrowGlyphTbl, eqn->m_RightArrowGlyphTbl + EQ_ARROW_POINTS, eqn->m_LeftArrowGlyphTbl);
            std::copy(eqn->m_LeftArrowGlyphTbl, eqn->m_LeftArrowGlyphTbl + EQ_ARROW_POINTS, eqn->m_RightArrowGlyphTbl);
            // Each point is mirrored within the glyph's width: in a width of 10, x 3 becomes 7.
            // Left and right outlines have then changed directions, while the expected tips below
            // stay the same.
            for (int i = 0; i < EQ_ARROW_POINTS; ++i)
                eqn->m_RightArrowGlyphTbl[i].x = eqn->m_RightArrowGlyph.m_Width - eqn->m_RightArrowGlyphTbl[i].x;
        }
        struct Case {
            uint32_t kind;
            bool tipUp;
        } cases[] = {{EQV_UPARROW, true}, {EQV_DOWNARROW, false}, {83, true}, {84, false}, {85, true}, {86, false}};
        for (const Case& c : cases) {
            CEq* n = shape(c.kind, {100, 100, 200, 400}, 1);
            view.eq_draw_object(n);
            auto [top, bottom] = head_extent(*take());
            // The rectangle runs from y 100 to 400, with its middle at 250. The tip has to touch
            // its own end exactly, and the whole head has to stay in that half, so a head turned
            // round or set at the wrong end is caught.
            if (c.tipUp) {
                EXPECT_EQ(top, 100) << "kind " << c.kind << " pass " << pass;
                EXPECT_LT(bottom, 250) << "kind " << c.kind << " pass " << pass;
            } else {
                EXPECT_EQ(bottom, 400) << "kind " << c.kind << " pass " << pass;
                EXPECT_GT(top, 250) << "kind " << c.kind << " pass " << pass;
            }
        }
    }
}

TEST_F(RecordingView, ArrowOutlinesFromDocumentsAreChecked) {
    CEq* n = shape(EQV_RIGHTARROW, {0, 0, 300, 40});
    // The fresh equation's own outline is drawn first as the reference; the damaged outlines below
    // must all give these same points.
    view.eq_draw_object(n);
    auto first = take();
    auto normal = first->find(PicOp::PaintPoly);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0]->points.size(), 5u);
    // A point count beyond the five stored points is cut to five.
    eqn->m_RightArrowGlyph.m_PointCount = 500;
    view.eq_draw_object(n);
    auto second = take();
    auto cut = second->find(PicOp::PaintPoly);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0]->points, normal[0]->points);
    // No points or no design value: the factory outline.
    eqn->m_RightArrowGlyph.m_PointCount = 0;
    view.eq_draw_object(n);
    EXPECT_EQ(take()->find(PicOp::PaintPoly).at(0)->points, normal[0]->points);
    // The count is made valid again first, so that the zero ratio alone has to bring back the
    // factory outline.
    eqn->m_RightArrowGlyph.m_PointCount = 5;
    eqn->m_RightArrowGlyph.m_Ratio = 0;
    view.eq_draw_object(n);
    EXPECT_EQ(take()->find(PicOp::PaintPoly).at(0)->points, normal[0]->points);
}

TEST_F(RecordingView, SumGlyphComesFromTheEquationDrawn) {
    int sum = row("\\sum");
    EQSYMBOL before = CEqn::m_EqSymbolTbl[sum];
    CEqViewDraw other;
    GrafPort otherRec;
    CEqn* e2 = new CEqn;
    e2->m_ViewRate = 100;
    other.setEquation(e2);
    other.setTargetPort(&otherRec);
    // The choice counts from one: 1 takes entry 0 of m_SumSymbolTbl and 4 takes entry 3, as the
    // checks below expect.
    eqn->m_SumSymbolIdx = 1;
    e2->m_SumSymbolIdx = 4;
    auto drawSum = [&](CEqViewDraw& v, GrafPort& p) {
        // This node is not made by shape(), so TearDown does not know it and it is freed below.
        // The text is returned by value and outlives the picture.
        CEq* n = eq_create_node();
        n->m_Type = EQ_LARGE_SYMBOL;
        n->m_SubType = uint32_t(sum);
        n->m_Count = 1;
        n->m_Rect = {0, 0, 40, 40};
        p.openPicture({0, 0, 100, 100});
        v.eq_draw_object(n);
        auto pic = p.closePicture();
        eq_dispose_all(n);
        return pic->find(PicOp::Text).at(0)->text;
    };
    std::string first = drawSum(view, rec);
    std::string second = drawSum(other, otherRec);
    // Drawing with the first view again after the second is what shows a leak: a choice left in
    // the shared symbol table would change this third result.
    std::string firstAgain = drawSum(view, rec);
    // The recorded text holds the low byte of the glyph. The cast keeps a byte above 127 from
    // turning negative where char is signed: 0xE5 would compare as -27 instead of 229.
    EXPECT_EQ(uint8_t(first[0]), CEqn::m_SumSymbolTbl[0].glyph & 0xFF);
    EXPECT_EQ(uint8_t(second[0]), CEqn::m_SumSymbolTbl[3].glyph & 0xFF);
    EXPECT_EQ(firstAgain, first); // the other document's choice did not leak
    EXPECT_EQ(std::memcmp(&CEqn::m_EqSymbolTbl[sum], &before, sizeof before), 0);
    // Same order as in TearDown: otherRec is destroyed before the view that draws into it.
    other.setTargetPort(nullptr);
}

TEST_F(RecordingView, ZeroSizesAndAbsurdCountsAreGuarded) {
    // Radical shares of zero in the spacing table.
    for (int e : {76, 77, 78, 79, 80, 81, 82}) qn_model::unit_set(eqn->m_EqDefineSpaceTbl[e], 1, 0.0f);
    view.eq_draw_object(shape(EQV_SQRT, {0, 0, 60, 40}));
    EXPECT_FALSE(take()->find(PicOp::Line).empty());
    // Arcs of zero height, lines and frames of zero size.
    for (uint32_t k : {77u, 78u, 93u, 94u, 81u, 82u, 38u, 22u, 23u}) view.eq_draw_object(shape(k, {10, 10, 10, 10}, 0));
    // The shapes above only have to return; what they recorded is dropped here so that it does not
    // count towards the integral's limit below.
    take();
    // Integral sign counts from documents.
    CEq* big = shape(EQV_INTEGRAL, {0, 0, 40, 80}, 0x7FFFFFFF);
    // shape() stores its last argument in m_Code, so the painter meets a count of more than two
    // thousand million and must cap it before looping.
    view.eq_draw_object(big);
    EXPECT_LT(take()->ops.size(), 2000u);
    // A view rate of zero gives no scale for arrows, and no division by zero.
    eqn->m_ViewRate = 0;
    view.eq_draw_object(shape(EQV_LEFTRIGHTARROW, {0, 0, 100, 20}));
    view.eq_draw_object(shape(83, {0, 0, 100, 20}));
    take();
}

TEST_F(RecordingView, ThinShaftsCarryTheirWidthInPictures) {
    // At 100 % the factory arrow's shaft is less than a pixel thick.
    view.eq_draw_object(shape(EQV_RIGHTARROW, {0, 0, 200, 20}));
    auto pic = take();
    auto ratios = pic->comments(182);
    // One comment sets the reduced width before the line and one restores it afterwards.
    ASSERT_EQ(ratios.size(), 2u);
    // The data is read as big-endian 16-bit numbers, and bytes 2 and 3 form the second: 0, 100, 0,
    // 50 would give 50. A value between 0 and 100 is a part of the whole pen, which the closing
    // comment writes as 100 and 100.
    int first = (ratios[0]->data[2] << 8) | ratios[0]->data[3];
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 100);
    EXPECT_EQ(ratios[1]->data, (std::vector<uint8_t>{0, 100, 0, 100})); // back to a whole pen
    auto lines = pic->find(PicOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    // The recorded pen is still one whole pixel, so the true thickness is found only in the
    // comment.
    EXPECT_EQ(lines[0]->penSize, (PixPoint{1, 1}));
    // At 800 % it is thick: a pen as high as the shaft, and no comment.
    eqn->m_ViewRate = 800;
    view.eq_draw_object(shape(EQV_RIGHTARROW, {0, 0, 400, 80}));
    auto thick = take();
    EXPECT_TRUE(thick->comments(182).empty());
    ASSERT_EQ(thick->find(PicOp::Line).size(), 1u);
    EXPECT_GT(thick->find(PicOp::Line)[0]->penSize.y, 1);
}

TEST_F(RecordingView, BackgroundsWithoutAUsableColourPaintNothing) {
    COLOR_UNIT green{};
    color_set_name(green, "Green", 5);
    green.rgb[1] = 65535;
    green.model = 1;
    green.kind = 1;
    green.strength = 1.0f;
    green.uid = 7101;
    ASSERT_EQ(eqn->m_ColorTable->appendWithFixedUID(green), 0);
    // The copy differs from green only in name, strength and uid, so if it paints nothing the zero
    // strength is the reason. The third uid below is never added to the table and stands for a
    // failed lookup.
    COLOR_UNIT clear = green;
    color_set_name(clear, "Clear", 5);
    clear.strength = 0;
    clear.uid = 7102;
    ASSERT_EQ(eqn->m_ColorTable->appendWithFixedUID(clear), 0);
    const struct {
        uint32_t uid;
        bool paints;
    } cases[] = {{7101, true}, {7102, false}, {0xDEADBEEF, false}};
    for (const auto& c : cases) {
        CEq* box = shape(EQ_NONE, {0, 0, 200, 200});
        box->m_Type = EQ_BOX;
        box->m_BkColor = c.uid;
        view.eq_draw_box_background(box);
        auto boxFill = take();
        EXPECT_EQ(!boxFill->ops.empty(), c.paints) << "box background " << c.uid;
        // An empty picture skips this loop, so the colour is checked only where something was
        // painted.
        for (const PicOp& op : boxFill->ops) EXPECT_EQ(op.fore, (RGBColor{0, 65535, 0}));

        CEq* frame = shape(EQV_BOX, {20, 20, 120, 80}, 2);
        frame->m_ShapeStyle = 0;
        frame->m_BkColor = c.uid;
        // The test sets the colour on the frame node alone and leaves this outer node without one,
        // so the fill seen below has to take its colour from the frame.
        CEq* framed = shape(EQ_NONE, {0, 0, 200, 200});
        framed->m_Type = EQ_TEMPLATE;
        view.eq_draw_variable_frame_background(framed, frame);
        auto frameFill = take();
        EXPECT_EQ(!frameFill->ops.empty(), c.paints) << "frame background " << c.uid;
        for (const PicOp& op : frameFill->ops) EXPECT_EQ(op.fore, (RGBColor{0, 65535, 0}));
    }
}
