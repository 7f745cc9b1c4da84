/*
 * Turns a recorded picture into PostScript text, one operation after another and in the order they
 * were drawn. A writer is made for a single picture: its loop first gathers neighbouring text into
 * runs, then wraps each operation in its clip, then picks the shape or text code for its kind.
 * Shapes come out as filled paths, so a line or frame is the area its pen covers, not a stroke.
 * The text, the procedures used, the fonts, the glyphs and the warnings gather in one result. The
 * last colour and font line written are remembered to avoid repeats, so they have to match the
 * PostScript graphics state at all times.
 */
#include "export/EpsBody.h"

#include "export/PictureInk.h"
#include "export/PostScriptText.h"
#include "export/PsFontNames.h"
#include "export/RegionOutline.h"
#include "platform/fonts/ScaledFont.h"
#include "platform/graphics/Region.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace qn::exporter {

using qn::graphics::PicOp;
using qn::graphics::PixelRect;
using qn::graphics::PixPoint;
using qn::graphics::RGBColor;

namespace {

// Geometry is worked out in layout units and divided by this only when a number is written, so 48
// units go out as one and a half points.
constexpr double kEpsUnitsPerPoint = 32.0;
constexpr double kPi = 3.14159265358979323846;
// The slant of a synthesised italic and the growth of a synthesised bold
// (per em), as the font layer draws them.
constexpr double kObliqueSlant = 0.2126;
constexpr double kBoldGrowth = 1.0 / 24.0;

std::string pt(double units) { return ps_number(units / kEpsUnitsPerPoint); }

// The ASCII characters whose glyph names the standard encoding gives them.
const char* standard_name(unsigned code) {
    // Entry 0 is code 32. Codes 39 and 96 carry the curly quote names of the standard encoding, so
    // a font that names them otherwise has those characters shown by name instead of in a string.
    static const char* const names[95] = {"space",       "exclam",
                                          "quotedbl",    "numbersign",
                                          "dollar",      "percent",
                                          "ampersand",   "quoteright",
                                          "parenleft",   "parenright",
                                          "asterisk",    "plus",
                                          "comma",       "hyphen",
                                          "period",      "slash",
                                          "zero",        "one",
                                          "two",         "three",
                                          "four",        "five",
                                          "six",         "seven",
                                          "eight",       "nine",
                                          "colon",       "semicolon",
                                          "less",        "equal",
                                          "greater",     "question",
                                          "at",          "A",
                                          "B",           "C",
                                          "D",           "E",
                                          "F",           "G",
                                          "H",           "I",
                                          "J",           "K",
                                          "L",           "M",
                                          "N",           "O",
                                          "P",           "Q",
                                          "R",           "S",
                                          "T",           "U",
                                          "V",           "W",
                                          "X",           "Y",
                                          "Z",           "bracketleft",
                                          "backslash",   "bracketright",
                                          "asciicircum", "underscore",
                                          "quoteleft",   "a",
                                          "b",           "c",
                                          "d",           "e",
                                          "f",           "g",
                                          "h",           "i",
                                          "j",           "k",
                                          "l",           "m",
                                          "n",           "o",
                                          "p",           "q",
                                          "r",           "s",
                                          "t",           "u",
                                          "v",           "w",
                                          "x",           "y",
                                          "z",           "braceleft",
                                          "bar",         "braceright",
                                          "asciitilde"};
    // Code 65 gives entry 33, "A". Codes outside 32 to 126 give null, so a caller has to check the
    // range before comparing the result with a string.
    return code >= 32 && code <= 126 ? names[code - 32] : nullptr;
}

class EpsBodyWriter {
public:
    EpsBodyWriter(const EpsColours& colours, const EpsBodyOptions& options) : m_Colours(colours), m_Options(options) {}

    EpsBody run(const qn::graphics::Picture& pic) {
        // Neighbouring characters drawn one after another in one font, size,
        // colour and line, each where the last one's advance ends, become
        // one string run (unless every character is to have its own).
        std::optional<PicOp> pending;
        // The x at which the pending run ends. Advances are rounded to whole units before they are
        // added, so comparing it exactly with the next operation's x is sound.
        double pendingEnd = 0;
        for (const PicOp& op : pic.ops) {
            if (pending && joins(*pending, pendingEnd, op)) {
                pending->text += op.text;
                pendingEnd += advance_of(op);
                continue;
            }
            // The run goes out before the operation that ended it, because later drawing paints
            // over earlier drawing and the order must hold.
            if (pending) {
                one(*pending);
                pending.reset();
            }
            // Only the start of a run is kept here, as a copy whose text then grows. With one
            // string per character nothing is ever held back, and each operation is written at
            // once.
            if (!m_Options.stringByChar && joinable(op)) {
                pending = op;
                pendingEnd = op.a.x + advance_of(op);
                continue;
            }
            one(op);
        }
        // No later operation is left to push out the last run.
        if (pending) one(*pending);
        // The result is moved out, so a writer serves for one call only.
        return std::move(m_Out);
    }

private:
    std::string& out() { return m_Out.text; }

    // One-byte text drawn unclipped: the kind of operation string runs join.
    static bool joinable(const PicOp& op) {
        // A two-byte code has to stay alone, since text() recognises it by its length of two. The
        // region clip flag is not tested, because one() writes no clip for glyphs.
        return op.kind == PicOp::Text && op.commentKind != 2 && !op.text.empty() && op.clipPolygon.empty();
    }

    // A run that starts at 100 and has advances of 20 and 15 ends at 135, and only an operation on
    // the same y whose x is exactly 135 extends it. A kerned or moved character therefore starts a
    // new run at its own place.
    bool joins(const PicOp& run, double runEnd, const PicOp& op) const {
        return joinable(op) && op.family == run.family && op.face == run.face && op.size == run.size &&
               op.textMode == run.textMode && op.fore == run.fore && op.back == run.back && op.a.y == run.a.y &&
               double(op.a.x) == runEnd;
    }

    // The advance of an operation's text as the body places its glyphs.
    static double advance_of(const PicOp& op) {
        const double size = op.size >= 1 ? double(op.size) : 12.0;
        // These are the same face bits as text() keeps in drawnFace, so runs are measured with the
        // font they are shown in.
        qn::fonts::ScaledFont& sf = qn::fonts::scaledFont(op.family, uint16_t(op.face) & (1 | 2 | 32 | 64 | 128), size);
        double x = 0;
        // Each advance is rounded by itself, as text() does when it steps along: two advances of
        // 10.4 make 20, whereas rounding their sum would make 21.
        for (unsigned char c : op.text) x += std::lround(sf.byteMetrics(c).advance);
        return x;
    }

    // Must be called before the shape it colours is written. A repeated colour writes nothing,
    // which is right only while m_Colour equals the colour in the PostScript graphics state; one()
    // puts it back after a grestore.
    void colour(const RGBColor& c) {
        if (m_Colour && *m_Colour == c) return;
        out() += m_Colours.line(c);
        m_Colour = c;
    }

    // Each wording is kept once, however many operations raise it.
    void warn(const std::string& w) {
        if (std::find(m_Out.warnings.begin(), m_Out.warnings.end(), w) == m_Out.warnings.end())
            m_Out.warnings.push_back(w);
    }

    // An empty rectangle neither writes a line nor marks the procedure as used.
    void rect(const PixelRect& r) {
        if (r.isEmpty()) return;
        out() += eps_rect_line(r.left, r.top, r.right, r.bottom);
        m_Out.use.line = true;
    }

    // Unlike rect(), this hands one array to a built-in operator such as rectfill, which takes x,
    // y, width and height instead of four edges. Empty rectangles are skipped and not counted, and
    // every fourth one written ends the line.
    void rects(const std::vector<PixelRect>& rs, const char* op) {
        std::string a = "[";
        size_t n = 0;
        for (const PixelRect& r : rs) {
            if (r.isEmpty()) continue;
            a += pt(r.left) + " " + pt(r.top) + " " + pt(r.width()) + " " + pt(r.height()) + ((++n % 4) ? " " : "\r");
        }
        if (n == 0) return;
        out() += a + "] " + op + "\r";
    }

    // A region of one span per row, rows touching, as its outline: the left
    // edge down and the right edge up, each edge simplified to within one
    // unit (1/32 pt).  False for any other region.
    bool outline(const std::vector<PixelRect>& rs, const char* op) {
        // One or two rows are left to the caller to write as plain rectangles.
        if (rs.size() < 3) return false;
        std::vector<std::pair<double, double>> left, right;
        for (size_t i = 0; i < rs.size(); ++i) {
            const PixelRect& r = rs[i];
            // Each row must begin where the last one ended and overlap or meet it sideways: spans
            // 0 to 10 and 10 to 20 pass, 0 to 10 and 11 to 20 fail. A second span in the same row
            // also fails, as its top is not the bottom of the span before it. Nothing has been
            // written when this returns false, so the caller can still use rects().
            if (r.isEmpty() ||
                (i > 0 && (rs[i - 1].bottom != r.top || rs[i - 1].right < r.left || r.right < rs[i - 1].left)))
                return false;
            // Both ends of each row's edge go in, which gives a staircase that simplify() then
            // smooths into longer lines.
            left.push_back({double(r.left), double(r.top)});
            left.push_back({double(r.left), double(r.bottom)});
            right.push_back({double(r.right), double(r.top)});
            right.push_back({double(r.right), double(r.bottom)});
        }
        std::vector<std::pair<double, double>> path = simplify(left);
        const std::vector<std::pair<double, double>> back = simplify(right);
        // The right edge is added backwards, so that the path runs down one side and up the other.
        // Added forwards, it would cross itself.
        path.insert(path.end(), back.rbegin(), back.rend());
        polygon(path, op);
        return true;
    }

    static std::vector<std::pair<double, double>> simplify(const std::vector<std::pair<double, double>>& p) {
        return simplify_polyline(p, 1.0);
    }

    // The last argument is whatever operator text should follow the closed path, for painting or
    // for clipping. Fewer than two points write nothing.
    void polygon(const std::vector<std::pair<double, double>>& pts, const char* fill) {
        if (pts.size() < 2) return;
        std::string& o = out();
        o += "newpath ";
        point(o, pts[0]);
        o += " moveto";
        for (size_t i = 1; i < pts.size(); ++i) {
            // A carriage return replaces the space before every sixth point to keep the lines
            // short.
            o += i % 6 ? ' ' : '\r';
            point(o, pts[i]);
            o += " lineto";
        }
        o += " closepath ";
        o += fill;
        o += '\r';
    }

    static void point(std::string& o, const std::pair<double, double>& p) {
        append_ps_number(o, p.first / kEpsUnitsPerPoint);
        o += ' ';
        append_ps_number(o, p.second / kEpsUnitsPerPoint);
    }

    // The ink of the pen (a w x h rectangle hanging right of and below the
    // path) moved from a to b.
    void pen_line(PixPoint a, PixPoint b, PixPoint pen) {
        const int w = pen.x, h = pen.y;
        // A pen without width or height leaves no ink.
        if (w <= 0 || h <= 0) return;
        // Along an axis the swept area is itself a rectangle: a pen 2 wide and 3 high moved from
        // (0, 0) to (10, 0) covers 0, 0 to 12, 3.
        if (a.x == b.x || a.y == b.y) {
            rect({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + w, std::max(a.y, b.y) + h});
            return;
        }
        // On a slant, the area a rectangle sweeps is the convex hull of its first and last
        // positions, so the eight corners of the two are enough.
        std::vector<std::pair<double, double>> pts;
        for (PixPoint p : {a, b}) {
            pts.push_back({double(p.x), double(p.y)});
            pts.push_back({double(p.x + w), double(p.y)});
            pts.push_back({double(p.x), double(p.y + h)});
            pts.push_back({double(p.x + w), double(p.y + h)});
        }
        polygon(qn::graphics::convexHull(std::move(pts)), "fill");
    }

    // An ellipse made from a unit circle under a moved and scaled matrix. The old matrix waits on
    // the operand stack and is set back once the path is built, so later coordinates are not
    // scaled. An empty rectangle gives no path at all, which makes a frame with no room for its
    // hole come out solid.
    std::string oval_path(const PixelRect& r) {
        if (r.isEmpty()) return {};
        // For a rectangle from (0, 0) to (64, 32) the centre is written as 1 and 0.5 points, and
        // the radii are also 1 and 0.5.
        return "matrix currentmatrix " + pt((r.left + r.right) / 2.0) + " " + pt((r.top + r.bottom) / 2.0) +
               " translate " + pt(r.width() / 2.0) + " " + pt(r.height() / 2.0) +
               " scale 1 0 moveto 0 0 1 0 360 arc closepath setmatrix\r";
    }

    std::string corner(double cx, double cy, double rx, double ry, int a0, int a1) {
        // A zero radius would make the scaled matrix singular, so a square corner is just a line
        // to the corner point.
        if (rx <= 0 || ry <= 0) return pt(cx) + " " + pt(cy) + " lineto ";
        // The arc operator first draws a line from the current point to the start of the arc, and
        // that line is the straight side between two corners.
        return "matrix currentmatrix " + pt(cx) + " " + pt(cy) + " translate " + pt(rx) + " " + pt(ry) +
               " scale 0 0 1 " + std::to_string(a0) + " " + std::to_string(a1) + " arc setmatrix\r";
    }

    std::string round_rect_path(const PixelRect& r, int ow, int oh) {
        if (r.isEmpty()) return {};
        // The radii are held between zero and half the side. The inner path of a frame can ask for
        // a negative oval size, for example 10 less twice a pen of 8, and then gets square
        // corners. The emptiness test above keeps the upper bound from falling below the lower
        // one.
        const double rx = std::clamp(ow / 2.0, 0.0, r.width() / 2.0), ry = std::clamp(oh / 2.0, 0.0, r.height() / 2.0);
        const double l = r.left, t = r.top, rt = r.right, b = r.bottom;
        // The path starts at the right end of the top edge and takes the corners in the order top
        // right, bottom right, bottom left, top left.
        std::string s = pt(rt - rx) + " " + pt(t) + " moveto ";
        s += corner(rt - rx, t + ry, rx, ry, -90, 0);
        s += corner(rt - rx, b - ry, rx, ry, 0, 90);
        s += corner(l + rx, b - ry, rx, ry, 90, 180);
        s += corner(l + rx, t + ry, rx, ry, 180, 270);
        return s + "closepath\r";
    }

    // The wedge of an arc (degrees clockwise from 12 o'clock), as the port clips it.
    std::string wedge_path(const PixelRect& r, int start, int arc) {
        const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
        // The wedge reaches out to twice the width and height, four times the oval's own radii, so
        // its short outer chords stay well clear of the oval and only its two straight sides cut
        // it.
        const double rx = std::max(1.0, double(r.width())) * 2, ry = std::max(1.0, double(r.height())) * 2;
        // A full turn or more has no sides to cut with, so a rectangle around the whole oval
        // serves as the clip.
        if (arc >= 360 || arc <= -360)
            return pt(cx - rx) + " " + pt(cy - ry) + " moveto " + pt(cx + rx) + " " + pt(cy - ry) + " lineto " +
                   pt(cx + rx) + " " + pt(cy + ry) + " lineto " + pt(cx - rx) + " " + pt(cy + ry) +
                   " lineto closepath\r";
        std::string s = pt(cx) + " " + pt(cy) + " moveto";
        // The steps stay below five degrees: an arc of 90 takes 19 of them, and a very small arc
        // still takes 2. A negative arc runs the other way with the same number.
        const int steps = std::max(2, std::abs(arc) / 5 + 1);
        for (int i = 0; i <= steps; ++i) {
            const double a = (start + double(arc) * i / steps) * kPi / 180.0;
            // Sine gives x and minus cosine gives y, so 0 degrees points up in y-down coordinates
            // and 90 points right. Both are scaled by the rectangle's sides, so on an oblong the
            // angles stretch with it, and 45 degrees points at a corner.
            s += (i % 6 ? " " : "\r") + pt(cx + rx * std::sin(a)) + " " + pt(cy - ry * std::cos(a)) + " lineto";
        }
        return s + " closepath\r";
    }

    // With a thick pen the edges can pass each other. Callers test the result for emptiness or
    // give it to a path builder that does.
    static PixelRect inset(const PixelRect& r, int dx, int dy) {
        return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
    }

    // The colour a filling operation lays down; false when it lays down
    // nothing this writer can express (inverting modes).
    bool fill_colour(const PicOp& op, const qn::graphics::Pattern& pat, int mode) {
        if (inverting_mode(mode)) {
            warn("inverted drawing left out");
            return false;
        }
        RGBColor c;
        if (!picture_ink(op, pat, mode, c)) return false;
        colour(c);
        return true;
    }

    // Writes the font and colour lines if they changed, then splits the text into stretches shown
    // as strings and stretches shown by glyph name, recording each glyph used under the font's
    // PostScript name.
    void text(const PicOp& op) {
        const bool twoByte = op.kind == PicOp::Text && op.commentKind == 2 && op.text.size() == 2;
        const double sx = op.textScaleX(), sy = op.textScaleY();
        const double size = op.textSize();
        const PsFont& font = ps_font(op.family, uint16_t(op.face));
        if (std::find(m_Out.fonts.begin(), m_Out.fonts.end(), font.name) == m_Out.fonts.end())
            m_Out.fonts.push_back(font.name);
        std::string fontLine;
        // The slanted case is tested first because its matrix takes in the horizontal and vertical
        // scale as well.
        if (font.syntheticItalic) {
            const double s = size / kEpsUnitsPerPoint;
            // The fourth entry is negative because the page's y axis points down, and glyphs would
            // otherwise stand on their heads. At a size of 384 units and no extra scaling the
            // matrix is 12, 0, 2.551, -12, 0, 0.
            fontLine = "/" + font.name + " DOZ0ff [" + ps_number(s * sx) + " 0 " + ps_number(kObliqueSlant * s * sx) +
                       " " + ps_number(-s * sy) + " 0 0] makefont setfont\r";
        } else if (sx != 1 || sy != 1) {
            // The two scales are written in thousandths, so a horizontal scale of 1.5 goes out as
            // 1500.
            fontLine =
                pt(size) + " " + ps_number(sx * 1000) + " " + ps_number(sy * 1000) + " /" + font.name + " DOZ0vsf\r";
        } else {
            fontLine = pt(size) + " /" + font.name + " DOZ0sf\r";
        }
        // The whole line is compared, so a change of size, scale or slant within one font also
        // writes a new one.
        if (fontLine != m_Font) {
            out() += fontLine;
            m_Font = fontLine;
        }
        // In this mode the text is drawn in the background colour.
        colour(op.textMode == qn::graphics::kSrcBic ? op.back : op.fore);
        const uint16_t drawnFace = uint16_t(op.face) & (1 | 2 | 32 | 64 | 128);
        // Looked up each time: a font reference lasts only until the next font is asked for.
        auto glyph_of = [&](uint32_t code, bool twoByteCode) {
            qn::fonts::ScaledFont& f = qn::fonts::scaledFont(op.family, drawnFace, size);
            return twoByteCode ? f.glyphForUnicode(char32_t(code)) : f.glyphForByte(uint8_t(code));
        };
        // The entry is made on first use and shared by all later text in the same font. A name or
        // code already recorded keeps its first glyph.
        EpsFontUse& use = m_Out.glyphs[font.name];
        use.family = op.family;
        use.face = drawnFace;
        // The name a glyph is shown under: its own, or one the embedded font gives it.
        auto glyph_name = [&](uint32_t code, bool twoByteCode) {
            const uint32_t g = glyph_of(code, twoByteCode);
            std::string n = ps_glyph_name(op.family, uint16_t(op.face), code, twoByteCode);
            // Only a real glyph gets a made-up name. A character that has neither name nor glyph
            // stays empty, and names_run() writes it as .notdef with a warning.
            if (n.empty() && g != 0) n = eps_unnamed_glyph(g);
            if (!n.empty() && g != 0) use.names.emplace(n, g);
            return n;
        };
        // The growth of a synthesised bold, in layout units (0: none).
        const double boldGrowth = font.syntheticBold ? size * kBoldGrowth : 0.0;
        const std::string bold = boldGrowth > 0 ? pt(boldGrowth) : std::string();

        if (twoByte) {
            // The first byte is the high one: bytes 0x30 and 0x42 make code 0x3042.
            const uint32_t code = (uint8_t(op.text[0]) << 8) | uint8_t(op.text[1]);
            names_run({glyph_name(code, true)}, op.a.x, op.a.y, boldGrowth);
            return;
        }
        // Runs of one kind (a string the font's encoding shows, or glyph
        // names), each placed where the screen places its first glyph.
        std::vector<double> advances;
        {
            // All advances are read in one go while this font reference is still good, because
            // glyph_of() asks for fonts again in the loop below.
            qn::fonts::ScaledFont& sf = qn::fonts::scaledFont(op.family, drawnFace, size);
            for (unsigned char c : op.text) advances.push_back(sf.byteMetrics(c).advance);
        }
        double x = op.a.x;
        size_t i = 0;
        while (i < op.text.size()) {
            const double runX = x;
            // Decides whether the string form would show the right glyph. A font used with its own
            // encoding takes every code from 32 up. Any other font takes only 32 to 126, and of
            // those only the characters whose name in the font is also the standard one; the range
            // test also keeps a null out of the comparison.
            const auto as_string = [&](unsigned char c) {
                if (c < 32 || c > 126) return font.builtinEncoding && c >= 32;
                if (font.builtinEncoding) return true;
                return ps_glyph_name(op.family, uint16_t(op.face), c, false) == standard_name(c);
            };
            const bool str = as_string(uint8_t(op.text[i]));
            size_t j = i;
            std::string run;
            std::vector<std::string> names;
            // The last condition lets in the first character whatever the option says, so each
            // pass of the outer loop moves on by at least one.
            while (j < op.text.size() && as_string(uint8_t(op.text[j])) == str && !(m_Options.stringByChar && j > i)) {
                const unsigned char c = uint8_t(op.text[j]);
                if (str) {
                    run += char(c);
                    if (const uint32_t g = glyph_of(c, false)) use.codes.emplace(c, g);
                } else {
                    names.push_back(glyph_name(c, false));
                }
                // The position follows the rounded layout advance, so the next run starts where
                // the layout has it: an advance of 10.4 at a scale of 1.5 moves 16 units.
                x += std::lround(advances[j] * sx);
                ++j;
            }
            if (str) {
                if (!bold.empty()) {
                    // The outline is filled inside gsave and grestore because fill uses up the
                    // path, which the stroke still needs. The stroke is centred on the outline, so
                    // half the growth lands on each side.
                    out() += pt(runX) + " " + pt(op.a.y) + " moveto (" + ps_string_body(run) +
                             ") true charpath gsave fill grestore " + bold + " setlinewidth stroke newpath\r";
                } else {
                    out() += "(" + ps_string_body(run) + ") " + pt(runX) + " " + pt(op.a.y) + " DOZ0sh\r";
                    m_Out.use.sh = true;
                }
            } else {
                names_run(names, runX, op.a.y, boldGrowth);
            }
            i = j;
        }
    }

    // Glyphs shown by name.  A synthesised bold (`boldGrowth` above 0) has
    // no outline to stroke here: the glyphs are shown half the growth left,
    // right, up and down of their place, which thickens them as the stroke
    // of a string run does.
    void names_run(const std::vector<std::string>& names, double x, double y, double boldGrowth = 0.0) {
        std::string s = "[";
        for (const std::string& n : names) {
            if (n.empty()) warn("a glyph without a PostScript name was written as .notdef");
            s += "/" + (n.empty() ? std::string(".notdef") : n);
        }
        s += "] ";
        // With a growth of 16 units the four copies sit 8 units from the true place, as far as the
        // stroke of that width reaches outwards.
        if (boldGrowth > 0) {
            const double h = boldGrowth / 2;
            const double at[4][2] = {{x - h, y}, {x + h, y}, {x, y - h}, {x, y + h}};
            for (const auto& p : at) out() += s + pt(p[0]) + " " + pt(p[1]) + " DOZ0gsh\r";
        } else {
            out() += s + pt(x) + " " + pt(y) + " DOZ0gsh\r";
        }
        m_Out.use.gsh = true;
    }

    // Wraps one operation in its clip. When a clip was written, gsave and grestore surround the
    // drawing so that it does not carry over to the next operation.
    void one(const PicOp& op) {
        using qn::graphics::Region;
        if (op.kind == PicOp::Comment || op.kind == PicOp::CopyBits) return;
        const std::optional<RGBColor> savedColour = m_Colour;
        const std::string savedFont = m_Font;
        // Glyphs are clipped on screen only to keep the incremental pass's
        // anti-aliased edges inside their node; the outlines need no clip.
        const bool glyphs = op.kind == PicOp::Text || op.kind == PicOp::ScaledText;
        const bool regionClip = op.clipped && !glyphs;
        const bool polygonClip = op.clipPolygon.size() > 2 && !glyphs;
        const bool clipped = regionClip || polygonClip;
        if (clipped) out() += "gsave\r";
        if (regionClip) {
            // An empty clip region hides everything, so a clip of no size is written; leaving it
            // out would show the whole shape.
            if (op.clip.empty())
                out() += "0 0 0 0 rectclip\r";
            else if (!outline(op.clip, "clip"))
                rects(op.clip, "rectclip");
        }
        // PostScript intersects each new clip with the current one, so a shape with both a region
        // and a polygon shows only where the two overlap.
        if (polygonClip) {
            std::vector<std::pair<double, double>> pts;
            pts.reserve(op.clipPolygon.size());
            for (PixPoint p : op.clipPolygon) pts.push_back({double(p.x), double(p.y)});
            polygon(pts, "eoclip newpath");
        }
        draw(op);
        if (clipped) {
            out() += "grestore\r";
            // The grestore brought back the colour and font from before the gsave, so the
            // remembered ones go back too. Otherwise, after a red shape inside a clip, a following
            // red shape would get no colour line and come out in the earlier colour.
            m_Colour = savedColour;
            m_Font = savedFont;
        }
    }

    // In general the Paint and Frame kinds use the recorded pen mode, the Fill kinds copy whatever
    // that mode is, and the Erase kinds take the background colour without looking at the pattern.
    void draw(const PicOp& op) {
        using namespace qn::graphics;
        const int pw = op.penSize.x, ph = op.penSize.y;
        const bool pen = pw > 0 && ph > 0;
        switch (op.kind) {
        case PicOp::Line:
            if (pen && fill_colour(op, op.pattern, op.penMode)) pen_line(op.a, op.b, op.penSize);
            break;
        case PicOp::FrameRect:
            if (pen && !op.r.isEmpty() && fill_colour(op, op.pattern, op.penMode)) {
                const PixelRect in = inset(op.r, pw, ph);
                if (in.isEmpty()) {
                    rect(op.r);
                } else {
                    // The top and bottom strips run the full width and the side strips fit between
                    // them, so no part is painted twice. A pen as thick as the rectangle leaves no
                    // inside, and the whole is painted above.
                    rect({op.r.left, op.r.top, op.r.right, in.top});
                    rect({op.r.left, in.bottom, op.r.right, op.r.bottom});
                    rect({op.r.left, in.top, in.left, in.bottom});
                    rect({in.right, in.top, op.r.right, in.bottom});
                }
            }
            break;
        case PicOp::PaintRect:
            if (fill_colour(op, op.pattern, op.penMode)) rect(op.r);
            break;
        case PicOp::FillRect:
            if (fill_colour(op, op.pattern, kPatCopy)) rect(op.r);
            break;
        case PicOp::EraseRect:
            colour(op.back);
            rect(op.r);
            break;
        case PicOp::FrameOval:
            if (pen && !op.r.isEmpty() && fill_colour(op, op.pattern, op.penMode))
                out() += "newpath\r" + oval_path(op.r) + oval_path(inset(op.r, pw, ph)) + "eofill\r";
            break;
        case PicOp::PaintOval:
        case PicOp::FillOval:
        case PicOp::EraseOval:
            if (op.r.isEmpty()) break;
            if (op.kind == PicOp::EraseOval)
                colour(op.back);
            else if (!fill_colour(op, op.pattern, op.kind == PicOp::FillOval ? int(kPatCopy) : int(op.penMode)))
                break;
            out() += "newpath\r" + oval_path(op.r) + "fill\r";
            break;
        case PicOp::FrameRoundRect:
            if (pen && !op.r.isEmpty() && fill_colour(op, op.pattern, op.penMode))
                out() += "newpath\r" + round_rect_path(op.r, op.ovalW, op.ovalH) +
                         round_rect_path(inset(op.r, pw, ph), op.ovalW - 2 * pw, op.ovalH - 2 * ph) + "eofill\r";
            break;
        case PicOp::PaintRoundRect:
        case PicOp::FillRoundRect:
            if (!op.r.isEmpty() &&
                fill_colour(op, op.pattern, op.kind == PicOp::FillRoundRect ? int(kPatCopy) : int(op.penMode)))
                out() += "newpath\r" + round_rect_path(op.r, op.ovalW, op.ovalH) + "fill\r";
            break;
        case PicOp::FrameArc:
        case PicOp::PaintArc:
        case PicOp::EraseArc: {
            if (op.r.isEmpty()) break;
            const bool frame = op.kind == PicOp::FrameArc;
            if (frame && !pen) break;
            if (op.kind == PicOp::EraseArc)
                colour(op.back);
            else if (!fill_colour(op, op.pattern, op.penMode))
                break;
            // The oval is painted whole and the wedge only clips it. The newpath after clip drops
            // the wedge, which would otherwise be filled along with the oval.
            out() += "gsave newpath\r" + wedge_path(op.r, op.startAngle, op.arcAngle) + "clip newpath\r" +
                     oval_path(op.r) + (frame ? oval_path(inset(op.r, pw, ph)) + "eofill" : std::string("fill")) +
                     "\rgrestore\r";
            break;
        }
        case PicOp::FramePoly:
            if (pen && fill_colour(op, op.pattern, op.penMode))
                for (size_t i = 1; i < op.points.size(); ++i) pen_line(op.points[i - 1], op.points[i], op.penSize);
            break;
        case PicOp::PaintPoly:
        case PicOp::FillPoly: {
            if (!fill_colour(op, op.pattern, op.kind == PicOp::FillPoly ? int(kPatCopy) : int(op.penMode))) break;
            std::vector<std::pair<double, double>> pts;
            for (PixPoint p : op.points) pts.push_back({double(p.x), double(p.y)});
            polygon(pts, "fill");
            break;
        }
        case PicOp::PaintRgn:
        case PicOp::FillRgn:
            // The outline is tried only once the colour is set, and the rectangles follow only if
            // it declined.
            if (fill_colour(op, op.pattern, op.kind == PicOp::FillRgn ? int(kPatCopy) : int(op.penMode)) &&
                !outline(op.rects, "fill"))
                rects(op.rects, "rectfill");
            break;
        case PicOp::EraseRgn:
            colour(op.back);
            rects(op.rects, "rectfill");
            break;
        case PicOp::FrameRgn: {
            if (!pen || !fill_colour(op, op.pattern, op.penMode)) break;
            Region r;
            for (const PixelRect& x : op.rects) r.unite(x);
            // Intersecting the region with copies of itself moved by the pen's width and height in
            // both directions leaves the part further inside than the pen reaches. For a square
            // from 0 to 100 and a pen 2 by 3 that is 2 to 98 across and 3 to 97 down, and the rest
            // is the frame.
            Region inner(r);
            for (int dx : {-pw, pw}) {
                Region moved(r);
                moved.offset(dx, 0);
                inner.intersect(moved);
            }
            for (int dy : {-ph, ph}) {
                Region moved(r);
                moved.offset(0, dy);
                inner.intersect(moved);
            }
            r.subtract(inner);
            rects(r.rects(), "rectfill");
            break;
        }
        case PicOp::InvertRect:
        case PicOp::InvertRgn: warn("inverted drawing left out"); break;
        case PicOp::Text:
        case PicOp::ScaledText: text(op); break;
        // one() has already turned these two kinds away, so they write nothing.
        case PicOp::Comment:
        case PicOp::CopyBits: break;
        }
    }

    // Held by reference, so the colours have to outlive the writer; the options are copied.
    const EpsColours& m_Colours;
    const EpsBodyOptions m_Options;
    EpsBody m_Out;
    std::optional<RGBColor> m_Colour; // unknown at the start: the first drawing sets it
    // The last font line written, in full. It starts empty and so differs from any real line, and
    // the first text always sets its font.
    std::string m_Font;
};

} // namespace

std::string eps_rect_line(double left, double top, double right, double bottom) {
    return pt(left) + " " + pt(top) + " " + pt(right) + " " + pt(bottom) + " DOZ0line\r";
}

// Each call starts a new writer with no remembered colour or font, so a body sets its own and does
// not count on what was current before it.
EpsBody eps_body(const qn::graphics::Picture& picture, const EpsColours& colours, const EpsBodyOptions& options) {
    return EpsBodyWriter(colours, options).run(picture);
}

} // namespace qn::exporter
