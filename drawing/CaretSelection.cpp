// The caret, the selection highlight and the guides of a node.  The caret
// and the highlight are drawn onto the view's image in inverting modes, so
// that drawing them twice removes them; the guides are drawn by the passes.
#include "drawing/CEqViewDraw.h"
#include "drawing/DrawHelpers.h"

#include <algorithm>
#include <cmath>

using namespace qn::graphics;
using namespace qndraw;

namespace {
const RGBColor kCurrentBoxShade{59136, 59136, 59136};
const RGBColor kNestShade{53760, 53760, 53760};
const RGBColor kBevelDark{34048, 34048, 34048};
const RGBColor kBevelLight{64904, 64904, 64904};
const RGBColor kBoundsBlue{0, 0, 65535};
const RGBColor kGuideRed{65535, 0, 0};
const RGBColor kCentreGreen{2303, 53247, 2303};
} // namespace

void CEqViewDraw::InvertRgn(const Region& r) {
    if (!m_Image || r.isEmpty()) return;
    m_ImagePort.invertRgn(r);
    boundImageMarks();
}

void CEqViewDraw::FrameRgn(const Region& r, const Pattern& pat, int mode) {
    if (!m_Image || r.isEmpty()) return;
    PenState pen = m_ImagePort.penState();
    m_ImagePort.penPat(pat);
    m_ImagePort.penMode(mode);
    m_ImagePort.penSize(1, 1);
    m_ImagePort.frameRgn(r);
    m_ImagePort.setPenState(pen);
    boundImageMarks();
}

void CEqViewDraw::eq_draw_caret(HRect& box, HRect& inner, long offset, bool underline) {
    // Cleared before the checks, so that a caret that cannot be drawn leaves empty bounds rather
    // than those of the last one.
    m_CaretBounds = {};
    if (!m_Eqn || !m_Image) return;
    GrafPort& p = m_ImagePort;
    // The strokes below add entries to m_ImageMarks; the count taken here tells them from the
    // older ones, and their union becomes m_CaretBounds.
    const size_t marksBefore = m_ImageMarks.size();
    int dx = -m_ScrollX, dy = -m_ScrollY;
    PenState pen = p.penState();
    int rate = m_Eqn->m_ViewRate;
    int w = rate < 300 ? 1 : (rate < 800 ? 2 : 3);
    p.penMode(kPatXor);
    p.penPat(kBlackPat);
    p.penSize(w, w);
    if (underline) {
        p.moveTo(box.left + dx + inner.left, box.top + dy + inner.bottom);
        p.lineTo(box.right + dx - 1, box.top + dy + inner.bottom);
    }
    // At the start of a box the caret stands just left of it: drawn over the
    // first glyph it would invert that glyph's ink (the left bar of |x|).
    const int x = int(box.left + dx + offset) - (offset <= 0 ? w : 0);
    // With the box at 50, a scroll of 10 and w of 2, offset 0 gives x = 40 - 2 = 38, while offset
    // 12 gives 52.
    p.moveTo(x, box.top + dy + inner.top);
    // The pen hangs below its point, so stopping w short ends the stroke just above the
    // underline's row; were the two to overlap, the xor mode would cancel the shared pixels.
    p.lineTo(x, box.top + dy + inner.bottom - w);
    p.setPenState(pen);
    for (size_t i = marksBefore; i < m_ImageMarks.size(); ++i) m_CaretBounds = m_CaretBounds.united(m_ImageMarks[i]);
    boundImageMarks();
}

// Builds the region N that the selection covers now and inverts only where it differs from
// s.region, the area kept by the last call. If the highlight grows from x 0..10 to 0..15, just
// 10..15 is inverted; an unchanged selection draws nothing, and an inactive one leaves N empty, so
// the whole old highlight is taken off.
void CEqViewDraw::eq_draw_block() {
    if (!m_Eqn) return;
    EqViewSelection& s = m_Selection;
    Region N;
    if (s.active) {
        const HRect& W = m_Eqn->m_WorkRect;
        int ww = std::abs(W.right - W.left), wh = std::abs(W.bottom - W.top);
        PixelRect wr{0, 0, ww, wh};
        float rate = m_Eqn->m_ViewRate / 100.0f;
        // Adds one rectangle in view pixels to N. The width comes from the frame, the height from
        // `inner`, whose top and bottom count from the frame's top; both are clipped to the work
        // area.
        auto piece = [&](const HRect& frame, const HRect& inner, bool widen, bool grow) {
            int l = std::max(0, frame.left - m_ScrollX);
            int t = std::max(0, frame.top + inner.top - m_ScrollY);
            int r = std::min(frame.right - m_ScrollX, ww);
            int b = std::min(frame.top + inner.bottom - m_ScrollY, wh);
            if (widen && rate > 0) {
                // Thin pieces get one pixel more on either side: 6 pixels at 200 per cent count as
                // 6 / 2 = 3, which is under 4, and become 8.
                if (std::abs(r - l) / rate < 4.0f) --l, ++r;
                if (std::abs(b - t) / rate < 4.0f) --t, ++b;
            }
            PixelRect pr = PixelRect{l, t, r, b}.intersect(wr);
            if (grow && !pr.isEmpty())
                pr = PixelRect{pr.left - 1, pr.top - 1, pr.right + 1, pr.bottom + 1}.intersect(wr);
            N.unite(pr);
        };
        auto nodeFrame = [&](CEq* n, bool widen, bool grow) {
            HRect r, f;
            m_Eqn->eq_get_frame_nudge(n, r, f);
            piece(r, f, widen, grow);
        };
        auto range = [&](CEq* a, CEq* b, bool widen) {
            if (!a || !b) return;
            HRect r{}, f{};
            m_Eqn->eq_get_frame_range(a, b, r, f);
            piece(r, f, widen, false);
        };
        auto wholeBox = [&](CEq* box) {
            HRect r{}, f{};
            if (!box->m_Parent)
                m_Eqn->eq_get_all_frame(r, f);
            else
                m_Eqn->eq_get_frame_nudge(box, r, f);
            if (!box->m_Child) {
                f.left -= 1;
                f.bottom += 1;
            }
            piece(r, f, false, false);
        };
        CEq* cur = s.currentNode;
        // A part of a template or character node is highlighted by itself, and the box and node
        // ends of the selection are then ignored.
        bool unit = cur && cur->m_Parent && (cur->m_Parent->m_Type == EQ_TEMPLATE || cur->m_Parent->m_Type == EQ_CHAR);
        CEq* S = s.startBox;
        CEq* E = s.endBox;
        if (unit) {
            nodeFrame(cur, true, true);
        } else if (S) {
            if (S->m_Type == EQ_MULTIBOX) {
                wholeBox(S);
            } else if (S == E) {
                // With no end nodes, or in a box without children, the whole box is highlighted;
                // two equal nodes match no branch here and highlight nothing.
                if ((!s.startNode && !s.endNode) || !S->m_Child) {
                    wholeBox(S);
                } else if (s.startNode != s.endNode) {
                    CEq* a;
                    CEq* b;
                    // A null end stands before the first child, so the range runs from that child
                    // up to and including the other end's node.
                    if (!s.startNode || !s.endNode) {
                        a = S->m_Child;
                        b = s.startNode ? s.startNode : s.endNode;
                    } else {
                        bool startFirst = s.startNodeIndex < s.endNodeIndex;
                        CEq* earlier = startFirst ? s.startNode : s.endNode;
                        // An end lies after its node, so the earlier node itself is left out: from
                        // the 2nd to the 5th node, the 3rd, 4th and 5th are highlighted.
                        a = earlier->m_Next;
                        b = startFirst ? s.endNode : s.startNode;
                    }
                    range(a, b, true);
                }
            } else if (E) {
                // The start may lie after the end; the box indices put the two in order, and each
                // end node goes along with its box.
                bool startFirst = s.startBoxIndex <= s.endBoxIndex;
                CEq* F = startFirst ? S : E;
                CEq* L = startFirst ? E : S;
                CEq* fNode = startFirst ? s.startNode : s.endNode;
                CEq* lNode = startFirst ? s.endNode : s.startNode;
                // The last node of a box is the last sibling of its first child.
                if (F->m_Child) range(fNode ? fNode->m_Next : F->m_Child, CEqn::eq_get_end_node(F->m_Child), false);
                int guard = 0;
                // The boxes between the two are covered whole. The counter ends the walk even if
                // the sibling chain loops, and a chain without L is followed to its end.
                for (CEq* X = F->m_Next; X && guard < 100000; X = X->m_Next, ++guard) {
                    if (X == L) break;
                    if (X->m_Child)
                        range(X->m_Child, CEqn::eq_get_end_node(X->m_Child), false);
                    else
                        nodeFrame(X, false, false);
                }
                // With no node in the last box the end stands before its first child, so nothing
                // of that box is added.
                if (lNode && L->m_Child) range(L->m_Child, lNode, false);
            }
        }
    }
    Region D = N;
    D.xorWith(s.region);
    if (!D.isEmpty()) InvertRgn(D);
    s.region = N;
}

// Paints the shading first, then the bounds with their spacing strips, then the lines, so that the
// fills do not cover the guides. With masterOnly, only a top node's baseline and centre line can
// still appear.
void CEqViewDraw::draw_bound(PixelRect box, const HRect& inner, int baseline, CEq* n, bool masterOnly) {
    if (!n || !m_Eqn) return;
    if (std::abs(inner.right - inner.left) < 4 || std::abs(inner.bottom - inner.top) < 4) return;
    CEqn& e = *m_Eqn;
    GrafPort& p = *m_Port;
    bool top = !n->m_Parent || (n == e.m_Root && n->m_Type != EQ_ACCENT);
    RGBColor fore = p.foreColor;
    PenState pen = p.penState();
    p.showPen();
    int rate = e.m_ViewRate;
    // Such an accent's box counts from its character's corner, so the parent's origin is added; a
    // nudged accent is taken as it comes.
    if (n->m_Type == EQ_ACCENT && n->m_Parent && n->m_Parent->m_Type == EQ_CHAR && !n->m_NudgeX && !n->m_NudgeY) {
        box.left += n->m_Parent->m_Rect.left;
        box.right += n->m_Parent->m_Rect.left;
        box.top += n->m_Parent->m_Rect.top;
        box.bottom += n->m_Parent->m_Rect.top;
    }
    PixelRect in{box.left + inner.left, box.top + inner.top, box.left + inner.right, box.top + inner.bottom};
    if (e.m_ShowNestLevel && !masterOnly) {
        if (n->m_Type == EQ_MULTIBOX && !n->m_Parent) {
            int b = rate > 899 ? 1 : 0;
            p.foreColor = kNestShade;
            p.fillRect({box.left, box.top, box.right + 4 + b, box.bottom + 4 + b}, getPattern(20000));
        } else if (n->m_Type == EQ_BOX) {
            p.foreColor = n == m_Selection.currentBox ? kCurrentBoxShade : kNestShade;
            p.fillRect(in, getPattern(20000));
            int q = rate > 899 ? 2 : 1;
            p.penSize(q, q);
            p.penMode(kPatCopy);
            p.penPat(kBlackPat);
            p.foreColor = kBevelDark;
            p.moveTo(in.right + 1, in.top - 1);
            p.lineTo(in.left - 1, in.top - 1);
            p.lineTo(in.left - 1, in.bottom + 1);
            p.foreColor = kBevelLight;
            p.lineTo(in.right + 1, in.bottom + 1);
            // Stops q below the top stroke's start so the light line does not overwrite the dark
            // corner: at 900 per cent q is 2 and the last point is in.top + 1.
            p.lineTo(in.right + 1, in.top - 1 + q);
        }
    }
    // Set again for all the guides, since the nest bevel leaves its own pattern, size and mode on
    // the pen.
    p.penPat(getPattern(top ? 20000 : 20001));
    p.penSize(1, 1);
    p.penMode(kPatCopy);
    if (e.m_ShowBounds && !masterOnly) {
        p.foreColor = kBoundsBlue;
        p.moveTo(in.left, in.top);
        p.lineTo(in.right, in.top);
        p.lineTo(in.right, in.bottom);
        p.lineTo(in.left, in.bottom);
        p.lineTo(in.left, in.top);
        if (n->m_Type == EQ_BOX) {
            float full = e.eq_get_size_full();
            float above = CEqn::eq_get_value(n->LineSpaceAbove(), full);
            float below = CEqn::eq_get_value(n->LineSpaceBelow(), full);
            if (above > 0) {
                int h = int(eq_round(e.eq_get_view_size(above)));
                p.fillRect({in.left, in.top - h, in.right, in.top}, kLtGrayPat);
            }
            if (below > 0) {
                int h = int(eq_round(e.eq_get_view_size(below)));
                p.fillRect({in.left, in.bottom, in.right, in.bottom + h}, kGrayPat);
            }
        }
    }
    if (e.m_ShowFrames && !masterOnly) {
        p.foreColor = kGuideRed;
        p.frameRect(box);
    }
    int y = box.top + baseline;
    if (e.m_ShowBaseline && !masterOnly) {
        p.foreColor = kGuideRed;
        p.moveTo(box.left + inner.left - 1, y);
        p.lineTo(box.right + 1, y);
    }
    if (top && (e.m_ShowMasterBaseline || e.m_ShowBase)) {
        p.foreColor = kGuideRed;
        p.moveTo(box.left + inner.left, y);
        p.lineTo(box.right, y);
    }
    int cy = box.top + int(eq_round((inner.top + inner.bottom) * 0.5));
    if (e.m_ShowCenterLine && !masterOnly) {
        p.foreColor = kCentreGreen;
        p.moveTo(box.left + inner.left - 1, cy);
        p.lineTo(box.left + inner.right + 1, cy);
    }
    if (top && e.m_ShowMasterCenterLine) {
        p.foreColor = kCentreGreen;
        p.moveTo(box.left + inner.left, cy);
        p.lineTo(box.left + inner.right, cy);
    }
    if (top && e.m_ShowMaxWidthLine && !masterOnly) {
        float w = e.eq_get_view_value(e.m_EqDefineSpaceTbl[kBracketShape], e.eq_get_size_full());
        if (w > 0) {
            p.foreColor = kGuideRed;
            p.penSize(2, 2);
            // A width that rounds to 0 still gets a line, 1 pixel from the left edge.
            int x = box.left + std::max(int(eq_round(w)), 1);
            p.moveTo(x, box.top);
            p.lineTo(x, box.bottom);
        }
    }
    p.setPenState(pen);
    p.foreColor = fore;
}
