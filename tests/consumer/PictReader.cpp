#include "PictReader.h"

#include "platform/fonts/MacRoman.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace qnconsumer {

namespace {

constexpr size_t kFileHeader = 512;

struct Pt {
    int x = 0, y = 0;
};
struct Rect {
    int top = 0, left = 0, bottom = 0, right = 0;
};
struct Colour {
    int r = 0, g = 0, b = 0;
};

class Reader {
public:
    explicit Reader(const std::string& b) : m_b(b) {}
    bool ok() const { return m_ok; }
    size_t at() const { return m_at; }
    bool done() const { return m_at >= m_b.size(); }
    int u8() {
        if (m_at >= m_b.size()) return fail();
        return uint8_t(m_b[m_at++]);
    }
    int u16() {
        const int hi = u8();
        return (hi << 8) | u8();
    }
    int s16() { return int16_t(uint16_t(u16())); }
    Pt point() {
        Pt p;
        p.y = s16();
        p.x = s16();
        return p;
    }
    Rect rect() {
        Rect r;
        r.top = s16();
        r.left = s16();
        r.bottom = s16();
        r.right = s16();
        return r;
    }
    std::string bytes(size_t n) {
        if (m_at + n > m_b.size()) {
            fail();
            return {};
        }
        std::string s = m_b.substr(m_at, n);
        m_at += n;
        return s;
    }
    void skip(size_t n) { bytes(n); }
    void align() {
        if (m_at % 2) ++m_at;
    }

private:
    int fail() {
        m_ok = false;
        m_at = m_b.size();
        return 0;
    }
    const std::string& m_b;
    size_t m_at = 0;
    bool m_ok = true;
};

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    std::string s = b;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string colour_text(const Colour& c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02x%02x%02x", c.r >> 8, c.g >> 8, c.b >> 8);
    return b;
}

std::string rect_path(const Rect& r) {
    return "M" + num(r.left) + " " + num(r.top) + "H" + num(r.right) + "V" + num(r.bottom) + "H" + num(r.left) + "Z";
}

// A region: its box, then rows of inversion points (each row lists the x
// where spans start or end, against the row above), 0x7FFF ending a row and
// the region.  As path data of its spans.
std::string region_path(Reader& in, bool& okay) {
    const size_t start = in.at();
    const int size = in.u16();
    const Rect box = in.rect();
    if (size < 10) {
        okay = false;
        return {};
    }
    if (size == 10) return rect_path(box);
    std::string d;
    std::vector<int> edges; // the current row's span edges, sorted
    int rowY = 0;
    auto flush = [&](int toY) {
        for (size_t i = 0; i + 1 < edges.size(); i += 2)
            d += rect_path({rowY, edges[i], toY, edges[i + 1]});
    };
    while (in.ok() && in.at() < start + size_t(size)) {
        const int y = in.s16();
        if (y == 0x7FFF) break;
        if (!edges.empty()) flush(y);
        std::set<int> row(edges.begin(), edges.end());
        for (int x = in.s16(); in.ok() && x != 0x7FFF; x = in.s16())
            if (!row.erase(x)) row.insert(x);
        edges.assign(row.begin(), row.end());
        rowY = y;
    }
    okay = in.ok() && in.at() == start + size_t(size);
    return d;
}

// The convex hull of points (for a pen swept along a slanted line).
std::vector<std::pair<double, double>> hull(std::vector<std::pair<double, double>> p) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    auto cross = [](auto o, auto a, auto b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    std::vector<std::pair<double, double>> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

std::string escape(char32_t c) {
    if (c == '<') return "&lt;";
    if (c == '>') return "&gt;";
    if (c == '&') return "&amp;";
    if (c < 128) return std::string(1, char(c));
    return "&#" + std::to_string(uint32_t(c)) + ";";
}

class Translator {
public:
    explicit Translator(std::string prefix) : m_prefix(std::move(prefix)) {}
    Rect frame;
    bool run(const std::string& pict, std::string& svg, std::string& why) {
        // A file starts with 512 header bytes; a picture in memory does not.
        const bool file = pict.size() > kFileHeader + 12 && uint8_t(pict[kFileHeader + 10]) == 0x00 &&
                          uint8_t(pict[kFileHeader + 11]) == 0x11;
        const std::string body = file ? pict.substr(kFileHeader) : pict;
        Reader in(body);
        in.u16(); // picture size (low 16 bits)
        frame = in.rect();
        if (in.u16() != 0x0011 || in.u16() != 0x02FF) {
            why = "not a version 2 picture";
            return false;
        }
        m_clip = rect_path(frame);
        while (in.ok() && !in.done()) {
            in.align();
            const int op = in.u16();
            if (!in.ok()) break;
            if (op == 0x00FF) {
                svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(frame.right - frame.left) +
                      "\" height=\"" + num(frame.bottom - frame.top) + "\" viewBox=\"" + num(frame.left) + " " +
                      num(frame.top) + " " + num(frame.right - frame.left) + " " + num(frame.bottom - frame.top) +
                      "\">\n<rect x=\"" + num(frame.left) + "\" y=\"" + num(frame.top) + "\" width=\"" +
                      num(frame.right - frame.left) + "\" height=\"" + num(frame.bottom - frame.top) +
                      "\" fill=\"#ffffff\"/>\n" + m_defs + m_body + "</svg>\n";
                return true;
            }
            if (!opcode(op, in)) {
                char b[64];
                std::snprintf(b, sizeof b, "opcode 0x%04X at byte %zu", op, in.at() - 2);
                why = (in.ok() ? "unknown " : "damaged ") + std::string(b);
                return false;
            }
        }
        why = "no end of picture";
        return false;
    }

private:
    bool opcode(int op, Reader& in) {
        switch (op) {
        case 0x0000: return true;
        case 0x0001: {
            bool okay = true;
            m_clip = region_path(in, okay);
            m_clipId.clear();
            return okay;
        }
        case 0x0003: m_font = in.s16(); return in.ok();
        case 0x0004: m_face = in.u8(); return in.ok();
        case 0x0005: m_txMode = in.s16(); return in.ok();
        case 0x0007: m_pen = in.point(); return in.ok();
        case 0x0008: m_pnMode = in.s16(); return in.ok();
        case 0x0009: m_penPat = in.bytes(8); return in.ok();
        case 0x000A: in.skip(8); return in.ok();
        case 0x000B: m_oval = in.point(); return in.ok();
        case 0x000D: m_size = in.s16(); return in.ok();
        case 0x001A: m_fore = colour(in); return in.ok();
        case 0x001B: m_back = colour(in); return in.ok();
        case 0x001E: return true;
        case 0x0C00: in.skip(24); return in.ok();
        case 0x0020: {
            const Pt a = in.point(), b = in.point();
            line(a, b);
            return in.ok();
        }
        case 0x0028: {
            m_textAt = in.point();
            const int n = in.u8();
            text(in.bytes(size_t(n)));
            return in.ok();
        }
        case 0x002C: {
            const int len = in.u16();
            const size_t end = in.at() + size_t(len);
            const int number = in.s16();
            const int n = in.u8();
            m_names[number] = in.bytes(size_t(n));
            if (in.at() > end) return false;
            in.skip(end - in.at());
            return in.ok();
        }
        case 0x00A1: {
            in.u16();
            in.skip(size_t(in.u16()));
            return in.ok();
        }
        default: break;
        }
        if (op >= 0x0030 && op <= 0x0064 && (op & 0x0F) <= 4) {
            const Rect r = in.rect();
            int start = 0, arc = 0;
            if (op >= 0x0060) {
                start = in.s16();
                arc = in.s16();
            }
            shape(op, r, start, arc);
            return in.ok();
        }
        if (op >= 0x0070 && op <= 0x0074) {
            const size_t from = in.at();
            const int size = in.u16();
            in.rect();
            std::vector<Pt> pts;
            while (in.ok() && in.at() < from + size_t(size)) pts.push_back(in.point());
            polygon(op - 0x0070, pts);
            return in.ok() && in.at() == from + size_t(size);
        }
        return false;
    }

    static Colour colour(Reader& in) {
        Colour c;
        c.r = in.u16();
        c.g = in.u16();
        c.b = in.u16();
        return c;
    }

    // The paint of a pen operation: "none" for what lays down nothing here.
    std::string pen_paint() const {
        if (m_pnMode == 10 || m_pnMode == 14 || m_pnMode == 50) return "none"; // inverting
        bool empty = true;
        for (char c : m_penPat) empty = empty && c == 0;
        if (empty && (m_pnMode == 9 || m_pnMode == 11)) return "none";
        if (m_pnMode == 11 || m_pnMode == 15) return colour_text(m_back);
        return colour_text(m_fore);
    }

    std::string clip_ref() {
        if (m_clipId.empty()) {
            m_clipId = m_prefix + std::to_string(m_clips++);
            m_defs += "<clipPath id=\"" + m_clipId + "\"><path d=\"" + m_clip + "\"/></clipPath>\n";
        }
        return " clip-path=\"url(#" + m_clipId + ")\"";
    }

    void fill(const std::string& d, const std::string& paint, bool evenOdd = false) {
        if (paint == "none" || d.empty()) return;
        m_body += "<path d=\"" + d + "\" fill=\"" + paint + "\"" + (evenOdd ? " fill-rule=\"evenodd\"" : "") +
                  clip_ref() + "/>\n";
    }

    void line(Pt a, Pt b) {
        const int w = m_pen.x, h = m_pen.y;
        if (w <= 0 || h <= 0) return;
        std::vector<std::pair<double, double>> pts;
        for (Pt p : {a, b})
            for (auto [dx, dy] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
                pts.push_back({double(p.x + dx), double(p.y + dy)});
        std::string d;
        for (const auto& [x, y] : hull(std::move(pts))) d += (d.empty() ? "M" : "L") + num(x) + " " + num(y);
        fill(d + "Z", pen_paint());
    }

    void shape(int op, const Rect& r, int start, int arc) {
        const int kind = op & 0x0F, family = op & 0xF0;
        if (kind == 3) return; // invert
        const std::string paint = kind == 2 ? colour_text(m_back) : pen_paint();
        auto outline = [&](const Rect& q) -> std::string {
            const double w = q.right - q.left, h = q.bottom - q.top;
            if (w <= 0 || h <= 0) return {};
            if (family == 0x30) return rect_path(q);
            const double rx = family == 0x40 ? std::min(m_oval.x / 2.0, w / 2) : w / 2,
                         ry = family == 0x40 ? std::min(m_oval.y / 2.0, h / 2) : h / 2;
            const double l = q.left, t = q.top, rt = q.right, b = q.bottom;
            std::string d = "M" + num(l + rx) + " " + num(t) + "H" + num(rt - rx);
            auto corner = [&](double x, double y) {
                d += "A" + num(rx) + " " + num(ry) + " 0 0 1 " + num(x) + " " + num(y);
            };
            corner(rt, t + ry);
            d += "V" + num(b - ry);
            corner(rt - rx, b);
            d += "H" + num(l + rx);
            corner(l, b - ry);
            d += "V" + num(t + ry);
            corner(l + rx, t);
            return d + "Z";
        };
        if (family == 0x60) {
            // Angles from twelve o'clock, clockwise, in degrees.  A frame is
            // the band between the oval's edge and the edge inset by the pen;
            // a wedge the sector from the centre.
            auto along = [&](const Rect& q, bool back) {
                std::string d;
                const double cx = (q.left + q.right) / 2.0, cy = (q.top + q.bottom) / 2.0;
                const double rx = (q.right - q.left) / 2.0, ry = (q.bottom - q.top) / 2.0;
                const int steps = std::max(8, std::abs(arc) / 3);
                for (int i = 0; i <= steps; ++i) {
                    const double t = start + double(arc) * (back ? steps - i : i) / steps;
                    const double a = t * 3.14159265358979323846 / 180;
                    d += (d.empty() ? "M" : "L") + num(cx + rx * std::sin(a)) + " " + num(cy - ry * std::cos(a));
                }
                return d;
            };
            std::string d;
            if (kind == 0) {
                const Rect in{r.top + m_pen.y, r.left + m_pen.x, r.bottom - m_pen.y, r.right - m_pen.x};
                std::string inner = along(in, true);
                inner[0] = 'L';
                d = along(r, false) + inner + "Z";
            } else {
                d = "M" + num((r.left + r.right) / 2.0) + " " + num((r.top + r.bottom) / 2.0) + along(r, false);
                d[d.find('M', 1)] = 'L';
                d += "Z";
            }
            fill(d, paint);
            return;
        }
        if (kind == 0) { // frame: the outline less the outline inset by the pen
            const Rect in{r.top + m_pen.y, r.left + m_pen.x, r.bottom - m_pen.y, r.right - m_pen.x};
            fill(outline(r) + outline(in), paint, true);
        } else {
            fill(outline(r), paint);
        }
    }

    void polygon(int kind, const std::vector<Pt>& pts) {
        if (pts.size() < 2 || kind == 3) return;
        if (kind == 0) { // frame: the pen along each edge
            for (size_t i = 1; i < pts.size(); ++i) line(pts[i - 1], pts[i]);
            return;
        }
        std::string d;
        for (const Pt& p : pts) d += (d.empty() ? "M" : "L") + num(p.x) + " " + num(p.y);
        fill(d + "Z", kind == 2 ? colour_text(m_back) : pen_paint(), true);
    }

    void text(const std::string& bytes) {
        if (m_txMode == 2 || bytes.empty()) return; // xor
        const auto name = m_names.find(m_font);
        const std::string family = name == m_names.end() ? std::string("serif") : name->second;
        std::string chars;
        for (unsigned char c : bytes) chars += escape(qn::fonts::macRomanToUnicode(c));
        const std::string paint = m_txMode == 3 ? colour_text(m_back) : colour_text(m_fore);
        // Text is not clipped: readers place it whole (as the screen does).
        m_body += "<text x=\"" + num(m_textAt.x) + "\" y=\"" + num(m_textAt.y) + "\" font-family=\"" + family +
                  "\" font-size=\"" + num(m_size > 0 ? m_size : 12) + "\"" +
                  ((m_face & 1) ? " font-weight=\"bold\"" : "") + ((m_face & 2) ? " font-style=\"italic\"" : "") +
                  " fill=\"" + paint + "\" xml:space=\"preserve\">" + chars + "</text>\n";
    }

    std::string m_prefix, m_defs, m_body, m_clip, m_clipId;
    int m_clips = 0;
    int m_font = 0, m_face = 0, m_txMode = 1, m_size = 12, m_pnMode = 8;
    Pt m_pen{1, 1}, m_oval{0, 0}, m_textAt{};
    std::string m_penPat = std::string(8, '\xFF');
    Colour m_fore{0, 0, 0}, m_back{65535, 65535, 65535};
    std::map<int, std::string> m_names;
};

} // namespace

bool pict_to_svg(const std::string& pict, std::string& svg, std::string& why, const std::string& idPrefix, int* width,
                 int* height) {
    Translator t(idPrefix);
    const bool ok = t.run(pict, svg, why);
    if (width) *width = t.frame.right - t.frame.left;
    if (height) *height = t.frame.bottom - t.frame.top;
    return ok;
}

} // namespace qnconsumer
