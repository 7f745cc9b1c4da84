/*
 * Makes the dialog's images by two routes. Group buttons and the arrow-head preview are painted
 * directly with QPainter, from fixed coordinates or from glyph points. Samples go through the
 * engine: sampleItems builds nodes, sampleText fills their empty slots and saves the tree as text,
 * and EquationPicture loads that text, puts the settings in and renders it. Texts are kept by kind
 * and index, finished images by everything that went into them, and a new fonts' generation makes
 * both kinds of entry stale. A null QImage is the one sign of failure on either route.
 */
#include "app/PrefPictures.h"

#include "drawing/EquationRenderer.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/SymbolTable.h"
#include "model/TemplateBuilders.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// ---- the group buttons ----

constexpr int kIcon = kGroupButtonPicture;
const QColor kInk(0x20, 0x20, 0x20);
const QColor kSlot(0x30, 0x60, 0xC0);
const QColor kAccent(0xC0, 0x30, 0x30);

// A template slot: a small dashed box.
void slotBox(QPainter& p, QRectF r) {
    // The dashed pen stays set on the painter afterwards, so an icon calls ink or accent again
    // before its next solid line.
    QPen pen(kSlot, 1, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// Clearing the brush along with setting the pen makes closed shapes come out as outlines instead
// of filled areas.
void ink(QPainter& p, qreal width = 1.5) {
    p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void accent(QPainter& p, qreal width = 1.5) {
    p.setPen(QPen(kAccent, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// Draws two strokes from the tip, each running 4 back along the line and 3 to one side. For the
// tip (29,16) and from (3,16), u is (1,0) and n is (0,1), so they end at (25,19) and (25,13).
void arrowHead(QPainter& p, QPointF tip, QPointF from) {
    const QPointF d = tip - from;
    const qreal len = std::hypot(d.x(), d.y());
    // Equal points give no direction, and the division by len below needs a length above zero.
    if (len <= 0) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    p.drawLine(tip, tip - 4 * u + 3 * n);
    p.drawLine(tip, tip - 4 * u - 3 * n);
}

using IconPainter = std::function<void(QPainter&)>;

// The position in this table is the group number less one, so the order must follow the groups'
// numbering. Coordinates are pixels of the 32 x 32 button.
const IconPainter kIcons[] = {
    // 1 fences
    [](QPainter& p) {
        ink(p);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Here 100 to 260 degrees is the left side of the ellipse; the next line's -80 to 80
        // degrees is the right side.
        p.drawArc(QRectF(5, 4, 10, 24), 100 * 16, 160 * 16);
        p.drawArc(QRectF(17, 4, 10, 24), -80 * 16, 160 * 16);
        slotBox(p, {11, 11, 10, 10});
    },
    // 2 fractions
    [](QPainter& p) {
        slotBox(p, {10, 4, 12, 9});
        ink(p);
        p.drawLine(QPointF(6, 16), QPointF(26, 16));
        slotBox(p, {10, 19, 12, 9});
    },
    // 3 limits: under- and overscripts
    [](QPainter& p) {
        slotBox(p, {11, 2, 10, 7});
        slotBox(p, {8, 11, 16, 10});
        slotBox(p, {11, 23, 10, 7});
    },
    // 4 scripts
    [](QPainter& p) {
        slotBox(p, {4, 10, 14, 14});
        slotBox(p, {20, 4, 8, 7});
        slotBox(p, {20, 21, 8, 7});
    },
    // 5 script templates: a fence with its scripts
    [](QPainter& p) {
        ink(p);
        p.drawArc(QRectF(3, 6, 8, 22), 100 * 16, 160 * 16);
        p.drawArc(QRectF(13, 6, 8, 22), -80 * 16, 160 * 16);
        slotBox(p, {8, 13, 8, 8});
        slotBox(p, {23, 3, 7, 7});
    },
    // 6 radicals: a root with its index
    [](QPainter& p) {
        slotBox(p, {3, 6, 7, 6});
        ink(p);
        p.drawPolyline(QPolygonF({QPointF(3, 19), QPointF(7, 17), QPointF(11, 27), QPointF(15, 6), QPointF(30, 6)}));
        slotBox(p, {17, 10, 11, 13});
    },
    // 7 signs and notches: the radical sign's notch and hook
    [](QPainter& p) {
        ink(p, 2);
        p.drawPolyline(QPolygonF({QPointF(3, 18), QPointF(8, 15), QPointF(13, 28), QPointF(19, 4), QPointF(30, 4)}));
        accent(p, 1);
        p.drawEllipse(QPointF(8, 15), 3, 3);
        p.drawEllipse(QPointF(13, 27), 3, 3);
    },
    // 8 large operators
    [](QPainter& p) {
        ink(p, 1.8);
        p.drawPolyline(QPolygonF({QPointF(18, 5), QPointF(5, 5), QPointF(12, 16), QPointF(5, 27), QPointF(18, 27)}));
        slotBox(p, {21, 11, 8, 10});
    },
    // 9 matrices
    [](QPainter& p) {
        ink(p);
        p.drawPolyline(QPolygonF({QPointF(6, 4), QPointF(3, 4), QPointF(3, 28), QPointF(6, 28)}));
        p.drawPolyline(QPolygonF({QPointF(26, 4), QPointF(29, 4), QPointF(29, 28), QPointF(26, 28)}));
        slotBox(p, {7, 7, 7, 7});
        slotBox(p, {18, 7, 7, 7});
        slotBox(p, {7, 18, 7, 7});
        slotBox(p, {18, 18, 7, 7});
    },
    // 10 arrows: a long arrow with its boxes
    [](QPainter& p) {
        slotBox(p, {10, 4, 12, 8});
        ink(p);
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        arrowHead(p, QPointF(29, 16), QPointF(3, 16));
        slotBox(p, {10, 20, 12, 8});
    },
    // 11 decorations: a brace over its body
    [](QPainter& p) {
        ink(p);
        QPainterPath brace;
        brace.moveTo(4, 12);
        brace.quadTo(4, 8, 9, 8);
        brace.lineTo(13, 8);
        brace.quadTo(16, 8, 16, 4);
        brace.quadTo(16, 8, 19, 8);
        brace.lineTo(23, 8);
        brace.quadTo(28, 8, 28, 12);
        p.drawPath(brace);
        slotBox(p, {7, 15, 18, 11});
    },
    // 12 frames
    [](QPainter& p) {
        ink(p);
        p.drawRect(QRectF(4, 5, 24, 22));
        slotBox(p, {10, 11, 12, 10});
    },
    // 13 negations and strokes
    [](QPainter& p) {
        // The slot is drawn first so that the stroke lies over it.
        slotBox(p, {8, 8, 16, 16});
        ink(p);
        p.drawLine(QPointF(22, 3), QPointF(10, 29));
    },
    // 14 accents
    [](QPainter& p) {
        ink(p);
        p.drawPolyline(QPolygonF({QPointF(10, 10), QPointF(16, 4), QPointF(22, 10)}));
        slotBox(p, {9, 14, 14, 14});
    },
    // 15 lines: a box of several lines and their pitch
    [](QPainter& p) {
        slotBox(p, {5, 4, 16, 6});
        slotBox(p, {5, 13, 16, 6});
        slotBox(p, {5, 22, 16, 6});
        accent(p, 1);
        p.drawLine(QPointF(26, 7), QPointF(26, 16));
        // Each head takes the other end of the line as its origin, so the two point outwards.
        arrowHead(p, QPointF(26, 7), QPointF(26, 16));
        arrowHead(p, QPointF(26, 16), QPointF(26, 7));
    },
    // 16 stretching: an integral sign grown tall
    [](QPainter& p) {
        ink(p, 1.8);
        QPainterPath s;
        s.moveTo(15, 4);
        s.cubicTo(11, 2, 12, 10, 12, 16);
        s.cubicTo(12, 22, 13, 30, 8, 28);
        p.drawPath(s);
        accent(p, 1);
        p.drawLine(QPointF(22, 4), QPointF(22, 28));
        arrowHead(p, QPointF(22, 4), QPointF(22, 28));
        arrowHead(p, QPointF(22, 28), QPointF(22, 4));
    },
    // 17 bounding box: the margins around an equation
    [](QPainter& p) {
        QPen pen(kAccent, 1, Qt::DotLine);
        // Only the pen is set: a new painter has no brush, so the rectangle stays unfilled.
        p.setPen(pen);
        p.drawRect(QRectF(3, 3, 26, 26));
        slotBox(p, {8, 9, 16, 14});
    },
    // 18 gap rules: the space between two items
    [](QPainter& p) {
        slotBox(p, {3, 10, 9, 12});
        slotBox(p, {20, 10, 9, 12});
        accent(p, 1);
        p.drawLine(QPointF(13, 16), QPointF(19, 16));
        arrowHead(p, QPointF(13, 16), QPointF(19, 16));
        arrowHead(p, QPointF(19, 16), QPointF(13, 16));
    },
};
// GroupButtonPicture takes its upper bound from the table's size, so this check ties the accepted
// group numbers to 18. A further group needs both its picture and a new number here.
static_assert(sizeof kIcons / sizeof kIcons[0] == 18, "one picture for each spacing group");

// ---- the sample equations ----

void emptyBoxes(CEq* n, std::vector<CEq*>& out) {
    // Walks the tree depth first, a node before its children, so slots come out in the order of
    // the child lists. The siblings of the starting node are not visited.
    if (!n) return;
    if (n->m_Type == EQ_BOX && !n->m_Child) out.push_back(n);
    for (CEq* c = n->m_Child; c; c = c->m_Next) emptyBoxes(c, out);
}

// Operators, brackets and punctuation in the samples are made here too, with the same
// EQCHAR_ENGLISH type as the letters.
CEq* letter(char c) { return eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>(c)); }

// Puts `inner` into the first empty slot of `outer`; returns outer.
CEq* nest(CEq* outer, CEq* inner) {
    std::vector<CEq*> empty;
    emptyBoxes(outer, empty);
    if (!inner) return outer;
    if (empty.empty()) {
        // Ownership of inner passes to nest in either case: without a slot to hold it, it has to
        // be deleted here.
        eq_delete_all(inner);
        return outer;
    }
    eq_append_child(empty.front(), inner);
    return outer;
}

// Fills every empty slot with a letter.
void fill(CEq* t) {
    static const char kLetters[] = "xyzabn";
    std::vector<CEq*> empty;
    // The slots are collected before anything is appended, so filling one does not disturb the
    // walk. Letters repeat after six: the seventh slot gets x again, the eighth y.
    emptyBoxes(t, empty);
    int i = 0;
    for (CEq* s : empty) eq_append_child(s, letter(kLetters[i++ % 6]));
}

int symbolRow(const char* name) { return qn_model::eq_symbol_find(name); }

// Shapes of the samples' templates.
constexpr int kParenLeft = 3, kParenRight = 4, kFractionBar = 23, kLongArrowRight = 30, kOverBrace = 15, kSlash = 21;
constexpr int kBoxFrame = 0, kAccentHat = 3;

// The items of a sample, left to right.
std::vector<CEq*> sampleItems(SampleKind kind, int index) {
    // Each call builds new nodes, which the caller must place in a tree. Template slots are left
    // empty for fill, and an index without a sample gives an empty list.
    switch (kind) {
    case SampleKind::SpacingGroup:
        switch (index) {
        case 1: return {nest(eq_make_left_right(kParenLeft, kParenRight), eq_make_vertical_fraction(kFractionBar))};
        case 2: return {eq_make_vertical_fraction(kFractionBar)};
        case 3: return {eq_make_under_over_script()};
        case 4: return {letter('x'), eq_make_subscript_superscript()};
        case 5: return {eq_make_left_right(kParenLeft, kParenRight), eq_make_superscript()};
        case 6: return {eq_make_root_of()};
        case 7: return {nest(eq_make_sqrt(), eq_make_vertical_fraction(kFractionBar))};
        case 8: return {eq_make_op_under_over_box(symbolRow("\\sum"), 1)};
        case 9: return {nest(eq_make_left_right(kParenLeft, kParenRight), eq_make_matrix(2, 2, 1, 1))};
        case 10: return {eq_make_longarrow_under_over_box(kLongArrowRight), eq_make_overarrow(kLongArrowRight)};
        case 11: return {eq_make_upper_horizontal(kOverBrace, 0)};
        case 12: return {eq_make_box(kBoxFrame)};
        case 13: return {eq_make_negate(kSlash)};
        case 14: return {eq_make_temp_upper_accent(kAccentHat), letter('y')};
        case 15: return {eq_make_matrix(1, 3, 1, 1)};
        case 16: return {nest(eq_make_int_box(1, 0, 1), eq_make_vertical_fraction(kFractionBar))};
        case 17: return {letter('x'), letter('+'), letter('y')};
        case 18: return {letter('a'), letter('+'), letter('b'), letter('='), letter('c')};
        // The gap rules' rows: an item of the row's class between others.
        case kGapRowPictures + 1: return {letter('a'), letter('b')};
        // With kGapRowPictures at 96, the row items 1 to 12 become 97 to 108 and cannot meet the
        // group numbers 1 to 18.
        case kGapRowPictures + 2: return {eq_make_op_box(symbolRow("\\sum"), 1), letter('a')};
        case kGapRowPictures + 3: return {letter('a'), letter('+'), letter('b')};
        case kGapRowPictures + 4: return {letter('a'), letter('='), letter('b')};
        case kGapRowPictures + 5: return {letter('a'), letter('('), letter('b')};
        case kGapRowPictures + 6: return {letter('a'), letter(')'), letter('b')};
        case kGapRowPictures + 7: return {letter('a'), letter(','), letter('b')};
        case kGapRowPictures + 8: return {letter('a'), eq_make_vertical_fraction(kFractionBar), letter('b')};
        case kGapRowPictures + 9: return {letter('f'), letter('('), letter('x'), letter(')')};
        case kGapRowPictures + 10: return {letter('-'), letter('a')};
        case kGapRowPictures + 11: return {letter('a'), eq_make_int_box(0, 0, 1)};
        case kGapRowPictures + 12: return {letter('a'), letter(';'), letter('b')};
        default: return {};
        }
    case SampleKind::SizeLevel:
        switch (index) {
        case 0: return {letter('x')};
        case 1: return {letter('x'), eq_make_subscript()};
        // The same items as level 1; sampleText adds the inner subscript that sets this sample
        // apart.
        case 2: return {letter('x'), eq_make_subscript()};
        case 3: return {eq_make_op_box(symbolRow("\\sum"), 1)};
        case 4: return {eq_make_op_under_box(symbolRow("\\sum"), 1)};
        // Levels 5 to 7 arrive here as 8, by way of SizeDiagramPicture. Passed unconverted, they
        // would fall to the default and give no picture.
        case 8: return {eq_make_op_under_over_box(symbolRow("\\prod"), 1)};
        default: return {};
        }
    case SampleKind::SumSign: return {eq_make_op_box(symbolRow("\\sum"), 1)};
    case SampleKind::IntegralSign: return {eq_make_int_box(0, 0, 1)};
    }
    // Reached only with a kind outside the enumerators, since each case above returns.
    return {};
}

} // namespace

QImage GroupButtonPicture(int group) {
    if (group < 1 || group > int(sizeof kIcons / sizeof kIcons[0])) return {};
    QImage image(kIcon, kIcon, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the background must be painted before the icon.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    kIcons[group - 1](p);
    return image;
}

// Maps a level to an index for SampleKind::SizeLevel. Level 3 gives 3 and level 6 gives 8, while
// level 8 itself gives -1, because 8 is a picture's number here and not a level.
int SizeDiagramPicture(int level) {
    constexpr int kScriptLevelsPicture = 8;
    if (level >= 0 && level <= 4) return level;
    if (level >= 5 && level <= 7) return kScriptLevelsPicture;
    return -1;
}

namespace {

// The installed fonts' generation: samples drawn or built with other fonts
// are made again.
std::uint64_t fontsGenerationNow() {
    const auto& generation = qn_model::hooks().fontsGeneration;
    // Without the hook the generation stays 0, so nothing kept is ever dropped on account of
    // fonts.
    return generation ? generation() : 0;
}

// The QNF text of a sample (built once for the fonts installed, whose names
// its font tables carry): loading it gives every slot its size level.
const std::string& sampleText(SampleKind kind, int index) {
    static std::map<std::pair<int, int>, std::string> texts;
    static std::uint64_t builtWith = 0;
    // Clearing ends the life of the strings returned earlier, so a returned reference holds only
    // until a call that finds a new generation. Merely adding samples leaves it valid, as map
    // entries do not move.
    if (const std::uint64_t now = fontsGenerationNow(); now != builtWith) {
        texts.clear();
        builtWith = now;
    }
    const auto key = std::make_pair(int(kind), index);
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    // The entry is made before the sample is built. One that yields no items therefore stays as an
    // empty text and is not tried again until the fonts change.
    std::string& text = texts[key];
    std::vector<CEq*> items;
    try {
        items = sampleItems(kind, index);
    } catch (...) {
        // A builder that throws is treated like an unknown index: the text stays empty and the
        // picture is null.
        items.clear();
    }
    if (items.empty()) return text;
    CEq* root = eq_create_node_box(0);
    for (CEq* item : items)
        if (item) eq_append_child(root, item);
    // A sub-subscript: a subscript inside the subscript.
    if (kind == SampleKind::SizeLevel && index == 2) {
        std::vector<CEq*> empty;
        emptyBoxes(root, empty);
        if (!empty.empty()) {
            // This must come before fill, which would leave no empty slot to find. The last slot
            // gets the letter i followed by another subscript, and fill then collects the slots
            // anew and reaches the inner one.
            eq_append_child(empty.back(), letter('i'));
            eq_append_child(empty.back(), eq_make_subscript());
        }
    }
    fill(root);
    CEqn e;
    e.SetContent(root, 0);
    text = e.eq_save_all_text();
    return text;
}

// The last samples drawn: the dialog opened again with the same settings
// and fonts shows them without drawing them again.
struct DrawnSample {
    SampleKind kind;
    int index, rate;
    // A copy held by value, so that later edits to the dialog's working settings do not change
    // what this image is compared by.
    EqStyleSettings settings;
    std::uint64_t fonts;
    QImage image;
};
constexpr std::size_t kKeptSamples = 16;
// Kept with the most recently used sample first; SettingsSample maintains that order.
std::vector<DrawnSample>& drawnSamples() {
    static std::vector<DrawnSample> kept;
    return kept;
}

QImage drawSample(SampleKind kind, int index, const EqStyleSettings& settings, int rate);

} // namespace

QImage SettingsSample(SampleKind kind, int index, const EqStyleSettings& settings, int rate) {
    auto& kept = drawnSamples();
    const std::uint64_t fonts = fontsGenerationNow();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const DrawnSample& d = kept[i];
        if (d.kind == kind && d.index == index && d.rate == rate && d.fonts == fonts &&
            SameStyleSettings(d.settings, settings)) {
            // Taken before the rotation, after which d would refer to a different element. QImage
            // shares its pixels, so the copy costs little.
            QImage image = d.image;
            // Brings the hit to the front and shifts the earlier ones back by one: a hit at
            // position 3 turns 0 1 2 3 into 3 0 1 2.
            std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(i) + 1);
            return image;
        }
    }
    QImage image = drawSample(kind, index, settings, rate);
    // The last element is the one unused for longest, and dropping it first keeps the list within
    // kKeptSamples.
    if (kept.size() >= kKeptSamples) kept.pop_back();
    // A null image is kept as well, so a sample that failed is not drawn again while its inputs
    // stay the same.
    kept.insert(kept.begin(), DrawnSample{kind, index, rate, settings, fonts, image});
    return image;
}

QImage EquationPicture(const std::string& qnf, int rate, const EqStyleSettings* settings) {
    std::unique_ptr<CEqn> e = qndraw::load_equation(qnf, rate, nullptr);
    if (!e) return {};
    // The settings must go in before the rendering call, which takes the equation over.
    if (settings) settings->PutInto(*e);
    qndraw::RenderOptions opt;
    opt.rate = rate;
    auto surface = qndraw::render_equation(std::move(e), opt, nullptr);
    // The format named below reads four bytes for each pixel, so a surface of another depth is
    // refused.
    if (!surface || surface->depth() != 32) return {};
    // This QImage constructor only wraps the surface's memory. The copy gives the result its own
    // pixels, which it needs once the surface is gone at the return.
    return QImage(surface->data(), surface->width(), surface->height(), surface->stride(),
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

namespace {

QImage drawSample(SampleKind kind, int index, const EqStyleSettings& settings, int rate) {
    const std::string& text = sampleText(kind, index);
    if (text.empty()) return {};
    return EquationPicture(text, rate, &settings);
}

} // namespace

QImage MakeArrowPicture(const GLYPH& g, const GLYPH_POINT* pts) {
    if (!pts) return {};
    QImage image(kArrowPictureWidth, kArrowPictureHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    // r: the frame inset by one pixel.
    const int left = 1, top = 1, right = kArrowPictureWidth - 1;
    // Bounds the reads of pts by both the glyph's own count and EQ_ARROW_POINTS; the caller's
    // array must hold at least that many points.
    const int count = std::min<int>(g.m_PointCount, EQ_ARROW_POINTS);
    constexpr int kP0 = 0, kP1 = 1, kP2 = 2, kP4 = 4;
    // The outline, filled dark grey (point 2 one pixel further left).
    if (count >= 1) {
        QPolygon outline;
        for (int i = 0; i < count; ++i) outline << QPoint(left + pts[i].x - (i == kP2 ? 1 : 0), top + pts[i].y);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x60, 0x60, 0x60));
        p.drawPolygon(outline);
    }
    // The shaft: as high as the head's opening at its back.
    if (count >= 3) {
        // With point 0 at (30,24), the last at (30,16) and point 2 at (0,20), d is 8, x is 1 + 20
        // = 21 and y is 1 + 20 - 4 = 17. The shaft thus starts two thirds of the way from point 2
        // to point 0, centred on point 2's height, and runs to column 139.
        const int d = pts[kP0].y - pts[count - 1].y;
        const int x = left + int(std::lround(2.0 * (pts[kP0].x - pts[kP2].x) / 3.0));
        const int y = top + pts[kP2].y - d / 2;
        // Keeps a shaft one pixel high when the two end points are level or in reverse order.
        const int h = std::max(d, 1);
        if (right >= x) p.fillRect(QRect(x, y, right - x + 1, h), QColor(0x60, 0x60, 0x60));
        // The axis, in blue.
        p.setPen(QColor(0, 0, 0xFF));
        const int axis = top + pts[kP2].y;
        p.drawLine(left + 1, axis, left + 1 + right - 1, axis);
    }
    // The head's box, grown by one pixel.
    p.setPen(QColor(0xAA, 0xAA, 0xAA));
    // The outline's grey brush may still be set, and the box would then be painted over the head.
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen covers one column more than the rectangle's width: a head 30 wide gets lines
    // in columns 0 and 31, just outside its columns 1 to 30.
    p.drawRect(QRect(left - 1, top - 1, g.m_Width + 1, g.m_Height + 1));
    // Handles at the points the buttons move.
    p.setPen(QColor(0xFF, 0, 0));
    // Each handle covers 3 x 3 pixels. A glyph with fewer points gets fewer handles: with three
    // points, only 0 and 1.
    for (int i : {kP0, kP1, kP4})
        if (i < count) p.drawRect(QRect(pts[i].x - 1, pts[i].y - 1, 2, 2));
    return image;
}
