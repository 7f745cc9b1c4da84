// The SVG writer: how each family of shapes reaches the document.
//
// The writer has no drawing code of its own for any shape.  Each item of the
// export's item tree (backgrounds first, then characters, accents, stretchy
// shapes, large operators, wide symbols and integrals) is drawn by the
// screen's own drawer into a recording port, and the recorded operations are
// written as SVG by SvgPictureWriter.  So the SVG has, by construction, the
// geometry the screen shows, and a mend in a drawer reaches the screen, the
// picture exports and the SVG at once.  The families of shapes:
//
// - Text and glyphs: the character, symbol, large-operator and wide-symbol
//   drawers record glyph runs.  Every run is drawn as the filled `path` of
//   its glyphs' outlines, unclipped, so that any renderer shows it without
//   our fonts; the characters of text fonts follow as `text` elements that
//   paint nothing (codes of 128 and above and two-byte characters as
//   character references), recorded in the used-font list for the embedded
//   subsets.  The product's symbol fonts hold their glyphs at codes no other
//   program knows: a symbol node's glyph (a Greek letter, a relation, a
//   large operator) has the symbol's own Unicode character as its text, and
//   other glyphs of those fonts are outlines only.
// - Integrals and accents: the integral drawer's signs (glyph outlines, the
//   first with the integral's character as its text),
//   rings and arrow circles, and the accent drawer's glyphs and bars (vector
//   accents as drawn arrows or as glyphs, as "\VECACC" says; unknown accent
//   kinds draw nothing) come out as `path`s.
// - Stretchy pieces: the shapes built from part glyphs (braces, tall
//   brackets and bars, wide parentheses) are glyph runs of the pieces, written
//   as outlines; each run steps at least one unit and has an iteration cap in
//   the drawer.
// - Radicals: the radical drawer strokes its sign under clip regions; the
//   strokes become filled `path`s and each clip region a `clipPath` whose
//   path is the region's outline.
// - Fences, slashes, divisions and single or dotted rules: glyph outlines and
//   pen lines, written as filled `path`s (the ink of the pen); a level or
//   upright pen line is a `rect` (filled, stroke-width 0).
// - Arrows and harpoons: shaft lines and head polygons, each head from its
//   own outline (left, right, up, down; at most five points), as `path`s.
// - Corners: two pen legs meeting at the corner, the vertical leg no longer
//   than the item's width or height, as `path`s.
// - Contour-integral arrows: the arrow circles of the oriented contour
//   integrals are glyphs of the symbol fonts, written as outlines.
// - Double and triple rules: two or three pen lines, as `path`s.
// - Over and under shapes: brackets, angles and triangles as pen `path`s,
//   arcs as `path`s with arc commands.
// - Bracket, wave and diamond lines: pen polylines (each zigzag steps at
//   least one unit, with an iteration cap), as `path`s.
// - Boxes and frames: box backgrounds as `rect`s, row rules and the side bars
//   of frame styles 0 to 6 as `rect`s (left, top, right, bottom, as the screen
//   strokes them), other pen frames as even-odd `path`s (the shape less its
//   inside), ovals and rounded styles with arc commands, filled ovals as
//   `ellipse`s.
// - Polygon frames: one function gives each style's points for both the
//   fill (a region, written as its outline) and the outline (pen lines);
//   where the two differ it is by the pen's width, which the outline covers,
//   so fill and outline always meet.
//
// All coordinates stay in 32 bits from layout to the document; numbers are
// written in points with three decimals and one sign at most.  A colour
// whose record carries a tint between 0 and 1 is written with its
// "fill-opacity".

#include "svg/SvgGenerator.h"

#include "MathMLConvert/core/CMlEntities.h"
#include "drawing/CEqViewDraw.h"
#include "export/EmbeddedQnf.h"
#include "export/ExportItems.h"
#include "foundation/CompressedBlock.h"
#include "foundation/EquationKinds.h"
#include "foundation/SixBitText.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/ColorTable.h"
#include "platform/graphics/GrafPort.h"
#include "svg/SvgPictureWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

using qn::exporter::EPSF;

namespace {

constexpr float kUnitsPerPoint = 32.0f;
// Room added on each side of the equation's frame, in layout units.
constexpr int32_t kFrameRoom = 3;
constexpr char kQnfMarker[] = "QNFDATA";
constexpr size_t kQnfMarkerLength = sizeof(kQnfMarker) - 1;
constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr char kSvgNamespace[] = "http://www.w3.org/2000/svg";
constexpr char kXlinkNamespace[] = "http://www.w3.org/1999/xlink";
// Most accents of one character whose colours are looked at.
constexpr int kMaxAccents = 4096;
// Largest SVG text the reader parses.
constexpr size_t kMaxSvgText = CMlXMLDocument::kMaxInputBytes;

std::string fmt3(float v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", double(v));
    return b;
}

// The web text's form: "QNF." + the 6-bit web alphabet + ".qnf".
bool web_text_form(const std::string& w) {
    if (w.size() < 8 || w.compare(0, 4, "QNF.") != 0 || w.compare(w.size() - 4, 4, ".qnf") != 0) return false;
    for (size_t i = 4; i + 4 < w.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(w[i]);
        const bool ok = (c >= '0' && c <= '9') || c == ':' || c == ';' || c == '(' || c == '=' || c == ')' ||
                        c == '?' || c == '*' || (c >= 'A' && c <= 'Z') || c == '[' || c == '|' || c == ']' ||
                        c == '^' || c == '_' || c == '`' || (c >= 'a' && c <= 'o');
        if (!ok) return false;
    }
    return true;
}

// The uncompressed size the web text's compressed block declares, checked
// against the decompression cap and against what its length can expand to.
bool declared_size_ok(const std::string& w) {
    const size_t body = w.size() - 8; // characters between "QNF." and ".qnf"
    if (body < 8) return false;
    std::string head = w.substr(0, 12); // "QNF." and the 6-bit text of the block's first 6 bytes
    unsigned char out[16] = {};
    const int n = make8BitData(reinterpret_cast<unsigned char*>(head.data()), out, int(head.size()));
    if (n < 6 || out[0] != 0x1F || out[1] != 0x8B) return false;
    const uint32_t stated =
        uint32_t(out[2]) | (uint32_t(out[3]) << 8) | (uint32_t(out[4]) << 16) | (uint32_t(out[5]) << 24);
    if (stated < 10) return false;
    const uint64_t plain = stated - 10u;
    const uint64_t packed = uint64_t(body) * 3 / 4;
    return plain <= kMaxUnzippedSize && plain <= qn::maxInflatedSize(packed);
}

} // namespace

svg_generator::svg_generator(CEqn* eqn, SvgExportOptions options)
    : m_Eqn(eqn), m_Options(std::move(options)), m_View(std::make_unique<CEqViewDraw>()),
      m_Port(std::make_unique<qn::graphics::GrafPort>()) {
    m_View->setTargetPort(m_Port.get());
}

svg_generator::~svg_generator() {
    // The view never owns the equation it borrowed.
    if (m_View) m_View->m_Eqn = nullptr;
}

namespace {

// The most binary fraction digits the direct "%g" path writes.
constexpr int kMaxBinaryDigits = 16;
// "%g" writes six significant digits.
constexpr int kSignificantDigits = 6;
// Below 1e-4 "%g" writes an exponent: at most three zeros after the point.
constexpr int kMaxLeadingZeros = 3;

// Writes `v` as "%g" does when the value is a binary fraction m/2^n (n at
// most kMaxBinaryDigits) below a million: its decimal expansion is then
// exact and finite, so it is rounded here to six significant digits as
// printf rounds (to nearest, ties to even) and written with its trailing
// zeros dropped. False for every other value, and when the rounding would
// carry into a new leading digit (the exponent form may follow).
bool exact_short_g(double v, std::string& out) {
    if (!(std::fabs(v) < 1e6)) return false;
    if (v == 0) {
        out = std::signbit(v) ? "-0" : "0";
        return true;
    }
    const double a = std::fabs(v);
    int n = 0;
    double scaled = a;
    while (scaled != std::floor(scaled)) {
        if (++n > kMaxBinaryDigits) return false;
        scaled *= 2;
    }
    const uint64_t m = uint64_t(scaled);
    // The whole part's digits, then the fraction's n exact decimal digits
    // ((m mod 2^n) * 5^n).
    char digits[8 + kMaxBinaryDigits];
    int wholeLen = 0;
    {
        char rev[8];
        for (uint64_t w = m >> n; w > 0; w /= 10) rev[wholeLen++] = char('0' + w % 10);
        for (int i = 0; i < wholeLen; ++i) digits[i] = rev[wholeLen - 1 - i];
    }
    uint64_t frac = m & ((uint64_t(1) << n) - 1);
    for (int i = 0; i < n; ++i) frac *= 5;
    for (int i = n - 1; i >= 0; --i) {
        digits[wholeLen + i] = char('0' + frac % 10);
        frac /= 10;
    }
    int total = wholeLen + n;
    int first = 0;
    if (wholeLen == 0) {
        while (first < total && digits[first] == '0') ++first;
        if (first > kMaxLeadingZeros) return false;
    }
    int end = first + kSignificantDigits;
    if (end < total) {
        // Round at `end`: up past a half, to even on an exact half.
        const char next = digits[end];
        bool beyond = false;
        for (int i = end + 1; i < total; ++i) beyond = beyond || digits[i] != '0';
        const bool odd = (digits[end - 1] - '0') % 2 != 0;
        if (next > '5' || (next == '5' && (beyond || odd))) {
            int i = end - 1;
            while (i >= first && digits[i] == '9') digits[i--] = '0';
            if (i < first) return false;
            ++digits[i];
        }
        total = end;
    }
    int fracEnd = total;
    while (fracEnd > wholeLen && digits[fracEnd - 1] == '0') --fracEnd;
    out.clear();
    if (v < 0) out += '-';
    if (wholeLen == 0) out += '0';
    out.append(digits, size_t(wholeLen));
    if (fracEnd > wholeLen) {
        out += '.';
        out.append(digits + wholeLen, size_t(fracEnd - wholeLen));
    }
    return true;
}

} // namespace

std::string svg_generator::convertToString(float value) {
    std::string s;
    if (exact_short_g(double(value), s)) return s;
    char b[64];
    std::snprintf(b, sizeof b, "%g", double(value));
    return b;
}

std::string svg_generator::getColorString(uint32_t colourId) const {
    COLOR_UNIT c;
    if (!m_Eqn || !m_Eqn->m_ColorTable || m_Eqn->m_ColorTable->getByUID(colourId, &c) < 0) return "#000000";
    uint16_t r = c.rgb[0], g = c.rgb[1], b = c.rgb[2];
    if (m_View && m_View->greyMode()) r = g = b = qn::graphics::greyLevel({r, g, b});
    char s[16];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", unsigned(r >> 8), unsigned(g >> 8), unsigned(b >> 8));
    return s;
}

float svg_generator::getColorOpacity(uint32_t colourId) const {
    COLOR_UNIT c;
    if (!m_Eqn || !m_Eqn->m_ColorTable || m_Eqn->m_ColorTable->getByUID(colourId, &c) < 0) return 1.0f;
    const float tint = c.strength;
    return std::isfinite(tint) && tint > 0.0f && tint < 1.0f ? tint : 1.0f;
}

void svg_generator::node_tints(CEq* n, std::vector<std::pair<std::string, std::string>>& tints) const {
    tints.clear();
    // Colours the item paints at full strength: a tint of one of them is not
    // written (the drawn parts tell colours apart only by their values, and
    // the full colour is never painted at a tint's strength).
    std::vector<std::string> full;
    auto add = [&](uint32_t id) {
        const float o = getColorOpacity(id);
        const std::string colour = getColorString(id);
        if (o >= 1.0f) {
            full.push_back(colour);
            return;
        }
        for (const auto& t : tints)
            if (t.first == colour) return; // the first colour of a kind wins
        tints.emplace_back(colour, convertToString(o));
    };
    auto drop_full = [&] {
        std::erase_if(tints, [&](const auto& t) { return std::find(full.begin(), full.end(), t.first) != full.end(); });
    };
    // Only the colours the item paints (draw_node): a framed box's item its
    // shape's background, a box's item its background, any other item its
    // own colour and its accents'.  A full colour beside a tint of it on the
    // same node keeps its full strength.
    if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_BOX) {
        if (n->m_Child && n->m_Child->m_Next) add(n->m_Child->m_Next->m_BkColor);
        return;
    }
    if (n->m_Type == EQ_BOX) {
        if (n->m_BkColor != 0) add(n->m_BkColor);
        return;
    }
    add(n->m_Color);
    int guard = 0;
    for (CEq* a = n->GetAccentInfo().m_First; a && guard < kMaxAccents; a = a->m_NextAccent, ++guard) add(a->m_Color);
    drop_full();
}

std::string svg_generator::getClipID() { return m_IdPrefix + "clip" + std::to_string(m_ClipCounter++); }

namespace {

// Makes every "&amp;##" from `from` on "&#", moving the text down over the
// dropped characters (no second buffer).
void replace_marks_in_place(std::string& text, size_t from) {
    static constexpr std::string_view marker = "&amp;##";
    size_t hit = text.find(marker, from);
    if (hit == std::string::npos) return;
    size_t out = hit;
    size_t in = hit;
    while (hit != std::string::npos) {
        // Copy the plain run before the mark, then the reference's start.
        if (out != in) std::memmove(&text[out], &text[in], hit - in);
        out += hit - in;
        text[out++] = '&';
        text[out++] = '#';
        in = hit + marker.size();
        hit = text.find(marker, in);
    }
    const size_t rest = text.size() - in;
    std::memmove(&text[out], &text[in], rest);
    text.resize(out + rest);
}

} // namespace

std::string svg_generator::ReplaceAmpUnicode(std::string text) {
    replace_marks_in_place(text, 0);
    return text;
}

bool svg_generator::svg_save(CEqn* eqn, rb_tree_t* const& items, const std::string& qnfWebText, std::string& svgText) {
    svgText.clear();
    if (!eqn) return false;
    m_Eqn = eqn;
    m_View->m_Eqn = eqn;
    CMlXMLDocument doc;
    if (!doc.CreateByRoot("svg", "")) return false;
    CMlXMLElement root = doc.GetRootElement();

    {
        // Ids are unique per picture: "q", 16 hex digits of a hash (FNV-1a)
        // of the equation's QNF text (less the time it is written, so that
        // the same equation gives the same document) and the options, and a dash.
        uint64_t h = 14695981039346656037ull;
        auto mix = [&h](std::string_view bytes) {
            for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
        };
        std::string text = eqn->eq_save_all_text();
        if (const size_t date = text.find("\\DATE("); date != std::string::npos)
            text.erase(date, std::min(text.size(), text.find(')', date) + 1) - date);
        mix(text);
        const std::string opts = std::to_string(m_Options.exportRate) + (m_Options.embedFonts ? "f" : "-") +
                                 (m_Options.indent ? "i" : "-") + (m_Options.xmlHeader ? "x" : "-");
        mix(opts);
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "q%016llx-", static_cast<unsigned long long>(h));
        m_IdPrefix = prefix;
        m_ClipCounter = 0;
    }
    const float s = kUnitsPerPoint;
    const float rate = float(m_Options.exportRate) / 100.0f;
    HRect F, I;
    eqn->eq_get_all_frame(F, I);
    const float x0 = float(F.left - kFrameRoom) / s - eqn->getBoundingBoxLeftMargin(2);
    const float y0 = float(F.top - kFrameRoom) / s - eqn->getBoundingBoxTopMargin(2);
    const float x1 = float(F.right + kFrameRoom) / s + eqn->getBoundingBoxRightMargin(2);
    const float y1 = float(F.bottom + kFrameRoom) / s + eqn->getBoundingBoxBottomMargin(2);
    root.SetAttribute("xmlns", kSvgNamespace);
    root.SetAttribute("xmlns:xlink", kXlinkNamespace);
    root.SetAttribute("width", fmt3((x1 - x0) * rate) + "pt");
    root.SetAttribute("height", fmt3((y1 - y0) * rate) + "pt");
    root.SetAttribute("viewBox", fmt3(x0) + " " + fmt3(y0) + " " + fmt3(x1 - x0) + " " + fmt3(y1 - y0));
    root.SetAttribute("version", "1.1");

    svg_save_gather(doc, root, eqn, items);
    add_font_definition(doc, root);
    CMlXMLComment comment = doc.CreateComment(kQnfMarker + qnfWebText);
    root.InsertFirst(comment);

    std::string text = doc.GetXML(m_Options.indent ? 1 : 0);
    m_View->m_Eqn = nullptr;
    // The root's start tag comes first (after the declaration when there is one).
    const size_t start = std::min(text.find_first_not_of(" \t\r\n"), text.size());
    // A document that could not be written is a failure, never an empty success.
    if (start == text.size()) return false;
    // Finished in the text's own buffer: the declaration in place of the
    // leading blanks, the character references made by moving the rest down.
    const std::string_view declaration = m_Options.xmlHeader ? std::string_view(kXmlDeclaration) : std::string_view();
    text.replace(0, start, declaration);
    replace_marks_in_place(text, declaration.size());
    svgText = std::move(text);
    return true;
}

void svg_generator::svg_save_gather(CMlXMLDocument& doc, CMlXMLElement& parent, CEqn* eqn, rb_tree_t* const& node) {
    if (!eqn || !node) return;
    // The tree's head holds its root as its left subtree.
    rb_walk(node, [&](void* p) { svg_item(doc, parent, eqn, static_cast<EPSF*>(p)); });
}

namespace {

// Integral signs by kind (plain, contour) and count (1 to 3), and the
// oriented contour integrals (clockwise, anticlockwise).
constexpr uint32_t kIntegralSigns[2][3] = {{0x222B, 0x222C, 0x222D}, {0x222E, 0x222F, 0x2230}};
constexpr uint32_t kClockwiseIntegral = 0x2232, kAnticlockwiseIntegral = 0x2233;

// The character a symbol node shows (a character of the symbol set, a large
// operator, a wide symbol, an integral): its symbol's Unicode character, 0
// when it has none or none that XML can hold.
uint32_t symbol_character(const CEq* n) {
    if (n->m_Type == EQ_INTEGRAL) {
        if (n->m_SubType == EQINT_OINT_ARROWL) return kClockwiseIntegral;
        if (n->m_SubType == EQINT_OINT_ARROWR) return kAnticlockwiseIntegral;
        const int count = std::clamp(int(n->m_IntCount), 1, 3);
        return n->m_SubType <= EQINT_OINTEGRAL ? kIntegralSigns[n->m_SubType][count - 1] : 0;
    }
    int64_t row = -1;
    if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_SYMBOL)
        row = n->m_Code;
    else if (n->m_Type == EQ_LARGE_SYMBOL)
        row = n->m_SubType;
    else if (n->m_Type == EQ_WIDE_SYMBOL)
        row = n->m_Code;
    if (row < 0 || row >= int64_t(EQ_SYMBOL_COUNT)) return 0;
    const int id = CEqn::eq_symbol_id(uint32_t(row));
    const int at = id < 0 ? -1 : CMlEntities::GetFirstSymbolRow(id);
    if (at < 0) return 0;
    const uint32_t c = CMlEntities::GetSymbolRow(at).ulCode;
    const bool xml = (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE) || (c >= 0x10000 && c <= 0x10FFFF);
    return xml ? c : 0;
}

} // namespace

void svg_generator::svg_item(CMlXMLDocument& doc, CMlXMLElement& parent, CEqn* eqn, EPSF* item) {
    if (!eqn || !item) return;
    // Called on its own (not from svg_save), the item draws with this equation.
    CEqn* const viewEqn = m_View->m_Eqn;
    m_Eqn = eqn;
    m_View->m_Eqn = eqn;
    for (EPSF* i = item; i && i->pNode; i = i->hNext) {
        CEq* n = i->pNode;
        m_Port->openPicture({i->rcItem.left, i->rcItem.top, i->rcItem.right, i->rcItem.bottom});
        draw_node(n, *i);
        std::unique_ptr<qn::graphics::Picture> pic = m_Port->closePicture();
        if (!pic) continue;
        SvgPictureWriter writer(*this, doc, parent);
        node_tints(n, writer.tints());
        writer.setSymbolCharacter(symbol_character(n));
        writer.write(*pic);
    }
    m_View->m_Eqn = viewEqn;
}

void svg_generator::draw_node(CEq* n, const EPSF& item) {
    CEqViewDraw& v = *m_View;
    // The drawers read the node's box as the drawing pass leaves it: absolute.
    const HRect saved = n->m_Rect;
    n->m_Rect = item.rcItem;
    try {
        if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_BOX) {
            if (n->m_Child && n->m_Child->m_Next) v.eq_draw_variable_frame_background(n, n->m_Child->m_Next);
        } else if (n->m_Type == EQ_BOX && n->m_Child) {
            // An underlined row shows its rule, not its background.
            if (!(n->m_Flags & (EQF_UNDERLINE_LINE | EQF_UNDERLINE_FULL))) v.eq_draw_box_background(n);
        } else if (n->m_Type == EQ_MULTIBOX) {
            v.eq_draw_multibox(n);
        } else {
            v.eq_draw_object(n);
        }
    } catch (...) {
        // A drawer that fails leaves out its own item only.
    }
    n->m_Rect = saved;
}

namespace {

// The end (just past its ">") of the document type declaration starting at
// `at` when it only names an external definition ("<!DOCTYPE svg PUBLIC
// "..." "...">", as other programs write SVG files), npos when it has an
// internal subset or does not end.  Such a definition is never read.
size_t external_doctype_end(std::string_view t, size_t at) {
    char quote = 0;
    for (size_t i = at + 9; i < t.size(); ++i) {
        const char c = t[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[' || c == '<') {
            return std::string_view::npos;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// The end (just past its ">") of the document type declaration starting at
// `at`, internal subset included: its declarations are stepped over, never
// read (quoted literals, comments and processing instructions in it may hold
// "]" and ">").  npos when it does not end.
size_t doctype_end(std::string_view t, size_t at) {
    char quote = 0;
    bool subset = false;
    for (size_t i = at + 9; i < t.size(); ++i) {
        const char c = t[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (subset && t.substr(i).starts_with("<!--")) {
            const size_t end = t.find("-->", i + 4);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 2;
        } else if (subset && t.substr(i).starts_with("<?")) {
            const size_t end = t.find("?>", i + 2);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 1;
        } else if (c == '[' && !subset) {
            subset = true;
        } else if (c == ']' && subset) {
            subset = false;
        } else if (c == '>' && !subset) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// The web text of a "QNFDATA" comment standing where the SVG export puts it:
// right after the root's start tag, the prolog before that holding only the
// declaration, blanks, comments and a document type (whose internal subset,
// as other programs that save SVG files write one, is stepped over: nothing
// of it can reach the comment).  Found by reading the text up to there,
// however large the drawing after it; nothing when the text is laid out
// otherwise.
std::optional<std::string> qnf_comment_after_root_tag(std::string_view t) {
    auto blanks = [&](size_t at) {
        while (at < t.size() && (t[at] == ' ' || t[at] == '\t' || t[at] == '\r' || t[at] == '\n')) ++at;
        return at;
    };
    size_t at = blanks(0);
    if (t.substr(at).starts_with("<?xml")) {
        const size_t end = t.find("?>", at);
        if (end == std::string_view::npos) return std::nullopt;
        at = blanks(end + 2);
    }
    for (;;) {
        if (t.substr(at).starts_with("<!--")) {
            const size_t end = t.find("-->", at + 4);
            if (end == std::string_view::npos) return std::nullopt;
            at = blanks(end + 3);
        } else if (t.substr(at).starts_with("<!DOCTYPE")) {
            const size_t end = doctype_end(t, at);
            if (end == std::string_view::npos) return std::nullopt;
            at = blanks(end);
        } else {
            break;
        }
    }
    if (!t.substr(at).starts_with("<svg")) return std::nullopt;
    // The end of the start tag, past quoted attribute values.
    char quote = 0;
    for (++at; at < t.size(); ++at) {
        const char c = t[at];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '<') {
            return std::nullopt;
        } else if (c == '>') {
            break;
        }
    }
    if (at >= t.size() || t[at - 1] == '/') return std::nullopt;
    at = blanks(at + 1);
    static constexpr std::string_view kOpen = "<!--QNFDATA";
    if (!t.substr(at).starts_with(kOpen)) return std::nullopt;
    const size_t end = t.find("-->", at + kOpen.size());
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(t.substr(at + kOpen.size(), end - at - kOpen.size()));
}

// True for the layout characters that the web text's decoder skips after
// "QNF." (a comment wrapped over lines, with or without "%" marks, reads as
// the same data).
bool web_layout_character(char c) { return c == ' ' || c == '%' || c == '\t' || c == '\n' || c == '\r'; }

// The web text of a QNF comment, checked: empty, or of the web data's form
// with a declared size within the decompression cap, once the layout
// characters after "QNF." are left out.
bool take_web_text(std::string web, std::string& qnfWebText) {
    if (web.size() > qn::exporter::kMaxWebData) return false;
    if (web.starts_with("QNF.")) web.erase(std::remove_if(web.begin() + 4, web.end(), web_layout_character), web.end());
    if (!web.empty() && (!web_text_form(web) || !declared_size_ok(web))) return false;
    qnfWebText = std::move(web);
    return true;
}

} // namespace

bool svg_generator::getQnfDataFromSVG(std::string& svgText, std::string& qnfWebText) {
    if (svgText.empty()) return false;
    // The comment where this program writes it is read without parsing the
    // drawing: an SVG as large as any the program writes reopens.
    if (std::optional<std::string> web = qnf_comment_after_root_tag(svgText)) {
        return take_web_text(std::move(*web), qnfWebText);
    }
    if (svgText.size() > kMaxSvgText) return false;
    // No entity of any kind, internal or external: a document type may only
    // name its definition, which the XML layer does not open.
    if (svgText.find("<!ENTITY") != std::string::npos) return false;
    if (const size_t doctype = svgText.find("<!DOCTYPE"); doctype != std::string::npos) {
        if (external_doctype_end(svgText, doctype) == std::string_view::npos) return false;
    }
    CMlXMLDocument doc;
    if (!doc.CreateByXML(svgText)) return false;
    CMlXMLElement root = doc.GetRootElement();
    if (root.IsNull()) return false;
    for (CMlXMLNode c = root.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
        if (c.GetNodeType() != CMlXMLNode::kCommentNode) continue;
        const std::string t = c.GetNodeText();
        if (t.compare(0, kQnfMarkerLength, kQnfMarker) != 0) continue;
        return take_web_text(t.substr(kQnfMarkerLength), qnfWebText);
    }
    return false;
}
