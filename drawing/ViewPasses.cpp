// The view's drawing passes: the full pass, the incremental pass with its
// live region and copy rules, the nudge pass, erasing, scrolling, and the
// off-screen bitmaps they draw into.
#include "drawing/CEqViewDraw.h"
#include "drawing/DrawingEnv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace qn::graphics;

namespace {

// The rectangle comes in by value, so the caller's copy keeps its place.
HRect moved(HRect r, int32_t dx, int32_t dy) {
    offset_rect(r, dx, dy);
    return r;
}

PixelRect pixelRect(const HRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Inner rectangle of a node made absolute (moved by its rectangle's top-left).
HRect innerAbs(const CEq* n, const HRect& rect) {
    return {rect.left + n->m_Frame.left, rect.top + n->m_Frame.top, rect.left + n->m_Frame.right,
            rect.top + n->m_Frame.bottom};
}

// The comparisons are strict: a rectangle that just touches the edge of the other still counts as
// inside. The passes draw and copy one pixel past right and bottom, so a touching node may still
// have ink there.
bool outside(const HRect& r, const HRect& c) {
    return r.right < c.left || r.left > c.right || r.bottom < c.top || r.top > c.bottom;
}

bool hasAccents(const CEq* n) { return n->m_Type == EQ_CHAR && n->GetAccentInfo().m_First; }

} // namespace

// A nudge is kept independent of the view rate and turned into pixels at drawing time: 64 at rate
// 100 gives 64 * 100 / 3200 = 2 pixels, and at rate 200 it gives 4.
int32_t eq_nudge_px(int32_t nudge, int rate) { return int32_t(eq_round(double(nudge) * rate / 3200.0)); }

// Outside a drawing m_Port is the null port. The image port records the rectangles drawn through
// it in m_ImageMarks, from which an incremental pass later learns which parts of the image to put
// back.
CEqViewDraw::CEqViewDraw() : m_Port(&m_NullPort) { m_ImagePort.gatherTouched(&m_ImageMarks); }

CEqViewDraw::~CEqViewDraw() = default;

// The view deletes the equation it held, so the test for the same pointer must come first, or the
// equation being set would be freed. The bitmaps still show the old equation, hence m_DirectDraw
// asks for a full pass next.
void CEqViewDraw::setEquation(CEqn* eqn) {
    if (m_Eqn == eqn) return;
    delete m_Eqn;
    m_Eqn = eqn;
    m_DirectDraw = true;
}

// ---- bitmaps ----

void CEqViewDraw::eq_set_work_rect(unsigned int w, unsigned int h) {
    if (!m_Eqn) return;
    // The top-left corner stays and the size is capped at 32767, the largest signed 16-bit value.
    // New bitmaps follow at once, as their size comes from this rectangle.
    m_Eqn->m_WorkRect.right = m_Eqn->m_WorkRect.left + int32_t(std::min(w, 32767u));
    m_Eqn->m_WorkRect.bottom = m_Eqn->m_WorkRect.top + int32_t(std::min(h, 32767u));
    eq_make_offscreen_bitmap();
}

// The width is rounded up to whole groups of 16 pixels, and a group counts 8: a width of 100 gives
// 115 / 16 = 7 groups, so 56. The height plays no part.
long CEqViewDraw::eq_need_memory_offscreen_bitmap(HRect r) { return ((long(r.right) - r.left + 15) / 16) * 8; }

// Builds the new surfaces in local variables and moves them into the members once all of them
// exist. On failure the view is left without any bitmap and false is returned; eq_draw_equation
// then skips its passes unless a target port is set.
bool CEqViewDraw::eq_make_offscreen_bitmap() {
    if (!m_Eqn) return false;
    PixelRect b{0, 0, std::abs(m_Eqn->m_WorkRect.right - m_Eqn->m_WorkRect.left),
                std::abs(m_Eqn->m_WorkRect.bottom - m_Eqn->m_WorkRect.top)};
    try {
        // The next pass is a full one, which erases the working bitmap and
        // reads only the previous picture: the old working bitmap is kept only
        // while it stands for the previous one.
        const bool keepWorking = m_Working && m_WorkingDrawn && !m_Previous;
        // White is filled in first when the old picture will be copied, since the copy may not
        // cover an enlarged bitmap. Otherwise the content is left open, because the full pass
        // erases it.
        auto w = keepWorking ? Surface::createFilled(b, toPixel(kWhite)) : Surface::create(b);
        auto img = Surface::createFilled(b, toPixel(kWhite));
        if (!w || !img) throw std::bad_alloc();
        if (keepWorking) w->copyFrom(*m_Working, m_Working->bounds(), 0, 0);
        std::unique_ptr<Surface> p;
        if (m_Previous) {
            p = Surface::createFilled(b, toPixel(kWhite));
            if (!p) throw std::bad_alloc();
            p->copyFrom(*m_Previous, m_Previous->bounds(), 0, 0);
        }
        // Keep what the old image showed where the new one overlaps it.
        if (m_Image) img->copyFrom(*m_Image, m_Image->bounds(), 0, 0);
        // The port must let go of the old working bitmap before the move below frees it.
        m_WorkPort.attach(nullptr);
        // Read while m_Working is still the old bitmap. The flag survives a resize because the old
        // picture lives on, either in the new working bitmap or in the new previous one.
        m_WorkingDrawn = m_Working && m_WorkingDrawn;
        m_Working = std::move(w);
        m_Previous = std::move(p);
        m_Image = std::move(img);
        m_WorkPort.attach(m_Working.get());
        m_ImagePort.attach(m_Image.get());
        // Positions and size no longer match the last drawing, so the next pass has to be a full
        // one.
        m_DirectDraw = true;
        return true;
    } catch (...) {
        // Both ports are detached before their surfaces are freed, so neither is left pointing at
        // a deleted bitmap.
        m_WorkPort.attach(nullptr);
        m_ImagePort.attach(nullptr);
        m_Working.reset();
        m_WorkingDrawn = false;
        m_Previous.reset();
        m_Image.reset();
        m_DirectDraw = false;
        return false;
    }
}

// The previous bitmap is made on first need and costs no memory until then. It takes the whole
// working bitmap, so it has to run before a pass draws over that one. False sends eq_draw_equation
// to a full pass.
bool CEqViewDraw::makePrevious() {
    if (m_Previous) return true;
    if (!m_Working) return false;
    m_Previous = Surface::create(m_Working->bounds());
    if (!m_Previous) return false;
    m_Previous->copyFrom(*m_Working, m_Working->bounds(), 0, 0);
    return true;
}

// Adds stride times height for the surfaces that exist; padding at the row ends is therefore
// counted too.
size_t CEqViewDraw::bitmapBytes() const {
    size_t bytes = 0;
    for (const auto* s : {&m_Working, &m_Previous, &m_Image})
        if (*s) bytes += size_t((*s)->stride()) * size_t((*s)->bounds().height());
    return bytes;
}

// ---- drawing the equation ----

void CEqViewDraw::eq_apply_background() {
    // Colour id 0 stands for no background of its own; then, or when the id is not found, the port
    // keeps its background colour.
    if (!m_Eqn || m_Eqn->m_EqBkColor == 0) return;
    RGBColor c;
    if (lookup_colour(m_Eqn->m_EqBkColor, c)) m_Port->backColor = c;
}

// Draws the whole equation into m_Target when one is set, otherwise into the off-screen bitmaps,
// then records scroll, work rectangle and view rate as the state the next drawing compares with.
void CEqViewDraw::eq_draw_equation(unsigned char active) {
    if (!m_Eqn || !m_Eqn->m_Root) return;
    SavedPort saved;
    CEq* root = m_Eqn->m_Root;
    // The two origins differ by what was scrolled since the last drawing. With the root at 0 and
    // the scroll going from 0 to 30, origin is -30 and lastOrigin is 0, so the passes see an
    // unchanged node as moved 30 pixels left.
    HRect origin = moved(root->m_Rect, -m_ScrollX, -m_ScrollY);
    HRect lastOrigin = moved(root->m_Rect, -m_DrawnScrollX, -m_DrawnScrollY);

    if (m_Target) {
        // A picture or a test port: one full pass, nothing kept.
        m_Port = m_Target;
        setCurrentPort(m_Port);
        eq_draw_all(origin);
    } else if (m_Working && m_Image) {
        // A pass after the first needs the picture before it: the copies of
        // unchanged nodes come from it, and an incremental pass keeps it.
        bool incremental = !m_DirectDraw && !m_ForceFull;
        // Has to happen before drawPasses, which overwrites the working bitmap. After the very
        // first pass m_Previous may still be missing; it is made here, from the picture that pass
        // left.
        if (m_WorkingDrawn && !makePrevious()) incremental = false;
        drawPasses(root, origin, lastOrigin, incremental);
        // The bitmaps now hold the whole picture: the next drawing may reuse it.
        m_DirectDraw = false;
        m_WorkingDrawn = true;
    }
    m_Port = m_Target ? m_Target : &m_NullPort;
    // These records must follow the passes, which still need the old values: the scroll gives
    // lastOrigin, while the rectangle and the rate decide which old pixels can be reused.
    m_DrawnScrollX = m_ScrollX;
    m_DrawnScrollY = m_ScrollY;
    m_Eqn->m_DrawRect = m_Eqn->m_WorkRect;
    m_Eqn->m_DrawnViewRate = m_Eqn->m_ViewRate;

    // A picture drawn into m_Target stays free of any highlight. An active view inverts the
    // selection; an inactive one gets an outline in xor mode, which disappears when it is drawn a
    // second time.
    if (!m_Target && !m_Selection.region.isEmpty()) {
        if (active) {
            InvertRgn(m_Selection.region);
        } else {
            FrameRgn(m_Selection.region, getPattern(20001), kPatXor);
        }
    }
}

// Runs one pass on the working bitmap and brings the other two bitmaps level with it. The
// incremental branch erases, draws and copies just the changed areas; the full branch repaints and
// copies everything.
void CEqViewDraw::drawPasses(CEq* root, HRect origin, HRect lastOrigin, bool incremental) {
    m_Port = &m_WorkPort;
    setCurrentPort(m_Port);
    // The port lives on between passes, so pen, colours and clip are reset before drawing, and
    // again afterwards.
    m_WorkPort.penNormal();
    m_WorkPort.foreColor = kBlack;
    m_WorkPort.backColor = kWhite;
    m_WorkPort.clearClip();
    // The working bitmap starts as a copy of the previous one (each pass ends
    // by making them equal), so nodes that stay in place need no copying.
    m_WorkingHoldsPrevious = incremental;
    if (incremental) {
        std::vector<PixelRect> changed;
        m_Changed = &changed;
        // From here on the port reports what it touches into the local list. The erase also adds
        // to that list through m_Changed.
        m_WorkPort.gatherTouched(&changed);
        // The erase must come before the drawing: it leaves unchanged nodes standing, and
        // eq_draw_normal_pass relies on that when it skips a node in its old place.
        eq_erase_rect(root, origin, lastOrigin);
        eq_draw(origin, lastOrigin);
        // The list is a local variable, so the port and m_Changed both let go of it before it goes
        // out of scope.
        m_WorkPort.gatherTouched(nullptr);
        m_Changed = nullptr;
        m_WorkingHoldsPrevious = false;
        m_WorkPort.backColor = kWhite;
        m_WorkPort.foreColor = kBlack;
        m_WorkPort.clearClip();
        m_WorkPort.penNormal();
        // Only what the pass changed goes to the previous bitmap; the image
        // also gets back what the caret and the selection covered.
        const PixelRect all = m_Working->bounds();
        // Drawing may reach past the bitmap, and the raw path of copyAreas does no clipping of its
        // own, so the rectangles are cut to the bounds here. The marks below are cut for the same
        // reason.
        for (PixelRect& r : changed) r = r.intersect(all);
        Region areas;
        areas.setRects(changed);
        copyAreas(*m_Previous, areas);
        Region marks;
        marks.setRects(m_ImageMarks);
        m_ImageMarks.clear();
        marks.intersect(Region(all));
        // The marks join after the previous bitmap was served: caret and selection were drawn on
        // the image alone, so just the image needs those places restored.
        areas.unite(marks);
        copyAreas(*m_Image, areas);
        m_PassChanged = areas.bounds();
        m_ImageMarks.clear();
        return;
    } else {
        // The full pass repaints the whole work area, so the bitmaps it
        // leaves are a sound base for the next incremental pass.
        RGBColor back = kWhite;
        if (m_Eqn->m_EqBkColor != 0) lookup_colour(m_Eqn->m_EqBkColor, back);
        m_WorkPort.backColor = back;
        m_WorkPort.eraseRect(m_Working->bounds());
        eq_draw_all(origin);
    }
    m_WorkingHoldsPrevious = false;
    m_WorkPort.backColor = kWhite;
    m_WorkPort.foreColor = kBlack;
    m_WorkPort.clearClip();
    m_WorkPort.penNormal();
    PixelRect all = m_Working->bounds();
    // The first full pass has no previous bitmap to update; makePrevious creates it when the next
    // drawing begins.
    if (m_Previous) m_Previous->copyFrom(*m_Working, all, 0, 0);
    copyToImage();
    m_PassChanged = all;
}

// Joins the area changed by the last pass with whatever was drawn on the image since then. Nothing
// is reset, so asking twice gives the same answer.
PixelRect CEqViewDraw::ImageChangedBounds() const {
    PixelRect b = m_PassChanged;
    for (const PixelRect& r : m_ImageMarks) b = b.united(r);
    return b;
}

// Replaces the whole image, including anything drawn on top of it, so no mark is left to restore.
void CEqViewDraw::copyToImage() {
    if (m_Image && m_Working) m_Image->copyFrom(*m_Working, m_Working->bounds(), 0, 0);
    m_ImageMarks.clear();
}

// Copies the given areas from the working bitmap to the same places in the other one. The areas
// must lie within both bitmaps.
void CEqViewDraw::copyAreas(Surface& to, const Region& areas) {
    if (!m_Working || areas.isEmpty()) return;
    const std::vector<PixelRect> rects = areas.rects();
    // Rows can be copied as plain memory only if both bitmaps have the same bounds, 32 bits per
    // pixel and reachable data; otherwise copyFrom does the work.
    const bool raw = to.bounds() == m_Working->bounds() && to.depth() == 32 && m_Working->depth() == 32 &&
                     to.data() && m_Working->data();
    if (!raw) {
        for (const PixelRect& r : rects) to.copyFrom(*m_Working, r, r.left, r.top);
        return;
    }
    const PixelRect& b = to.bounds();
    const unsigned char* src = m_Working->data();
    unsigned char* dst = to.data();
    // The strides are kept apart because the two surfaces may pad their rows differently. A
    // rectangle 5 pixels wide copies 20 bytes per row.
    const long ss = m_Working->stride(), ds = to.stride();
    for (const PixelRect& r : rects) {
        const size_t bytes = size_t(r.width()) * 4;
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(dst + long(y - b.top) * ds + long(r.left - b.left) * 4,
                        src + long(y - b.top) * ss + long(r.left - b.left) * 4, bytes);
    }
    // The rows were written behind the surface's back, so it has to be told that its content
    // changed.
    to.markDirty();
}

// Beyond 64 marks the list shrinks to one bounding rectangle. That may restore more than needed,
// but no marked place is lost.
void CEqViewDraw::boundImageMarks() {
    constexpr size_t kMostMarks = 64;
    if (m_ImageMarks.size() <= kMostMarks) return;
    PixelRect b;
    for (const PixelRect& r : m_ImageMarks) b = b.united(r);
    m_ImageMarks.assign(1, b);
}

// Finds the stored pixel value of a colour by erasing a one-pixel surface with it, because the ink
// search compares raw pixels. The last colour is remembered; a failed probe returns 0 and is tried
// again next time.
Pixel CEqViewDraw::erasePixel(const RGBColor& c) {
    if (m_Probed && m_ProbedColour == c) return m_ProbedPixel;
    auto probe = Surface::create({0, 0, 1, 1}, m_Working ? m_Working->depth() : screenDepth());
    if (!probe) return 0;
    GrafPort port(probe.get());
    port.backColor = c;
    port.eraseRect({0, 0, 1, 1});
    port.attach(nullptr);
    m_ProbedColour = c;
    m_ProbedPixel = probe->pixel(0, 0);
    m_Probed = true;
    return m_ProbedPixel;
}

// Clears the part of the work area that lies outside the live region, then gives the port back its
// pen, colours and clip.
void CEqViewDraw::eq_erase_rect(CEq* root, HRect origin, HRect lastOrigin) {
    if (!m_Eqn) return;
    GrafPort& p = *m_Port;
    PenState pen = p.penState();
    RGBColor fore = p.foreColor, back = p.backColor;
    p.foreColor = kWhite;
    p.backColor = kWhite;
    RGBColor bk;
    if (m_Eqn->m_EqBkColor != 0 && lookup_colour(m_Eqn->m_EqBkColor, bk)) p.backColor = bk;
    std::optional<Region> savedClip = p.clip();
    PixelRect a{0, 0, std::abs(m_Eqn->m_WorkRect.right - m_Eqn->m_WorkRect.left),
                std::abs(m_Eqn->m_WorkRect.bottom - m_Eqn->m_WorkRect.top)};
    Region e(a), live;
    eq_get_live_rgn(root, origin, lastOrigin, live);
    e.subtract(live);
    // The ink search needs direct access to 32-bit pixels and a list to report to, so it runs just
    // for incremental passes on the working bitmap. Other cases erase everything outside the live
    // region.
    if (m_Changed && &p == &m_WorkPort && m_Working && m_Working->depth() == 32 && m_Working->data()) {
        // Most of what lies outside the kept nodes is paper already: only the
        // parts still holding ink are erased, and only they count as changed.
        const Pixel paper = erasePixel(p.backColor);
        const PixelRect& b = m_Working->bounds();
        const unsigned char* data = m_Working->data();
        const long stride = m_Working->stride();
        // One row of pure paper, as wide as the bitmap, is long enough to compare with any clipped
        // rectangle below.
        std::vector<Pixel> paperRow(size_t(std::max(b.width(), 0)), paper);
        std::vector<PixelRect> inked;
        for (const PixelRect& whole : e.rects()) {
            const PixelRect r = whole.intersect(b);
            if (r.isEmpty()) continue;
            const size_t bytes = size_t(r.width()) * sizeof(Pixel);
            // The rectangle starts inside out, so the first inked row sets its edges through min
            // and max. If no row holds ink it stays empty and is dropped.
            PixelRect ink{r.right, r.bottom, r.left, r.top};
            for (int y = r.top; y < r.bottom; ++y) {
                const auto* row =
                    reinterpret_cast<const Pixel*>(data + long(y - b.top) * stride) + (r.left - b.left);
                if (std::memcmp(row, paperRow.data(), bytes) == 0) continue;
                // The row is known to differ from paper, so both searches stop at a pixel inside
                // it. With r.left at 20 and ink in columns 2 to 5, the ink spans 22 to 26, the
                // right edge being exclusive.
                int first = 0, last = r.width() - 1;
                while (row[first] == paper) ++first;
                while (row[last] == paper) --last;
                ink.left = std::min(ink.left, r.left + first);
                ink.right = std::max(ink.right, r.left + last + 1);
                ink.top = std::min(ink.top, y);
                ink.bottom = y + 1;
            }
            if (!ink.isEmpty()) inked.push_back(ink);
        }
        if (!inked.empty()) {
            Region wipe;
            wipe.setRects(inked);
            // Gathering is off during the wipe because the inked rectangles are added to the list
            // by hand just below.
            p.gatherTouched(nullptr);
            p.setClip(wipe);
            p.eraseRect(a);
            p.gatherTouched(m_Changed);
            m_Changed->insert(m_Changed->end(), inked.begin(), inked.end());
        }
    } else {
        // The clip holds the erase to the area outside the live region, though the rectangle given
        // is the full one.
        p.setClip(e);
        p.eraseRect(a);
    }
    p.setClip(savedClip);
    p.setPenState(pen);
    p.backColor = back;
    p.foreColor = fore;
}

// Adds to the region the nodes whose pixels can stay. An unchanged node is taken whole, without
// visiting its children; for a changed one the children are tried singly, since some may still be
// in place.
void CEqViewDraw::eq_get_live_rgn(CEq* n, HRect origin, HRect lastOrigin, Region& rgn) {
    if (!n || !m_Eqn) return;
    // Nothing drawn at another view rate can be kept.
    if (m_Eqn->m_ViewRate != m_Eqn->m_DrawnViewRate) return;
    // Both rectangles are made absolute for the time of the call, because the children use them as
    // their origins. The saved values are put back at the end.
    HRect savedRect = n->m_Rect, savedRect2 = n->m_Rect2;
    offset_rect(n->m_Rect, origin.left, origin.top);
    offset_rect(n->m_Rect2, lastOrigin.left, lastOrigin.top);
    const HRect& W = m_Eqn->m_WorkRect;
    const HRect& LW = m_Eqn->m_DrawRect;
    if (!outside(n->m_Rect, W)) {
        // Positions are compared relative to the work rectangle of their own drawing. A left edge
        // at 50 with the work area at 10 gives 40 both times, so the node counts as unmoved.
        HRect A = moved(n->m_Rect, -W.left, -W.top);
        HRect B = moved(n->m_Rect2, -LW.left, -LW.top);
        bool nudged = n->m_NudgeX || n->m_NudgeY || n->m_DrawOffsetX || n->m_DrawOffsetY;
        if (!(n->m_Flags & kEqDrawnFlag) || A != B || nudged) {
            for (CEq* c = n->m_Child; c; c = c->m_Next) eq_get_live_rgn(c, n->m_Rect, n->m_Rect2, rgn);
        } else {
            if (hasAccents(n)) {
                int guard = 0;
                // Accents hang on their own chain, with positions relative to the node. The
                // counter ends the walk after 4096 steps, even if the chain should loop.
                for (CEq* ac = n->GetAccentInfo().m_First; ac && guard < 4096; ac = ac->m_NextAccent, ++guard) {
                    HRect a = moved(ac->m_Rect, n->m_Rect.left - W.left, n->m_Rect.top - W.top);
                    HRect b = moved(ac->m_Rect2, n->m_Rect2.left - LW.left, n->m_Rect2.top - LW.top);
                    if (a.right > W.left && a.left < W.right && a.bottom > W.top && a.top < W.bottom && a == b)
                        rgn.unite(PixelRect{a.left, a.top, a.right + 1, a.bottom + 1});
                }
            }
            HRect own = (n->m_Type == EQ_BOX && !n->m_Child) ? n->m_Rect : innerAbs(n, n->m_Rect);
            // The extra pixel to the right and below matches the rectangles that
            // eq_draw_normal_pass copies.
            rgn.unite(PixelRect{own.left, own.top, own.right + 1, own.bottom + 1});
        }
    }
    n->m_Rect = savedRect;
    n->m_Rect2 = savedRect2;
}

// Draws a node and its subtree without reusing old pixels. m_Rect is absolute while the node is
// being drawn and relative to its parent again on return.
void CEqViewDraw::eq_draw_all_pass(CEq* n, HRect origin, const HRect& clip) {
    if (!n || !m_Eqn) return;
    int rate = m_Eqn->m_ViewRate;
    // The full pass draws nudged nodes in their turn, at their shifted place, and children follow
    // because their origin includes the shift. The incremental pass leaves them to
    // eq_draw_nudge_pass.
    int32_t nx = eq_nudge_px(n->m_NudgeX, rate), ny = eq_nudge_px(n->m_NudgeY, rate);
    offset_rect(n->m_Rect, origin.left + nx, origin.top + ny);
    // A node outside the clip ends the walk for its whole subtree; its rectangle is made relative
    // again first.
    if (outside(n->m_Rect, clip)) {
        offset_rect(n->m_Rect, -(origin.left + nx), -(origin.top + ny));
        return;
    }
    CEqn& e = *m_Eqn;
    bool guides = e.m_ShowBaseline || e.m_ShowNestLevel || e.m_ShowBounds || e.m_ShowFrames || e.m_ShowCenterLine ||
                  e.m_ShowMaxWidthLine || e.m_ShowBase;
    PixelRect box{n->m_Rect.left - clip.left, n->m_Rect.top - clip.top, n->m_Rect.right - clip.left,
                  n->m_Rect.bottom - clip.top};
    if (guides) draw_bound(box, n->m_Frame, n->m_Baseline, n);
    // Backgrounds go down before the children, or they would cover them.
    if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_BOX && n->m_Child && n->m_Child->m_Next &&
        n->m_Child->m_Next->m_BkColor != 0)
        eq_draw_variable_frame_background(n, n->m_Child->m_Next);
    else if (n->m_Type == EQ_BOX && n->m_Child)
        eq_draw_box_background(n);
    for (CEq* c = n->m_Child; c; c = c->m_Next) eq_draw_all_pass(c, n->m_Rect, clip);
    // The row and column lines of a matrix are not in its child list, so they are walked
    // separately. As this test comes first, a matrix does not reach eq_draw_object even when it
    // has no children.
    if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_MATRIX) {
        if (n->HasMatrixInfo()) {
            MATRIX_INFO* m = n->GetMatrixInfo();
            for (auto& l : m->m_RowLine)
                if (l.m_Line) eq_draw_all_pass(l.m_Line, n->m_Rect, clip);
            for (auto& l : m->m_ColLine)
                if (l.m_Line) eq_draw_all_pass(l.m_Line, n->m_Rect, clip);
        }
    } else if (!n->m_Child) {
        eq_draw_object(n);
    } else if (n->m_Type == EQ_MULTIBOX) {
        eq_draw_multibox(n);
    }
    // The root's master lines go over the content; its other guides were drawn before it.
    if (!n->m_Parent && (e.m_ShowMasterBaseline || e.m_ShowMasterCenterLine))
        draw_bound(box, n->m_Frame, n->m_Baseline, n, true);
    eq_draw_set_flag(n);
    // The rectangle is relative again before eq_draw_set_frame2 runs; the next pass adds
    // lastOrigin to m_Rect2 and so expects a relative one.
    offset_rect(n->m_Rect, -(origin.left + nx), -(origin.top + ny));
    eq_draw_set_frame2(n);
}

// Leaves a node alone, copies its old pixels or draws it anew, whichever the comparison with the
// last drawing allows. It returns the next sibling, which drives the callers' loops.
CEq* CEqViewDraw::eq_draw_normal_pass(CEq* n, HRect origin, HRect lastOrigin, const HRect& clip) {
    if (!n || !m_Eqn) return nullptr;
    // Nudged nodes wait for eq_draw_nudge_pass, which sets the nudge to zero before it calls here.
    if (n->m_NudgeX || n->m_NudgeY) return n->m_Next;
    CEqn& e = *m_Eqn;
    offset_rect(n->m_Rect, origin.left, origin.top);
    offset_rect(n->m_Rect2, lastOrigin.left, lastOrigin.top);
    bool guides = e.m_ShowBaseline || e.m_ShowNestLevel || e.m_ShowBounds || e.m_ShowFrames || e.m_ShowCenterLine ||
                  e.m_ShowMaxWidthLine || e.m_ShowBase || e.m_ShowMasterBaseline || e.m_ShowMasterCenterLine;
    if (guides) {
        PixelRect box{n->m_Rect.left - clip.left, n->m_Rect.top - clip.top, n->m_Rect.right - clip.left,
                      n->m_Rect.bottom - clip.top};
        draw_bound(box, n->m_Frame, n->m_Baseline, n);
    }
    if (outside(n->m_Rect, clip)) {
        offset_rect(n->m_Rect, -origin.left, -origin.top);
        eq_draw_set_frame2(n);
        return n->m_Next;
    }
    // W is the work rectangle of the last drawing, F the node's place then and R its place now.
    // The tests below look for a reason why the old pixels cannot serve.
    const HRect& W = e.m_DrawRect;
    const HRect& R = n->m_Rect;
    const HRect& F = n->m_Rect2;
    bool redraw =
        !(n->m_Flags & kEqDrawnFlag) || n->m_DrawOffsetX || n->m_DrawOffsetY || e.m_ViewRate != e.m_DrawnViewRate;
    redraw = redraw || (R.right - R.left) != (F.right - F.left) || (R.bottom - R.top) != (F.bottom - F.top);
    redraw = redraw || F.right <= W.left || F.left >= W.right || F.bottom <= W.top || F.top >= W.bottom;
    // A node cut off at the left and since moved right shows columns that were not drawn before:
    // with W.left 0, F.left -10 and R.left -4, six of them. The other three edges work alike, and
    // right and bottom also check whether the work area grew.
    redraw = redraw || (F.left < W.left && F.left < R.left);
    redraw = redraw || (F.right > W.right && (F.left > R.left || (W.right - W.left) < (clip.right - clip.left)));
    redraw = redraw || (F.top < W.top && F.top < R.top);
    redraw = redraw || (F.bottom > W.bottom && (F.top > R.top || (W.bottom - W.top) < (clip.bottom - clip.top)));
    const bool inPlace = R.left == F.left && R.top == F.top && R.right == F.right && R.bottom == F.bottom &&
                         clip.left == W.left && clip.top == W.top;
    if (!redraw && m_Previous && m_WorkingHoldsPrevious && !hasAccents(n) && inPlace) {
        // An unchanged node in its old place: the erase kept its pixels (they
        // lie in the live region), so the working bitmap already shows it.
    } else if (!redraw && m_Previous) {
        // S is where the node's pixels lie in the previous bitmap and D where they go now. Accents
        // may stand outside the inner rectangle, so such a node is copied from its very top and
        // over its full width.
        PixelRect S, D;
        if (hasAccents(n)) {
            S = {F.left, F.top, F.right + 1, F.top + n->m_Frame.bottom};
            D = {R.left, R.top, R.right + 1, R.top + n->m_Frame.bottom};
        } else if (n->m_Type == EQ_BOX && !n->m_Child) {
            S = {F.left, F.top, F.right + 1, F.bottom + 1};
            D = {R.left, R.top, R.right + 1, R.bottom + 1};
        } else {
            const HRect& I = n->m_Frame;
            S = {F.left + I.left, F.top + I.top, F.left + I.right + 1, F.top + I.bottom + 1};
            D = {R.left + I.left, R.top + I.top, R.left + I.right + 1, R.top + I.bottom + 1};
        }
        RGBColor fore = m_Port->foreColor, back = m_Port->backColor;
        m_Port->foreColor = kBlack;
        m_Port->backColor = kWhite;
        // The or mode adds ink without clearing, so neighbours whose rectangles overlap this one
        // keep their pixels.
        m_Port->copyBits(*m_Previous, S, D, kSrcOr);
        m_Port->foreColor = fore;
        m_Port->backColor = back;
    } else {
        // A redrawn parent still lets its children decide for themselves, so an unchanged child
        // can be copied inside a changed parent.
        if (!n->m_Child) {
            eq_draw_object(n);
        } else if (n->m_Type == EQ_BOX) {
            eq_draw_box_background(n);
            for (CEq* c = n->m_Child; c;) c = eq_draw_normal_pass(c, n->m_Rect, n->m_Rect2, clip);
        } else if (n->m_Type == EQ_TEMPLATE) {
            if (n->m_SubType == EQTEMP_BOX && n->m_Child->m_Next && n->m_Child->m_Next->m_BkColor != 0)
                eq_draw_variable_frame_background(n, n->m_Child->m_Next);
            if (n->m_SubType == EQTEMP_MATRIX && n->HasMatrixInfo()) {
                MATRIX_INFO* m = n->GetMatrixInfo();
                for (auto& l : m->m_RowLine)
                    if (l.m_Line) eq_draw_normal_pass(l.m_Line, n->m_Rect, n->m_Rect2, clip);
                for (auto& l : m->m_ColLine)
                    if (l.m_Line) eq_draw_normal_pass(l.m_Line, n->m_Rect, n->m_Rect2, clip);
            }
            for (CEq* c = n->m_Child; c;) c = eq_draw_normal_pass(c, n->m_Rect, n->m_Rect2, clip);
        } else {
            for (CEq* c = n->m_Child; c;) c = eq_draw_normal_pass(c, n->m_Rect, n->m_Rect2, clip);
            if (n->m_Type == EQ_MULTIBOX) eq_draw_multibox(n);
        }
        eq_draw_set_flag(n);
    }
    offset_rect(n->m_Rect, -origin.left, -origin.top);
    eq_draw_set_frame2(n);
    return n->m_Next;
}

// Draws the nudged nodes after the others, taking them from the nudge list. Nudges are lifted for
// the call and put back, so the model is unchanged afterwards.
void CEqViewDraw::eq_draw_nudge_pass(HRect origin, HRect lastOrigin) {
    if (!m_Eqn) return;
    // Nudged nodes lie outside the live region: their pixels were erased and
    // are always copied or drawn again.
    const bool holds = m_WorkingHoldsPrevious;
    m_WorkingHoldsPrevious = false;
    CEqn& e = *m_Eqn;
    HRect clip = e.m_WorkRect;
    int rate = e.m_ViewRate;
    CEqNudgeList& list = e.m_NudgeList;
    int guard = 0;
    // Head and Tail are end markers, not entries, so the walk starts behind the one and stops at
    // the other. The counter bounds it if the links should be damaged.
    for (CEqNudgeNode* it = list.Head()->m_Next; it && it != list.Tail() && guard < 100000; it = it->m_Next, ++guard) {
        CEq* n = it->m_Node;
        if (!n) break;
        HRect o = origin, lo = lastOrigin;
        // The node is drawn outside its parent's loop, so the parent's absolute position, now and
        // at the last drawing, has to be looked up. A node without a parent uses the plain
        // origins.
        if (n->m_Parent) {
            HRect r, f;
            e.eq_get_frame_nudge(n->m_Parent, r, f);
            o = moved(r, origin.left, origin.top);
            e.eq_get_frame2_nudge(n->m_Parent, r, f);
            lo = moved(r, lastOrigin.left, lastOrigin.top);
        }
        int32_t nx = n->m_NudgeX, ny = n->m_NudgeY;
        n->m_NudgeX = n->m_NudgeY = 0;
        // Frames the node's inner rectangle in red when nudged parts are to be shown: first at its
        // unshifted place, then with another pattern where the nudge puts it.
        auto mark = [&](int pattern) {
            if (!e.m_ShowNudgedParts) return;
            PenState pen = m_Port->penState();
            RGBColor fore = m_Port->foreColor;
            m_Port->foreColor = {65535, 0, 0};
            m_Port->penPat(getPattern(pattern));
            HRect r = moved(n->m_Rect, o.left - clip.left, o.top - clip.top);
            m_Port->frameRect(pixelRect(innerAbs(n, r)));
            m_Port->setPenState(pen);
            m_Port->foreColor = fore;
        };
        mark(20001);
        int32_t px_ = eq_nudge_px(nx, rate), py_ = eq_nudge_px(ny, rate);
        // With the nudge fields at zero the shift is applied to the rectangle itself, and taken
        // off by the same amount below.
        offset_rect(n->m_Rect, px_, py_);
        eq_draw_normal_pass(n, o, lo, clip);
        mark(20000);
        offset_rect(n->m_Rect, -px_, -py_);
        n->m_NudgeX = nx;
        n->m_NudgeY = ny;
    }
    m_WorkingHoldsPrevious = holds;
}

// ---- scrolling ----

void CEqViewDraw::eq_offset_scroll(long dx, long dy) {
    if (!m_Eqn || !m_Eqn->m_Root || (dx == 0 && dy == 0)) return;
    const HRect& root = m_Eqn->m_Root->m_Rect;
    const HRect& w = m_Eqn->m_WorkRect;
    if (dx) {
        long x = m_ScrollX + dx;
        // The upper limit is applied before the lower one, so 0 wins if the equation fits the
        // view: 300 wide in a view of 500 gives -200, then 0. With 1000 in 400, a request for 650
        // stops at 600.
        x = std::min<long>(x, std::labs(long(root.right) - root.left) - std::labs(long(w.right) - w.left));
        m_ScrollX = int32_t(std::max<long>(x, 0));
    }
    if (dy) {
        long y = m_ScrollY + dy;
        y = std::min<long>(y, std::labs(long(root.bottom) - root.top) - std::labs(long(w.bottom) - w.top));
        m_ScrollY = int32_t(std::max<long>(y, 0));
    }
}

// Scrolls just when the caret's area lies partly outside the view. The area is that of the current
// node or box, or a bare point while a selection is active.
void CEqViewDraw::eq_adjust_scroll() {
    if (!m_Eqn) return;
    EqViewSelection& s = m_Selection;
    HRect area{};
    if (s.active) {
        area = {0, 0, 0, 0};
    } else if (s.currentNode) {
        area = s.currentNode->m_Rect;
    } else if (s.currentBox) {
        area = {0, s.currentBox->m_Frame.top, 0, s.currentBox->m_Frame.bottom};
    } else {
        return;
    }
    if (s.currentBox) {
        HRect c, f;
        // The area was relative to the current box until now; adding the box's position makes it
        // comparable with the scroll values.
        m_Eqn->eq_get_frame_nudge(s.currentBox, c, f);
        offset_rect(area, c.left, c.top);
    }
    long ww = std::labs(long(m_Eqn->m_WorkRect.right) - m_Eqn->m_WorkRect.left);
    long wh = std::labs(long(m_Eqn->m_WorkRect.bottom) - m_Eqn->m_WorkRect.top);
    if (area.left < m_ScrollX || area.right > m_ScrollX + ww) {
        // Past either side the view moves by a third of its width, less
        // what the caret's area needs to show whole, so that typing on does
        // not scroll again at the next key.
        const long step = std::clamp<long>(ww - (long(area.right) - area.left), 0, ww / 3);
        // In a view 300 wide at scroll 0, an area from 305 to 315 gives a step of 100 and a scroll
        // of 315 - 300 + 100 = 115. To the left, an area at 180 with scroll 200 gives 80.
        m_ScrollX = int32_t(area.left < m_ScrollX ? area.left - step : area.right - ww + step);
    }
    // Vertically the view moves just far enough. The top is tested first, so it takes precedence
    // when an area is taller than the view.
    if (area.top < m_ScrollY)
        m_ScrollY = area.top;
    else if (area.bottom > m_ScrollY + wh)
        m_ScrollY = int32_t(area.bottom - wh);
}
