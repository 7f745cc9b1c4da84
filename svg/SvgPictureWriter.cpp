#include "svg/SvgPictureWriter.h"

#include "export/PictureInk.h"
#include "export/RegionOutline.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/MacRoman.h"
#include "platform/fonts/ScaledFont.h"
#include "platform/graphics/Region.h"
#include "svg/SvgGenerator.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

using qn::graphics::Pattern;
using qn::graphics::PicOp;
using qn::graphics::PixelRect;
using qn::graphics::PixPoint;
using qn::graphics::RGBColor;

namespace {

constexpr double kPerUnit = 1.0 / 32.0; // points per layout unit
constexpr double kPi = 3.14159265358979323846;
// The face bits the font layer measures and draws with.
constexpr uint16_t kDrawnFaceBits = 1 | 2 | 32 | 64 | 128;
constexpr uint16_t kBold = 1;
constexpr uint16_t kItalic = 2;
// fontconfig's weight of a bold face and slant of an italic one.
constexpr int kBoldWeight = 200;
constexpr int kItalicSlant = 100;
// The character map of a symbol font.
constexpr int kWindowsPlatform = 3;
constexpr int kSymbolEncoding = 0;
// The two-byte form of a recorded text.
constexpr int16_t kTwoByteText = 2;

// Appends a length in layout units as points with three decimals ("%.3f",
// never "-0.000"), without making a string of its own.
void put_num(std::string& d, double units) {
    const double v = units * kPerUnit;
    if (!std::isfinite(v) || std::fabs(v) >= 1e12) {
        char b[64];
        const int n = std::snprintf(b, sizeof b, "%.3f", std::isfinite(v) ? v : 0.0);
        d.append(b, size_t(std::clamp(n, 0, int(sizeof b) - 1)));
        return;
    }
    const long long m = std::llround(std::fabs(v) * 1000.0);
    char b[32];
    char* e = b + sizeof b;
    char* p = e;
    const int frac = int(m % 1000);
    *--p = char('0' + frac % 10);
    *--p = char('0' + frac / 10 % 10);
    *--p = char('0' + frac / 100);
    *--p = '.';
    long long whole = m / 1000;
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (v < 0 && m != 0) *--p = '-';
    d.append(p, size_t(e - p));
}

std::string num(double units) {
    std::string s;
    put_num(s, units);
    return s;
}

// Appends "x y " (two lengths and a blank after each).
void put_point(std::string& d, double x, double y) {
    put_num(d, x);
    d += ' ';
    put_num(d, y);
    d += ' ';
}

std::string attr(double units) { return svg_generator::convertToString(float(units * kPerUnit)); }

// "#rrggbb" from the high bytes of the colour's channels.
std::string colour_text(const RGBColor& c) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s(7, '#');
    const unsigned channels[] = {unsigned(c.red >> 8), unsigned(c.green >> 8), unsigned(c.blue >> 8)};
    for (int i = 0; i < 3; ++i) {
        s[size_t(1 + 2 * i)] = kHex[channels[i] >> 4];
        s[size_t(2 + 2 * i)] = kHex[channels[i] & 15];
    }
    return s;
}

void move_to(std::string& d, double x, double y) {
    d += "M ";
    put_point(d, x, y);
}
void line_to(std::string& d, double x, double y) {
    d += "L ";
    put_point(d, x, y);
}

void rect_path(std::string& d, const PixelRect& r) {
    if (r.isEmpty()) return;
    move_to(d, r.left, r.top);
    line_to(d, r.right, r.top);
    line_to(d, r.right, r.bottom);
    line_to(d, r.left, r.bottom);
    d += "Z ";
}

void oval_path(std::string& d, const PixelRect& r) {
    if (r.isEmpty()) return;
    const double cx = (r.left + r.right) / 2.0, rx = r.width() / 2.0, ry = r.height() / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    move_to(d, cx - rx, cy);
    d += "A " + num(rx) + " " + num(ry) + " 0 1 0 " + num(cx + rx) + " " + num(cy) + " ";
    d += "A " + num(rx) + " " + num(ry) + " 0 1 0 " + num(cx - rx) + " " + num(cy) + " Z ";
}

void round_rect_path(std::string& d, const PixelRect& r, double ow, double oh) {
    if (r.isEmpty()) return;
    const double rx = std::clamp(ow / 2.0, 0.0, r.width() / 2.0), ry = std::clamp(oh / 2.0, 0.0, r.height() / 2.0);
    const std::string a = "A " + num(rx) + " " + num(ry) + " 0 0 1 ";
    move_to(d, r.left + rx, r.top);
    line_to(d, r.right - rx, r.top);
    d += a + num(r.right) + " " + num(r.top + ry) + " ";
    line_to(d, r.right, r.bottom - ry);
    d += a + num(r.right - rx) + " " + num(r.bottom) + " ";
    line_to(d, r.left + rx, r.bottom);
    d += a + num(r.left) + " " + num(r.bottom - ry) + " ";
    line_to(d, r.left, r.top + ry);
    d += a + num(r.left + rx) + " " + num(r.top) + " Z ";
}

void points_path(std::string& d, const std::vector<std::pair<double, double>>& pts) {
    if (pts.size() < 2) return;
    move_to(d, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i) line_to(d, pts[i].first, pts[i].second);
    d += "Z ";
}

// A region as the outlines of its runs of rows (all turning the same way).
void region_path(std::string& d, const std::vector<PixelRect>& rects) {
    for (const auto& poly : qn::exporter::region_outlines(rects)) points_path(d, poly);
}

// The ink of the pen (w x h, hanging right and below) drawn from a to b.
void pen_line_path(std::string& d, PixPoint a, PixPoint b, int w, int h) {
    if (a.x == b.x || a.y == b.y) {
        rect_path(d, {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + w, std::max(a.y, b.y) + h});
        return;
    }
    std::vector<std::pair<double, double>> pts;
    for (PixPoint p : {a, b}) {
        pts.push_back({double(p.x), double(p.y)});
        pts.push_back({double(p.x + w), double(p.y)});
        pts.push_back({double(p.x), double(p.y + h)});
        pts.push_back({double(p.x + w), double(p.y + h)});
    }
    points_path(d, qn::graphics::convexHull(pts));
}

// A point of an oval at an angle in degrees clockwise from 12 o'clock.
std::pair<double, double> oval_point(const PixelRect& r, double deg) {
    const double a = deg * kPi / 180.0;
    return {(r.left + r.right) / 2.0 + r.width() / 2.0 * std::sin(a),
            (r.top + r.bottom) / 2.0 - r.height() / 2.0 * std::cos(a)};
}

// The arc of an oval from `start` over `arc` degrees (either sense), continuing a path.
void arc_to(std::string& d, const PixelRect& r, double start, double arc) {
    // Pieces of at most 90 degrees keep the flags simple.
    const int pieces = std::max(1, int(std::ceil(std::fabs(arc) / 90.0)));
    for (int i = 1; i <= pieces; ++i) {
        auto [x, y] = oval_point(r, start + arc * i / pieces);
        d += "A " + num(r.width() / 2.0) + " " + num(r.height() / 2.0) + " 0 0 " + (arc > 0 ? "1 " : "0 ") + num(x) +
             " " + num(y) + " ";
    }
}

bool is_erase(const PicOp& op) {
    return op.kind == PicOp::EraseRect || op.kind == PicOp::EraseOval || op.kind == PicOp::EraseArc ||
           op.kind == PicOp::EraseRgn;
}

PixelRect inset(const PixelRect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }

// True for a symbol font: one with a Windows symbol character map (its
// characters at U+F000 + code).
bool is_symbol_font(qn::fonts::ScaledFont& f) {
    FT_Face ft = f.ftFace();
    if (!ft) return false;
    for (int i = 0; i < ft->num_charmaps; ++i)
        if (ft->charmaps[i]->platform_id == kWindowsPlatform && ft->charmaps[i]->encoding_id == kSymbolEncoding)
            return true;
    return false;
}

// The outline of a glyph with its origin at (ox, oy), scaled by (sx, sy), as path data.
std::string outline_path(const qn::fonts::GlyphOutline& o, double ox, double oy, double sx, double sy) {
    using Seg = qn::fonts::OutlineSegment;
    std::string d;
    auto pt = [&](double x, double y) { put_point(d, ox + x * sx, oy - y * sy); };
    for (const Seg& g : o) {
        switch (g.kind) {
        case Seg::MoveTo:
            d += "M ";
            pt(g.x1, g.y1);
            break;
        case Seg::LineTo:
            d += "L ";
            pt(g.x1, g.y1);
            break;
        case Seg::QuadTo:
            d += "Q ";
            pt(g.x1, g.y1);
            pt(g.x2, g.y2);
            break;
        case Seg::CubicTo:
            d += "C ";
            pt(g.x1, g.y1);
            pt(g.x2, g.y2);
            pt(g.x3, g.y3);
            break;
        case Seg::Close: d += "Z "; break;
        }
    }
    return d;
}

} // namespace

uint32_t SvgPictureWriter::text_character(int16_t family, uint16_t face, double size, uint8_t code) {
    qn::fonts::ScaledFont& f = qn::fonts::scaledFont(family, face & kDrawnFaceBits, size);
    if (is_symbol_font(f)) return 0xF000u + code;
    const uint32_t u = uint32_t(qn::fonts::macRomanToUnicode(code));
    return u >= 32 ? u : 0;
}

std::string SvgPictureWriter::character_text(uint32_t c) {
    if (c >= 32 && c < 127) return std::string(1, char(c));
    return "&##" + std::to_string(c) + ";";
}

void SvgPictureWriter::write(const qn::graphics::Picture& picture) {
    for (const PicOp& op : picture.ops) one(op);
}

void SvgPictureWriter::append(const PicOp& op, CMlXMLElement& e) {
    std::string clipId;
    if (op.clipped && !op.clip.empty()) {
        if (op.clip != m_LastClip || m_LastClipId.empty()) {
            m_LastClip = op.clip;
            m_LastClipId = m_Gen.getClipID();
            CMlXMLElement cp = m_Doc.CreateElement("clipPath");
            m_Parent.AppendChild(cp);
            cp.SetAttribute("id", m_LastClipId);
            // The clip region as the outlines of its runs of rows: a slanted
            // clip is a few points, not one rectangle per row.
            std::string d;
            region_path(d, op.clip);
            CMlXMLElement p = m_Doc.CreateElement("path");
            cp.AppendChild(p);
            p.SetAttribute("d", d);
        }
        clipId = m_LastClipId;
    }
    if (op.clipPolygon.size() > 2) {
        // The polygon's clipPath is itself clipped by the region clip, so
        // that the element sees both.
        if (op.clipPolygon != m_LastClipPolygon || clipId != m_LastClipPolygonRegionId || m_LastClipPolygonId.empty()) {
            m_LastClipPolygon = op.clipPolygon;
            m_LastClipPolygonRegionId = clipId;
            m_LastClipPolygonId = m_Gen.getClipID();
            CMlXMLElement cp = m_Doc.CreateElement("clipPath");
            m_Parent.AppendChild(cp);
            cp.SetAttribute("id", m_LastClipPolygonId);
            if (!clipId.empty()) cp.SetAttribute("clip-path", "url(#" + clipId + ")");
            std::vector<std::pair<double, double>> pts;
            for (PixPoint q : op.clipPolygon) pts.push_back({double(q.x), double(q.y)});
            std::string d;
            points_path(d, pts);
            CMlXMLElement p = m_Doc.CreateElement("path");
            cp.AppendChild(p);
            p.SetAttribute("d", d);
            p.SetAttribute("clip-rule", "evenodd");
        }
        clipId = m_LastClipPolygonId;
    }
    if (!clipId.empty()) e.SetAttribute("clip-path", "url(#" + clipId + ")");
    m_Parent.AppendChild(e);
}

void SvgPictureWriter::paint(const PicOp& op, CMlXMLElement& e, const std::string& colour) const {
    e.SetAttribute("fill", colour);
    if (m_Tints.empty() || is_erase(op)) return;
    for (const auto& [tinted, opacity] : m_Tints) {
        if (tinted != colour) continue;
        e.SetAttribute("fill-opacity", opacity);
        return;
    }
}

bool SvgPictureWriter::shape_colour(const PicOp& op, const Pattern& pat, int mode, std::string& out) const {
    // Inverting modes draw only the caret and the selection.
    RGBColor c;
    if (!qn::exporter::picture_ink(op, pat, mode, c)) return false;
    out = colour_text(c);
    return true;
}

void SvgPictureWriter::fill_path(const PicOp& op, const std::string& d, const std::string& colour, bool evenOdd) {
    if (d.empty()) return;
    CMlXMLElement e = m_Doc.CreateElement("path");
    e.SetAttribute("d", d);
    if (evenOdd) e.SetAttribute("fill-rule", "evenodd");
    e.SetAttribute("stroke", "none");
    paint(op, e, colour);
    append(op, e);
}

void SvgPictureWriter::fill_rect(const PicOp& op, const PixelRect& r, const std::string& colour) {
    if (r.isEmpty()) return;
    CMlXMLElement e = m_Doc.CreateElement("rect");
    e.SetAttribute("x", attr(r.left));
    e.SetAttribute("y", attr(r.top));
    e.SetAttribute("width", attr(r.width()));
    e.SetAttribute("height", attr(r.height()));
    e.SetAttribute("stroke-width", "0");
    e.SetAttribute("stroke", colour);
    paint(op, e, colour);
    append(op, e);
}

void SvgPictureWriter::fill_ellipse(const PicOp& op, const PixelRect& r, const std::string& colour) {
    if (r.isEmpty()) return;
    CMlXMLElement e = m_Doc.CreateElement("ellipse");
    e.SetAttribute("cx", attr((r.left + r.right) / 2.0));
    e.SetAttribute("cy", attr((r.top + r.bottom) / 2.0));
    e.SetAttribute("rx", attr(r.width() / 2.0));
    e.SetAttribute("ry", attr(r.height() / 2.0));
    e.SetAttribute("stroke", "none");
    paint(op, e, colour);
    append(op, e);
}

void SvgPictureWriter::one(const PicOp& op) {
    using qn::graphics::kBlackPat;
    const int pw = op.penSize.x, ph = op.penSize.y;
    const bool pen = pw > 0 && ph > 0;
    std::string c;
    switch (op.kind) {
    case PicOp::Text:
    case PicOp::ScaledText: text(op); return;
    case PicOp::Comment:
    case PicOp::CopyBits:
    case PicOp::InvertRect:
    case PicOp::InvertRgn: return;
    default: break;
    }
    const bool erase = is_erase(op);
    const bool filled = op.kind == PicOp::FillRect || op.kind == PicOp::FillOval || op.kind == PicOp::FillRoundRect ||
                        op.kind == PicOp::FillPoly || op.kind == PicOp::FillRgn;
    if (erase)
        c = colour_text(op.back);
    else if (!shape_colour(op, op.pattern, filled ? int(qn::graphics::kPatCopy) : int(op.penMode), c))
        return;
    std::string d;
    switch (op.kind) {
    case PicOp::Line:
        if (!pen) return;
        // A level or upright line's ink is a rectangle (a side of a framed
        // box, a rule): written as a `rect`, any other line as its outline.
        if (op.a.x == op.b.x || op.a.y == op.b.y) {
            fill_rect(op,
                      {std::min(op.a.x, op.b.x), std::min(op.a.y, op.b.y), std::max(op.a.x, op.b.x) + pw,
                       std::max(op.a.y, op.b.y) + ph},
                      c);
            break;
        }
        pen_line_path(d, op.a, op.b, pw, ph);
        fill_path(op, d, c, false);
        break;
    case PicOp::FrameRect: {
        if (!pen || op.r.isEmpty()) return;
        const PixelRect in = inset(op.r, pw, ph);
        if (in.isEmpty()) return fill_rect(op, op.r, c);
        rect_path(d, op.r);
        rect_path(d, in);
        fill_path(op, d, c, true);
        break;
    }
    case PicOp::PaintRect:
    case PicOp::EraseRect:
    case PicOp::FillRect: fill_rect(op, op.r, c); break;
    case PicOp::FrameOval: {
        if (!pen || op.r.isEmpty()) return;
        oval_path(d, op.r);
        oval_path(d, inset(op.r, pw, ph));
        fill_path(op, d, c, true);
        break;
    }
    case PicOp::PaintOval:
    case PicOp::EraseOval:
    case PicOp::FillOval: fill_ellipse(op, op.r, c); break;
    case PicOp::FrameRoundRect:
        if (!pen) return;
        round_rect_path(d, op.r, op.ovalW, op.ovalH);
        round_rect_path(d, inset(op.r, pw, ph), op.ovalW - 2 * pw, op.ovalH - 2 * ph);
        fill_path(op, d, c, true);
        break;
    case PicOp::PaintRoundRect:
    case PicOp::FillRoundRect:
        round_rect_path(d, op.r, op.ovalW, op.ovalH);
        fill_path(op, d, c, false);
        break;
    case PicOp::FrameArc:
    case PicOp::PaintArc:
    case PicOp::EraseArc: {
        if (op.r.isEmpty()) return;
        const bool ring = op.kind == PicOp::FrameArc;
        if (ring && !pen) return;
        if (op.arcAngle >= 360 || op.arcAngle <= -360) {
            oval_path(d, op.r);
            if (ring) oval_path(d, inset(op.r, pw, ph));
            fill_path(op, d, c, true);
            break;
        }
        const PixelRect in = ring ? inset(op.r, pw, ph) : op.r;
        auto [sx, sy] = oval_point(op.r, op.startAngle);
        if (ring && !in.isEmpty()) {
            move_to(d, sx, sy);
            arc_to(d, op.r, op.startAngle, op.arcAngle);
            auto [ix, iy] = oval_point(in, op.startAngle + op.arcAngle);
            line_to(d, ix, iy);
            arc_to(d, in, op.startAngle + op.arcAngle, -op.arcAngle);
            d += "Z ";
        } else {
            move_to(d, (op.r.left + op.r.right) / 2.0, (op.r.top + op.r.bottom) / 2.0);
            line_to(d, sx, sy);
            arc_to(d, op.r, op.startAngle, op.arcAngle);
            d += "Z ";
        }
        fill_path(op, d, c, false);
        break;
    }
    case PicOp::FramePoly:
        if (!pen) return;
        for (size_t i = 1; i < op.points.size(); ++i) pen_line_path(d, op.points[i - 1], op.points[i], pw, ph);
        fill_path(op, d, c, false);
        break;
    case PicOp::PaintPoly:
    case PicOp::FillPoly: {
        std::vector<std::pair<double, double>> pts;
        for (PixPoint p : op.points) pts.push_back({double(p.x), double(p.y)});
        points_path(d, pts);
        fill_path(op, d, c, false);
        break;
    }
    case PicOp::FrameRgn: {
        if (!pen) return;
        // The region less the region shrunk by the pen on every side, as the port frames it.
        qn::graphics::Region region;
        for (const PixelRect& r : op.rects) region.unite(r);
        qn::graphics::Region inner(region);
        for (auto [dx, dy] : {std::pair{-pw, 0}, std::pair{pw, 0}, std::pair{0, -ph}, std::pair{0, ph}}) {
            qn::graphics::Region moved(region);
            moved.offset(dx, dy);
            inner.intersect(moved);
        }
        region.subtract(inner);
        region_path(d, region.rects());
        fill_path(op, d, c, false);
        break;
    }
    case PicOp::PaintRgn:
    case PicOp::EraseRgn:
    case PicOp::FillRgn:
        region_path(d, op.rects);
        fill_path(op, d, c, false);
        break;
    default: break;
    }
}

const svg_generator::TextFace& SvgPictureWriter::text_face(int16_t fontNumber, uint16_t face, double size) {
    const uint32_t id = (uint32_t(uint16_t(fontNumber)) << 16) | face;
    auto it = m_Gen.m_TextFaces.find(id);
    if (it != m_Gen.m_TextFaces.end()) return it->second;
    qn::fonts::FontCatalogue& cat = qn::fonts::FontCatalogue::instance();
    const qn::fonts::FaceChoice choice = cat.chooseFace(fontNumber, face);
    svg_generator::TextFace tf;
    tf.family = choice.face ? choice.face->family : cat.familyName(fontNumber);
    if (tf.family.empty()) tf.family = cat.familyName(fontNumber);
    // The face asked for, or the face of the font file itself (a family
    // named by a font's full name draws that face with plain face bits).
    tf.bold = (face & kBold) != 0 || (choice.face && choice.face->weight >= kBoldWeight);
    tf.italic = (face & kItalic) != 0 || (choice.face && choice.face->slant >= kItalicSlant);
    tf.key = tf.family;
    if (tf.bold) tf.key += "-bold";
    if (tf.italic) tf.key += "-italic";
    // The character map belongs to the font file, whatever the size.
    tf.symbol = is_symbol_font(qn::fonts::scaledFont(fontNumber, face, size));
    return m_Gen.m_TextFaces.emplace(id, std::move(tf)).first->second;
}

void SvgPictureWriter::text(const PicOp& op) {
    using namespace qn::graphics;
    if (op.textMode == kSrcXor || op.text.empty()) return;
    const double sx = op.textScaleX(), sy = op.textScaleY();
    if (sx == 0 || sy == 0) return;
    const double size = op.textSize();
    const uint16_t face = uint16_t(op.face) & kDrawnFaceBits;
    const svg_generator::TextFace& tf = text_face(op.family, face, size);
    const std::string& family = tf.family;
    const std::string& key = tf.key;
    const bool bold = tf.bold, italic = tf.italic;
    const std::string colour = colour_text(op.textMode == kSrcBic ? op.back : op.fore);
    qn::fonts::ScaledFont& sf = qn::fonts::scaledFont(op.family, face, size);

    // Every glyph is drawn as its outline, filled, in one path per run: any
    // SVG renderer draws it exactly as the screen does, with no font of ours
    // installed.  The characters stay in the document as text that paints
    // nothing (for searching, selecting and reading aloud), and the font
    // table lists each under its font for the subsets the document carries.
    // Neither is clipped: the screen clips glyphs only to keep anti-aliased
    // edges inside their box.
    std::vector<CMlXMLElement> texts;
    auto element = [&](double x, double y, const std::string& text) {
        CMlXMLElement e = m_Doc.CreateElement("text");
        e.SetAttribute("font-size", attr(size));
        e.SetAttribute("font-family", family);
        e.SetAttribute("x", attr(x / sx));
        e.SetAttribute("y", attr(y / sy));
        if (bold) e.SetAttribute("font-weight", "bold");
        if (italic) e.SetAttribute("font-style", "italic");
        paint(op, e, colour);
        e.SetAttribute("fill-opacity", "0");
        if (sx != 1 || sy != 1)
            e.SetAttribute("transform", "scale(" + svg_generator::convertToString(float(sx)) + " " +
                                            svg_generator::convertToString(float(sy)) + ")");
        e.AppendChild(m_Doc.CreateTextNode(text));
        texts.push_back(e);
    };
    std::string d;
    if (op.kind == PicOp::Text && op.commentKind == kTwoByteText && op.text.size() == 2) {
        const uint32_t code = (uint32_t(uint8_t(op.text[0])) << 8) | uint8_t(op.text[1]);
        // Only characters that XML can hold; surrogate halves and controls are left out.
        if (code < 32 || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return;
        const uint32_t glyph = sf.glyphForUnicode(char32_t(code));
        if (glyph) d = outline_path(sf.outline(glyph), op.a.x, op.a.y, sx, sy);
        element(op.a.x, op.a.y, character_text(code));
        m_Gen.add_font_to_list(key, uint16_t(code), code);
    } else {
        double x = op.a.x;
        for (unsigned char ch : op.text) {
            const uint32_t glyph = sf.glyphForByte(ch);
            if (glyph) d += outline_path(sf.outline(glyph), x, op.a.y, sx, sy);
            if (m_SymbolCharacter) {
                // A symbol's glyph: the symbol's own character, once.
                element(x, op.a.y, character_text(m_SymbolCharacter));
                m_Gen.add_font_to_list(key, ch, m_SymbolCharacter);
                m_SymbolCharacter = 0;
            } else if (!tf.symbol) {
                // The code's character through Mac OS Roman.  The product's
                // symbol fonts hold their glyphs at codes that mean nothing
                // to other programs: there only a symbol's glyph has text.
                const uint32_t m = uint32_t(qn::fonts::macRomanToUnicode(ch));
                if (m >= 32 && ch != ' ') {
                    element(x, op.a.y, character_text(m));
                    m_Gen.add_font_to_list(key, ch, m);
                }
            }
            x += double(std::lround(sf.byteMetrics(ch).advance * sx));
        }
    }
    if (!d.empty()) {
        CMlXMLElement e = m_Doc.CreateElement("path");
        e.SetAttribute("d", d);
        e.SetAttribute("stroke", "none");
        paint(op, e, colour);
        m_Parent.AppendChild(e);
    }
    for (CMlXMLElement& t : texts) m_Parent.AppendChild(t);
}
