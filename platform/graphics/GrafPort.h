#pragma once
// The drawing port that equations are drawn through: a Port (text font and
// colours) with a pen, transfer modes, patterns, a clip region, the shape
// operations (lines, rectangles, round rectangles, ovals, arcs, polygons,
// regions), text, pixel copies and pictures that record what is drawn,
// together with picture comments.
//
// Pixel conventions: coordinates are whole pixels with y growing downward;
// the pen is a rectangle whose top-left corner follows the path, so it hangs
// right of and below every point it passes.  A shape's rectangle covers the
// pixels from (left, top) up to but not including (right, bottom); framing
// draws inside the shape.  Arc angles are degrees clockwise from 12 o'clock.
//
// A port draws into its surface (with Cairo, shapes without anti-aliasing,
// text from the font layer's FreeType outlines) and, while a picture is
// open, also records every operation into the picture.  A port without a
// surface only records: tests use it to see what a painter did.
#include "platform/graphics/Port.h"
#include "platform/graphics/Region.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;

namespace qn::fonts {
class ScaledFont;
} // namespace qn::fonts

namespace qn::graphics {

struct PixPoint {
    int x = 0, y = 0;
    bool operator==(const PixPoint&) const = default;
};

// An 8 x 8 one-bit pattern, first row first, high bit leftmost.
struct Pattern {
    std::array<uint8_t, 8> bits{};
    bool operator==(const Pattern&) const = default;
    bool isSolid() const;
    bool isEmpty() const;
};
inline constexpr Pattern kBlackPat{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
inline constexpr Pattern kWhitePat{{0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr Pattern kGrayPat{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
inline constexpr Pattern kLtGrayPat{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
inline constexpr Pattern kDkGrayPat{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};
// The application's two guide patterns: a light and a darker dotted pattern.
inline constexpr Pattern kGuideLightPat{{0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}}; // 20000
inline constexpr Pattern kGuideDarkPat{{0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00}};  // 20001
// The application's patterns by resource number (20000, 20001); black for any other.
Pattern getPattern(int id);

// Pen and pattern transfer modes.  The source modes 0-3 serve text and pixel
// copies; the pattern modes 8-15 serve shapes; 50 is the highlight mode.
enum PenMode : int16_t {
    kPatCopy = 8,
    kPatOr = 9,
    kPatXor = 10,
    kPatBic = 11,
    kNotPatCopy = 12,
    kNotPatOr = 13,
    kNotPatXor = 14,
    kNotPatBic = 15,
    kHilite = 50,
};

struct PenState {
    PixPoint loc;
    PixPoint size{1, 1};
    int16_t mode = kPatCopy;
    Pattern pattern = kBlackPat;
    bool operator==(const PenState&) const = default;
};

// The grey level of a colour (luminance), for drawing in grey.
uint16_t greyLevel(const RGBColor& c);

// One recorded drawing operation with the state it was drawn in.
struct PicOp {
    enum Kind : uint8_t {
        Line, // a, b: the end points
        FrameRect,
        PaintRect,
        EraseRect,
        InvertRect,
        FillRect,
        FrameOval,
        PaintOval,
        EraseOval,
        FillOval,
        FrameRoundRect,
        PaintRoundRect,
        FillRoundRect, // ovalW, ovalH
        FrameArc,
        PaintArc,
        EraseArc, // startAngle, arcAngle
        FramePoly,
        PaintPoly,
        FillPoly, // points
        FrameRgn,
        PaintRgn,
        EraseRgn,
        InvertRgn,
        FillRgn,    // rects
        Text,       // a: pen position; text; family, face, size
        ScaledText, // as Text, with numer and denom (h in x, v in y)
        Comment,    // kind and data
        CopyBits,   // r: destination
    };
    Kind kind;
    PixelRect r{};
    PixPoint a{}, b{};
    int ovalW = 0, ovalH = 0;
    int startAngle = 0, arcAngle = 0;
    std::vector<PixPoint> points;
    std::vector<PixelRect> rects;
    std::string text;
    int16_t family = 0, face = 0, size = 0, textMode = 1;
    PixPoint numer{1, 1}, denom{1, 1};
    // A text's stretch across and down (1 for unscaled text and for a zero denominator).
    double textScaleX() const { return kind == ScaledText && denom.x ? double(numer.x) / denom.x : 1.0; }
    double textScaleY() const { return kind == ScaledText && denom.y ? double(numer.y) / denom.y : 1.0; }
    // A text's point size (12 where none was set).
    double textSize() const { return size >= 1 ? double(size) : 12.0; }
    int16_t commentKind = 0;
    std::vector<uint8_t> data;
    Pattern pattern = kBlackPat; // the pattern used (FillXxx: the one given)
    PixPoint penSize{1, 1};
    int16_t penMode = kPatCopy;
    RGBColor fore = kBlack, back = kWhite;
    // The clip region the operation was drawn under (clipped false: none).
    bool clipped = false;
    std::vector<PixelRect> clip;
    // A polygon the operation was also clipped to (empty: none): the pixels
    // whose centres it encloses, even-odd, as a region made from the same
    // outline would hold them.
    std::vector<PixPoint> clipPolygon;
};

// A recorded picture: its frame and its operations in drawing order.
struct Picture {
    PixelRect frame;
    std::vector<PicOp> ops;
    // The operations of one kind, for tests and readers.
    std::vector<const PicOp*> find(PicOp::Kind kind) const;
    // The picture comments of one kind.
    std::vector<const PicOp*> comments(int16_t kind) const;
};

// A polygon as recorded between openPoly and closePoly.
struct Polygon {
    std::vector<PixPoint> points;
    PixelRect bounds() const;
};

class GrafPort : public Port {
public:
    GrafPort();
    explicit GrafPort(Surface* surface);
    ~GrafPort() override;
    GrafPort(const GrafPort&) = delete;
    GrafPort& operator=(const GrafPort&) = delete;

    void attach(Surface* surface);

    // Anti-aliasing of shapes and of text of 6 points and more, for every
    // port of the process: the general options' setting, on by default (its
    // factory value).  Inverting modes stay exact so that drawing twice
    // restores the pixels.
    static void setAntiAliasing(bool on);
    static bool antiAliasing();
    // Whether smoothed solid strokes under a clip polygon are laid from kept
    // coverage masks (on by default) rather than filled and clipped each
    // time; both give the same pixels.  For this thread.
    static void setClippedStrokeCache(bool on);

    // Text as fonts rather than pixels: glyphs are shown through Cairo font
    // faces of the font files (so a PDF surface embeds the fonts, subset),
    // synthesised styles as filled outlines, and no clip cuts them (the
    // screen clips glyphs only to keep anti-aliased edges inside their box).
    void setVectorText(bool on) { m_vectorText = on; }
    bool vectorText() const { return m_vectorText; }

    // ---- pen ----
    const PenState& penState() const { return m_pen; }
    void setPenState(const PenState& s) { m_pen = s; }
    void penNormal();
    void penSize(int w, int h);
    void penMode(int mode);
    void penPat(const Pattern& p);
    void hidePen() { ++m_penHidden; }
    void showPen() {
        if (m_penHidden > 0) --m_penHidden;
    }
    bool penVisible() const { return m_penHidden == 0; }
    void moveTo(int x, int y);
    void move(int dx, int dy);
    void lineTo(int x, int y);
    void line(int dx, int dy);
    PixPoint penLoc() const { return m_pen.loc; }

    // ---- colours ----
    void setForeColor(const RGBColor& c) { foreColor = c; }
    void setBackColor(const RGBColor& c) { backColor = c; }

    // ---- rectangles, ovals, round rectangles, arcs ----
    void frameRect(const PixelRect& r);
    void paintRect(const PixelRect& r);
    void eraseRect(const PixelRect& r);
    void invertRect(const PixelRect& r);
    void fillRect(const PixelRect& r, const Pattern& p);
    void frameOval(const PixelRect& r);
    void paintOval(const PixelRect& r);
    void eraseOval(const PixelRect& r);
    void fillOval(const PixelRect& r, const Pattern& p);
    void frameRoundRect(const PixelRect& r, int ovalW, int ovalH);
    void paintRoundRect(const PixelRect& r, int ovalW, int ovalH);
    void fillRoundRect(const PixelRect& r, int ovalW, int ovalH, const Pattern& p);
    void frameArc(const PixelRect& r, int startAngle, int arcAngle);
    void paintArc(const PixelRect& r, int startAngle, int arcAngle);
    void eraseArc(const PixelRect& r, int startAngle, int arcAngle);

    // ---- polygons: lines drawn between openPoly and closePoly make the polygon ----
    void openPoly();
    Polygon closePoly();
    bool polyOpen() const { return m_polyOpen; }
    void framePoly(const Polygon& p);
    void paintPoly(const Polygon& p);
    void fillPoly(const Polygon& p, const Pattern& pat);

    // ---- regions: outlines drawn between openRgn and closeRgn make the region ----
    void openRgn();
    Region closeRgn();
    bool rgnOpen() const { return m_rgnOpen; }
    void frameRgn(const Region& r);
    void paintRgn(const Region& r);
    void eraseRgn(const Region& r);
    void invertRgn(const Region& r);
    void fillRgn(const Region& r, const Pattern& p);

    // ---- clipping: no clip region means nothing is clipped ----
    void setClip(const Region& r) { m_clip = r; }
    void clipRect(const PixelRect& r) { m_clip.emplace(r); }
    void clearClip() { m_clip.reset(); }
    const std::optional<Region>& clip() const { return m_clip; }
    void setClip(const std::optional<Region>& r) { m_clip = r; }
    // Exchanges the clip region with another (no region is copied).
    void swapClip(std::optional<Region>& r) { m_clip.swap(r); }
    // A polygon that clips as well as the clip region (empty: none).  It
    // clips exactly as the region openRgn/closeRgn would make of the same
    // outline, without building that region row by row.
    void setClipPolygon(std::vector<PixPoint> pts) { m_clipPolygon = std::move(pts); }
    const std::vector<PixPoint>& clipPolygon() const { return m_clipPolygon; }

    // Gathers, while `out` is set, a rectangle around what each drawing
    // changes (its outline or mask, within the clip, a pixel wider on every
    // side) in the surface's coordinates; null stops gathering.
    void gatherTouched(std::vector<PixelRect>* out) { m_touched = out; }

    // ---- text, in the port's text font, at the pen; the pen advances ----
    void textMode(int mode) { textFont.mode = int16_t(mode); }
    void drawChar(char c);
    void drawText(const char* text, int count);
    void drawString(const std::string& s) { drawText(s.data(), int(s.size())); }
    // A two-byte character (high byte first), drawn as the Unicode character of that code.
    void drawTwoByte(uint16_t code);
    // Text scaled by numer / denom (x horizontally, y vertically).
    void stdText(const char* text, int count, PixPoint numer, PixPoint denom);
    int textWidth(const char* text, int count);

    // ---- pixels: copies `from` of the source onto `to` of this port's surface ----
    // kSrcCopy replaces; kSrcOr draws the darker of source and destination
    // (ink over paper); kSrcXor inverts where the source has ink.
    void copyBits(const Surface& src, const PixelRect& from, const PixelRect& to, int mode);

    // ---- pictures ----
    void openPicture(const PixelRect& frame);
    std::unique_ptr<Picture> closePicture();
    bool recording() const { return m_picture != nullptr; }
    void picComment(int16_t kind, const std::vector<uint8_t>& data);
    // Plays a picture's operations into this port, moved by the offset of
    // `dst` from the picture's frame.
    void drawPicture(const Picture& pic, const PixelRect& dst);

private:
    enum class Fill { Frame, Paint, Erase, Invert, FillPat };
    void record(PicOp op);
    PicOp makeOp(PicOp::Kind k) const;
    cairo_t* cr();
    // Fills the current Cairo path in the given mode and pattern.
    void fillPath(cairo_t* c, int mode, const Pattern& pat, bool evenOdd);
    void applyClip(cairo_t* c);
    // Notes the area a drawing changes: the current path's, a rectangle's, or
    // the whole clip's (all in user space), when the areas are gathered.
    void touchPath(cairo_t* c);
    void touchRect(cairo_t* c, double x, double y, double w, double h);
    void touchClip(cairo_t* c);
    void touchDevice(cairo_t* c, double x0, double y0, double x1, double y1);
    void drawShape(Fill how, const Pattern& pat, bool evenOdd, void (*build)(cairo_t*, const void*), const void* ctx);
    // Records and draws a painted or erased wedge of an oval.
    void solidArc(PicOp::Kind kind, Fill how, const PixelRect& r, int start, int arc);
    void penLine(PixPoint a, PixPoint b);
    void addRgnOutline(const std::vector<PixPoint>& pts);
    void drawGlyphs(const char* text, int count, bool twoByte, const PixPoint* numer, const PixPoint* denom);
    // Lays the glyphs' masks straight onto the pixels when nothing but
    // pixman's plain compositing would touch them; false (nothing drawn)
    // otherwise.
    bool layGlyphs(cairo_t* c, fonts::ScaledFont& f, const std::vector<uint32_t>& glyphs,
                   const std::vector<double>& advances, bool smooth, int mode, double sx, double sy);
    // The pixels of an ARGB32 image surface that may be written directly:
    // no clip polygon, no gathered areas, no transformation, whole-pixel
    // device offset.  False when Cairo must draw.
    struct DirectPixels;
    bool directPixels(DirectPixels& out);
    // Erases a rectangle straight on such pixels; false (nothing done) when
    // Cairo must.
    bool eraseDirect(const PixelRect& r);

    PenState m_pen;
    int m_penHidden = 0;
    std::optional<Region> m_clip;
    std::vector<PixPoint> m_clipPolygon;
    cairo_t* m_cr = nullptr;
    bool m_polyOpen = false;
    Polygon m_poly;
    bool m_rgnOpen = false;
    std::vector<std::vector<PixPoint>> m_rgnPaths;
    std::vector<PixelRect> m_rgnOvals;
    std::unique_ptr<Picture> m_picture;
    bool m_vectorText = false;
    std::vector<PixelRect>* m_touched = nullptr;
};

// The convex hull of points (monotone chain), counter-clockwise: the ink
// of a pen rectangle moved along a line is the hull of its two positions.
std::vector<std::pair<double, double>> convexHull(std::vector<std::pair<double, double>> points);

// The current port as a drawing port (null when the current port is a plain Port).
GrafPort* currentGrafPort();

} // namespace qn::graphics
