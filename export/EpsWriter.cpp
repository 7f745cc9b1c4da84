#include "export/EpsWriter.h"

#include "export/EmbeddedQnf.h"
#include "export/EpsBody.h"
#include "export/EpsColours.h"
#include "export/EpsFonts.h"
#include "export/EquationPicture.h"
#include "export/PictureBox.h"
#include "export/PostScriptText.h"
#include "foundation/CLocale.h"
#include "model/CEqn.h"
#include "model/ColorTable.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qn::exporter {

namespace {

std::atomic<int> g_EpsMode{-1};

// One layout unit is 1/32 pt at the export's view rate.
constexpr int kExportRate = kVectorExportRate;
constexpr int kColourMode = 2;
// Spacing entry added to the baseline the header states.
constexpr int kBaselineSpaceEntry = 130;
// Spacing entry whose value / 100 is the ink darkness from which colours overprint (0: never).
constexpr int kOverprintSpaceEntry = 112;

const char* const kCreator = "Quillnote Deskmate Zerizaz";
const char* const kEpsCreatorVersion = "v9.33";

// The procedures the body calls.  The font procedures are always written.
const char* const kFontProcs =
    "/DOZ0fs 0 def /DOZ0cf 0 def\r/DOZ0cat {\rdup length 2 index length add string\rdup dup 5 -1 roll exch copy "
    "length\r"
    "4 -1 roll putinterval\r} def\r/DOZ0ff {\rdup FontDirectory exch known not {\rdup dup length string cvs (|______) "
    "exch DOZ0cat\rdup FontDirectory exch known {exch} if pop\r} if\rfindfont\r} def\r/DOZ0SF{ exch dup /DOZ0fs exch "
    "def dup neg matrix scale makefont setfont } def\r/DOZ0sf{ DOZ0ff dup /DOZ0cf exch def DOZ0SF } def\r/DOZ0vsf{ "
    "DOZ0ff 3 -1 roll .001 mul 3 -1 roll .001 mul matrix scale makefont dup /DOZ0cf exch def DOZ0SF } def\r";
const char* const kShowProcs =
    "/DOZ0sh{\r/y exch def\r/x exch def\r/ch exch def\rx y moveto\rch show\r} def\r/DOZ0bsh{\r/yb exch def\r/xb exch "
    "def\r/ya exch def\r/xa exch def\r/ch exch def\rch xa ya DOZ0sh\rch xb yb DOZ0sh\r} def\r";
const char* const kGlyphNameProcs =
    "/DOZ0gls {{glyphshow} forall} def\r/DOZ0gsh{\r/y exch def\r/x exch def\r/ch exch def\rx y moveto\rch DOZ0gls\r} "
    "def\r";
const char* const kLineProcs =
    "/DOZ0line{\r/y2 exch def\r/x2 exch def\r/y1 exch def\r/x1 exch def\rnewpath\rx1 y1 moveto\rx2 y1 lineto\rx2 y2 "
    "lineto\rx1 y2 lineto\rclosepath\rfill\r} def\r";

std::string four(const char* head, double a, double b, double c, double d) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s %.4f %.4f %.4f %.4f\r", head, a, b, c, d);
    return buf;
}

HRect unite_rects(const HRect& a, const HRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The measures of the exported picture: the equation's frame `F`, its ink
// `I` and their union `U` in layout units, the margins in points, the scale
// `A` of a copy from a PDF, the baseline `b` and the frame of the EPS.
struct EpsGeometry {
    HRect F{}, I{}, U{};
    float Lm = 0, Tm = 0, Rm = 0, Bm = 0;
    int copyRate = 100;
    float A = 1.0f;
    float b = 0;
    float K = kUnitsPerPoint;
    HRect epsFrame{};
};

EpsGeometry epsGeometry(CEqn& e, const RecordedEquation& rec, const EpsOptions& options) {
    EpsGeometry g;
    e.eq_get_all_frame(g.F, g.I);
    if (options.minimumBoundingBox) {
        // The minimum box holds every mark drawn, rules and bars included.
        const HRect marks = picture_marks(*rec.picture, rec.offset);
        g.I = ink_with_marks(g.I, &marks);
    }
    g.U = unite_rects(g.F, g.I);
    g.Lm = e.getBoundingBoxLeftMargin(kPointUnits), g.Tm = e.getBoundingBoxTopMargin(kPointUnits);
    g.Rm = e.getBoundingBoxRightMargin(kPointUnits), g.Bm = e.getBoundingBoxBottomMargin(kPointUnits);
    g.copyRate = options.copyRate > 0 ? options.copyRate : 100;
    g.A = options.fromPdf ? g.copyRate / 100.0f : 1.0f;
    g.b = float(e.m_Root->m_Rect.top + e.m_Root->m_Baseline);
    const HRect& U = g.U;
    const float K = g.K, A = g.A;
    g.epsFrame.left = int32_t((U.left - g.Lm * K - 6) * A);
    g.epsFrame.top = int32_t((U.top - g.Tm * K - 6) * A);
    g.epsFrame.right = int32_t((U.right + g.Rm * K + 6) * A);
    g.epsFrame.bottom = int32_t((U.bottom + g.Bm * K + 6) * A);
    return g;
}

// The bounding box: of the ink and every mark when the minimum box is
// asked for, else of the frame and the ink.
std::string epsBoundingBoxComment(const EpsGeometry& g, bool minimum) {
    const HRect &U = g.U, &I = g.I;
    const float K = g.K, A = g.A;
    if (minimum)
        return four("%%BoundingBox:", ((I.left - 3) / K - g.Lm) * A, ((U.bottom + U.top - I.bottom - 3) / K - g.Bm) * A,
                    ((I.right + 3) / K + g.Rm) * A, ((U.bottom + U.top - I.top + 3) / K + g.Tm) * A);
    return four("%%BoundingBox:", ((U.left - 3) / K - g.Lm) * A, ((U.top - 3) / K - g.Bm) * A,
                ((U.right + 3) / K + g.Rm) * A, ((U.bottom + 3) / K + g.Tm) * A);
}

// The date of the export (or the one the options give).
std::string epsCreationDateComment(const EpsOptions& options) {
    std::tm tm{};
    if (options.date) {
        tm = *options.date;
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &tm);
    }
    char d[64];
    std::snprintf(d, sizeof d, "%%%%CreationDate: %d.%d.%d\r", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return d;
}

// The fonts the document shows.
std::string epsDocumentFontComments(const std::vector<std::string>& fonts) {
    std::string doc;
    for (size_t i = 0; i < fonts.size(); ++i) {
        const std::string& n = fonts[i];
        if (n == "Times") {
            doc += i == 0 ? "%%DocumentFonts: Times-Roman\r%%+ Times-Italic\r" : "%%+ Times-Roman\r";
        } else {
            doc += (i == 0 ? "%%DocumentFonts: " : "%%+ ") + n + "\r";
        }
    }
    return doc;
}

// The fonts the document carries: every font it shows, with the glyphs it
// shows.  Their comments go to `doc`, a font that cannot be embedded is
// named in `warnings`; the answer is the resources themselves.
std::string epsSuppliedFonts(const EpsBody& body, std::string& doc, std::vector<std::string>& warnings) {
    std::string fontResources;
    std::vector<std::string> supplied;
    for (const std::string& n : body.fonts) {
        auto it = body.glyphs.find(n);
        if (it == body.glyphs.end()) continue;
        std::string r = eps_font_resource(n, it->second);
        if (r.empty()) {
            warnings.push_back("the font " + n + " cannot be embedded");
            continue;
        }
        fontResources += r;
        supplied.push_back(n);
    }
    for (size_t i = 0; i < supplied.size(); ++i)
        doc += (i == 0 ? "%%DocumentSuppliedResources: font " : "%%+ font ") + supplied[i] + "\r";
    return fontResources;
}

// Custom colours by name, then the process inks of the colours the
// equation uses.
std::string epsColourComments(const EpsColours& colours) {
    std::string doc = colours.customColourComments();
    const unsigned bits = colours.processInks();
    doc += "%%DocumentProcessColors:";
    if (bits & kInkCyan) doc += " Cyan";
    if (bits & kInkMagenta) doc += " Magenta";
    if (bits & kInkYellow) doc += " Yellow";
    if (bits & kInkBlack) doc += " Black";
    doc += "\r";
    return doc;
}

// The baseline from the top of the bounding box, with the added spacing,
// and the picture's dimensions.
std::string epsBaselineAndDimensions(CEqn& e, const EpsGeometry& g, bool minimum) {
    const HRect &U = g.U, &I = g.I;
    const float K = g.K, A = g.A;
    std::string doc;
    {
        const float S = CEqn::eq_get_value(e.m_EqDefineSpaceTbl[kBaselineSpaceEntry], e.eq_get_size_full());
        const float v = minimum ? S + A * ((g.b - I.top + 3) / K + g.Tm) : S + A * ((g.b - U.top + 3) / K + g.Tm);
        char d[64];
        std::snprintf(d, sizeof d, "%%%%Baseline: %.3f\r", double(v));
        doc += d;
    }
    {
        const float H = float(std::abs(U.bottom - U.top)), W = float(std::abs(U.right - U.left) + 2);
        char d[256];
        std::snprintf(d, sizeof d, "%%%%Dimensions: H=%.3fin, W=%.3fin\r%%%%  ( H=%.2fpt, W=%.2fpt )\r",
                      H / (K * 72) * A, W / (K * 72) * A, H / K * A, W / K * A);
        doc += d;
    }
    return doc;
}

// The scale of a copy from a PDF, the turn of the page and the base-line
// guide as the equation's window shows it; the picture itself was drawn
// without guides, so the guide is drawn here alone.
std::string epsPageSetup(const EpsGeometry& g, const EpsOptions& options, bool showBaseGuide) {
    const HRect& U = g.U;
    const float K = g.K;
    std::string doc;
    if (options.fromPdf && g.copyRate != 100) {
        char d[128];
        std::snprintf(d, sizeof d, "%.3f %.3f scale   %%%% Rate = %d %%\r", g.copyRate / 100.0, g.copyRate / 100.0,
                      g.copyRate);
        doc += d;
    }
    {
        char d[128];
        std::snprintf(d, sizeof d, "%.4f %.4f translate\r 1 -1 scale\r", 0.0, (U.bottom + U.top) / double(K));
        doc += d;
    }
    doc += showBaseGuide ? "/SHOWBSLINE 1 def\r" : "/SHOWBSLINE 0 def\r";
    {
        const double x1 = (U.left - 1) / K - g.Lm, x2 = (U.right + 1) / K + g.Rm, y = (g.b + 1 - U.top) / K;
        char d[512];
        std::snprintf(d, sizeof d,
                      "SHOWBSLINE 1 eq {0 1.0 1.0 0 setcmykcolor .7 setlinewidth %.3f %.3f moveto %.3f %.3f lineto "
                      "stroke \r 0 0 0 0 setcmykcolor .1 setlinewidth %.3f %.3f moveto %.3f %.3f lineto stroke} if\r",
                      x1, y, x2, y, x1 + 0.1, y, x2 - 0.1, y);
        doc += d;
    }
    return doc;
}

// The equation's background colour over the EPS frame (none for white or
// no colour); it draws with the line procedure.
std::string epsBackground(CEqn& e, const EpsColours& colours, const HRect& epsFrame, EpsBody& body) {
    COLOR_UNIT bk{};
    // getByUID gives the colour's index, or below 0 when there is no such colour.
    if (e.m_EqBkColor >= 2 && e.m_ColorTable && e.m_ColorTable->getByUID(e.m_EqBkColor, &bk) >= 0) {
        body.use.line = true;
        return "gsave\r" + colours.namedLine(bk) +
               eps_rect_line(epsFrame.left, epsFrame.top, epsFrame.right, epsFrame.bottom) + "grestore\r";
    }
    return {};
}

} // namespace

void ExportEpsf_setEPSMode(int mode) { g_EpsMode.store(mode); }
int ExportEpsf_getEPSMode() { return g_EpsMode.load(); }

ExportResult ExportEpsf(CEqn& equation, const EpsOptions& options) {
    return ExportEpsfFromQnf(export_qnf_text(equation), options);
}

ExportResult ExportEpsfFromQnf(std::string_view qnf, const EpsOptions& options) {
    ExportResult result;
    qn::CLocaleScope cLocale;
    const int mode = options.mode.value_or(ExportEpsf_getEPSMode());
    const bool grey = mode != kColourMode;
    RecordedEquation rec = record_equation(qnf, kExportRate, grey, &result.error);
    if (!rec.picture) {
        if (result.error.empty()) result.error = "the equation cannot be drawn";
        return result;
    }
    CEqn& e = *rec.equation;
    const EpsGeometry g = epsGeometry(e, rec, options);

    EpsColourOptions colourOptions;
    colourOptions.colour = !grey;
    colourOptions.useRgb = options.useRgbColour;
    colourOptions.overprintAt = e.m_EqDefineSpaceTbl[kOverprintSpaceEntry].value() / 100.0f;
    const EpsColours colours(e, colourOptions);
    EpsBodyOptions bodyOptions;
    bodyOptions.stringByChar = options.stringByChar;
    EpsBody body = eps_body(*rec.picture, colours, bodyOptions);
    result.warnings = body.warnings;

    std::string doc;
    doc.reserve(body.text.size() + qnf.size() + 8192);
    doc += "%!PS-Adobe-3.0 EPSF-3.0\r";
    doc += epsBoundingBoxComment(g, options.minimumBoundingBox);
    doc += std::string("%%Creator: ") + kCreator + " Mac " + kEpsCreatorVersion + "\r";
    const std::string title = dsc_value(options.title);
    if (!title.empty()) doc += "%%Title: " + title + "\r";
    doc += epsCreationDateComment(options);
    doc += "%%StyleSetName: " + dsc_value(options.styleSetName) + "\r";
    doc += epsDocumentFontComments(body.fonts);
    const std::string fontResources = epsSuppliedFonts(body, doc, result.warnings);
    if (!grey) doc += epsColourComments(colours);
    doc += epsBaselineAndDimensions(e, g, options.minimumBoundingBox);
    doc += "%%LanguageLevel: 2\r";
    std::string block;
    if (!eps_qnf_block(qnf, block)) {
        result.error = "the QNF data cannot be compressed";
        return result;
    }
    doc += block;
    doc += "%%EndComments\r";
    doc += "/QNDEF save def 40 dict begin\r";
    doc += epsPageSetup(g, options, rec.showBaseGuide);

    // Procedures, then the background and the body.
    const std::string background = epsBackground(e, colours, g.epsFrame, body);
    if (colours.spotUsed()) doc += kCustomColourProcs;
    doc += kFontProcs;
    if (body.use.sh) doc += kShowProcs;
    if (body.use.gsh) doc += kGlyphNameProcs;
    if (body.use.line) doc += kLineProcs;
    doc += fontResources;
    doc += background;
    {
        // The body's coordinates start at the recorded picture's corner.
        char d[128];
        std::snprintf(d, sizeof d, "%.4f %.4f translate\r", rec.offset.x / double(g.K), rec.offset.y / double(g.K));
        doc += d;
    }
    doc += body.text;
    doc += "end QNDEF restore\r";
    result.data = std::move(doc);
    return result;
}

} // namespace qn::exporter
