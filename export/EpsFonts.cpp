/*
 * Turns the glyphs a body shows in one font into the text of a Type 1 font resource.
 * eps_font_resource opens the chosen font file with FreeType, collects the glyphs under their
 * names and writes the font dictionary around one charstring per glyph. For each glyph,
 * glyph_charstring lets FreeType walk the outline through the four callbacks, which feed an
 * OutlineWriter that rounds points to glyph units and emits relative moves into its Charstring.
 * Encryption comes last, when the finished bytes are turned into hexadecimal text. Failures before
 * writing starts give an empty string, which epsSuppliedFonts turns into a warning.
 */
#include "export/EpsFonts.h"

#include "platform/fonts/FontCatalogue.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <vector>

namespace qn::exporter {

namespace {

// Type 1 glyph space: 1000 units an em.
constexpr double kGlyphUnits = 1000.0;
// Charstring encryption (key and the bytes put before every charstring).
constexpr uint16_t kCharstringKey = 4330;
constexpr int kLenIV = 4;
constexpr uint16_t kC1 = 52845, kC2 = 22719;
// Charstring commands.
enum : uint8_t {
    kHsbw = 13,
    kRmoveto = 21,
    kRlineto = 5,
    kRrcurveto = 8,
    kClosepath = 9,
    kEndchar = 14,
};
// The most glyphs one font's charstrings hold (a body never shows more).
constexpr size_t kMostGlyphs = 4096;

// Holds the plain bytes of one charstring. Operands are pushed with number() before the command()
// that consumes them; hex() leaves the stored bytes unchanged.
class Charstring {
public:
    // Takes the shortest of the Type 1 number forms: one byte up to 107 either side of zero, two
    // bytes up to 1131, else a 255 marker and four bytes, high byte first. For example 1000 leaves
    // 892 after the subtraction, giving 250 and 124; -500 leaves 392, giving 252 and 136.
    void number(long v) {
        if (v >= -107 && v <= 107) {
            m_Bytes.push_back(uint8_t(v + 139));
        } else if (v >= 108 && v <= 1131) {
            v -= 108;
            m_Bytes.push_back(uint8_t(v / 256 + 247));
            m_Bytes.push_back(uint8_t(v % 256));
        } else if (v >= -1131 && v <= -108) {
            v = -v - 108;
            m_Bytes.push_back(uint8_t(v / 256 + 251));
            m_Bytes.push_back(uint8_t(v % 256));
        } else {
            const uint32_t u = uint32_t(int32_t(v));
            m_Bytes.push_back(255);
            for (int s = 24; s >= 0; s -= 8) m_Bytes.push_back(uint8_t(u >> s));
        }
    }
    void command(uint8_t c) { m_Bytes.push_back(c); }
    // The charstring encrypted, as hexadecimal text.
    std::string hex() const {
        // The leading zero bytes are encrypted with the rest, and a reader drops them after
        // decrypting. Their count must match the /lenIV entry, which is written from the same
        // constant.
        std::vector<uint8_t> plain(kLenIV, 0);
        plain.insert(plain.end(), m_Bytes.begin(), m_Bytes.end());
        uint16_t r = kCharstringKey;
        std::string out = "<";
        static const char* const digits = "0123456789ABCDEF";
        size_t n = 0;
        for (uint8_t p : plain) {
            const uint8_t c = uint8_t(p ^ (r >> 8));
            r = uint16_t((c + r) * kC1 + kC2);
            out += digits[c >> 4];
            out += digits[c & 15];
            // Breaks the text after 36 bytes, that is 72 digits; PostScript ignores white space
            // inside a hexadecimal string.
            if (++n % 36 == 0) out += '\r';
        }
        return out + ">";
    }

private:
    std::vector<uint8_t> m_Bytes;
};

// Builds a glyph's charstring from its outline in design units.
struct OutlineWriter {
    Charstring cs;
    double scale = 1;
    long x = 0, y = 0; // current point in glyph units
    bool open = false;

    // Rounds absolute positions, and the callers subtract the rounded values, so rounding errors
    // do not add up along a contour. With 2048 units an em, points at 0, 3 and 6 become 0, 1 and
    // 3, giving steps of 1 and 2; rounding each step alone would end at 2.
    long gx(FT_Pos v) const { return std::lround(double(v) * scale); }
    void move(const FT_Vector* to) {
        // FreeType does not report the end of a contour, so the next move closes the one before. A
        // Type 1 closepath leaves the current point where it was, so x and y still serve as the
        // base for the next step.
        if (open) cs.command(kClosepath);
        const long nx = gx(to->x), ny = gx(to->y);
        cs.number(nx - x);
        cs.number(ny - y);
        cs.command(kRmoveto);
        x = nx;
        y = ny;
        open = true;
    }
    void line(const FT_Vector* to) {
        const long nx = gx(to->x), ny = gx(to->y);
        // A line that rounds to nothing is dropped; the current point is already right.
        if (nx == x && ny == y) return;
        cs.number(nx - x);
        cs.number(ny - y);
        cs.command(kRlineto);
        x = nx;
        y = ny;
    }
    // Control points come as doubles because those computed from a quadratic curve may be
    // fractional. Each pair written is relative to the point before it, not to the curve's start.
    void curve(double x1, double y1, double x2, double y2, const FT_Vector* to) {
        const long ax = std::lround(x1 * scale), ay = std::lround(y1 * scale);
        const long bx = std::lround(x2 * scale), by = std::lround(y2 * scale);
        const long cx = gx(to->x), cy = gx(to->y);
        cs.number(ax - x);
        cs.number(ay - y);
        cs.number(bx - ax);
        cs.number(by - ay);
        cs.number(cx - bx);
        cs.number(cy - by);
        cs.command(kRrcurveto);
        x = cx;
        y = cy;
    }
    // The unrounded current point in design units, for quadratic curves.
    double px = 0, py = 0;
};

// Like the other callbacks, it keeps the exact end point beside the rounded one and returns 0,
// since any other value would stop the decomposition.
int moveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWriter*>(user);
    w->move(to);
    w->px = double(to->x);
    w->py = double(to->y);
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWriter*>(user);
    w->line(to);
    w->px = double(to->x);
    w->py = double(to->y);
    return 0;
}
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWriter*>(user);
    // The quadratic curve as the cubic curve that draws it exactly.
    const double x1 = w->px + 2.0 / 3.0 * (double(c->x) - w->px), y1 = w->py + 2.0 / 3.0 * (double(c->y) - w->py);
    // Each cubic control point lies two thirds of the way from an end point to the quadratic one.
    // From 0 through 300 to 600, they fall at 200 and 400.
    const double x2 = double(to->x) + 2.0 / 3.0 * (double(c->x) - double(to->x)),
                 y2 = double(to->y) + 2.0 / 3.0 * (double(c->y) - double(to->y));
    w->curve(x1, y1, x2, y2, to);
    w->px = double(to->x);
    w->py = double(to->y);
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWriter*>(user);
    w->curve(double(c1->x), double(c1->y), double(c2->x), double(c2->y), to);
    w->px = double(to->x);
    w->py = double(to->y);
    return 0;
}

// The charstring of one glyph; the empty glyph (advance only) when it has no outline.
std::string glyph_charstring(FT_Face face, uint32_t glyph, double scale) {
    OutlineWriter w;
    w.scale = scale;
    long advance = 0;
    const bool loaded = FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
    if (loaded) advance = std::lround(double(face->glyph->metrics.horiAdvance) * scale);
    // A side bearing of 0 starts the glyph at the origin, matching the writer's initial x and y,
    // so outline coordinates keep the font's own offsets. A glyph that fails to load gets advance
    // 0.
    w.cs.number(0);
    w.cs.number(advance);
    w.cs.command(kHsbw);
    if (loaded && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &w);
        if (w.open) w.cs.command(kClosepath);
    }
    w.cs.command(kEndchar);
    return w.cs.hex();
}

struct Library {
    FT_Library lib = nullptr;
    Library() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~Library() {
        if (lib) FT_Done_FreeType(lib);
    }
};

// A glyph name safe to write after "/".
bool safe_name(const std::string& n) {
    if (n.empty() || n.size() > 127) return false;
    for (unsigned char c : n)
        if (c <= 32 || c >= 127 || std::string_view("()<>[]{}/%").find(char(c)) != std::string_view::npos)
            return false;
    return true;
}

} // namespace

std::string eps_unnamed_glyph(uint32_t glyph) { return "g" + std::to_string(glyph); }

std::string eps_font_resource(const std::string& psName, const EpsFontUse& use) {
    const qn::fonts::FaceChoice choice = qn::fonts::FontCatalogue::instance().chooseFace(use.family, use.face);
    if (!choice.face || !safe_name(psName)) return {};
    // One FreeType library per thread, kept between calls, since a library object must not be used
    // by several threads at once without locking.
    thread_local Library library;
    if (!library.lib) return {};
    FT_Face face = nullptr;
    if (FT_New_Face(library.lib, choice.face->file.c_str(), choice.face->index, &face) != 0) return {};
    // Closes the face on every return below.
    struct Done {
        FT_Face f;
        ~Done() { FT_Done_Face(f); }
    } done{face};
    const double upem = face->units_per_EM > 0 ? double(face->units_per_EM) : 1000.0;
    const double scale = kGlyphUnits / upem;

    // Every glyph by the name the body shows it under.
    std::map<std::string, uint32_t> glyphs;
    for (const auto& [name, g] : use.names)
        if (safe_name(name)) glyphs.emplace(name, g);
    std::map<uint8_t, std::string> encoding;
    for (const auto& [code, g] : use.codes) {
        const std::string n = eps_unnamed_glyph(g);
        // emplace keeps an existing entry, so codes 65 and 66 both showing glyph 12 share one
        // charstring, g12, while each gets its own encoding entry.
        glyphs.emplace(n, g);
        encoding[code] = n;
    }
    if (glyphs.size() > kMostGlyphs) return {};

    char line[256];
    std::string s = "%%BeginResource: font " + psName + "\r";
    s += "12 dict begin\r/FontType 1 def\r/FontName /" + psName + " def\r/PaintType 0 def\r";
    s += "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\r";
    std::snprintf(line, sizeof line, "/FontBBox [%ld %ld %ld %ld] readonly def\r", std::lround(face->bbox.xMin * scale),
                  std::lround(face->bbox.yMin * scale), std::lround(face->bbox.xMax * scale),
                  std::lround(face->bbox.yMax * scale));
    s += line;
    s += "/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for\r";
    for (const auto& [code, name] : encoding) s += "dup " + std::to_string(code) + " /" + name + " put\r";
    s += "readonly def\r";
    s += "/Private 8 dict dup begin\r/lenIV " + std::to_string(kLenIV) +
         " def\r/password 5839 def\r/BlueValues [] def\r/MinFeature {16 16} def\r/Subrs 0 array def\rend readonly "
         "def\r";
    // One more than the glyph count, for the /.notdef written first; a used glyph of that name is
    // skipped below, so the empty one stands.
    s += "/CharStrings " + std::to_string(glyphs.size() + 1) + " dict dup begin\r";
    {
        // Nothing is drawn for a code the body does not show.
        Charstring empty;
        empty.number(0);
        empty.number(0);
        empty.command(kHsbw);
        empty.command(kEndchar);
        s += "/.notdef " + empty.hex() + " def\r";
    }
    for (const auto& [name, g] : glyphs)
        if (name != ".notdef") s += "/" + name + " " + glyph_charstring(face, g, scale) + " def\r";
    // FontName is looked up while the font dictionary is still current, before end removes it;
    // definefont then registers the font and pop discards the dictionary it returns.
    s += "end readonly def\rFontName currentdict end definefont pop\r%%EndResource\r";
    return s;
}

} // namespace qn::exporter
