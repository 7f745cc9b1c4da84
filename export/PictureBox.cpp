/*
 * Measures the room an equation's picture needs. picture_marks walks the recorded operations and
 * unites the boxes of what they paint, shifted by the given offset. picture_box takes the
 * equation's frame and ink box, widens the ink by such marks through ink_with_marks, and converts
 * the result to points with y pointing up. The equation must be laid out first, since its frames,
 * margins and root are read as they stand.
 */
#include "export/PictureBox.h"

#include "model/CEqn.h"
#include "platform/fonts/ScaledFont.h"

#include <cmath>

#include <algorithm>

namespace qn::exporter {

namespace {
// Blank layout units between the frame and the box.
constexpr float kFrameSlack = 3.0f;
} // namespace

HRect picture_marks(const qn::graphics::Picture& picture, qn::graphics::PixPoint offset) {
    using qn::graphics::PicOp;
    bool any = false;
    int32_t l = 0, t = 0, r = 0, bt = 0;
    // Cuts a box to the clip, drops it when nothing is left and unites the rest with the running
    // box. It uses the outer bounds of the clip's rectangles, so gaps between them still count as
    // covered.
    auto add = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, const PicOp& op) {
        if (op.clipped) {
            // Only what the clip let through.
            if (op.clip.empty()) return;
            int32_t cl = op.clip[0].left, ct = op.clip[0].top, cr = op.clip[0].right, cb = op.clip[0].bottom;
            for (const auto& c : op.clip) {
                cl = std::min(cl, int32_t(c.left));
                ct = std::min(ct, int32_t(c.top));
                cr = std::max(cr, int32_t(c.right));
                cb = std::max(cb, int32_t(c.bottom));
            }
            x0 = std::max(x0, cl);
            y0 = std::max(y0, ct);
            x1 = std::min(x1, cr);
            y1 = std::min(y1, cb);
        }
        if (x1 <= x0 || y1 <= y0) return;
        // The first box replaces the starting zeros; uniting with them would pull the result to
        // (0, 0).
        if (!any) {
            l = x0, t = y0, r = x1, bt = y1;
            any = true;
            return;
        }
        l = std::min(l, x0), t = std::min(t, y0), r = std::max(r, x1), bt = std::max(bt, y1);
    };
    for (const PicOp& op : picture.ops) {
        switch (op.kind) {
        // A line from (0, 5) to (20, 5) with a pen 1 wide and 2 high covers (0, 5) to (21, 7).
        case PicOp::Line:
            // The pen hangs below and to the right of the path.
            add(std::min(op.a.x, op.b.x), std::min(op.a.y, op.b.y), std::max(op.a.x, op.b.x) + op.penSize.x,
                std::max(op.a.y, op.b.y) + op.penSize.y, op);
            break;
        case PicOp::FrameRect:
        case PicOp::PaintRect:
        case PicOp::FillRect:
        case PicOp::FrameOval:
        case PicOp::PaintOval:
        case PicOp::FillOval:
        case PicOp::FrameRoundRect:
        case PicOp::PaintRoundRect:
        case PicOp::FillRoundRect:
        case PicOp::FrameArc:
        case PicOp::PaintArc:
        case PicOp::CopyBits: add(op.r.left, op.r.top, op.r.right, op.r.bottom, op); break;
        case PicOp::FramePoly:
        case PicOp::PaintPoly:
        case PicOp::FillPoly: {
            if (op.points.empty()) break;
            int32_t x0 = op.points[0].x, y0 = op.points[0].y, x1 = x0, y1 = y0;
            for (const auto& q : op.points) {
                x0 = std::min(x0, int32_t(q.x)), y0 = std::min(y0, int32_t(q.y));
                x1 = std::max(x1, int32_t(q.x)), y1 = std::max(y1, int32_t(q.y));
            }
            if (op.kind == PicOp::FramePoly) x1 += op.penSize.x, y1 += op.penSize.y;
            // A polygon without width or height is given one pixel, as add would otherwise drop
            // it.
            add(x0, y0, std::max(x1, x0 + 1), std::max(y1, y0 + 1), op);
            break;
        }
        case PicOp::FrameRgn:
        case PicOp::PaintRgn:
        case PicOp::FillRgn:
            for (const auto& q : op.rects) add(q.left, q.top, q.right, q.bottom, op);
            break;
        case PicOp::Text:
        case PicOp::ScaledText: {
            // The glyphs' ink: stretched pieces and overhanging glyphs reach
            // past the boxes the layout gives them.
            if (op.text.empty() || op.textMode == qn::graphics::kSrcXor) break;
            const double sx = op.textScaleX(), sy = op.textScaleY();
            const double size = op.textSize();
            qn::fonts::ScaledFont& f = qn::fonts::scaledFont(op.family, uint16_t(op.face) & kDrawnFaceBits, size);
            // Font y grows upwards and picture y downwards, so the larger y gives the top edge.
            // Taking min and max keeps the box in order under a negative scale, and floor and ceil
            // round it outwards to whole pixels.
            auto glyph_ink = [&](const qn::fonts::GlyphMetrics& m, double x) {
                if (!m.glyph || m.xMax <= m.xMin || m.yMax <= m.yMin) return;
                const double x0 = x + std::min(m.xMin * sx, m.xMax * sx), x1 = x + std::max(m.xMin * sx, m.xMax * sx);
                const double y0 = op.a.y - std::max(m.yMax * sy, m.yMin * sy),
                             y1 = op.a.y - std::min(m.yMax * sy, m.yMin * sy);
                // A fresh operation is passed in place of op, so the text's own clip does not cut
                // the ink.
                add(int32_t(std::floor(x0)), int32_t(std::floor(y0)), int32_t(std::ceil(x1)), int32_t(std::ceil(y1)),
                    PicOp{});
            };
            if (op.kind == PicOp::Text && op.commentKind == kTwoByteText && op.text.size() == 2) {
                glyph_ink(f.unicodeMetrics(char32_t((uint8_t(op.text[0]) << 8) | uint8_t(op.text[1]))), op.a.x);
            } else {
                double x = op.a.x;
                for (unsigned char ch : op.text) {
                    const qn::fonts::GlyphMetrics& m = f.byteMetrics(ch);
                    glyph_ink(m, x);
                    // Each advance is rounded by itself: three advances of 6.4 move x by 18, not
                    // 19.2.
                    x += double(std::lround(m.advance * sx));
                }
            }
            break;
        }
        default: break; // erasing and inverting lay down no ink
        }
    }
    if (!any) return HRect{};
    return HRect{l + offset.x, t + offset.y, r + offset.x, bt + offset.y};
}

HRect ink_with_marks(const HRect& ink, const HRect* marks) {
    // Marks count as absent when they have neither width nor height, like the all-zero box
    // picture_marks returns for no marks.
    if (!marks || (marks->right <= marks->left && marks->bottom <= marks->top)) return ink;
    return {std::min(ink.left, marks->left), std::min(ink.top, marks->top), std::max(ink.right, marks->right),
            std::max(ink.bottom, marks->bottom)};
}

PictureBox picture_box(CEqn& e, bool minimumBoundingBox, float A, const HRect* marks) {
    PictureBox b;
    e.eq_get_all_frame(b.frame, b.ink);
    // Must come before the union below, so that the marks widen the full box as well as the ink
    // box.
    b.ink = ink_with_marks(b.ink, marks);
    const HRect& F = b.frame;
    const HRect& I = b.ink;
    b.all = {std::min(F.left, I.left), std::min(F.top, I.top), std::max(F.right, I.right),
             std::max(F.bottom, I.bottom)};
    const HRect& U = b.all;
    b.lm = e.getBoundingBoxLeftMargin(kPointUnits);
    b.tm = e.getBoundingBoxTopMargin(kPointUnits);
    b.rm = e.getBoundingBoxRightMargin(kPointUnits);
    b.bm = e.getBoundingBoxBottomMargin(kPointUnits);
    b.scale = A;
    const float K = kUnitsPerPoint, s = kFrameSlack;
    if (minimumBoundingBox) {
        b.llx = ((I.left - s) / K - b.lm) * A;
        // Page y of a layout y is (U.bottom + U.top - y) / 32.
        b.lly = ((U.bottom + U.top - I.bottom - s) / K - b.bm) * A;
        b.urx = ((I.right + s) / K + b.rm) * A;
        b.ury = ((U.bottom + U.top - I.top + s) / K + b.tm) * A;
    } else {
        // Here the flipped bottom, U.bottom + U.top - U.bottom, is just U.top. With U from 0 to
        // 320 in y, no margins and scale 1, lly is -3/32 and ury is 323/32.
        b.llx = ((U.left - s) / K - b.lm) * A;
        b.lly = ((U.top - s) / K - b.bm) * A;
        b.urx = ((U.right + s) / K + b.rm) * A;
        b.ury = ((U.bottom + s) / K + b.tm) * A;
    }
    // For the same U the flip is 10: layout y 320 lands at 0 points and y 0 at 10. Unlike the box
    // sides it is not multiplied by the scale.
    b.flip = (U.bottom + U.top) / double(K);
    b.baseline = e.m_Root ? float(e.m_Root->m_Rect.top + e.m_Root->m_Baseline) : 0.0f;
    return b;
}

} // namespace qn::exporter
