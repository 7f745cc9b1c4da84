/*
 * Draws pen strokes, shapes, pixel copies and recorded pictures on a surface through Cairo. A
 * shape call makes a PicOp with makeOp, hands it to record, which keeps it only while a picture is
 * open, and then draws: shapes go through drawShape, lines through penLine. Both set the port's
 * clip inside a cairo_save and cairo_restore pair, and most drawing ends in fillPath, which turns
 * the pen mode and pattern into Cairo colours and operators. While a polygon or region is open,
 * moves and lines are gathered as points instead of drawn. drawPicture replays a picture through
 * the same public methods, so a replay can itself be recorded. The Cairo context is made at the
 * first drawing and dropped when another surface is attached.
 */
#include "platform/graphics/GrafPort.h"
#include "platform/graphics/PortPaths.h"

#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/ScaledFont.h"
#include "platform/graphics/VectorFonts.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <tuple>

namespace qn::graphics {

namespace {

using portpaths::kPi;
using portpaths::ovalPath;
using portpaths::polyPath;
using portpaths::rectPath;
using portpaths::setColour;
using portpaths::setInvert;

// A quarter ellipse of radii (rx, ry) around (cx, cy) from angle a0 to a1 (radians, Cairo's sense).
void cornerArc(cairo_t* c, double cx, double cy, double rx, double ry, double a0, double a1) {
    // A scale by zero would give Cairo a matrix it cannot invert and leave the context in an error
    // state, so a corner without a radius becomes a line to the corner point.
    if (rx <= 0 || ry <= 0) {
        cairo_line_to(c, cx, cy);
        return;
    }
    // The current path is not part of the saved state: the restore takes back the scaling but
    // keeps the arc just added.
    cairo_save(c);
    cairo_translate(c, cx, cy);
    cairo_scale(c, rx, ry);
    cairo_arc(c, 0, 0, 1, a0, a1);
    cairo_restore(c);
}

// `ow` and `oh` are the full width and height of the corner ovals, so they are halved to radii and
// held between 0 and half the side. An `ow` of 16 on a rectangle 10 wide gives 8, cut to 5; a
// negative one gives 0, a square corner.
void roundRectPath(cairo_t* c, const PixelRect& r, int ow, int oh) {
    if (r.isEmpty()) return;
    double rx = std::clamp(ow / 2.0, 0.0, r.width() / 2.0);
    double ry = std::clamp(oh / 2.0, 0.0, r.height() / 2.0);
    double l = r.left, t = r.top, rt = r.right, b = r.bottom;
    // Without a new sub-path the first arc would be joined by a line to whatever the path already
    // holds, such as the outer outline when frameRoundRect adds the inner one.
    cairo_new_sub_path(c);
    // The corners run from top right round to top left, and Cairo links the end of each arc to the
    // start of the next with a straight line, which makes the sides.
    cornerArc(c, rt - rx, t + ry, rx, ry, -kPi / 2, 0);
    cornerArc(c, rt - rx, b - ry, rx, ry, 0, kPi / 2);
    cornerArc(c, l + rx, b - ry, rx, ry, kPi / 2, kPi);
    cornerArc(c, l + rx, t + ry, rx, ry, kPi, 3 * kPi / 2);
    cairo_close_path(c);
}

// Nothing checks that an area is left: a rectangle 3 wide inset by 2 comes out with left 2 and
// right 1.
PixelRect inset(const PixelRect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }

// The wedge of an arc: angles in degrees clockwise from 12 o'clock.
void wedgePath(cairo_t* c, const PixelRect& r, int start, int arc) {
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    // The wedge reaches two widths and two heights from the centre, four times the oval's own
    // radii, so its straight outer chords stay well outside the oval it is meant to cut.
    double rx = std::max(1.0, double(r.width())) * 2, ry = std::max(1.0, double(r.height())) * 2;
    // A full turn or more, in either direction, leaves nothing to cut away, so a box round the
    // oval does.
    if (arc >= 360 || arc <= -360) {
        cairo_rectangle(c, cx - rx, cy - ry, 2 * rx, 2 * ry);
        return;
    }
    cairo_move_to(c, cx, cy);
    // One chord for about every 5 degrees: an arc of 90 takes 19 steps. A negative arc walks the
    // other way round, as only the step count uses the absolute value.
    int steps = std::max(2, std::abs(arc) / 5 + 1);
    for (int i = 0; i <= steps; ++i) {
        // With y growing downwards, angle 0 points straight up and 90 to the right. The two radii
        // stretch the angle with the rectangle, so 45 points at its top right corner whatever its
        // proportions.
        double a = (start + double(arc) * i / steps) * kPi / 180.0;
        cairo_line_to(c, cx + rx * std::sin(a), cy - ry * std::cos(a));
    }
    cairo_close_path(c);
}

// Turns the 8 by 8 bits into a coverage mask, 255 where ink goes and 0 elsewhere. The caller owns
// the surface and must destroy it.
cairo_surface_t* patternMask(const Pattern& p, bool invert) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
    unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The high bit of a row is its leftmost pixel: a row of 0x80 sets only x = 0.
            bool on = (p.bits[size_t(y)] >> (7 - x)) & 1;
            d[y * stride + x] = (on != invert) ? 255 : 0;
        }
    // The pixels were written behind Cairo's back, so it must be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    return s;
}

// Pen strokes clipped to a polygon (the strokes of a radical sign), kept per
// thread as their coverage masks.  All their corners lie on whole pixels, so
// a stroke moved by whole pixels covers the same fractions of its pixels: the
// mask is made once per shape and laid on the port wherever it recurs.
struct StrokeKey {
    int w, h;                   // pen size
    int dx, dy;                 // the line's run from its start
    std::vector<PixPoint> clip; // the clip polygon, from the line's start
    bool operator<(const StrokeKey& o) const {
        // The order the map needs: pen size and run decide first, and the clip points are walked
        // only when those are equal.
        if (std::tie(w, h, dx, dy) != std::tie(o.w, o.h, o.dx, o.dy))
            return std::tie(w, h, dx, dy) < std::tie(o.w, o.h, o.dx, o.dy);
        return std::lexicographical_compare(
            clip.begin(), clip.end(), o.clip.begin(), o.clip.end(),
            [](const PixPoint& a, const PixPoint& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    }
};
struct StrokeMask {
    cairo_surface_t* mask = nullptr; // null: the clip leaves nothing of the stroke
    int ox = 0, oy = 0;              // the mask's top-left from the line's start
};
// Owns the mask surfaces its entries point to. StrokeMask is copied freely and frees nothing
// itself, so a surface must be destroyed only through clear.
struct StrokeCache {
    std::map<StrokeKey, StrokeMask> masks;
    bool enabled = true;
    ~StrokeCache() { clear(); }
    void clear() {
        for (auto& [k, m] : masks)
            if (m.mask) cairo_surface_destroy(m.mask);
        masks.clear();
    }
};
// One cache for each thread, so no lock is needed, and the `enabled` switch is also the thread's
// own.
thread_local StrokeCache t_strokes;
// On reaching this many shapes the whole cache is emptied rather than single entries dropped.
constexpr size_t kMaxKeptStrokes = 4096;

// The outline a pen of w x h leaves moving from a to b: a rectangle for a
// level or upright line, else the hull of the pen at both ends.
void strokePath(cairo_t* c, PixPoint a, PixPoint b, int w, int h) {
    // The pen hangs to the right of and below its point. A level line from (0, 0) to (10, 0) with
    // a pen of 2 by 3 covers 12 by 3 pixels, and a line of no length covers one pen's area.
    if (a.x == b.x || a.y == b.y) {
        cairo_rectangle(c, std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + w, std::abs(b.y - a.y) + h);
        return;
    }
    std::vector<std::pair<double, double>> pts;
    pts.reserve(8);
    // The four pen corners at each end; the hull drops those that fall inside the slanted outline.
    for (PixPoint p : {a, b}) {
        pts.push_back({double(p.x), double(p.y)});
        pts.push_back({double(p.x + w), double(p.y)});
        pts.push_back({double(p.x), double(p.y + h)});
        pts.push_back({double(p.x + w), double(p.y + h)});
    }
    auto hp = convexHull(std::move(pts));
    if (hp.empty()) return;
    cairo_move_to(c, hp[0].first, hp[0].second);
    for (size_t i = 1; i < hp.size(); ++i) cairo_line_to(c, hp[i].first, hp[i].second);
    cairo_close_path(c);
}

// The smoothed coverage of a stroke from (0, 0) clipped to whole pixels whose
// centres the clip polygon encloses, drawn as the port draws it directly.
const StrokeMask& strokeMask(const StrokeKey& key) {
    // The reference returned points into the map and holds until the cache is cleared, which the
    // next call with a new shape may do when the cache is full.
    auto it = t_strokes.masks.find(key);
    if (it != t_strokes.masks.end()) return it->second;
    if (t_strokes.masks.size() >= kMaxKeptStrokes) t_strokes.clear();
    StrokeMask m;
    // The mask's top-left, seen from the line's start. For a run of (-5, 3) and a pen of 1 by 1
    // this is (-5, 0) and the mask is 6 by 4; the line then goes from (5, 0) to (0, 3) inside it.
    const int left = std::min(0, key.dx), top = std::min(0, key.dy);
    const int w = std::abs(key.dx) + key.w, h = std::abs(key.dy) + key.h;
    if (w > 0 && h > 0 && w < 8192 && h < 8192) {
        m.ox = left;
        m.oy = top;
        m.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* c = cairo_create(m.mask);
        std::vector<PixPoint> clip = key.clip;
        for (PixPoint& p : clip) p = {p.x - left, p.y - top};
        // Cairo takes smoothing and fill rule at the moment of clipping, so the clip is cut on
        // whole pixels, even-odd, before both are switched for the stroke itself.
        cairo_set_antialias(c, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_new_path(c);
        polyPath(c, clip);
        cairo_clip(c);
        cairo_new_path(c);
        strokePath(c, {-left, -top}, {key.dx - left, key.dy - top}, key.w, key.h);
        cairo_set_antialias(c, CAIRO_ANTIALIAS_GRAY);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        // The surface stores only alpha, so the colour does not matter; an opaque source leaves
        // plain coverage, and penLine brings the colour.
        cairo_set_source_rgb(c, 0, 0, 0);
        cairo_fill(c);
        cairo_destroy(c);
        cairo_surface_flush(m.mask);
    }
    // The map takes over the surface with this copy of the pointer.
    return t_strokes.masks.emplace(key, m).first->second;
}

// One switch shared by the ports of all threads, hence atomic, unlike the stroke cache.
std::atomic<bool> s_antiAliasing{true};

} // namespace

// Convex hull of points (monotone chain), counter-clockwise.
std::vector<std::pair<double, double>> convexHull(std::vector<std::pair<double, double>> p) {
    // Sorted by x and then y, as the two passes below require. Fewer than three distinct points
    // come back as they are, sorted and without duplicates.
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<std::pair<double, double>> h(2 * p.size());
    // Positive when the turn from o through a to b is counter-clockwise in axes with y upwards.
    // The loops drop the middle point at zero or below, so points along a straight edge are left
    // out too.
    auto cross = [](auto o, auto a, auto b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    // First pass, left to right, builds one side of the hull; a point that makes the wrong turn
    // removes those before it until the turn is right.
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Second pass, right to left, builds the other side. `t` keeps it from removing points of the
    // finished first side.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is dropped: the corners
    // of a square leave k at 5 and a hull of 4.
    h.resize(k - 1);
    return h;
}

bool Pattern::isSolid() const { return *this == kBlackPat; }
bool Pattern::isEmpty() const { return *this == kWhitePat; }

// An id that is not listed gives the black pattern, not an error, so a caller cannot tell it from
// a real black.
Pattern getPattern(int id) {
    if (id == 20000) return kGuideLightPat;
    if (id == 20001) return kGuideDarkPat;
    return kBlackPat;
}

uint16_t greyLevel(const RGBColor& c) {
    // The weights add up to 1, so equal channels keep their value. A red of 65535 alone gives
    // 19594.97, rounded to 19595.
    double g = 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
    return uint16_t(std::clamp(std::lround(g), 0L, 65535L));
}

// The pointers lead into `ops`: they hold only while the picture lives and its list is not
// changed.
std::vector<const PicOp*> Picture::find(PicOp::Kind kind) const {
    std::vector<const PicOp*> out;
    for (const auto& op : ops)
        if (op.kind == kind) out.push_back(&op);
    return out;
}

// Like find, but for comments of one kind; the pointers are bound to the picture in the same way.
std::vector<const PicOp*> Picture::comments(int16_t kind) const {
    std::vector<const PicOp*> out;
    for (const auto& op : ops)
        if (op.kind == PicOp::Comment && op.commentKind == kind) out.push_back(&op);
    return out;
}

// Right and bottom are the largest coordinates themselves, not one beyond: points (0, 0) and (4,
// 3) give a width of 4, and a single point gives a width of 0.
PixelRect Polygon::bounds() const {
    if (points.empty()) return {};
    PixelRect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const auto& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

GrafPort::GrafPort() { textFont.mode = kSrcOr; }

GrafPort::GrafPort(Surface* surface) : Port(surface) { textFont.mode = kSrcOr; }

GrafPort::~GrafPort() {
    if (m_cr) cairo_destroy(m_cr);
    // A destroyed port must not stay the current one, or currentGrafPort would hand out a dangling
    // pointer.
    if (currentPort() == this) setCurrentPort(nullptr);
}

// The context is bound to the old surface, so it goes, and cr() makes a new one at the next
// drawing. Pen, colours and font live in the port and outlast the change; anything a caller set on
// the old context does not.
void GrafPort::attach(Surface* s) {
    if (m_cr) cairo_destroy(m_cr);
    m_cr = nullptr;
    setSurface(s);
}

// Null when the port has no surface, which drawing methods take as a sign to draw nothing. The
// port owns the context, so callers must not destroy it.
cairo_t* GrafPort::cr() {
    if (!surface()) return nullptr;
    if (!m_cr) {
        m_cr = cairo_create(surface()->cairoSurface());
        // cairo_create does not return null on failure but a context in an error state, so the
        // status has to be asked.
        if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
            cairo_destroy(m_cr);
            m_cr = nullptr;
            throw std::bad_alloc();
        }
        // Unsmoothed is the resting state of the context, on which clips and erasing rely;
        // fillPath turns smoothing on for its own fill, within its caller's saved state.
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    }
    return m_cr;
}

// ---- pen ----

void GrafPort::penNormal() {
    // The pen's place is not reset, only its size, mode and pattern.
    m_pen.size = {1, 1};
    m_pen.mode = kPatCopy;
    m_pen.pattern = kBlackPat;
}
// Negative sizes become 0, and a pen with a 0 in either direction draws no lines or frames.
void GrafPort::penSize(int w, int h) { m_pen.size = {std::max(0, w), std::max(0, h)}; }
void GrafPort::penMode(int mode) { m_pen.mode = int16_t(mode); }
void GrafPort::penPat(const Pattern& p) { m_pen.pattern = p; }

void GrafPort::moveTo(int x, int y) {
    // In an open polygon a move adds a corner just as a line does, since a polygon is one single
    // run of points.
    if (m_polyOpen) {
        m_poly.points.push_back({x, y});
    } else if (m_rgnOpen) {
        // A path with only its starting point is reused, so repeated moves leave no stray points:
        // moves to (0, 0) and (5, 5) and a line to (9, 5) give one path from (5, 5) to (9, 5).
        if (m_rgnPaths.empty() || m_rgnPaths.back().size() > 1)
            m_rgnPaths.push_back({});
        else
            m_rgnPaths.back().clear();
        m_rgnPaths.back().push_back({x, y});
    }
    m_pen.loc = {x, y};
}

void GrafPort::move(int dx, int dy) { moveTo(m_pen.loc.x + dx, m_pen.loc.y + dy); }

void GrafPort::lineTo(int x, int y) {
    PixPoint a = m_pen.loc, b{x, y};
    // The pen moves on even when the line is only gathered, so relative moves and lines keep
    // working in an open polygon or region.
    m_pen.loc = b;
    if (m_polyOpen) {
        // Without a move beforehand, the polygon starts where the pen stood.
        if (m_poly.points.empty()) m_poly.points.push_back(a);
        m_poly.points.push_back(b);
        return;
    }
    if (m_rgnOpen) {
        if (m_rgnPaths.empty()) m_rgnPaths.push_back({a});
        m_rgnPaths.back().push_back(b);
        return;
    }
    PicOp op = makeOp(PicOp::Line);
    op.a = a;
    op.b = b;
    record(std::move(op));
    penLine(a, b);
}

void GrafPort::line(int dx, int dy) { lineTo(m_pen.loc.x + dx, m_pen.loc.y + dy); }

// Draws without recording: lineTo records its own op first, and framePoly one op for the whole
// outline.
void GrafPort::penLine(PixPoint a, PixPoint b) {
    if (!penVisible() || m_pen.size.x <= 0 || m_pen.size.y <= 0) return;
    cairo_t* c = cr();
    if (!c) return;
    int w = m_pen.size.x, h = m_pen.size.y;
    cairo_save(c);
    // The kept mask fits only a stroke of one colour laid over what is there. Xor, the inverted
    // modes and patterns need fillPath, a clip region is not part of the key, and masks are made
    // smoothed, so those cases take the general way below.
    if (m_clipPolygon.size() > 2 && !m_clip && t_strokes.enabled && s_antiAliasing && m_pen.mode >= kPatCopy &&
        m_pen.mode <= kPatBic && m_pen.mode != kPatXor && m_pen.pattern.isSolid() &&
        cairo_surface_get_type(cairo_get_target(c)) == CAIRO_SURFACE_TYPE_IMAGE) {
        // A smoothed solid stroke under a clip polygon on pixels (a vector
        // surface keeps its outlines): its kept coverage.
        StrokeKey key{w, h, b.x - a.x, b.y - a.y, m_clipPolygon};
        // Measured from the line's start, so the same stroke elsewhere finds the same entry: for a
        // start at (100, 50), the clip point (103, 48) becomes (3, -2).
        for (PixPoint& p : key.clip) p = {p.x - a.x, p.y - a.y};
        const StrokeMask& m = strokeMask(key);
        if (m.mask) {
            cairo_set_operator(c, CAIRO_OPERATOR_OVER);
            // The same choice of colour fillPath makes for a solid pattern. No applyClip is needed
            // here, as the clip polygon is already cut into the mask.
            setColour(c, m_pen.mode == kPatBic ? backColor : foreColor);
            touchRect(c, a.x + m.ox, a.y + m.oy, cairo_image_surface_get_width(m.mask),
                      cairo_image_surface_get_height(m.mask));
            cairo_mask_surface(c, m.mask, a.x + m.ox, a.y + m.oy);
        }
        cairo_restore(c);
        return;
    }
    // The clip comes before the outline because applyClip replaces the current path.
    applyClip(c);
    cairo_new_path(c);
    strokePath(c, a, b, w, h);
    fillPath(c, m_pen.mode, m_pen.pattern, false);
    cairo_restore(c);
}

// ---- the areas drawn while they are gathered ----

void GrafPort::touchDevice(cairo_t* c, double x0, double y0, double x1, double y1) {
    // Callers check that `m_touched` is set. The box is first cut to the clip, in user space, so
    // only what can really change is noted.
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(c, &cx0, &cy0, &cx1, &cy1);
    x0 = std::max(x0, cx0);
    y0 = std::max(y0, cy0);
    x1 = std::min(x1, cx1);
    y1 = std::min(y1, cy1);
    // Put as a negation so that a value that is not a number is turned away along with an empty
    // box.
    if (!(x1 > x0 && y1 > y0)) return;
    // The corners in device space, and a pixel more on every side for smoothed edges.
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    // All four corners are followed, as a transform that turns would move the extremes to other
    // corners. With no transform, 10.2 to 20.5 is noted as 9 to 22.
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(c, &xs[i], &ys[i]);
        l = std::min(l, xs[i]);
        t = std::min(t, ys[i]);
        r = std::max(r, xs[i]);
        b = std::max(b, ys[i]);
    }
    // Converting a double beyond the range of int is undefined; the limit also leaves room for the
    // extra pixel.
    auto clampInt = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    m_touched->push_back({clampInt(std::floor(l)) - 1, clampInt(std::floor(t)) - 1, clampInt(std::ceil(r)) + 1,
                          clampInt(std::ceil(b)) + 1});
}

void GrafPort::touchPath(cairo_t* c) {
    // Must run before the fill, since cairo_fill empties the path it measures.
    if (!m_touched) return;
    double x0, y0, x1, y1;
    cairo_fill_extents(c, &x0, &y0, &x1, &y1);
    touchDevice(c, x0, y0, x1, y1);
}

void GrafPort::touchRect(cairo_t* c, double x, double y, double w, double h) {
    if (m_touched) touchDevice(c, x, y, x + w, y + h);
}

void GrafPort::touchClip(cairo_t* c) {
    // A box far larger than any surface, which touchDevice cuts down to the clip.
    if (m_touched) touchDevice(c, -1e9, -1e9, 1e9, 1e9);
}

void GrafPort::setClippedStrokeCache(bool on) {
    // Acts on the calling thread's cache only; switching off also frees its masks.
    t_strokes.enabled = on;
    if (!on) t_strokes.clear();
}

// ---- filling ----

void GrafPort::applyClip(cairo_t* c) {
    // Cairo can only narrow a clip, so the region and the polygon both hold, and the caller must
    // save before and restore after. A region without rectangles leaves an empty path, which shuts
    // out everything.
    if (m_clip) {
        cairo_new_path(c);
        for (const PixelRect& r : m_clip->rects()) cairo_rectangle(c, r.left, r.top, r.width(), r.height());
        cairo_clip(c);
    }
    // Fewer than three points enclose nothing and count as no clip polygon.
    if (m_clipPolygon.size() > 2) {
        // Whole pixels whose centres the outline encloses, as closeRgn samples them.
        const cairo_antialias_t aa = cairo_get_antialias(c);
        const cairo_fill_rule_t rule = cairo_get_fill_rule(c);
        cairo_new_path(c);
        polyPath(c, m_clipPolygon);
        cairo_set_antialias(c, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(c);
        // Smoothing and fill rule go back to what they were, so that the clip does not alter how
        // the shape itself is filled.
        cairo_set_antialias(c, aa);
        cairo_set_fill_rule(c, rule);
    }
}

void GrafPort::setAntiAliasing(bool on) { s_antiAliasing = on; }
bool GrafPort::antiAliasing() { return s_antiAliasing; }

void GrafPort::fillPath(cairo_t* c, int mode, const Pattern& pat, bool evenOdd) {
    // Noted first, while the path is still there.
    touchPath(c);
    cairo_set_fill_rule(c, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    bool inverse = mode >= kNotPatCopy && mode <= kNotPatBic;
    // The low two bits pick the basic action: 0 copy, 2 invert, 3 paint in the background colour,
    // 1 paint in the foreground colour. Highlighting is treated as inverting.
    int base = (mode == kHilite) ? 2 : (mode & 3);
    // The callers save and restore the state around a fill.
    cairo_set_antialias(c, s_antiAliasing && base != 2 ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    Pattern p = pat;
    // Flipped before the tests below, so an inverted black pattern counts as empty and an inverted
    // white one as solid. A row of 0xF0 becomes 0x0F.
    if (inverse)
        for (auto& b : p.bits) b = uint8_t(~b);
    if (p.isEmpty()) {
        if (base == 0) { // copy: the pattern's zero bits are the background colour
            cairo_set_operator(c, CAIRO_OPERATOR_OVER);
            setColour(c, backColor);
            cairo_fill(c);
        }
        // Modes other than copy have nothing to draw with an empty pattern, but the path must
        // still be dropped, as a fill would have done.
        cairo_new_path(c);
        return;
    }
    auto setSource = [&] {
        switch (base) {
        case 2: setInvert(c); break;
        case 3:
            cairo_set_operator(c, CAIRO_OPERATOR_OVER);
            setColour(c, backColor);
            break;
        default:
            cairo_set_operator(c, CAIRO_OPERATOR_OVER);
            setColour(c, foreColor);
            break;
        }
    };
    if (p.isSolid()) {
        // With every bit set, copy shows no background, so one fill is enough.
        setSource();
        cairo_fill(c);
        cairo_set_operator(c, CAIRO_OPERATOR_OVER);
        return;
    }
    // Copy paints the whole shape in the background colour first and keeps the path; the mask then
    // adds the foreground at the set bits only.
    if (base == 0) {
        cairo_set_operator(c, CAIRO_OPERATOR_OVER);
        setColour(c, backColor);
        cairo_fill_preserve(c);
    }
    cairo_save(c);
    // A mask covers the whole clip, so the shape becomes the clip. The save and restore keep that
    // from outlasting this fill.
    cairo_clip(c);
    setSource();
    cairo_surface_t* m = patternMask(p, false);
    cairo_pattern_t* mp = cairo_pattern_create_for_surface(m);
    // The tile repeats from the origin of user space, not from the shape's corner, so patterns of
    // neighbouring shapes line up.
    cairo_pattern_set_extend(mp, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(mp, CAIRO_FILTER_NEAREST);
    cairo_mask(c, mp);
    cairo_pattern_destroy(mp);
    cairo_surface_destroy(m);
    cairo_restore(c);
}

void GrafPort::drawShape(Fill how, const Pattern& pat, bool evenOdd, void (*build)(cairo_t*, const void*),
                         const void* ctx) {
    // Only frames depend on a visible pen with a size; the other ways of filling go on without
    // one.
    if (how == Fill::Frame && (!penVisible() || m_pen.size.x <= 0 || m_pen.size.y <= 0)) return;
    cairo_t* c = cr();
    if (!c) return;
    // The save also covers what `build` does to the context: arcShape sets a clip of its own.
    // `ctx` is used only during this call, so callers may pass the address of a local.
    cairo_save(c);
    applyClip(c);
    cairo_new_path(c);
    build(c, ctx);
    // Erase and invert fill directly below, so their area is noted here; the other cases leave it
    // to fillPath.
    if (how == Fill::Erase || how == Fill::Invert) touchPath(c);
    switch (how) {
    case Fill::Frame:
    case Fill::Paint: fillPath(c, m_pen.mode, m_pen.pattern, evenOdd); break;
    case Fill::Erase:
        cairo_set_fill_rule(c, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        setColour(c, backColor);
        cairo_fill(c);
        break;
    case Fill::Invert:
        cairo_set_fill_rule(c, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setInvert(c);
        cairo_fill(c);
        break;
    // A pattern fill is always a copy with the given pattern; the pen's mode and pattern play no
    // part.
    case Fill::FillPat: fillPath(c, kPatCopy, pat, evenOdd); break;
    }
    cairo_restore(c);
}

PicOp GrafPort::makeOp(PicOp::Kind k) const {
    PicOp op;
    op.kind = k;
    op.penSize = m_pen.size;
    op.penMode = m_pen.mode;
    op.pattern = m_pen.pattern;
    op.fore = foreColor;
    op.back = backColor;
    op.family = textFont.family;
    op.face = textFont.face;
    op.size = textFont.size;
    op.textMode = textFont.mode;
    // The clip is copied only while a picture is open, which spares ordinary drawing the copying
    // of rectangles and points.
    if (m_picture) {
        if (m_clip) {
            op.clipped = true;
            op.clip = m_clip->rects();
        }
        if (m_clipPolygon.size() > 2) op.clipPolygon = m_clipPolygon;
    }
    return op;
}

void GrafPort::record(PicOp op) {
    if (m_picture) m_picture->ops.push_back(std::move(op));
}

// ---- rectangles and friends ----

namespace {
// Carries the measures of one shape through drawShape's untyped pointer. `start` and `arc` are
// angles for arcs, but frameRoundRect puts the pen's width and height there.
struct RectCtx {
    PixelRect r;
    PixelRect in;
    int ow, oh;
    int start, arc;
};
} // namespace

void GrafPort::frameRect(const PixelRect& r) {
    // In an open region the outline is gathered as a closed run of corners, neither recorded nor
    // drawn.
    if (m_rgnOpen) {
        m_rgnPaths.push_back({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
        return;
    }
    PicOp op = makeOp(PicOp::FrameRect);
    op.r = r;
    record(std::move(op));
    // The frame lies inside `r`: with the even-odd rule the inner rectangle is cut out of the
    // outer one. A 10 by 10 rectangle at (0, 0) with a pen of 2 by 1 leaves a hole from (2, 1) to
    // (8, 9).
    RectCtx ctx{r, inset(r, m_pen.size.x, m_pen.size.y), 0, 0, 0, 0};
    drawShape(
        Fill::Frame, kBlackPat, true,
        [](cairo_t* c, const void* p) {
            auto* x = static_cast<const RectCtx*>(p);
            rectPath(c, x->r);
            rectPath(c, x->in);
        },
        &ctx);
}

// Each use defines a method that records its op and then fills the path PATH builds from the
// rectangle. The lambda captures nothing, as drawShape takes a plain function pointer.
#define QN_SIMPLE_RECT_OP(NAME, KIND, HOW, PATH)                                                                       \
    void GrafPort::NAME(const PixelRect& r) {                                                                          \
        PicOp op = makeOp(PicOp::KIND);                                                                                \
        op.r = r;                                                                                                      \
        record(std::move(op));                                                                                         \
        drawShape(                                                                                                     \
            Fill::HOW, kBlackPat, false,                                                                               \
            [](cairo_t* c, const void* p) { PATH(c, *static_cast<const PixelRect*>(p)); }, &r);                        \
    }

QN_SIMPLE_RECT_OP(paintRect, PaintRect, Paint, rectPath)
QN_SIMPLE_RECT_OP(invertRect, InvertRect, Invert, rectPath)
QN_SIMPLE_RECT_OP(paintOval, PaintOval, Paint, ovalPath)
QN_SIMPLE_RECT_OP(eraseOval, EraseOval, Erase, ovalPath)
#undef QN_SIMPLE_RECT_OP

void GrafPort::eraseRect(const PixelRect& r) {
    PicOp op = makeOp(PicOp::EraseRect);
    op.r = r;
    record(std::move(op));
    // Recorded before the direct way is tried, so the picture holds the op whichever way the
    // erasing is done.
    if (eraseDirect(r)) return;
    drawShape(
        Fill::Erase, kBlackPat, false,
        [](cairo_t* c, const void* p) { rectPath(c, *static_cast<const PixelRect*>(p)); }, &r);
}

void GrafPort::fillRect(const PixelRect& r, const Pattern& p) {
    PicOp op = makeOp(PicOp::FillRect);
    op.r = r;
    // Replaces the pen's pattern that makeOp stored, since drawPicture fills with the op's own
    // pattern.
    op.pattern = p;
    record(std::move(op));
    drawShape(
        Fill::FillPat, p, false, [](cairo_t* c, const void* x) { rectPath(c, *static_cast<const PixelRect*>(x)); }, &r);
}

void GrafPort::frameOval(const PixelRect& r) {
    if (m_rgnOpen) {
        // Kept in a list of its own, as an oval is not a run of points like the other outlines of
        // a region.
        m_rgnOvals.push_back(r);
        return;
    }
    PicOp op = makeOp(PicOp::FrameOval);
    op.r = r;
    record(std::move(op));
    RectCtx ctx{r, inset(r, m_pen.size.x, m_pen.size.y), 0, 0, 0, 0};
    drawShape(
        Fill::Frame, kBlackPat, true,
        [](cairo_t* c, const void* p) {
            auto* x = static_cast<const RectCtx*>(p);
            ovalPath(c, x->r);
            ovalPath(c, x->in);
        },
        &ctx);
}

void GrafPort::fillOval(const PixelRect& r, const Pattern& p) {
    PicOp op = makeOp(PicOp::FillOval);
    op.r = r;
    op.pattern = p;
    record(std::move(op));
    drawShape(
        Fill::FillPat, p, false, [](cairo_t* c, const void* x) { ovalPath(c, *static_cast<const PixelRect*>(x)); }, &r);
}

void GrafPort::frameRoundRect(const PixelRect& r, int ow, int oh) {
    PicOp op = makeOp(PicOp::FrameRoundRect);
    op.r = r;
    op.ovalW = ow;
    op.ovalH = oh;
    record(std::move(op));
    int pw = m_pen.size.x, ph = m_pen.size.y;
    RectCtx ctx{r, inset(r, pw, ph), ow, oh, pw, ph};
    drawShape(
        Fill::Frame, kBlackPat, true,
        [](cairo_t* c, const void* p) {
            auto* x = static_cast<const RectCtx*>(p);
            roundRectPath(c, x->r, x->ow, x->oh);
            // The inner corner ovals shrink by the pen on both sides to keep the band even: an
            // oval 16 wide with a pen 2 wide gives 12, so a radius of 8 becomes 6. Where that
            // falls to 0 or below, the inner corner is square.
            roundRectPath(c, x->in, x->ow - 2 * x->start, x->oh - 2 * x->arc);
        },
        &ctx);
}

void GrafPort::paintRoundRect(const PixelRect& r, int ow, int oh) {
    PicOp op = makeOp(PicOp::PaintRoundRect);
    op.r = r;
    op.ovalW = ow;
    op.ovalH = oh;
    record(std::move(op));
    RectCtx ctx{r, r, ow, oh, 0, 0};
    drawShape(
        Fill::Paint, kBlackPat, false,
        [](cairo_t* c, const void* p) {
            auto* x = static_cast<const RectCtx*>(p);
            roundRectPath(c, x->r, x->ow, x->oh);
        },
        &ctx);
}

void GrafPort::fillRoundRect(const PixelRect& r, int ow, int oh, const Pattern& pat) {
    PicOp op = makeOp(PicOp::FillRoundRect);
    op.r = r;
    op.ovalW = ow;
    op.ovalH = oh;
    op.pattern = pat;
    record(std::move(op));
    RectCtx ctx{r, r, ow, oh, 0, 0};
    drawShape(
        Fill::FillPat, pat, false,
        [](cairo_t* c, const void* p) {
            auto* x = static_cast<const RectCtx*>(p);
            roundRectPath(c, x->r, x->ow, x->oh);
        },
        &ctx);
}

namespace {
void arcShape(cairo_t* c, const RectCtx& x, bool ring) {
    // Clip to the wedge, then lay down the oval (or the ring of a framed arc).
    cairo_new_path(c);
    // This clip narrows the port's own and lasts until drawShape restores. It also limits the
    // noted area to the wedge's part of the oval.
    wedgePath(c, x.r, x.start, x.arc);
    cairo_clip(c);
    cairo_new_path(c);
    ovalPath(c, x.r);
    if (ring) ovalPath(c, x.in);
}
} // namespace

void GrafPort::frameArc(const PixelRect& r, int start, int arc) {
    PicOp op = makeOp(PicOp::FrameArc);
    op.r = r;
    op.startAngle = start;
    op.arcAngle = arc;
    record(std::move(op));
    RectCtx ctx{r, inset(r, m_pen.size.x, m_pen.size.y), 0, 0, start, arc};
    drawShape(
        Fill::Frame, kBlackPat, true,
        [](cairo_t* c, const void* p) { arcShape(c, *static_cast<const RectCtx*>(p), true); }, &ctx);
}

void GrafPort::paintArc(const PixelRect& r, int start, int arc) {
    solidArc(PicOp::PaintArc, Fill::Paint, r, start, arc);
}

void GrafPort::eraseArc(const PixelRect& r, int start, int arc) {
    solidArc(PicOp::EraseArc, Fill::Erase, r, start, arc);
}

// Painting and erasing an arc differ only in the recorded kind and the way of filling; neither
// needs the inner oval.
void GrafPort::solidArc(PicOp::Kind kind, Fill how, const PixelRect& r, int start, int arc) {
    PicOp op = makeOp(kind);
    op.r = r;
    op.startAngle = start;
    op.arcAngle = arc;
    record(std::move(op));
    RectCtx ctx{r, r, 0, 0, start, arc};
    drawShape(
        how, kBlackPat, false, [](cairo_t* c, const void* p) { arcShape(c, *static_cast<const RectCtx*>(p), false); },
        &ctx);
}

// ---- polygons ----

void GrafPort::openPoly() {
    m_polyOpen = true;
    // Points left from a polygon that was never closed are dropped.
    m_poly.points.clear();
}

Polygon GrafPort::closePoly() {
    m_polyOpen = false;
    Polygon p = std::move(m_poly);
    // A moved-from polygon has no promised content, so it is set to empty for the next use.
    m_poly = {};
    return p;
}

void GrafPort::framePoly(const Polygon& p) {
    PicOp op = makeOp(PicOp::FramePoly);
    op.points = p.points;
    record(std::move(op));
    // n points give n - 1 strokes, with none from the last point back to the first; a closed frame
    // needs its starting point repeated at the end.
    for (size_t i = 1; i < p.points.size(); ++i) penLine(p.points[i - 1], p.points[i]);
}

void GrafPort::paintPoly(const Polygon& p) {
    PicOp op = makeOp(PicOp::PaintPoly);
    op.points = p.points;
    record(std::move(op));
    drawShape(
        Fill::Paint, kBlackPat, false,
        [](cairo_t* c, const void* x) { polyPath(c, static_cast<const Polygon*>(x)->points); }, &p);
}

void GrafPort::fillPoly(const Polygon& p, const Pattern& pat) {
    PicOp op = makeOp(PicOp::FillPoly);
    op.points = p.points;
    op.pattern = pat;
    record(std::move(op));
    drawShape(
        Fill::FillPat, pat, false,
        [](cairo_t* c, const void* x) { polyPath(c, static_cast<const Polygon*>(x)->points); }, &p);
}

// ---- pixels ----

void GrafPort::copyBits(const Surface& src, const PixelRect& from, const PixelRect& to, int mode) {
    PicOp op = makeOp(PicOp::CopyBits);
    // Only the target rectangle is recorded, and even when nothing is drawn; the replay skips the
    // op.
    op.r = to;
    record(std::move(op));
    cairo_t* c = cr();
    if (!c || from.isEmpty() || to.isEmpty()) return;
    // Drawing still pending on the source has to reach its pixels before they are read.
    cairo_surface_flush(src.cairoSurface());
    cairo_save(c);
    applyClip(c);
    cairo_new_path(c);
    cairo_rectangle(c, to.left, to.top, to.width(), to.height());
    cairo_clip(c);
    touchClip(c);
    // Taken after the clip, so the clip is in port coordinates while the source is scaled. Copying
    // 10 pixels to a width of 20 gives 2, and the source pixel at `from.left` lands on `to.left`.
    double sx = double(to.width()) / from.width(), sy = double(to.height()) / from.height();
    cairo_translate(c, to.left, to.top);
    cairo_scale(c, sx, sy);
    cairo_set_source_surface(c, src.cairoSurface(), -from.left, -from.top);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
    switch (mode) {
    // Darken keeps the lower value of each colour channel, so black ink stays and white paper lets
    // the target through. Difference inverts the target where the source is white. Any other mode
    // replaces the target.
    case kSrcOr: cairo_set_operator(c, CAIRO_OPERATOR_DARKEN); break;
    case kSrcXor: cairo_set_operator(c, CAIRO_OPERATOR_DIFFERENCE); break;
    default: cairo_set_operator(c, CAIRO_OPERATOR_SOURCE); break;
    }
    cairo_paint(c);
    cairo_restore(c);
    cairo_surface_flush(surface()->cairoSurface());
}

// ---- pictures ----

void GrafPort::openPicture(const PixelRect& frame) {
    // A picture still open is discarded with its ops. Drawing goes on as usual while the new one
    // records.
    m_picture = std::make_unique<Picture>();
    m_picture->frame = frame;
}

// Moving the pointer out leaves it null, which is what stops the recording. Null is returned when
// no picture was open.
std::unique_ptr<Picture> GrafPort::closePicture() { return std::move(m_picture); }

// Leaves no mark on the surface, and has no effect at all unless a picture is open.
void GrafPort::picComment(int16_t kind, const std::vector<uint8_t>& data) {
    PicOp op = makeOp(PicOp::Comment);
    op.commentKind = kind;
    op.data = data;
    record(std::move(op));
}

void GrafPort::drawPicture(const Picture& pic, const PixelRect& dst) {
    // The picture is moved, not scaled: only the top-left of `dst` counts. A frame with left 10
    // drawn at left 100 shifts everything by 90.
    int dx = dst.left - pic.frame.left, dy = dst.top - pic.frame.top;
    // Each op below overwrites pen, colours and font, and lines and text move the pen, so all of
    // it is kept here and put back at the end.
    PenState savedPen = m_pen;
    RGBColor savedFore = foreColor, savedBack = backColor;
    TextFont savedFont = textFont;
    auto mv = [&](PixelRect r) { return PixelRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; };
    auto mvPts = [&](const std::vector<PixPoint>& pts) {
        Polygon p;
        for (auto q : pts) p.points.push_back({q.x + dx, q.y + dy});
        return p;
    };
    auto mvRgn = [&](const std::vector<PixelRect>& rs) {
        Region r;
        for (const auto& x : rs) r.unite(mv(x));
        return r;
    };
    for (const PicOp& op : pic.ops) {
        m_pen.size = op.penSize;
        m_pen.mode = op.penMode;
        m_pen.pattern = op.pattern;
        foreColor = op.fore;
        backColor = op.back;
        textFont = {op.family, op.face, op.size, op.textMode};
        switch (op.kind) {
        case PicOp::Line:
            moveTo(op.a.x + dx, op.a.y + dy);
            lineTo(op.b.x + dx, op.b.y + dy);
            break;
        case PicOp::FrameRect: frameRect(mv(op.r)); break;
        case PicOp::PaintRect: paintRect(mv(op.r)); break;
        case PicOp::EraseRect: eraseRect(mv(op.r)); break;
        case PicOp::InvertRect: invertRect(mv(op.r)); break;
        case PicOp::FillRect: fillRect(mv(op.r), op.pattern); break;
        case PicOp::FrameOval: frameOval(mv(op.r)); break;
        case PicOp::PaintOval: paintOval(mv(op.r)); break;
        case PicOp::EraseOval: eraseOval(mv(op.r)); break;
        case PicOp::FillOval: fillOval(mv(op.r), op.pattern); break;
        case PicOp::FrameRoundRect: frameRoundRect(mv(op.r), op.ovalW, op.ovalH); break;
        case PicOp::PaintRoundRect: paintRoundRect(mv(op.r), op.ovalW, op.ovalH); break;
        case PicOp::FillRoundRect: fillRoundRect(mv(op.r), op.ovalW, op.ovalH, op.pattern); break;
        case PicOp::FrameArc: frameArc(mv(op.r), op.startAngle, op.arcAngle); break;
        case PicOp::PaintArc: paintArc(mv(op.r), op.startAngle, op.arcAngle); break;
        case PicOp::EraseArc: eraseArc(mv(op.r), op.startAngle, op.arcAngle); break;
        case PicOp::FramePoly: framePoly(mvPts(op.points)); break;
        case PicOp::PaintPoly: paintPoly(mvPts(op.points)); break;
        case PicOp::FillPoly: fillPoly(mvPts(op.points), op.pattern); break;
        case PicOp::FrameRgn: frameRgn(mvRgn(op.rects)); break;
        case PicOp::PaintRgn: paintRgn(mvRgn(op.rects)); break;
        case PicOp::EraseRgn: eraseRgn(mvRgn(op.rects)); break;
        case PicOp::InvertRgn: invertRgn(mvRgn(op.rects)); break;
        case PicOp::FillRgn: fillRgn(mvRgn(op.rects), op.pattern); break;
        case PicOp::Text:
            moveTo(op.a.x + dx, op.a.y + dy);
            // A text op with comment kind 2 and two bytes is one two-byte character, high byte
            // first: 0x81 and 0x40 give 0x8140. The casts keep a signed char from spreading its
            // sign into the high bits.
            if (op.commentKind == 2 && op.text.size() == 2)
                drawTwoByte(uint16_t((uint8_t(op.text[0]) << 8) | uint8_t(op.text[1])));
            else
                drawText(op.text.data(), int(op.text.size()));
            break;
        case PicOp::ScaledText:
            moveTo(op.a.x + dx, op.a.y + dy);
            stdText(op.text.data(), int(op.text.size()), op.numer, op.denom);
            break;
        case PicOp::Comment: picComment(op.commentKind, op.data); break;
        case PicOp::CopyBits: break; // pixels are not kept in pictures
        }
    }
    m_pen = savedPen;
    foreColor = savedFore;
    backColor = savedBack;
    textFont = savedFont;
}

// Null when there is no current port, and also when the current one is another kind of Port.
GrafPort* currentGrafPort() { return dynamic_cast<GrafPort*>(currentPort()); }

} // namespace qn::graphics
