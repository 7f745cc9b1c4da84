// The port's text: characters measured and drawn from the scaled fonts,
// laid as kept glyph masks straight onto the pixels where it can, else
// filled as outlines.
#include "platform/graphics/GrafPort.h"
#include "platform/graphics/PortPaths.h"

#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/ScaledFont.h"
#include "platform/graphics/VectorFonts.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <tuple>

namespace qn::graphics {

namespace {

using portpaths::setColour;
using portpaths::setInvert;

// Glyph masks, kept per thread: the anti-aliased coverage of a glyph at a
// size, placed relative to its pen position.  A family keeps its number when
// the installed fonts change but may then draw with other faces, so the masks
// hold only for the fonts' generation they were made in.
struct GlyphKey {
    int16_t family;
    uint16_t face;
    int size;
    uint32_t glyph;
    bool smooth; // anti-aliased coverage
    bool operator<(const GlyphKey& o) const {
        return std::tie(family, face, size, glyph, smooth) < std::tie(o.family, o.face, o.size, o.glyph, o.smooth);
    }
};
struct GlyphMask {
    cairo_surface_t* mask = nullptr;
    int ox = 0, oy = 0;
};
struct GlyphCache {
    std::map<GlyphKey, GlyphMask> masks;
    uint64_t fontsGeneration = 0;
    ~GlyphCache() { clear(); }
    void clear() {
        for (auto& [k, m] : masks)
            if (m.mask) cairo_surface_destroy(m.mask);
        masks.clear();
    }
};
thread_local GlyphCache t_glyphs;

void outlinePath(cairo_t* c, const fonts::GlyphOutline& o, double ox, double oy, double sx, double sy) {
    double lx = 0, ly = 0;
    for (const auto& s : o) {
        switch (s.kind) {
        case fonts::OutlineSegment::MoveTo:
            cairo_move_to(c, ox + s.x1 * sx, oy - s.y1 * sy);
            lx = s.x1, ly = s.y1;
            break;
        case fonts::OutlineSegment::LineTo:
            cairo_line_to(c, ox + s.x1 * sx, oy - s.y1 * sy);
            lx = s.x1, ly = s.y1;
            break;
        case fonts::OutlineSegment::QuadTo: {
            // Quadratic to cubic.
            double c1x = lx + 2.0 / 3.0 * (s.x1 - lx), c1y = ly + 2.0 / 3.0 * (s.y1 - ly);
            double c2x = s.x2 + 2.0 / 3.0 * (s.x1 - s.x2), c2y = s.y2 + 2.0 / 3.0 * (s.y1 - s.y2);
            cairo_curve_to(c, ox + c1x * sx, oy - c1y * sy, ox + c2x * sx, oy - c2y * sy, ox + s.x2 * sx,
                           oy - s.y2 * sy);
            lx = s.x2, ly = s.y2;
            break;
        }
        case fonts::OutlineSegment::CubicTo:
            cairo_curve_to(c, ox + s.x1 * sx, oy - s.y1 * sy, ox + s.x2 * sx, oy - s.y2 * sy, ox + s.x3 * sx,
                           oy - s.y3 * sy);
            lx = s.x3, ly = s.y3;
            break;
        case fonts::OutlineSegment::Close: cairo_close_path(c); break;
        }
    }
}

// Coverage at or above which a pixel of unsmoothed text is set, and below
// which no pixel is set to keep a thin stroke.
constexpr int kSetCoverage = 128;
constexpr int kLeastStrokeCoverage = 24;

// Makes a smoothed glyph mask two-valued, as unsmoothed text is drawn: a
// pixel is set when at least half of it is covered.  A stroke thinner than a
// pixel covers no pixel by half when it lies between two rows or columns,
// and would vanish (the bar of an A, a plus sign, an arrow's shaft); where
// a pixel is more covered than its neighbours across such a stroke and
// neither of them is set, it is set instead.
void makeTwoValued(cairo_surface_t* mask) {
    cairo_surface_flush(mask);
    const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    uint8_t* data = cairo_image_surface_get_data(mask);
    if (!data || w <= 0 || h <= 0) return;
    const std::vector<uint8_t> cover(data, data + size_t(stride) * size_t(h));
    auto at = [&](int x, int y) -> int {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : cover[size_t(y) * size_t(stride) + size_t(x)];
    };
    // Across a stroke: the pixel before (above or left) may tie, the one after may not.
    auto keepsStroke = [&](int c, int before, int after) {
        return c >= kLeastStrokeCoverage && before < kSetCoverage && after < kSetCoverage && c >= before && c > after;
    };
    for (int y = 0; y < h; ++y) {
        uint8_t* row = data + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            const int c = at(x, y);
            const bool set = c >= kSetCoverage || keepsStroke(c, at(x, y - 1), at(x, y + 1)) ||
                             keepsStroke(c, at(x - 1, y), at(x + 1, y));
            row[x] = set ? 255 : 0;
        }
    }
    cairo_surface_mark_dirty(mask);
}

const GlyphMask& glyphMask(fonts::ScaledFont& f, const GlyphKey& key) {
    if (const uint64_t now = fonts::FontCatalogue::instance().generation(); now != t_glyphs.fontsGeneration) {
        t_glyphs.clear();
        t_glyphs.fontsGeneration = now;
    }
    auto it = t_glyphs.masks.find(key);
    if (it != t_glyphs.masks.end()) return it->second;
    if (t_glyphs.masks.size() > 20000) t_glyphs.clear();
    GlyphMask m;
    fonts::GlyphMetrics gm = f.glyphMetrics(key.glyph);
    if (gm.xMax > gm.xMin && gm.yMax > gm.yMin) {
        m.ox = int(std::floor(gm.xMin)) - 1;
        m.oy = int(std::floor(-gm.yMax)) - 1;
        int w = int(std::ceil(gm.xMax)) - m.ox + 2;
        int h = int(std::ceil(-gm.yMin)) - m.oy + 2;
        if (w > 0 && h > 0 && w < 8192 && h < 8192) {
            m.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
            cairo_t* c = cairo_create(m.mask);
            cairo_set_antialias(c, CAIRO_ANTIALIAS_GRAY);
            outlinePath(c, f.outline(key.glyph), -m.ox, -m.oy, 1, 1);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
            cairo_fill(c);
            cairo_destroy(c);
            if (key.smooth)
                cairo_surface_flush(m.mask);
            else
                makeTwoValued(m.mask);
        }
    }
    return t_glyphs.masks.emplace(key, m).first->second;
}

// What Cairo (through pixman) does to one pixel when a solid opaque colour
// is laid OVER it through a coverage mask: the colour times the coverage,
// plus the pixel times what the coverage leaves, each product rounded as
// pixman rounds (a * b / 255 to nearest), the sum saturated.  Two channels
// at a time, sixteen bits apart, as pixman itself computes them: no product
// or sum reaches the next channel's bits.
inline uint32_t times_two_channels(uint32_t channels, uint32_t factor) {
    uint32_t t = channels * factor + 0x00800080u;
    t = (t + ((t >> 8) & 0x00FF00FFu)) >> 8;
    return t & 0x00FF00FFu;
}
inline uint32_t add_two_channels_saturated(uint32_t a, uint32_t b) {
    uint32_t t = a + b;
    t |= 0x10000100u - ((t >> 8) & 0x00FF00FFu); // a channel past 255 becomes all ones
    return t & 0x00FF00FFu;
}
inline uint32_t over_through_coverage(uint32_t colour, uint32_t pixel, uint32_t coverage) {
    const uint32_t left = 255 - coverage; // the colour is opaque: its alpha times the coverage is the coverage
    const uint32_t rb = add_two_channels_saturated(times_two_channels(colour & 0x00FF00FFu, coverage),
                                                   times_two_channels(pixel & 0x00FF00FFu, left));
    const uint32_t ag = add_two_channels_saturated(times_two_channels((colour >> 8) & 0x00FF00FFu, coverage),
                                                   times_two_channels((pixel >> 8) & 0x00FF00FFu, left));
    return rb | ag << 8;
}

// Lays glyph masks in a solid opaque colour straight onto the pixels of an
// ARGB32 image surface, pixel for pixel what cairo_mask_surface makes of
// them, without Cairo's state changes and compositing set-up, which cost far
// more than the few hundred pixels of a glyph.  `clip`: the rectangles the
// pixels may be changed in, in device pixels.
// A glyph's partly covered pixels mostly lie on white paper: their values
// for the colour being laid, by coverage, found once (0: not yet; a result
// is opaque, so never 0).
struct OverWhite {
    uint32_t colour = 0;
    std::array<uint32_t, 256> value{};
};
OverWhite& over_white_for(uint32_t colour) {
    thread_local OverWhite table;
    if (table.colour != colour) {
        table.colour = colour;
        table.value.fill(0);
    }
    return table;
}

void lay_glyph_mask(unsigned char* data, int stride, const PixelRect& clip, cairo_surface_t* mask, int x, int y,
                    uint32_t colour) {
    OverWhite& white = over_white_for(colour);
    const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
    const int mstride = cairo_image_surface_get_stride(mask);
    const unsigned char* m = cairo_image_surface_get_data(mask);
    const int x0 = std::max(x, clip.left), x1 = std::min(x + w, clip.right);
    const int y0 = std::max(y, clip.top), y1 = std::min(y + h, clip.bottom);
    for (int py = y0; py < y1; ++py) {
        const unsigned char* coverage = m + size_t(py - y) * size_t(mstride) + (x0 - x);
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(py) * size_t(stride));
        for (int px = x0; px < x1; ++px, ++coverage) {
            const uint32_t a = *coverage;
            if (a == 255) {
                row[px] = colour;
            } else if (a != 0) {
                const uint32_t pixel = row[px];
                if (pixel != 0xFFFFFFFFu) {
                    row[px] = over_through_coverage(colour, pixel, a);
                } else {
                    uint32_t& v = white.value[a];
                    if (v == 0) v = over_through_coverage(colour, pixel, a);
                    row[px] = v;
                }
            }
        }
    }
}

uint16_t measured(int16_t face) { return uint16_t(face) & (1 | 2 | 32 | 64 | 128); }
double portSize(int16_t size) { return size >= 1 ? double(size) : 12.0; }

constexpr double kSmallestSmoothText = 6.0; // points

} // namespace

void GrafPort::drawChar(char c) { drawText(&c, 1); }

void GrafPort::drawText(const char* text, int count) {
    if (!text || count <= 0) return;
    if (m_picture) {
        PicOp op = makeOp(PicOp::Text);
        op.a = m_pen.loc;
        op.text.assign(text, size_t(count));
        record(std::move(op));
    }
    drawGlyphs(text, count, false, nullptr, nullptr);
}

void GrafPort::drawTwoByte(uint16_t code) {
    char b[2] = {char(code >> 8), char(code & 0xFF)};
    // A character the font lacks is drawn (and recorded, so that every
    // picture embeds it) in the system font that has it.
    const int16_t own = textFont.family;
    textFont.family = fonts::familyForCharacter(own, measured(textFont.face), portSize(textFont.size), char32_t(code));
    if (m_picture) {
        PicOp op = makeOp(PicOp::Text);
        op.a = m_pen.loc;
        op.text.assign(b, 2);
        op.commentKind = 2; // marks the two-byte form
        record(std::move(op));
    }
    drawGlyphs(b, 2, true, nullptr, nullptr);
    textFont.family = own;
}

void GrafPort::stdText(const char* text, int count, PixPoint numer, PixPoint denom) {
    if (!text || count <= 0) return;
    if (m_picture) {
        PicOp op = makeOp(PicOp::ScaledText);
        op.a = m_pen.loc;
        op.text.assign(text, size_t(count));
        op.numer = numer;
        op.denom = denom;
        record(std::move(op));
    }
    drawGlyphs(text, count, false, &numer, &denom);
}

int GrafPort::textWidth(const char* text, int count) {
    if (!text || count <= 0) return 0;
    fonts::ScaledFont& f = fonts::scaledFont(textFont.family, measured(textFont.face), portSize(textFont.size));
    double w = 0;
    for (int i = 0; i < count; ++i) w += f.byteMetrics(uint8_t(text[i])).advance;
    return int(std::lround(w));
}

namespace {

// The port's clip in device pixels, within the surface: a few rectangles
// (as a region's rectangles, they do not overlap) kept in place.
class DeviceClip {
public:
    void add(const PixelRect& r) {
        if (r.isEmpty()) return;
        if (m_count < m_fixed.size())
            m_fixed[m_count++] = r;
        else
            m_more.push_back(r);
    }
    template <typename F>
    void each(F&& f) const {
        for (size_t i = 0; i < m_count; ++i) f(m_fixed[i]);
        for (const PixelRect& r : m_more) f(r);
    }

private:
    std::array<PixelRect, 8> m_fixed;
    size_t m_count = 0;
    std::vector<PixelRect> m_more;
};

} // namespace

struct GrafPort::DirectPixels {
    unsigned char* data = nullptr;
    int stride = 0;
    int ox = 0, oy = 0; // the device offset: port coordinates plus these are pixel coordinates
    cairo_surface_t* target = nullptr;
    DeviceClip clip;
};

bool GrafPort::directPixels(DirectPixels& d) {
    if (m_vectorText || m_touched || m_clipPolygon.size() > 2 || !surface()) return false;
    cairo_surface_t* target = surface()->cairoSurface();
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    if (m_cr) {
        cairo_matrix_t m;
        cairo_get_matrix(m_cr, &m);
        if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != 0 || m.y0 != 0) return false;
    }
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    if (dx != std::floor(dx) || dy != std::floor(dy)) return false;
    d.ox = int(dx);
    d.oy = int(dy);
    // The clip: the port's region, or the whole surface.
    const PixelRect whole{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    if (m_clip) {
        cairo_region_t* region = m_clip->native();
        const int n = region ? cairo_region_num_rectangles(region) : 0;
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(region, i, &r);
            d.clip.add({std::max(r.x + d.ox, 0), std::max(r.y + d.oy, 0), std::min(r.x + r.width + d.ox, whole.right),
                        std::min(r.y + r.height + d.oy, whole.bottom)});
        }
    } else {
        d.clip.add(whole);
    }
    cairo_surface_flush(target);
    d.data = cairo_image_surface_get_data(target);
    d.stride = cairo_image_surface_get_stride(target);
    d.target = target;
    return d.data != nullptr;
}

namespace {

// A colour as Cairo hands it to pixman: 16-bit channels to 8 bits, opaque.
uint32_t opaque_pixel(const RGBColor& col) {
    auto channel = [](uint16_t v) { return uint32_t(uint16_t(v / 65535.0 * 65535.0 + 0.5) >> 8); };
    return 0xFF000000u | channel(col.red) << 16 | channel(col.green) << 8 | channel(col.blue);
}

} // namespace

bool GrafPort::layGlyphs(cairo_t* c, fonts::ScaledFont& f, const std::vector<uint32_t>& glyphs,
                         const std::vector<double>& advances, bool smooth, int mode, double sx, double sy) {
    // Glyphs of their own size in a solid colour on the pixels of an ARGB32
    // image, without a clip polygon or gathered areas (those need Cairo's
    // clip and extents): the masks are laid directly.
    (void)c;
    if (mode == kSrcXor || sx != 1 || sy != 1) return false;
    DirectPixels d;
    if (!directPixels(d)) return false;
    const uint32_t colour = opaque_pixel(mode == kSrcBic ? backColor : foreColor);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] != 0) {
            GlyphKey key{textFont.family, measured(textFont.face), int(portSize(textFont.size) * 64), glyphs[i],
                         smooth};
            const GlyphMask& gm = glyphMask(f, key);
            if (gm.mask)
                d.clip.each([&](const PixelRect& r) {
                    lay_glyph_mask(d.data, d.stride, r, gm.mask, m_pen.loc.x + gm.ox + d.ox, m_pen.loc.y + gm.oy + d.oy,
                                   colour);
                });
        }
        m_pen.loc.x += int(std::lround(advances[i] * sx));
    }
    cairo_surface_mark_dirty(d.target);
    return true;
}

bool GrafPort::eraseDirect(const PixelRect& r) {
    // The erase is a fill with the background colour through the Cairo
    // operator SOURCE: every pixel of the rectangle in the clip becomes the
    // colour.
    DirectPixels d;
    if (!directPixels(d)) return false;
    const uint32_t colour = opaque_pixel(backColor);
    const PixelRect device{r.left + d.ox, r.top + d.oy, r.right + d.ox, r.bottom + d.oy};
    d.clip.each([&](const PixelRect& c) {
        const int x0 = std::max(device.left, c.left), x1 = std::min(device.right, c.right);
        const int y0 = std::max(device.top, c.top), y1 = std::min(device.bottom, c.bottom);
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(d.data + size_t(y) * size_t(d.stride));
            std::fill(row + x0, row + std::max(x0, x1), colour);
        }
    });
    cairo_surface_mark_dirty(d.target);
    return true;
}

void GrafPort::drawGlyphs(const char* text, int count, bool twoByte, const PixPoint* numer, const PixPoint* denom) {
    fonts::ScaledFont& f = fonts::scaledFont(textFont.family, measured(textFont.face), portSize(textFont.size));
    double sx = 1, sy = 1;
    if (numer && denom) {
        sx = denom->x ? double(numer->x) / denom->x : 1.0;
        sy = denom->y ? double(numer->y) / denom->y : 1.0;
    }
    cairo_t* c = cr();
    int mode = textFont.mode;
    auto advanceBy = [&](double adv) { m_pen.loc.x += int(std::lround(adv * sx)); };
    // The glyphs and their advances; one-byte codes take the font's kept
    // metrics of its byte codes instead of loading the glyph again.
    std::vector<uint32_t> glyphs;
    std::vector<double> advances;
    if (twoByte) {
        glyphs.push_back(f.glyphForUnicode(char32_t((uint8_t(text[0]) << 8) | uint8_t(text[1]))));
        advances.push_back(f.glyphMetrics(glyphs.back()).advance);
    } else {
        glyphs.reserve(size_t(count));
        advances.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const fonts::GlyphMetrics& gm = f.byteMetrics(uint8_t(text[i]));
            glyphs.push_back(gm.glyph);
            advances.push_back(gm.advance);
        }
    }
    if (!c || !penVisible()) {
        for (double adv : advances) advanceBy(adv);
        return;
    }
    const bool smooth = GrafPort::antiAliasing() && mode != kSrcXor && portSize(textFont.size) >= kSmallestSmoothText;
    if (layGlyphs(c, f, glyphs, advances, smooth, mode, sx, sy)) return;
    cairo_save(c);
    if (!m_vectorText) applyClip(c);
    cairo_new_path(c);
    if (mode == kSrcXor) {
        setInvert(c);
    } else {
        cairo_set_operator(c, CAIRO_OPERATOR_OVER);
        setColour(c, mode == kSrcBic ? backColor : foreColor);
    }
    if (m_vectorText) {
        const fonts::FaceChoice& choice = f.choice();
        cairo_font_face_t* face = choice.face && !choice.syntheticBold && !choice.syntheticItalic
                                      ? vectorFontFace(choice.face->file, choice.face->index)
                                      : nullptr;
        if (face) {
            cairo_set_font_face(c, face);
            const double size = portSize(textFont.size);
            cairo_matrix_t m;
            cairo_matrix_init_scale(&m, size * sx, size * sy);
            cairo_set_font_matrix(c, &m);
            cairo_font_options_t* o = cairo_font_options_create();
            cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
            cairo_set_font_options(c, o);
            cairo_font_options_destroy(o);
        }
        std::vector<cairo_glyph_t> run;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const uint32_t g = glyphs[i];
            const double adv = advances[i];
            if (g != 0) {
                if (face) {
                    run.push_back(cairo_glyph_t{g, double(m_pen.loc.x), double(m_pen.loc.y)});
                } else {
                    cairo_new_path(c);
                    outlinePath(c, f.outline(g), m_pen.loc.x, m_pen.loc.y, sx, sy);
                    cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
                    touchPath(c);
                    cairo_fill(c);
                }
            }
            advanceBy(adv);
        }
        if (!run.empty()) {
            touchClip(c);
            cairo_show_glyphs(c, run.data(), int(run.size()));
        }
        cairo_restore(c);
        return;
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const uint32_t g = glyphs[i];
        const double adv = advances[i];
        if (g != 0) {
            if (sx == 1 && sy == 1) {
                GlyphKey key{textFont.family, measured(textFont.face), int(portSize(textFont.size) * 64), g, smooth};
                const GlyphMask& m = glyphMask(f, key);
                if (m.mask) {
                    touchRect(c, m_pen.loc.x + m.ox, m_pen.loc.y + m.oy, cairo_image_surface_get_width(m.mask),
                              cairo_image_surface_get_height(m.mask));
                    cairo_mask_surface(c, m.mask, m_pen.loc.x + m.ox, m_pen.loc.y + m.oy);
                }
            } else {
                cairo_set_antialias(c, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
                cairo_new_path(c);
                outlinePath(c, f.outline(g), m_pen.loc.x, m_pen.loc.y, sx, sy);
                cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
                touchPath(c);
                cairo_fill(c);
                cairo_set_antialias(c, CAIRO_ANTIALIAS_NONE);
            }
        }
        advanceBy(adv);
    }
    cairo_restore(c);
}

} // namespace qn::graphics
