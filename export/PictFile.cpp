#include "export/PictFile.h"

#include "export/EmbeddedQnf.h"
#include "export/EquationPicture.h"
#include "export/PictRegion.h"
#include "export/PictureBox.h"
#include "model/CEqn.h"
#include "platform/fonts/ScaledFont.h"
#include "platform/graphics/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {
// Unit kind of the equation's margin queries: points.
constexpr char kMarginPoints = 2;
constexpr int kPointsPerInch = 72;
// The layout rates a PICT is drawn at, in per cent.
constexpr int kMinPictRate = 10;
constexpr int kMaxPictRate = 3200;
} // namespace

namespace qn::exporter {

using qn::graphics::PicOp;
using qn::graphics::PixelRect;
using qn::graphics::PixPoint;
using qn::graphics::RGBColor;

namespace {

// Picture opcodes (version 2: every opcode is a word, data padded to words).
enum Opcode : uint16_t {
    kClip = 0x0001,
    kPnSize = 0x0007,
    kPnMode = 0x0008,
    kPnPat = 0x0009,
    kFillPat = 0x000A,
    kOvSize = 0x000B,
    kVersion = 0x0011,
    kRGBFgCol = 0x001A,
    kRGBBkCol = 0x001B,
    kDefHilite = 0x001E,
    kLine = 0x0020,
    kFrameRect = 0x0030,
    kFrameRRect = 0x0040,
    kFrameOval = 0x0050,
    kFrameArc = 0x0060,
    kFramePoly = 0x0070,
    kLongComment = 0x00A1,
    kEndPic = 0x00FF,
    kHeaderOp = 0x0C00,
};
// Offsets from a frame opcode: paint, erase, invert, fill.
constexpr uint16_t kPaint = 1, kErase = 2, kInvert = 3, kFill = 4;
constexpr int kFileHeader = 512;

class PictWriter {
public:
    bool ok = true;
    std::string out;

    void word(int v) {
        if (v < std::numeric_limits<int16_t>::min() || v > 0xFFFF) ok = false;
        out += char((v >> 8) & 0xFF);
        out += char(v & 0xFF);
    }
    void coord(int v) {
        if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) ok = false;
        word(v & 0xFFFF);
    }
    void point(PixPoint p) {
        coord(p.y);
        coord(p.x);
    }
    void rect(const PixelRect& r) {
        coord(r.top);
        coord(r.left);
        coord(r.bottom);
        coord(r.right);
    }
    void pad() {
        if (out.size() % 2) out += '\0';
    }
    void colour(uint16_t op, const RGBColor& c) {
        word(op);
        word(c.red);
        word(c.green);
        word(c.blue);
    }
    void pattern(uint16_t op, const qn::graphics::Pattern& p) {
        word(op);
        out.append(reinterpret_cast<const char*>(p.bits.data()), p.bits.size());
    }
    void comment(int16_t kind, std::string_view data) {
        if (data.size() > 0x7FFF) {
            ok = false;
            return;
        }
        word(kLongComment);
        word(uint16_t(kind));
        word(int(data.size()));
        out += data;
        pad();
    }
};

// State the picture's operations set, written only when it changes.
struct State {
    PixPoint pen{-1, -1};
    int penMode = -1;
    qn::graphics::Pattern pat{}, fill{};
    bool patSet = false, fillSet = false;
    RGBColor fore{1, 2, 3}, back{1, 2, 3};
    PixPoint oval{-1, -1};
    std::string clip; // the clip region's bytes
    // The last operation's clip and the bytes made of it, kept for the next
    // operation drawn under the same clip.
    bool lastClipped = false;
    std::vector<PixelRect> lastClip;
    std::vector<PixPoint> lastPolygon;
    std::string lastBytes;
};

// Writes the clip region the operation was drawn under when it differs from
// the one in force.  Glyphs are clipped on screen only to keep the
// incremental pass's anti-aliased edges inside their node, so text is drawn
// within the frame alone.
void clip_state(PictWriter& w, State& s, const PicOp& op, const PixelRect& frame) {
    const bool glyphs = op.kind == PicOp::Text || op.kind == PicOp::ScaledText;
    std::string bytes;
    if (glyphs || (!op.clipped && op.clipPolygon.size() < 3))
        bytes = pict_region_bytes(qn::graphics::Region(frame));
    else if (!s.lastBytes.empty() && op.clipped == s.lastClipped && op.clip == s.lastClip &&
             op.clipPolygon == s.lastPolygon)
        bytes = s.lastBytes;
    else {
        bytes = pict_region_bytes(op_clip_region(op, frame));
        s.lastClipped = op.clipped;
        s.lastClip = op.clip;
        s.lastPolygon = op.clipPolygon;
        s.lastBytes = bytes;
    }
    if (bytes == s.clip) return;
    w.word(kClip);
    w.out += bytes;
    s.clip = std::move(bytes);
}

void states(PictWriter& w, State& s, const PicOp& op) {
    if (!(op.penSize == s.pen)) {
        w.word(kPnSize);
        w.point({op.penSize.x, op.penSize.y});
        s.pen = op.penSize;
    }
    if (op.penMode != s.penMode) {
        w.word(kPnMode);
        w.word(op.penMode);
        s.penMode = op.penMode;
    }
    if (!(op.fore == s.fore)) {
        w.colour(kRGBFgCol, op.fore);
        s.fore = op.fore;
    }
    if (!(op.back == s.back)) {
        w.colour(kRGBBkCol, op.back);
        s.back = op.back;
    }
}

void pen_pattern(PictWriter& w, State& s, const qn::graphics::Pattern& p) {
    if (s.patSet && s.pat == p) return;
    w.pattern(kPnPat, p);
    s.pat = p;
    s.patSet = true;
}

void fill_pattern(PictWriter& w, State& s, const qn::graphics::Pattern& p) {
    if (s.fillSet && s.fill == p) return;
    w.pattern(kFillPat, p);
    s.fill = p;
    s.fillSet = true;
}

// ---- text other programs can read ----
//
// Text goes out as the outlines of its glyphs, as painted polygons.  A reader
// draws them as the screen does whatever fonts it has (the product's fonts
// hold their symbols at codes that mean nothing elsewhere), and no text
// opcode is written that readers skip wrongly.

// Straight pieces a curve is drawn with.
constexpr int kQuadSteps = 6, kCubicSteps = 8;
// Points of one polygon (its opcode's size is a 16-bit count of bytes).
constexpr size_t kMostPolygonPoints = (0x7FFF - 10) / 4;

// A glyph's outline at (ox, oy), scaled by (sx, sy), as painted polygons:
// each outer contour with the counters it holds, joined by bridges crossed
// once each way (so that even-odd and winding fills both leave the counters
// open); overlapping outer contours (a slash over a relation) are polygons of
// their own, so that neither fill rule cuts one out of the other.
std::vector<std::vector<PixPoint>> outline_polygons(const qn::fonts::GlyphOutline& o, double ox, double oy, double sx,
                                                    double sy) {
    using Seg = qn::fonts::OutlineSegment;
    struct Contour {
        std::vector<std::pair<double, double>> pts;
        double area = 0;
    };
    std::vector<Contour> contours;
    double cx = 0, cy = 0;
    auto put = [&](double x, double y) { contours.back().pts.push_back({ox + x * sx, oy - y * sy}); };
    for (const Seg& g : o) {
        switch (g.kind) {
        case Seg::MoveTo:
            contours.emplace_back();
            put(g.x1, g.y1);
            cx = g.x1, cy = g.y1;
            break;
        case Seg::LineTo:
            if (contours.empty()) break;
            put(g.x1, g.y1);
            cx = g.x1, cy = g.y1;
            break;
        case Seg::QuadTo:
            if (contours.empty()) break;
            for (int i = 1; i <= kQuadSteps; ++i) {
                const double t = double(i) / kQuadSteps, u = 1 - t;
                put(u * u * cx + 2 * u * t * g.x1 + t * t * g.x2, u * u * cy + 2 * u * t * g.y1 + t * t * g.y2);
            }
            cx = g.x2, cy = g.y2;
            break;
        case Seg::CubicTo:
            if (contours.empty()) break;
            for (int i = 1; i <= kCubicSteps; ++i) {
                const double t = double(i) / kCubicSteps, u = 1 - t;
                put(u * u * u * cx + 3 * u * u * t * g.x1 + 3 * u * t * t * g.x2 + t * t * t * g.x3,
                    u * u * u * cy + 3 * u * u * t * g.y1 + 3 * u * t * t * g.y2 + t * t * t * g.y3);
            }
            cx = g.x3, cy = g.y3;
            break;
        case Seg::Close: break;
        }
    }
    double largest = 0;
    int outerSign = 1;
    for (Contour& c : contours) {
        for (size_t i = 0; i < c.pts.size(); ++i) {
            const auto& p = c.pts[i];
            const auto& q = c.pts[(i + 1) % c.pts.size()];
            c.area += p.first * q.second - q.first * p.second;
        }
        if (std::abs(c.area) > largest) {
            largest = std::abs(c.area);
            outerSign = c.area > 0 ? 1 : -1;
        }
    }
    auto inside = [](const std::vector<std::pair<double, double>>& poly, std::pair<double, double> pt) {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const auto& a = poly[i];
            const auto& b = poly[j];
            if ((a.second > pt.second) != (b.second > pt.second) &&
                pt.first < (b.first - a.first) * (pt.second - a.second) / (b.second - a.second) + a.first)
                in = !in;
        }
        return in;
    };
    // Each counter goes with the smallest outer contour that holds it.
    std::vector<std::vector<size_t>> held(contours.size());
    std::vector<bool> outer(contours.size());
    for (size_t i = 0; i < contours.size(); ++i)
        outer[i] = contours[i].pts.size() >= 3 && (contours[i].area > 0 ? 1 : -1) == outerSign;
    for (size_t i = 0; i < contours.size(); ++i) {
        if (outer[i] || contours[i].pts.size() < 3) continue;
        size_t best = contours.size();
        for (size_t j = 0; j < contours.size(); ++j)
            if (outer[j] && inside(contours[j].pts, contours[i].pts[0]) &&
                (best == contours.size() || std::abs(contours[j].area) < std::abs(contours[best].area)))
                best = j;
        if (best < contours.size())
            held[best].push_back(i);
        else
            outer[i] = true; // a counter no contour holds is drawn as it stands
    }
    std::vector<std::vector<PixPoint>> polys;
    for (size_t i = 0; i < contours.size(); ++i) {
        if (!outer[i]) continue;
        std::vector<PixPoint> pts;
        auto add = [&](const std::pair<double, double>& p) {
            const PixPoint q{int(std::lround(p.first)), int(std::lround(p.second))};
            if (pts.empty() || !(pts.back() == q)) pts.push_back(q);
        };
        auto contour = [&](const Contour& c) {
            for (const auto& p : c.pts) add(p);
            add(c.pts[0]);
        };
        contour(contours[i]);
        for (size_t h : held[i]) {
            contour(contours[h]);
            add(contours[i].pts[0]);
        }
        if (pts.size() >= 3 && pts.size() <= kMostPolygonPoints) polys.push_back(std::move(pts));
    }
    return polys;
}

void shape(PictWriter& w, uint16_t base, PicOp::Kind k, PicOp::Kind frame, const PixelRect& r) {
    w.word(base + uint16_t(k - frame));
    w.rect(r);
}

void polygon(PictWriter& w, uint16_t op, const std::vector<PixPoint>& pts) {
    if (pts.empty()) return;
    PixelRect b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (PixPoint p : pts) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    const size_t size = 10 + 4 * pts.size();
    if (size > 0x7FFF) {
        w.ok = false;
        return;
    }
    w.word(op);
    w.word(int(size));
    w.rect(b);
    for (PixPoint p : pts) w.point(p);
}

// A region as the rectangles it is made of.
void region_op(PictWriter& w, State& s, const PicOp& op) {
    using K = PicOp;
    const uint16_t code = op.kind == K::EraseRgn    ? kErase
                          : op.kind == K::InvertRgn ? kInvert
                          : op.kind == K::FillRgn   ? kFill
                                                    : kPaint;
    if (code == kFill)
        fill_pattern(w, s, op.pattern);
    else
        pen_pattern(w, s, op.pattern);
    std::vector<PixelRect> rects = op.rects;
    if (op.kind == K::FrameRgn) {
        // Framing paints the region less the region shrunk by the pen
        // on every side, as the port frames it.
        qn::graphics::Region region;
        for (const PixelRect& r : op.rects) region.unite(r);
        qn::graphics::Region inner(region);
        for (auto [dx, dy] : {std::pair{-op.penSize.x, 0}, std::pair{op.penSize.x, 0}, std::pair{0, -op.penSize.y},
                              std::pair{0, op.penSize.y}}) {
            qn::graphics::Region moved(region);
            moved.offset(dx, dy);
            inner.intersect(moved);
        }
        region.subtract(inner);
        rects = region.rects();
    }
    for (const PixelRect& r : rects) {
        w.word(kFrameRect + code);
        w.rect(r);
    }
}

// A text as the outlines of its glyphs, painted.
void text_op(PictWriter& w, State& s, const PicOp& op) {
    using K = PicOp;
    if (op.text.empty() || op.text.size() > 255) return;
    const double sx = op.textScaleX(), sy = op.textScaleY();
    const double size = op.textSize();
    qn::fonts::ScaledFont& sf = qn::fonts::scaledFont(op.family, uint16_t(op.face) & kDrawnFaceBits, size);
    if (op.textMode == qn::graphics::kSrcXor || sx == 0 || sy == 0) return;
    // Painted in the text's colour with a solid pen.
    if (s.penMode != qn::graphics::kPatCopy) {
        w.word(kPnMode);
        w.word(qn::graphics::kPatCopy);
        s.penMode = qn::graphics::kPatCopy;
    }
    if (op.textMode == qn::graphics::kSrcBic && !(op.back == s.fore)) {
        w.colour(kRGBFgCol, op.back);
        s.fore = op.back;
    }
    pen_pattern(w, s, qn::graphics::kBlackPat);
    auto glyph_out = [&](uint32_t glyph, double x) {
        if (!glyph) return;
        for (const std::vector<PixPoint>& pts : outline_polygons(sf.outline(glyph), x, op.a.y, sx, sy))
            polygon(w, kFramePoly + kPaint, pts);
    };
    if (op.kind == K::Text && op.commentKind == kTwoByteText && op.text.size() == 2) {
        glyph_out(sf.glyphForUnicode(char32_t((uint8_t(op.text[0]) << 8) | uint8_t(op.text[1]))), op.a.x);
    } else {
        double x = op.a.x;
        for (unsigned char ch : op.text) {
            glyph_out(sf.glyphForByte(ch), x);
            x += double(std::lround(sf.byteMetrics(ch).advance * sx));
        }
    }
}

void one(PictWriter& w, State& s, const PicOp& op, const PixelRect& frame) {
    using K = PicOp;
    switch (op.kind) {
    case K::Comment:
        w.comment(op.commentKind, std::string_view(reinterpret_cast<const char*>(op.data.data()), op.data.size()));
        return;
    case K::CopyBits: return; // pixels are not kept in pictures
    default: break;
    }
    clip_state(w, s, op, frame);
    states(w, s, op);
    switch (op.kind) {
    case K::Line:
        pen_pattern(w, s, op.pattern);
        w.word(kLine);
        w.point(op.a);
        w.point(op.b);
        break;
    case K::FrameRect:
    case K::PaintRect:
    case K::EraseRect:
    case K::InvertRect:
    case K::FillRect:
        if (op.kind == K::FillRect)
            fill_pattern(w, s, op.pattern);
        else
            pen_pattern(w, s, op.pattern);
        shape(w, kFrameRect, op.kind, K::FrameRect, op.r);
        break;
    case K::FrameOval:
    case K::PaintOval:
    case K::EraseOval:
        pen_pattern(w, s, op.pattern);
        shape(w, kFrameOval, op.kind, K::FrameOval, op.r);
        break;
    case K::FillOval:
        fill_pattern(w, s, op.pattern);
        w.word(kFrameOval + kFill);
        w.rect(op.r);
        break;
    case K::FrameRoundRect:
    case K::PaintRoundRect:
    case K::FillRoundRect: {
        if (!(s.oval == PixPoint{op.ovalW, op.ovalH})) {
            w.word(kOvSize);
            w.point({op.ovalW, op.ovalH});
            s.oval = {op.ovalW, op.ovalH};
        }
        const uint16_t code = op.kind == K::FrameRoundRect ? 0 : op.kind == K::PaintRoundRect ? kPaint : kFill;
        if (code == kFill)
            fill_pattern(w, s, op.pattern);
        else
            pen_pattern(w, s, op.pattern);
        w.word(kFrameRRect + code);
        w.rect(op.r);
        break;
    }
    case K::FrameArc:
    case K::PaintArc:
    case K::EraseArc: {
        pen_pattern(w, s, op.pattern);
        const uint16_t code = op.kind == K::FrameArc ? 0 : op.kind == K::PaintArc ? kPaint : kErase;
        w.word(kFrameArc + code);
        w.rect(op.r);
        w.word(op.startAngle & 0xFFFF);
        w.word(op.arcAngle & 0xFFFF);
        break;
    }
    case K::FramePoly:
    case K::PaintPoly:
        pen_pattern(w, s, op.pattern);
        polygon(w, op.kind == K::FramePoly ? kFramePoly : kFramePoly + kPaint, op.points);
        break;
    case K::FillPoly:
        fill_pattern(w, s, op.pattern);
        polygon(w, kFramePoly + kFill, op.points);
        break;
    case K::FrameRgn:
    case K::PaintRgn:
    case K::EraseRgn:
    case K::InvertRgn:
    case K::FillRgn: region_op(w, s, op); break;
    case K::Text:
    case K::ScaledText: text_op(w, s, op); break;
    case K::Comment:
    case K::CopyBits: break;
    }
}

ExportResult too_large_for_pict() {
    ExportResult r;
    r.error = "the picture does not fit the 16-bit coordinates of a PICT";
    r.failure = ExportFailure::TooLargeForPict;
    return r;
}

} // namespace

ExportResult pict_from_picture(const qn::graphics::Picture& pic, std::string_view webData, double dpi) {
    ExportResult r;
    // The resolution as 16.16 fixed point (within what the header holds).
    const uint32_t fixedDpi = uint32_t(std::lround(std::clamp(dpi, 1.0, 32767.0) * 65536.0));
    PictWriter w;
    w.out.assign(kFileHeader, '\0');
    w.word(0); // picture size, filled in below
    w.rect(pic.frame);
    // A frame beyond the 16-bit coordinates refuses the picture whatever it
    // holds: its drawing (as long as the equation) is not written for nothing.
    if (!w.ok) return too_large_for_pict();
    w.word(kVersion);
    w.word(0x02FF);
    w.word(kHeaderOp);
    w.word(0xFFFE); // extended version 2 header
    w.word(0);
    w.word(uint16_t(fixedDpi >> 16)); // horizontal resolution
    w.word(uint16_t(fixedDpi & 0xFFFF));
    w.word(uint16_t(fixedDpi >> 16)); // vertical resolution
    w.word(uint16_t(fixedDpi & 0xFFFF));
    w.rect(pic.frame);
    w.word(0);
    w.word(0);
    w.word(kDefHilite);
    State s;
    s.clip = pict_region_bytes(qn::graphics::Region(pic.frame));
    w.word(kClip);
    w.out += s.clip;
    for (const PicOp& op : pic.ops) one(w, s, op, pic.frame);
    if (!webData.empty()) {
        if (webData.size() + 10 <= 0x7FFF)
            w.comment(kQnfPictComment, "Quillnote" + std::string(webData) + std::string(1, '\0'));
        else
            r.warnings.push_back("the QNF data is too long for a picture comment; the PICT carries none");
    }
    w.word(kEndPic);
    if (!w.ok) return too_large_for_pict();
    const size_t size = w.out.size() - kFileHeader;
    w.out[kFileHeader] = char((size >> 8) & 0xFF);
    w.out[kFileHeader + 1] = char(size & 0xFF);
    r.data = std::move(w.out);
    return r;
}

void frame_with_margins(RecordedEquation& rec, double scale, bool minimumBoundingBox) {
    if (!rec.equation || !rec.picture) return;
    CEqn& eq = *rec.equation;
    HRect outer{}, inner{};
    eq.eq_get_all_frame(outer, inner);
    if (minimumBoundingBox) {
        // The ink box with every mark drawn (rules and bars beside the ink).
        const HRect marks = picture_marks(*rec.picture, rec.offset);
        inner = ink_with_marks(inner, &marks);
    }
    const int lm = int(eq.getBoundingBoxLeftMargin(kMarginPoints) * scale),
              tm = int(eq.getBoundingBoxTopMargin(kMarginPoints) * scale);
    const int rm = int(std::lround(eq.getBoundingBoxRightMargin(kMarginPoints) * scale)),
              bm = int(std::lround(eq.getBoundingBoxBottomMargin(kMarginPoints) * scale));
    const HRect from = minimumBoundingBox ? inner
                                          : HRect{std::min(outer.left, inner.left), outer.top,
                                                  std::max(outer.right, inner.right), outer.bottom};
    rec.picture->frame = {from.left - lm - rec.offset.x, from.top - tm - rec.offset.y, from.right + rm - rec.offset.x,
                          from.bottom + bm - rec.offset.y};
}

ExportResult ExportPict(std::string_view qnf, int rate, bool embedQnf) {
    ExportResult r;
    rate = std::clamp(rate, kMinPictRate, kMaxPictRate);
    RecordedEquation rec = record_equation(qnf, rate, false, &r.error);
    if (!rec.picture) {
        if (r.error.empty()) r.error = "the equation cannot be drawn";
        return r;
    }
    frame_with_margins(rec, rate / 100.0, false);
    const std::string web = embedQnf ? qnf_web_data(qnf) : std::string();
    return pict_from_picture(*rec.picture, web, kPointsPerInch * rate / 100.0);
}

ExportResult ExportPict(CEqn& equation, int rate, bool embedQnf) {
    return ExportPict(export_qnf_text(equation), rate, embedQnf);
}

} // namespace qn::exporter
