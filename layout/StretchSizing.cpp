// Stretchy shapes: whether one glyph of a series serves or the shape is
// assembled from parts, which glyph of the series fits best, and the sizing of
// vertical fences, glyph-built delimiters, stretchy integrals, horizontal
// braces and brackets, and arrows.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

// Thrown as a plain uint32_t by eq_size_vertical_fence when a fence's parent is not a template, so
// a handler has to catch that type.
constexpr uint32_t kBrokenTree = 0x61737274; // 'asrt'
// The symbol table row that eq_size_variable_integral fills with the chosen integral sign before
// it asks for a fit. ok_vertical_stretch takes its threshold for this row from a different spacing
// entry than for other rows.
constexpr unsigned kRowXint = 711;

// The absolute value makes the ink height positive whichever way the font's y axis runs.
int32_t glyphHeight(const GlyphMetricsRec& g) { return std::abs(g.yMax - g.yMin); }
int32_t glyphWidth(const GlyphMetricsRec& g) { return std::abs(g.right - g.left); }

} // namespace

// ---------------------------------------------------------------------------
// Stretch tests

bool CEqLayout::ok_vertical_stretch(CEq* node, unsigned row, unsigned n) {
    // True means one glyph of the series will do; false sends the caller on to test the parts. `n`
    // is the index of the series' last glyph. The node's rectangle must already hold the wanted
    // height, since that is what the test reads.
    if (!node) return false;
    float L = level_pts(node->m_Size);
    int32_t H = hgt(node);
    // A shape lower than the font size needs no assembly, so nothing is measured for it.
    if (px(L) > H) return true;
    float T = sp(row == kRowXint ? kGlyphVStretch : kIntegralStretch, L);
    // A nonzero spacing entry decides alone. Only an entry of 0 lets the test go on to measure the
    // last glyph.
    if (T != 0) return T > H;
    // The last glyph of the series, in the font that holds the series.
    const EQSYMBOL& r = sym(row);
    // Only bits 0 and 7 of the face go into the measurement. These are the two bits lineWidth
    // reads to thicken a stroke.
    short face = static_cast<short>(font_face(node) & 0x81);
    float size = node->m_Parent ? font_view_size(node->m_Parent) : font_view_size(node);
    // Glyph codes are one byte, so the offset into the series wraps at 256 instead of running into
    // a larger code. The same holds wherever a series glyph is picked below.
    GlyphMetricsRec g = measure_glyph(font_slot_name(r.font), face, size, (r.glyph + n) & 0xFF);
    return glyphHeight(g) > H;
}

bool CEqLayout::ok_horizental_stretch(CEq* node, unsigned row, unsigned n) {
    // The sideways twin of ok_vertical_stretch: it reads the width already set in the node's
    // rectangle, and one glyph serves at once up to one and a half times the font size.
    if (!node) return false;
    float L = level_pts(node->m_Size);
    int32_t W = wid(node);
    if (px(L * 1.5f) > W) return true;
    float T = sp(kGlyphHStretch, L);
    if (T != 0) return T > W;
    const EQSYMBOL& r = sym(row);
    short face = static_cast<short>(font_face(node) & 0x81);
    GlyphMetricsRec g = measure_glyph(font_slot_name(r.font), face, font_view_size(node), (r.glyph + n) & 0xFF);
    return glyphWidth(g) > W;
}

namespace {
// A measured part of an assembly. `known` is false for a row outside the symbol table, and `g` is
// then all zero and must not be used.
struct Piece {
    GlyphMetricsRec g;
    bool known;
};
} // namespace

static Piece measurePiece(CEqLayout& lay, CEq* node, unsigned row) {
    Piece p{};
    p.known = row < EQ_SYMBOL_COUNT;
    if (!p.known) return p;
    // The size is rounded to a whole number and a negative one is measured as 0, so parts are
    // compared at whole sizes just as the sizing functions measure their final glyph.
    float z = static_cast<float>(static_cast<int16_t>(CEqLayout::nearest(lay.font_view_size(node))));
    // The fit tests are not free of side effects: this flag stays cleared on the node after they
    // return.
    node->m_Flags &= ~EQF_OTF_FULLNAME;
    short face = static_cast<short>(lay.font_face(node) & 0x81);
    const EQSYMBOL& r = lay.sym(row);
    p.g = lay.measure_glyph(lay.font_slot_name(r.font), face, z > 0 ? z : 0.0f, r.glyph);
    return p;
}

// Tells whether a top and a bottom part leave room for at least one extender between them. An
// unknown part or an extender without height gives false, and the caller then falls back to a
// single glyph.
bool CEqLayout::ok_vertical_overlap2(CEq* node, unsigned top, unsigned ext, unsigned bot) {
    if (!node) return false;
    Piece t = measurePiece(*this, node, top), e = measurePiece(*this, node, ext), b = measurePiece(*this, node, bot);
    if (!t.known || !e.known || !b.known) return false;
    int32_t he = glyphHeight(e.g);
    if (he <= 0) return false; // an extender without height cannot fill anything
    int32_t H = hgt(node);
    // The gap is the height less what the top and bottom parts take. With H 100, a top yMax of 30,
    // a bottom yMin of 5 and a bottom ascent of 35, it is 100 - 30 + 5 - 35 = 40, so an extender
    // 40 high passes and one 41 high does not.
    return he <= H - t.g.yMax + b.g.yMin - b.g.font.ascent;
}

// The same test with a middle part, as braces need. The extender is the last argument here but the
// second of three in ok_vertical_overlap2, so the two argument lists cannot be swapped.
bool CEqLayout::ok_vertical_overlap3(CEq* node, unsigned top, unsigned mid, unsigned bot, unsigned ext) {
    if (!node) return false;
    Piece t = measurePiece(*this, node, top), m = measurePiece(*this, node, mid);
    Piece b = measurePiece(*this, node, bot), e = measurePiece(*this, node, ext);
    if (!t.known || !m.known || !b.known || !e.known) return false;
    int32_t he = glyphHeight(e.g);
    if (he <= 0) return false;
    int32_t H = hgt(node);
    // The middle part splits the rest into two gaps, and an extender has to fit in one of them.
    // With H 200, a top yMax of 40, ascents of 50 and 45 and a bottom yMin of 5, 70 is left, which
    // allows an extender up to 35 high.
    return he <= (H - t.g.yMax - m.g.font.ascent - b.g.font.ascent + b.g.yMin) / 2;
}

bool CEqLayout::ok_horizental_overlap2(CEq* node, unsigned left, unsigned ext, unsigned right) {
    if (!node) return false;
    Piece l = measurePiece(*this, node, left), e = measurePiece(*this, node, ext), r = measurePiece(*this, node, right);
    if (!l.known || !e.known || !r.known) return false;
    int32_t we = glyphWidth(e.g);
    if (we <= 0) return false;
    int32_t W = wid(node);
    // The left part counts from its ink to the end of its advance, the right part from its origin
    // to the end of its ink. With W 120, a left part 30 wide with bearing 4, and a right part with
    // bearing 3 and ink 25, the gap is 120 - 26 - 3 - 25 = 66.
    return we <= W - (l.g.width - l.g.lsb) - r.g.lsb - glyphWidth(r.g);
}

bool CEqLayout::ok_horizental_overlap3(CEq* node, unsigned left, unsigned mid, unsigned right, unsigned ext) {
    if (!node) return false;
    Piece l = measurePiece(*this, node, left), m = measurePiece(*this, node, mid);
    Piece r = measurePiece(*this, node, right), e = measurePiece(*this, node, ext);
    if (!l.known || !m.known || !r.known || !e.known) return false;
    int32_t we = glyphWidth(e.g);
    if (we <= 0) return false;
    int32_t W = wid(node);
    // As in ok_vertical_overlap3, what the three parts leave is shared by two gaps, and the
    // extender must fit in one half.
    return we <= (W - (l.g.width - l.g.lsb) - m.g.width - r.g.lsb - glyphWidth(r.g)) / 2;
}

// Picks the glyph of a series whose size is nearest the node's. It measures upwards until one
// exceeds the wanted size, then returns the first glyph whose midpoint with its successor lies
// above that size. With sizes 20, 30, 45 and 33 wanted, the midpoints are 25 and 37, so index 1 is
// taken.
static unsigned pickIndex(CEqLayout& lay, CEq* node, unsigned row, unsigned n, bool vertical) {
    if (!node) return 0;
    // The cap keeps `h[i + 1]` inside the array: the highest i is 8, and index 9 is the last of
    // the ten entries.
    if (n > 8) n = 8;
    const EQSYMBOL& r = lay.sym(row);
    short face = static_cast<short>(lay.font_face(node) & 0x81);
    float size = lay.font_view_size(node);
    std::string font = lay.font_slot_name(r.font);
    int32_t want = vertical ? hgt(node) : wid(node);
    int32_t h[10] = {};
    for (unsigned i = 0; i <= n; ++i) {
        GlyphMetricsRec g = lay.measure_glyph(font, face, size, (r.glyph + i) & 0xFF);
        h[i] = vertical ? glyphHeight(g) : glyphWidth(g);
        if (h[i] > want) {
            // Measuring stops here, so the next size is estimated to give this glyph a midpoint
            // too: 45 high gives 76, and a midpoint of 60. As the wanted size is below `h[i]`, the
            // search below ends at this glyph at the latest and does not reach the zero entries
            // after the estimate.
            h[i + 1] = vertical ? static_cast<int32_t>(h[i] * 1.7) : h[i] * 2;
            break;
        }
    }
    for (unsigned j = 0; j < n; ++j)
        if (want < (h[j] + h[j + 1]) / 2) return j;
    // No midpoint lies above the wanted size, so the last glyph is the nearest the series has.
    return n;
}

unsigned CEqLayout::get_vertical_stretch_idx(CEq* node, unsigned row, unsigned n) {
    return pickIndex(*this, node, row, n, true);
}

unsigned CEqLayout::get_horizental_stretch_idx(CEq* node, unsigned row, unsigned n) {
    return pickIndex(*this, node, row, n, false);
}

// ---------------------------------------------------------------------------
// Vertical fences drawn with lines

namespace {

// The fence rule's common quantities.
struct FenceCtx {
    // `S` is the template's font size in points and `s` the same in pixels; `k` is the baseline
    // share as a fraction; `a` is how far a centred shape's baseline lies below its middle; `u` is
    // the pixel size of one adjusting step; `m` is the least height of a fence.
    float S, s, k, a, u, m;
    // The overshoot added at the top and again at the bottom. It may be negative, which makes the
    // fence shorter than its content.
    long g;
    // How many steps of `u` the template asks for on top of the computed height.
    int n;
    int align;
    unsigned kind;
};

} // namespace

static FenceCtx fenceContext(CEqLayout& lay, CEq* T, CEq* content, int gapEntry) {
    FenceCtx c{};
    c.kind = T->m_SubType;
    c.S = lay.level_pts(T->m_Size);
    c.g = lay.rsp(gapEntry, c.S);
    c.m = lay.px(2);
    long iC = hgt(content->m_Frame);
    // A negative overshoot may not shrink the fence below the least height. With a least height of
    // 4, ink 10 and an overshoot of -5, 10 - 10 = 0 is too small, so the overshoot is raised by 2
    // to -3, and 10 - 6 gives 4.
    if (2 * c.g < 0 && c.m > iC + 2 * c.g) c.g += CEqLayout::nearest((c.m - iC - c.g - c.g) * 0.5);
    c.u = lay.sp(kFenceAdjustStep, c.S);
    c.n = T->m_TempParam;
    c.s = lay.px(c.S);
    c.k = lay.raw(kBaselineShare) / 100.0f;
    // The two shares add up to the whole font size, so this is the part above the baseline less
    // half the size. With s 40 and k 0.2 it is 32 - 20 = 12.
    c.a = (1 - c.k) * c.s - (c.k * c.s + (1 - c.k) * c.s) * 0.5f;
    bool fenceKind =
        c.kind == EQTEMP_LEFT_RIGHT || c.kind == EQTEMP_LEFT || c.kind == EQTEMP_RIGHT || c.kind == EQTEMP_MID;
    // m_TempAlign is read as a fence mode only for fence templates; script templates, for one,
    // keep their placement mode in the same field. A value out of range is taken as centring on
    // the axis.
    c.align = fenceKind ? static_cast<int>(T->m_TempAlign) : 0;
    if (c.align < 0 || c.align >= EQALIGN_FENCE_COUNT) c.align = EQALIGN_FENCE_AXIS;
    return c;
}

// The height a stepped fence adds to the font size: whole height units, as
// many as the content's ink exceeds the font size by, and never so few that
// the fence falls short of the ink it encloses (rounding to the nearest unit
// alone could leave it up to half a unit shorter).
// Units finer than a pixel reach any whole pixel, so the fence then meets the
// ink exactly; coarser ones are counted from the excess at once, the rounding
// of the products leaving a step or two to go (a step far below a pixel
// against a huge ink, or an ink past the largest size, counted one unit at a
// time, would take a time out of all measure).
static float stepExtra(const FenceCtx& c, long iC) {
    // Without a positive unit there is nothing to count, and the divisions below would fail.
    if (c.u <= 0) return 0;
    const double s = c.s;
    const double u = c.u;
    const double excess = std::ceil(iC - s); // whole pixels of ink past the font size
    if (excess <= 0) return 0;
    // The limit is taken from what `nearest` gives for infinity, so it follows that function's own
    // range.
    const double largest = static_cast<double>(CEqLayout::nearest(HUGE_VAL));
    if (u < 1 || excess > largest) return static_cast<float>(std::min(excess, largest));
    // The count starts at the nearest unit, or one short of what the excess needs if that is more,
    // and the loop adds what is still missing. With s 40, u 10 and ink 63, 2.3 rounds to 2, but 60
    // falls short of 63, so the loop makes it 3 and the result is 30.
    long q = std::max(CEqLayout::nearest((iC - s) / u), static_cast<long>(std::ceil((excess - 0.5) / u)) - 1);
    while (s + CEqLayout::nearest(q * u) < iC) ++q;
    return static_cast<float>(CEqLayout::nearest(q * u));
}

// The mode comes as an argument and not from the context because sizeDelimiter overrides it for
// some templates. By default the fence covers the content's full height: content 50, overshoot 3
// and one step of 2 give 50 + 6 + 2 = 58.
static float fenceHeight(const FenceCtx& c, CEq* content, int align) {
    float st = static_cast<float>(CEqLayout::nearest(c.u * c.n));
    float hC = static_cast<float>(hgt(content));
    long iC = hgt(content->m_Frame);
    float x;
    switch (align) {
    case EQALIGN_FENCE_COVER:
    // These modes reach to the bottom of the ink, measured from the content's own top at 0,
    // instead of covering its full height.
    case EQALIGN_FENCE_BOTH_AXIS: x = 2 * c.g + content->m_Frame.bottom + st; break;
    case EQALIGN_FENCE_STEPPED:
    case EQALIGN_FENCE_STEPPED_MINUS: x = c.s + c.g + stepExtra(c, iC) + c.g + st; break;
    case EQALIGN_FENCE_FONT_SIZE: x = c.s + 2 * c.g + st; break;
    default: x = hC + 2 * c.g + st; break;
    }
    // Negative steps or overshoot can bring the sum to zero or below; the least height keeps the
    // fence visible.
    return std::max(c.m, x);
}

// Sets the fence's height and baseline but not its width. The callers that draw with lines set the
// right edge afterwards and must copy the rectangle into the frame again. In two modes it also
// rewrites the content's baseline.
void CEqLayout::eq_size_vertical_fence(CEq* fence, CEq* content) {
    if (!fence || !fence->m_Parent || !content) return;
    CEq* T = fence->m_Parent;
    if (T->m_Type != EQ_TEMPLATE) throw kBrokenTree;
    FenceCtx c = fenceContext(*this, T, content, kLineFenceOvershoot);
    fence->m_Rect.left = 0;
    fence->m_Rect.top = 0;
    long H = static_cast<long>(fenceHeight(c, content, c.align));
    fence->m_Rect.bottom = static_cast<int32_t>(H);
    float hC = static_cast<float>(hgt(content));
    long bC = content->m_Baseline;
    double bl;
    switch (c.align) {
    case EQALIGN_FENCE_COVER: bl = c.g + bC + nearest(c.u * c.n * 0.5); break;
    case EQALIGN_FENCE_BOTH_AXIS:
        bl = H * 0.5 + c.a;
        // Fence and content get the same offset from their middles, so their centres meet once the
        // row puts both on one baseline. With an offset of 12, a fence 80 high has its baseline at
        // 52 and content 60 high at 42. The value does not depend on the old baseline, so sizing
        // the second fence of a pair gives the same result.
        content->m_Baseline = static_cast<int32_t>(nearest(hC * 0.5 + c.a));
        break;
    // The extra height is split evenly above and below the content. Content 60 high with its
    // baseline at 42 in a fence 80 high gives 42 + 10 = 52.
    case EQALIGN_FENCE_STEPPED: bl = bC - (static_cast<long>(hC) - H) / 2; break;
    case EQALIGN_FENCE_STEPPED_MINUS:
        bl = (H + fence->m_Rect.top) * 0.5 + minus_axis(font_view_size(T));
        content->m_Baseline = static_cast<int32_t>(nearest(hC * 0.5 + c.a));
        break;
    // The steps are split by the baseline share, so the fence grows above and below the baseline
    // in the proportion of the font. With s 40, k 0.2, overshoot 2 and steps of 10 in all, the
    // baseline is at 32 + 2 + 8 = 42 in a height of 54.
    case EQALIGN_FENCE_FONT_SIZE: bl = (1 - c.k) * c.s + c.g + (c.u * c.n) * (1 - c.k); break;
    default: bl = H * 0.5 + c.a; break;
    }
    fence->m_Baseline = static_cast<int32_t>(nearest(bl));
    fence->m_Frame = fence->m_Rect;
}

// Stroke of a stretchy shape from a spacing entry at the size of its parent
// template, thickened for a bold face.
static long lineWidth(CEqLayout& lay, CEq* shape, int entry, float S) {
    float v = lay.sp(entry, S);
    shape->m_Flags &= ~EQF_OTF_FULLNAME;
    short face = lay.font_face(shape);
    long w;
    if (face & 1) {
        // The bold entry is a percentage added to the stroke: 50 turns a stroke of 2 into 3. Bit 7
        // of the face picks which of the two entries applies.
        float b = lay.raw((shape->m_CharInfo.face & 0x80) ? kExtraBoldStroke : kBoldExtraStroke);
        w = CEqLayout::nearest(v * (b / 100.0f + 1.0f));
    } else {
        w = CEqLayout::nearest(v);
    }
    // A stroke that rounds to 0 at small sizes would vanish, so it is kept at 1 or more.
    return std::max<long>(w, 1);
}

void CEqLayout::eq_size_vertical_line(CEq* fence, CEq* content, int entry) {
    if (!fence || !fence->m_Parent || !content) return;
    eq_size_vertical_fence(fence, content);
    long w = lineWidth(*this, fence, entry, level_pts(fence->m_Parent->m_Size));
    // For a fence drawn with lines m_Code carries the stroke width in pixels and not a symbol. The
    // width is set after eq_size_vertical_fence because that call copies the rectangle, with its
    // old right edge, into the frame.
    fence->m_Code = static_cast<uint32_t>(w);
    fence->m_Rect.right = static_cast<int32_t>(w);
    fence->m_Frame = fence->m_Rect;
}

void CEqLayout::eq_size_vertical_double_line(CEq* fence, CEq* content, int entry) {
    if (!fence || !fence->m_Parent || !content) return;
    eq_size_vertical_fence(fence, content);
    long w = lineWidth(*this, fence, entry, level_pts(fence->m_Parent->m_Size));
    fence->m_Code = static_cast<uint32_t>(w);
    // Two strokes with a gap of px(1) between them: strokes of 2 and a gap of 1 make 5.
    fence->m_Rect.right = static_cast<int32_t>(px(1) + w + w);
    fence->m_Frame = fence->m_Rect;
}

void CEqLayout::eq_size_vertical_triple_line(CEq* fence, CEq* content, int entry) {
    if (!fence || !fence->m_Parent || !content) return;
    eq_size_vertical_fence(fence, content);
    long w = lineWidth(*this, fence, entry, level_pts(fence->m_Parent->m_Size));
    fence->m_Code = static_cast<uint32_t>(w);
    // Three strokes and two gaps: strokes of 2 and gaps of 1 make 8.
    fence->m_Rect.right = static_cast<int32_t>(px(1) + w + w + px(1) + w);
    fence->m_Frame = fence->m_Rect;
}

void CEqLayout::eq_size_vertical_angle(CEq* fence, CEq* content, int entry) {
    if (!fence || !fence->m_Parent || !content) return;
    CEq* T = fence->m_Parent;
    long w = lineWidth(*this, fence, entry, level_pts(T->m_Size));
    fence->m_Code = static_cast<uint32_t>(w);
    eq_size_vertical_fence(fence, content);
    if (T->m_Type != EQ_TEMPLATE) return;
    FenceCtx c = fenceContext(*this, T, content, kLineFenceOvershoot);
    // The shares add up to 1, so this is a quarter of the font size.
    long q4 = nearest(((1 - c.k) * c.s + c.k * c.s) * 0.25);
    // A fence tied to the font size keeps a fixed width; otherwise the angle opens wider as the
    // ink grows, by a seventh of its height. With a quarter of 10, ink 140 high and a stroke of 2,
    // the right edge is 1 + 20 - 1 = 20.
    if (c.align == EQALIGN_FENCE_FONT_SIZE)
        fence->m_Rect.right = static_cast<int32_t>(q4);
    else
        fence->m_Rect.right = static_cast<int32_t>(w * 0.5 + std::max<long>(q4, hgt(content->m_Frame) / 7) - 1);
    fence->m_Frame = fence->m_Rect;
}

// Gives the fence's height with the view rate taken out, so a frame 150 high at a rate of 200
// gives 75. It reads the frame left by the last sizing, so it is meaningful only after layout. A
// rate of 0, another kind of template or a missing slot gives 0.
float CEqLayout::eq_get_fence_height(CEq* t) {
    if (!t || t->m_Type != EQ_TEMPLATE || m_Eqn.m_ViewRate == 0) return 0;
    CEq* f = nullptr;
    // The fence sits in slot 1 for the kinds up to EQTEMP_RIGHT and in slot 2 for the middle kind.
    if (t->m_SubType <= EQTEMP_RIGHT)
        f = slot(t, 1);
    else if (t->m_SubType == EQTEMP_MID)
        f = slot(t, 2);
    if (!f) return 0;
    return hgt(f->m_Frame) * 100.0f / m_Eqn.m_ViewRate;
}

// ---------------------------------------------------------------------------
// Glyph-built delimiters

namespace {

enum Variation { kNone, kParenLeft, kParenRight, kBrace, kDoubleBracket };

// Describes one delimiter for sizeDelimiter: its glyph series, the parts it is assembled from, and
// the ways its width and baseline depart from the common rule. The names are looked up in the
// symbol table at each sizing.
struct Member {
    const char* series;
    // The index of the last glyph in the series, not the number of glyphs: 4 means five sizes.
    unsigned last;
    const char* parts[4]; // three parts, or top, middle, bottom and extender for braces
    int measured;         // index of the part measured for an assembly
    // The width comes from the bracket size and stroke entries instead of the glyph when the
    // kBracketLines setting is 1.
    bool lineMode;
    Variation var;
    bool leftSide; // braces: the left brace
};

const Member kLParen{"\\lparen", 4,   {"\\parenlefttp", "\\parenleftex", "\\parenleftbt", nullptr}, 0, false,
                     kParenLeft, true};
const Member kRParen{"\\rparen",  4,    {"\\parenrighttp", "\\parenrightex", "\\parenrightbt", nullptr}, 0, false,
                     kParenRight, false};
const Member kLBracket{"\\lbracket", 2,   {"\\bracketlefttp", "\\bracketleftex", "\\bracketleftbt", nullptr}, 0, true,
                       kNone,        true};
const Member kRBracket{
    "\\rbracket", 2, {"\\bracketrighttp", "\\bracketrightex", "\\bracketrightbt", nullptr}, 0, true, kNone, false};
const Member kLBrace{"\\lbrace", 2,   {"\\bracelefttp", "\\braceleftmid", "\\braceleftbt", "\\braceleftex"}, 0, false,
                     kBrace,     true};
const Member kRBrace{
    "\\rbrace", 2, {"\\bracerighttp", "\\bracerightmid", "\\bracerightbt", "\\bracerightex"}, 0, false, kBrace, false};
// A floor has no corner at the top, so the extender stands in as its top part and the bottom part,
// which has the foot, is the one measured. The ceilings below mirror this.
const Member kLFloor{"\\lfloor", 2,   {"\\bracketleftex", "\\bracketleftex", "\\bracketleftbt", nullptr}, 2, true,
                     kNone,      true};
const Member kRFloor{"\\rfloor", 2,    {"\\bracketrightex", "\\bracketrightex", "\\bracketrightbt", nullptr}, 2, true,
                     kNone,      false};
const Member kLCeil{"\\lceil", 2,   {"\\bracketlefttp", "\\bracketleftex", "\\bracketleftex", nullptr}, 0, true,
                    kNone,     true};
const Member kRCeil{"\\rceil", 2,    {"\\bracketrighttp", "\\bracketrightex", "\\bracketrightex", nullptr}, 0, true,
                    kNone,     false};
const Member kLBBracket{
    "\\lbbracket",  2,   {"\\bbracketlefttp", "\\bbracketleftex", "\\bbracketleftbt", nullptr}, 0, true,
    kDoubleBracket, true};
const Member kRBBracket{
    "\\rbbracket",  2,    {"\\bbracketrighttp", "\\bbracketrightex", "\\bbracketrightbt", nullptr}, 0, true,
    kDoubleBracket, false};
const Member kLOpen{"\\lopenbracket",
                    2,
                    {"\\openbracketleftbt", "\\openbracketleftex", "\\openbracketlefttp", nullptr},
                    2,
                    true,
                    kNone,
                    true};
const Member kROpen{"\\ropenbracket",
                    2,
                    {"\\openbracketrighttp", "\\openbracketrightex", "\\openbracketrightbt", nullptr},
                    0,
                    true,
                    kNone,
                    false};

} // namespace

static void sizeDelimiter(CEqLayout& lay, CEq* fence, CEq* content, const Member& mb) {
    if (!fence || !fence->m_Parent || !content) return;
    CEq* T = fence->m_Parent;
    FenceCtx c = fenceContext(lay, T, content, kFenceOvershoot);
    long w = lineWidth(lay, fence, kFenceStroke, c.S);
    fence->m_Code = static_cast<uint32_t>(w);
    const float sw = lay.raw(kBracketLines);
    // The arm of a bracket drawn with lines is at least as long as its stroke is thick.
    long wl = std::max<long>(w, CEqLayout::nearest(lay.sp(kBracketSize, c.S)));

    float z = static_cast<float>(CEqLayout::nearest(lay.font_view_size(fence)));
    fence->m_Flags &= ~EQF_OTF_FULLNAME;
    short f = lay.font_face(fence);
    fence->m_Rect.left = 0;
    fence->m_Rect.top = 0;
    bool fenceKind = c.kind <= EQTEMP_RIGHT;
    // Kinds above EQTEMP_RIGHT are sized with mode 0, whatever mode the context holds.
    int align = fenceKind ? c.align : 0;
    long H = static_cast<long>(fenceHeight(c, content, align));
    // The height must be in the rectangle before the tests below, which read the wanted size from
    // there.
    fence->m_Rect.bottom = static_cast<int32_t>(H);

    unsigned series = lay.sym_row(mb.series);
    unsigned p0 = lay.sym_row(mb.parts[0]), p1 = lay.sym_row(mb.parts[1]), p2 = lay.sym_row(mb.parts[2]);
    // One glyph is used when the series reaches far enough, and also when it does not but the
    // parts would leave no room for an extender. Only a shape too tall for the series whose parts
    // fit is assembled.
    bool single = true;
    if (!lay.ok_vertical_stretch(fence, series, mb.last)) {
        bool parts = mb.var == kBrace ? lay.ok_vertical_overlap3(fence, p0, p1, p2, lay.sym_row(mb.parts[3]))
                                      : lay.ok_vertical_overlap2(fence, p0, p1, p2);
        single = !parts;
    }
    GlyphMetricsRec g;
    long width;
    if (single) {
        set_shape_single_glyph(fence, 1);
        unsigned i = lay.get_vertical_stretch_idx(fence, series, mb.last);
        set_shape_stretch_idx(fence, i);
        const EQSYMBOL& r = lay.sym(series);
        unsigned code = static_cast<unsigned>(static_cast<unsigned char>(r.glyph + i));
        ci_set_code(fence, code);
        g = lay.measure_glyph(lay.font_slot_name(r.font), f, z, code);
        ci_store_glyph(fence, g);
        width = std::abs(g.right - g.left);
    } else {
        set_shape_single_glyph(fence, 0);
        set_shape_stretch_idx(fence, 0);
        // An assembly has no glyph of its own, so the code and metrics of one chosen part stand
        // for it.
        unsigned mrow = lay.sym_row(mb.parts[mb.measured]);
        const EQSYMBOL& r = lay.sym(mrow);
        ci_set_code(fence, r.glyph);
        g = lay.measure_glyph(lay.font_slot_name(r.font), f, z, r.glyph);
        ci_store_glyph(fence, g);
        width = std::abs(g.right - g.left);
        // A brace's middle part sticks out past its ends, so the width of an end part alone would
        // be too small. The difference of the side bearings is added to the ink of the part that
        // reaches furthest right: for a left brace with end ink 10, end bearing 8 and middle
        // bearing 2, 10 + 6 = 16.
        if (mb.var == kBrace) {
            const EQSYMBOL& mr = lay.sym(p1);
            GlyphMetricsRec mg = lay.measure_glyph(lay.font_slot_name(mr.font), f, z, mr.glyph);
            if (mb.leftSide)
                width = std::abs(g.right - g.left) + (g.lsb - mg.lsb);
            else
                width = std::abs(mg.right - mg.left) + (mg.lsb - g.lsb);
        }
    }
    // A double bracket needs room for its second upright, one more stroke.
    if (mb.lineMode && sw == 1.0f) width = mb.var == kDoubleBracket ? wl + w : wl;
    fence->m_Rect.right = static_cast<int32_t>(width);
    fence->m_Frame = fence->m_Rect;

    float hC = static_cast<float>(hgt(content));
    long bC = content->m_Baseline;
    double bl;
    if (!fenceKind) {
        bl = CEqLayout::nearest(H * 0.5 + c.a);
    } else {
        switch (align) {
        case EQALIGN_FENCE_COVER: bl = CEqLayout::nearest(c.g + bC + CEqLayout::nearest(c.u * c.n * 0.5)); break;
        case EQALIGN_FENCE_BOTH_AXIS:
            content->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(hC * 0.5 + c.a));
            bl = CEqLayout::nearest(H * 0.5 + c.a);
            break;
        case EQALIGN_FENCE_STEPPED:
            if (mb.var == kParenLeft)
                bl = CEqLayout::nearest(bC + (hC - H) * -0.5);
            else
                bl = bC - (static_cast<long>(hC) - H) / 2;
            break;
        case EQALIGN_FENCE_STEPPED_MINUS: {
            double ax = lay.minus_axis(lay.font_view_size(content));
            content->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(c.a + hC * 0.5));
            bl = CEqLayout::nearest((H + fence->m_Rect.top) * 0.5 + ax);
            break;
        }
        case EQALIGN_FENCE_FONT_SIZE:
            // Parentheses stay centred on the axis even in this mode; the other shapes split the
            // steps by the baseline share, as fences drawn with lines do.
            if (mb.var == kParenLeft || mb.var == kParenRight)
                bl = CEqLayout::nearest(H * 0.5 + c.a);
            else
                bl = CEqLayout::nearest((1 - c.k) * c.s + c.g + CEqLayout::nearest(c.u * c.n * (1 - c.k)));
            break;
        default: bl = CEqLayout::nearest(H * 0.5 + c.a); break;
        }
    }
    fence->m_Baseline = static_cast<int32_t>(bl);
}

void CEqLayout::eq_size_variable_lparen(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kLParen); }
void CEqLayout::eq_size_variable_rparen(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kRParen); }
void CEqLayout::eq_size_variable_lbracket(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kLBracket); }
void CEqLayout::eq_size_variable_rbracket(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kRBracket); }
void CEqLayout::eq_size_variable_lbrace(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kLBrace); }
void CEqLayout::eq_size_variable_rbrace(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kRBrace); }
void CEqLayout::eq_size_variable_lfloor(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kLFloor); }
void CEqLayout::eq_size_variable_rfloor(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kRFloor); }
void CEqLayout::eq_size_variable_lceil(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kLCeil); }
void CEqLayout::eq_size_variable_rceil(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kRCeil); }
void CEqLayout::eq_size_variable_lbbracket(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kLBBracket); }
void CEqLayout::eq_size_variable_rbbracket(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kRBBracket); }
void CEqLayout::eq_size_variable_lopenbracket(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kLOpen); }
void CEqLayout::eq_size_variable_ropenbracket(CEq* f, CEq* c) { sizeDelimiter(*this, f, c, kROpen); }

// ---------------------------------------------------------------------------
// Stretchy integral signs

void CEqLayout::eq_size_variable_integral(CEq* sign, CEq* content) {
    if (!sign || !sign->m_Parent || !content) return;
    unsigned k = m_Eqn.m_IntSymbolIdx;
    // An index outside 1 to 3 falls back to the first sign. Indexes 1 to 3 select table entries 6
    // to 8.
    if (k < 1 || k > 3) k = 1;
    const EQSYMBOL& choice = CEqn::m_IntSymbolTbl[k + 5];
    // The chosen sign is written into the symbol table itself, because the stretch test and the
    // glyph pick below find their series by row number. This must come before those calls, and the
    // row keeps the choice after the function returns.
    EQSYMBOL& xint = sym_mut(kRowXint);
    xint.font = choice.font;
    xint.glyph = choice.glyph;

    sign->m_Flags &= ~EQF_OTF_FULLNAME;
    short f = font_face(sign);
    float z = static_cast<float>(nearest(font_view_size(sign)));
    sign->m_Rect.left = 0;
    sign->m_Rect.top = 0;
    float s = px(level_pts(sign->m_Parent->m_Size));
    long c = content->eq_get_center();
    long ib = content->m_Frame.bottom;
    // Half the sign's height is the largest of the font size and the content's reach above and
    // below its centre, so a lopsided content is still covered.
    double h = std::max<double>({s, static_cast<double>(c), static_cast<double>(ib - c)});
    long j = std::labs(c - hgt(content->m_Frame) / 2);
    // The distance between the content's centre and the middle of its ink is taken off again. With
    // s 30, centre 40 and ink from 0 to 100, the reach is 60 and the distance 10, so H is 50 * 2 -
    // 1 = 99.
    long H = static_cast<long>((h - j) * 2 - 1);
    sign->m_Rect.bottom = static_cast<int32_t>(std::max<long>(H, 1));

    bool single = true;
    if (!ok_vertical_stretch(sign, kRowXint, 4))
        single = !ok_vertical_overlap2(sign, sym_row("\\integraltp"), sym_row("\\integralex"), sym_row("\\integralbt"));
    GlyphMetricsRec g;
    long t;
    if (single) {
        set_shape_single_glyph(sign, 1);
        unsigned i = get_vertical_stretch_idx(sign, kRowXint, 4);
        set_shape_stretch_idx(sign, i);
        unsigned code = static_cast<unsigned char>(xint.glyph + i);
        ci_set_code(sign, code);
        g = measure_glyph(font_slot_name(xint.font), f, z, code);
        ci_store_glyph(sign, g);
        t = std::abs(g.right - g.left);
    } else {
        set_shape_single_glyph(sign, 0);
        set_shape_stretch_idx(sign, 0);
        const EQSYMBOL& tp = sym(sym_row("\\integraltp"));
        const EQSYMBOL& bt = sym(sym_row("\\integralbt"));
        ci_set_code(sign, tp.glyph);
        g = measure_glyph(font_slot_name(tp.font), f, z, tp.glyph);
        ci_store_glyph(sign, g);
        GlyphMetricsRec bg = measure_glyph(font_slot_name(bt.font), f, z, bt.glyph);
        // The width of an assembled sign depends on both ends: the bottom part's side bearing is
        // taken off the reach of the top part.
        t = g.lsb + g.right - bg.lsb;
    }
    // m_Code holds how many signs stand side by side, and anything outside 1 to 3 counts as one.
    // Further signs add a full advance: a first width of 20 and an advance of 14 give 20 + 28 - 1
    // = 47 for three.
    long count = static_cast<int32_t>(sign->m_Code);
    if (count < 1 || count > 3) count = 1;
    sign->m_Rect.right = static_cast<int32_t>(t + (count - 1) * g.width - 1);
    sign->m_Frame = sign->m_Rect;
    double ax = minus_axis(font_view_size(content));
    sign->m_Baseline = static_cast<int32_t>(nearest((sign->m_Rect.bottom + sign->m_Rect.top) * 0.5 + ax));
    // A multi-line content is centred by the same offset as the sign, so that their middles meet;
    // other content keeps its own baseline.
    if (content->m_Type == EQ_MULTIBOX)
        content->m_Baseline = static_cast<int32_t>(nearest((content->m_Rect.bottom + content->m_Rect.top) * 0.5 + ax));
}

// ---------------------------------------------------------------------------
// Horizontal braces, brackets, parentheses, tilde and hat

namespace {

// The sideways counterpart of Member. `three` says that a middle part exists, and the extender is
// then the fourth name and not the second.
struct HMember {
    const char* series;
    unsigned last;
    const char* parts[4]; // left, extender, right; or left, middle, right, extender
    bool three;
    // Names the row whose glyph gives the metrics of an assembled shape; with null the first glyph
    // of the series does.
    const char* assembly; // null: the series glyph
    bool lineMode;
    bool over;
    // False for the tilde and the hat, which have no part names: they take a single glyph at any
    // width, and the null names are not looked up.
    bool partsTest;
};

const HMember kOverBrace{"\\overbrace", 2,       {"\\overbracetp", "\\overbracemid", "\\overbracebt", "\\overbraceex"},
                         true,          nullptr, false,
                         true,          true};
const HMember kUnderBrace{
    "\\underbrace", 2,       {"\\underbracetp", "\\underbracemid", "\\underbracebt", "\\underbraceex"},
    true,           nullptr, false,
    false,          true};
const HMember kOverBracket{"\\overbracket",
                           2,
                           {"\\overbrackettp", "\\overbracketex", "\\overbracketbt", nullptr},
                           false,
                           nullptr,
                           true,
                           true,
                           true};
const HMember kUnderBracket{"\\underbracket",
                            2,
                            {"\\underbrackettp", "\\underbracketex", "\\underbracketbt", nullptr},
                            false,
                            "\\underbrackettp",
                            true,
                            false,
                            true};
const HMember kOverParen{
    "\\overparen", 4, {"\\overparentp", "\\overparenex", "\\overparenbt", nullptr}, false, nullptr, false, true, true};
const HMember kUnderParen{"\\underparen",
                          4,
                          {"\\underparentp", "\\underparenex", "\\underparenbt", nullptr},
                          false,
                          "\\underparentp",
                          false,
                          false,
                          true};
const HMember kOverTilde{"\\widetilde", 4, {nullptr, nullptr, nullptr, nullptr}, false, nullptr, false, true, false};
const HMember kOverHat{"\\widevarhat", 4, {nullptr, nullptr, nullptr, nullptr}, false, nullptr, false, true, false};

} // namespace

static void sizeHorizontal(CEqLayout& lay, CEq* shape, CEq* content, const HMember& mb) {
    if (!shape || !shape->m_Parent || !content) return;
    float S = lay.level_pts(shape->m_Parent->m_Size);
    long w = lineWidth(lay, shape, kFenceStroke, S);
    const float sw = lay.raw(kBracketLines);
    long wl = std::max<long>(w, CEqLayout::nearest(lay.sp(kBracketSize, S)));
    // Only the brackets store their stroke width here; the other shapes keep the m_Code they came
    // with.
    if (mb.lineMode) shape->m_Code = static_cast<uint32_t>(w);
    shape->m_Flags &= ~EQF_OTF_FULLNAME;
    short f = lay.font_face(shape);
    float z = static_cast<float>(CEqLayout::nearest(lay.font_view_size(shape)));
    // The shape is as wide as its content. This has to be set before the stretch tests, which read
    // the width from the rectangle.
    setRect(shape->m_Rect, 0, 0, wid(content), 0);

    unsigned series = lay.sym_row(mb.series);
    bool single = true;
    if (mb.partsTest && !lay.ok_horizental_stretch(shape, series, mb.last)) {
        unsigned p0 = lay.sym_row(mb.parts[0]), p1 = lay.sym_row(mb.parts[1]), p2 = lay.sym_row(mb.parts[2]);
        bool parts = mb.three ? lay.ok_horizental_overlap3(shape, p0, p1, p2, lay.sym_row(mb.parts[3]))
                              : lay.ok_horizental_overlap2(shape, p0, p1, p2);
        single = !parts;
    }
    unsigned code;
    int fontSlot;
    if (single) {
        set_shape_single_glyph(shape, 1);
        unsigned i = lay.get_horizental_stretch_idx(shape, series, mb.last);
        set_shape_stretch_idx(shape, i);
        code = static_cast<unsigned char>(lay.sym(series).glyph + i);
        fontSlot = lay.sym(series).font;
    } else {
        set_shape_single_glyph(shape, 0);
        set_shape_stretch_idx(shape, 0);
        const EQSYMBOL& r = lay.sym(mb.assembly ? lay.sym_row(mb.assembly) : series);
        code = r.glyph;
        fontSlot = r.font;
    }
    ci_set_code(shape, code);
    GlyphMetricsRec g = lay.measure_glyph(lay.font_slot_name(fontSlot), f, z, code);
    ci_store_glyph(shape, g);
    shape->m_Rect.bottom = mb.lineMode && sw == 1.0f ? static_cast<int32_t>(wl) : std::abs(g.yMax - g.yMin);
    shape->m_Frame = shape->m_Rect;
    // The baseline lies on the edge that faces the content: the bottom of a shape above it, the
    // top of one below it.
    shape->m_Baseline = static_cast<int32_t>(mb.over ? CEqLayout::nearest(shape->m_Frame.bottom)
                                                     : CEqLayout::nearest(shape->m_Frame.top));
}

void CEqLayout::eq_size_variable_overbrace(CEq* s, CEq* c) { sizeHorizontal(*this, s, c, kOverBrace); }
void CEqLayout::eq_size_variable_underbrace(CEq* s, CEq* c) {
    // A parent that is not a template leaves the shape unsized, where a vertical fence would
    // throw.
    if (!s || !s->m_Parent || s->m_Parent->m_Type != EQ_TEMPLATE) return;
    sizeHorizontal(*this, s, c, kUnderBrace);
}
void CEqLayout::eq_size_variable_overbracket(CEq* s, CEq* c) { sizeHorizontal(*this, s, c, kOverBracket); }
void CEqLayout::eq_size_variable_underbracket(CEq* s, CEq* c) { sizeHorizontal(*this, s, c, kUnderBracket); }
void CEqLayout::eq_size_variable_overparen(CEq* s, CEq* c) { sizeHorizontal(*this, s, c, kOverParen); }
void CEqLayout::eq_size_variable_underparen(CEq* s, CEq* c) { sizeHorizontal(*this, s, c, kUnderParen); }
void CEqLayout::eq_size_variable_overtilde(CEq* s, CEq* c) { sizeHorizontal(*this, s, c, kOverTilde); }
void CEqLayout::eq_size_variable_overhat(CEq* s, CEq* c) { sizeHorizontal(*this, s, c, kOverHat); }

// A wide symbol spans `width` as the over-tilde and over-hat decorations do:
// the hat and the tilde take the glyph of their series nearest that width,
// any other wide symbol its own glyph; the drawer stretches the glyph to the
// symbol's rectangle.  Its height is the chosen glyph's ink.
void CEqLayout::eq_size_wide_symbol(CEq* n, long width) {
    if (!n || !n->m_Parent) return;
    // The width goes in first because get_horizental_stretch_idx reads it from the rectangle. It
    // is at least 1, even for a zero or negative request.
    setRect(n->m_Rect, 0, 0, std::max<long>(width, 1), 0);
    // m_Code is a row of the symbol table here and is only read; the glyph picked for drawing goes
    // to ci_set_code, so a later layout can start from the same row.
    const EQSYMBOL& own = sym(n->m_Code);
    unsigned code = own.glyph;
    int fontSlot = own.font;
    const struct {
        const char* row;
        const HMember& series;
    } kSeries[] = {{"\\widehat", kOverHat}, {"\\widetilde", kOverTilde}};
    for (const auto& k : kSeries) {
        if (n->m_Code != sym_row(k.row)) continue;
        const unsigned series = sym_row(k.series.series);
        code = static_cast<unsigned char>(sym(series).glyph + get_horizental_stretch_idx(n, series, k.series.last));
        fontSlot = sym(series).font;
    }
    ci_set_code(n, code);
    GlyphMetricsRec g = measure_glyph(font_slot_name(fontSlot), font_face(n), font_view_size(n), code);
    ci_store_glyph(n, g);
    n->m_Rect.bottom = std::max<int32_t>(std::abs(g.yMax - g.yMin), 1);
    n->m_Frame = n->m_Rect;
    n->m_Baseline = n->m_Rect.bottom;
}

// ---------------------------------------------------------------------------
// Arrows

namespace {
// The harpoon cases read outline points up to index 4, so fewer than five points send them to the
// plain arrow rule.
bool hasPoints(const GLYPH& g) { return g.m_Points && g.m_PointCount >= 5; }
} // namespace

// Common end of the arrow sizing. The width is the requested length unless the heads need more: a
// length of 5 with heads 8.6 wide gives 8, a length of 40 stays 40. Width and height are at least
// 1.
static long arrowFinish(CEq* arrow, unsigned length, double hw, long H, double bl) {
    long width;
    if (length > std::max(hw, 1.0))
        width = static_cast<long>(length);
    else
        width = hw > 1 ? static_cast<long>(hw) : 1;
    H = std::max<long>(H, 1);
    setRect(arrow->m_Rect, 0, 0, width, H);
    arrow->m_Frame = arrow->m_Rect;
    arrow->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(bl));
    return arrow->m_Baseline;
}

// Pixels per design unit of an arrow head; 0 when the head has no design size.
static double arrowHeadScale(CEqLayout& lay, CEq* arrow, double design) {
    double full = lay.full_size();
    // A scale of 0 leaves the heads without size, and the callers' lower limits then give an arrow
    // 1 high with its baseline at 0.
    if (design <= 0 || full <= 0) return 0.0;
    double s = lay.px(lay.level_pts(arrow->m_Parent->m_Size));
    // With a font size of 40 pixels, a design size of 2 and a full size of 10, a design unit is 2
    // pixels.
    return s / (design * full);
}

long CEqLayout::eq_size_variable_rightarrow(CEq* arrow, unsigned length) {
    if (!arrow || !arrow->m_Parent) return 0;
    const GLYPH& gl = m_Eqn.m_RightArrowGlyph;
    double c = arrowHeadScale(*this, arrow, gl.m_Ratio);
    double hw = gl.m_Width * c;
    long H;
    double bl;
    const GLYPH_POINT* p = gl.m_Points;
    switch (arrow->m_SubType) {
    case EQV_LRIGHT_SLEFT_ARROWS:
    case EQV_LRIGHT_SLEFT_HARPOONS:
        // Two arrows are stacked, so the height is doubled and the baseline runs midway between
        // them.
        H = std::max<long>(nearest(gl.m_Height * c * 2), 1);
        bl = H / 2;
        break;
    case EQV_RIGHT_HARPOON_UP:
        if (hasPoints(gl)) {
            H = std::max<long>(nearest((p[4].y - p[1].y) * c), 1);
            // The baseline is counted from the top and lies near the bottom of an upward harpoon.
            // With c 2 and y values of 8, 0 and 10 for points 0, 1 and 4, the height is 20, the
            // thickness 4, and the baseline 20 - 2 = 18.
            bl = H - std::max(1.0, nearest(p[4].y * c - p[0].y * c) * 0.5);
            break;
        }
        [[fallthrough]];
    case EQV_RIGHT_HARPOON_DOWN:
        // The kind is tested again because an upward harpoon without points falls into this case
        // and must pass on to the default rule.
        if (arrow->m_SubType == EQV_RIGHT_HARPOON_DOWN && hasPoints(gl)) {
            H = std::max<long>(nearest(gl.m_Height * c * 0.5), 1);
            bl = std::max<long>(1, nearest(p[2].y * c - p[0].y * c));
            break;
        }
        [[fallthrough]];
    default:
        H = std::max<long>(nearest(gl.m_Height * c), 1);
        bl = H / 2;
        break;
    }
    return arrowFinish(arrow, length, hw, H, bl);
}

long CEqLayout::eq_size_variable_leftarrow(CEq* arrow, unsigned length) {
    if (!arrow || !arrow->m_Parent) return 0;
    const GLYPH& gl = m_Eqn.m_LeftArrowGlyph;
    double c = arrowHeadScale(*this, arrow, gl.m_Ratio);
    double hw = gl.m_Width * c;
    long H;
    double bl;
    const GLYPH_POINT* p = gl.m_Points;
    unsigned k = arrow->m_SubType;
    if (k == EQV_SRIGHT_LLEFT_ARROWS || k == EQV_SRIGHT_LLEFT_HARPOONS) {
        H = std::max<long>(nearest(gl.m_Height * c * 2), 1);
        bl = H / 2;
    } else if (k == EQV_LEFT_HARPOON_UP && hasPoints(gl)) {
        // The left head's outline numbers its points differently from the right head's, so these
        // indexes cannot be shared with eq_size_variable_rightarrow.
        H = std::max<long>(nearest((p[0].y - p[3].y) * c), 1);
        bl = H - std::max(1.0, nearest(p[0].y * c - p[4].y * c) * 0.5);
    } else if (k == EQV_LEFT_HARPOON_DOWN && hasPoints(gl)) {
        H = std::max<long>(nearest((p[1].y - p[4].y) * c), 1);
        bl = std::max<long>(1, nearest(p[0].y * c - p[2].y * c));
    } else {
        H = std::max<long>(nearest(gl.m_Height * c), 1);
        bl = H / 2;
    }
    return arrowFinish(arrow, length, hw, H, bl);
}

void CEqLayout::eq_size_variable_leftrightarrow(CEq* arrow, unsigned length) {
    if (!arrow || !arrow->m_Parent) return;
    const GLYPH& r = m_Eqn.m_RightArrowGlyph;
    const GLYPH& l = m_Eqn.m_LeftArrowGlyph;
    // Both heads are drawn at one scale, and the larger design size gives the smaller scale.
    double c = arrowHeadScale(*this, arrow, std::max(r.m_Ratio, l.m_Ratio));
    // The two heads sit at opposite ends, so the arrow must be at least as wide as both together.
    double hw = (static_cast<double>(r.m_Width) + l.m_Width) * c;
    long H;
    if (arrow->m_SubType == EQV_LRIGHT_LLEFT_ARROWS || arrow->m_SubType == EQV_LRIGHT_LLEFT_HARPOONS)
        H = nearest(l.m_Height * c * 2);
    else
        H = nearest(l.m_Height * c);
    H = std::max<long>(H, 1);
    arrowFinish(arrow, length, hw, H, H / 2);
}
