// The EPS document around the drawing: its structuring comments, texts from
// documents made safe, hostile documents, and the document left as it was.
#include "ExportTestSupport.h"

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/EpsColours.h"
#include "export/EpsWriter.h"
#include "export/PostScriptText.h"
#include "export/PsFontNames.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "platform/fonts/FontCatalogue.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace qnexport_test;
using namespace qn::exporter;

namespace {

class EpsDocument : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
};

std::vector<std::string> lines(const std::string& doc) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p < doc.size()) {
        size_t e = doc.find('\r', p);
        if (e == std::string::npos) e = doc.size();
        out.push_back(doc.substr(p, e - p));
        p = e + 1;
    }
    return out;
}

TEST_F(EpsDocument, HeaderAndTrailer) {
    EpsOptions o;
    o.title = "Quadratic";
    o.styleSetName = "Default";
    std::tm d{};
    d.tm_mday = 5;
    d.tm_mon = 2;
    d.tm_year = 126;
    o.date = d;
    ExportResult r = ExportEpsfFromQnf(gallery_qnf("template_06"), o);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.data.find('\n'), std::string::npos);
    const auto l = lines(r.data);
    ASSERT_GT(l.size(), 12u);
    EXPECT_EQ(l[0], "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_EQ(l[1].rfind("%%BoundingBox: ", 0), 0u);
    EXPECT_EQ(l[2], "%%Creator: Quillnote Deskmate Zerizaz Mac v9.33");
    EXPECT_EQ(l[3], "%%Title: Quadratic");
    EXPECT_EQ(l[4], "%%CreationDate: 5.3.2026");
    EXPECT_EQ(l[5], "%%StyleSetName: Default");
    EXPECT_EQ(l[6].rfind("%%DocumentFonts: ", 0), 0u);
    EXPECT_NE(std::find(l.begin(), l.end(), "%%LanguageLevel: 2"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "%%EndComments"), l.end());
    EXPECT_EQ(l.back(), "end QNDEF restore");
    // Grey output: no colour comments.
    EXPECT_EQ(r.data.find("%%DocumentProcessColors"), std::string::npos);
    o.mode = 2;
    r = ExportEpsfFromQnf(gallery_qnf("template_06"), o);
    EXPECT_NE(r.data.find("%%DocumentProcessColors: Black\r"), std::string::npos);
    // No title: no line.
    o.title.clear();
    r = ExportEpsfFromQnf(gallery_qnf("template_06"), o);
    EXPECT_EQ(r.data.find("%%Title"), std::string::npos);
}

// A saved text without its time stamp: two saves a second apart differ only there.
static std::string without_date(std::string qnf) {
    size_t at = qnf.find("\\DATE(");
    if (at != std::string::npos) qnf.erase(at, qnf.find('\r', at) - at);
    return qnf;
}

// The part of an EPS document after its comments (the QNF block, which
// differs with the equation's settings, stands before it), without the line
// that switches the base-line guide.
std::string drawing_without_guide_switch(const std::string& doc) {
    std::string body = doc.substr(std::min(doc.size(), doc.find("%%EndComments")));
    for (const char* line : {"/SHOWBSLINE 0 def\r", "/SHOWBSLINE 1 def\r"})
        if (const size_t at = body.find(line); at != std::string::npos) body.erase(at, std::strlen(line));
    return body;
}

// Pixels of the guide's red (the body draws in black and grey only).
int red_pixels(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            if (p[0] > 200 && p[1] < 120 && p[2] < 120) ++n;
        }
    return n;
}

// The base-line guide the equation's window shows (View > Show Base-Line
// Guide, saved as the equation's own setting) is the guide the EPS draws, in
// its own line and nowhere else: the picture itself stays without guides
// whatever guides the window shows.
TEST_F(EpsDocument, TheBaseLineGuideIsTheOneTheWindowShows) {
    const std::string plain = gallery_qnf("template_06");
    const size_t at = plain.find("\\SHOWBASE(0)");
    ASSERT_NE(at, std::string::npos);
    std::string guided = plain;
    guided.replace(at, 12, "\\SHOWBASE(1)");
    const struct {
        const char* what;
        const std::string& qnf;
        const char* line;
        bool red;
    } cases[] = {
        {"without the guide", plain, "/SHOWBSLINE 0 def\r", false},
        {"with the guide", guided, "/SHOWBSLINE 1 def\r", true},
    };
    // Every guide of the window on: none of them reaches the picture.
    const qn_model::ModelPrefs saved = qn_model::prefs();
    qn_model::prefs().showBaseline = qn_model::prefs().showMasterBaseline = qn_model::prefs().showBounds = 1;
    qn_model::prefs().showCenterLine = qn_model::prefs().showFrames = 1;
    std::string firstDrawing;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EpsOptions o;
        o.mode = 2;
        const ExportResult r = ExportEpsfFromQnf(c.qnf, o);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_NE(r.data.find(c.line), std::string::npos);
        const std::string drawing = drawing_without_guide_switch(r.data);
        if (firstDrawing.empty())
            firstDrawing = drawing;
        else
            EXPECT_EQ(drawing, firstDrawing) << "the picture is the same but for the guide's switch";
        if (!have_gs()) continue;
        Image img;
        std::string log;
        ASSERT_TRUE(gs_render_eps(r.data, 600, img, log)) << log;
        EXPECT_EQ(red_pixels(img) > 0, c.red) << red_pixels(img) << " red pixels";
    }
    qn_model::prefs() = saved;
}

TEST_F(EpsDocument, ExportLeavesTheEquationAsItWas) {
    std::string err;
    auto e = qndraw::load_equation(gallery_qnf("frame_07"), 100, &err);
    ASSERT_TRUE(e) << err;
    const HRect before = e->m_Root->m_Rect;
    const std::string qnf = e->eq_save_all_text();
    ExportResult r = ExportEpsf(*e);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(e->m_ViewRate, 100);
    EXPECT_EQ(e->m_Root->m_Rect, before);
    EXPECT_EQ(without_date(e->eq_save_all_text()), without_date(qnf));
    EXPECT_EQ(without_date(qnf_from_eps_text(r.data).value_or("")), without_date(qnf));
}

TEST_F(EpsDocument, HostileTextsStayInsideTheirPlaces) {
    if (!have_gs()) GTEST_SKIP() << "Ghostscript is not installed";
    EpsOptions o;
    o.title = "evil) show (x\r%%EOF\rquit";
    o.styleSetName = std::string(5000, 'S') + "\n%%EOF";
    // A QNF text of 100,000 characters (a long run of letters).
    std::string qnf = gallery_qnf("template_06");
    std::string longQnf = qnf;
    const size_t at = longQnf.find("\\C(a)");
    if (at != std::string::npos) {
        std::string run;
        for (int i = 0; i < 20000; ++i) run += "\\C(x)";
        longQnf.replace(at, 5, run);
    }
    for (const std::string& text : {qnf, longQnf}) {
        ExportResult r = ExportEpsfFromQnf(text, o);
        ASSERT_TRUE(r.ok()) << r.error;
        const auto l = lines(r.data);
        // One %%EOF-free title line, cut style-set name, one line each.
        EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.find("%%EOF") == 0; }), 0);
        EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("%%Title", 0) == 0; }),
                  1);
        Image img;
        std::string log;
        EXPECT_TRUE(gs_render_eps(r.data, 36, img, log)) << log;
        EXPECT_EQ(qnf_from_eps_text(r.data).value_or(""), text);
    }
}

// template_06 with named colours: "a" in custom colour A, "b" in custom
// colour B (both CMYK, spot), "x" in an RGB process colour set to
// overprint, "y" in a grey (80 % ink); the overprint threshold `threshold` per cent.
std::string coloured_qnf(int threshold) {
    std::string q = gallery_qnf("template_06");
    auto replace = [&q](const std::string& from, const std::string& to) {
        const size_t at = q.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        q.replace(at, from.size(), to);
    };
    replace("\\BKCLR(", "\\CLR(130,Spot A,2,2,65535,0,0,0,1.0,1)\r\\CLR(131,Spot B \\(2\\),2,2,0,32768,0,13107,1.0,1)\r"
                        "\\CLR(132,Orange,1,1,65535,32768,0,0,1.0,3)\r\\CLR(133,Dark grey,3,0,13107,0,0,0,1.0,1)\r"
                        "\\BKCLR(");
    replace("\\C(a)", "\\C[,,,,,,,,130](a)");
    replace("\\C(b)", "\\C[,,,,,,,,131](b)");
    replace("\\C(x)", "\\C[,,,,,,,,132](x)");
    replace("\\C(y)", "\\C[,,,,,,,,133](y)");
    // Spacing entry 112 (per cent) holds the overprint threshold.
    const size_t at = q.find("\\SPACING(112,");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        q.replace(at, q.find(')', at) + 1 - at, "\\SPACING(112,1," + std::to_string(threshold) + ")");
    return q;
}

TEST_F(EpsDocument, CustomColoursByNameAndProcessInks) {
    EpsOptions o;
    o.mode = 2;
    ExportResult r = ExportEpsfFromQnf(coloured_qnf(0), o);
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string& d = r.data;
    // The custom colours in table order, the names first, then the inks.
    const size_t names = d.find("%%DocumentCustomColors: (Spot A)\r%%+ (Spot B \\(2\\))\r");
    const size_t inks = d.find("%%CMYKCustomColor: 1 0 0 0 (Spot A)\r%%+ 0 0.5 0 0.2 (Spot B \\(2\\))\r");
    const size_t process = d.find("%%DocumentProcessColors: Cyan Magenta Yellow Black\r");
    EXPECT_NE(names, std::string::npos) << d.substr(0, 1200);
    EXPECT_NE(inks, std::string::npos);
    EXPECT_NE(process, std::string::npos);
    EXPECT_LT(names, inks);
    EXPECT_LT(inks, process);
    // The procedures and the body's colour lines.
    EXPECT_NE(d.find("/findcmykcustomcolor where {pop} {"), std::string::npos);
    EXPECT_LT(d.find("/bdef {bind def} bind def"), d.find("/DOZ0fs 0 def"));
    EXPECT_NE(d.find("1 0 0 0 (Spot A) findcmykcustomcolor 1 setcustomcolor\r"), std::string::npos);
    EXPECT_NE(d.find("0 0.5 0 0.2 (Spot B \\(2\\)) findcmykcustomcolor 1 setcustomcolor\r"), std::string::npos);
    EXPECT_NE(d.find("0 0.5 1 0 setcmykcolor\r"), std::string::npos); // orange as CMYK
    EXPECT_NE(d.find("0.2 setgray\r"), std::string::npos);            // the grey
    EXPECT_EQ(d.find("setoverprint"), std::string::npos);             // threshold 0: none

    // "Use RGB color in EPS": process colours as RGB, custom colours still by name.
    o.useRgbColour = true;
    r = ExportEpsfFromQnf(coloured_qnf(0), o);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NE(r.data.find("1 0.5 0 setrgbcolor\r"), std::string::npos);
    EXPECT_NE(r.data.find("(Spot A) findcmykcustomcolor 1 setcustomcolor\r"), std::string::npos);

    // Grey output: no colour comments, no custom-colour procedures, only setgray.
    o.mode = 1;
    r = ExportEpsfFromQnf(coloured_qnf(0), o);
    ASSERT_TRUE(r.ok()) << r.error;
    for (const char* absent : {"%%DocumentCustomColors", "%%CMYKCustomColor", "%%DocumentProcessColors",
                               "findcmykcustomcolor", "setcmykcolor\r", "setrgbcolor\r"})
        EXPECT_EQ(r.data.find(absent), std::string::npos) << absent;

    if (!have_gs()) GTEST_SKIP() << "Ghostscript is not installed";
    for (bool rgb : {false, true}) {
        o.mode = 2;
        o.useRgbColour = rgb;
        r = ExportEpsfFromQnf(coloured_qnf(50), o);
        ASSERT_TRUE(r.ok()) << r.error;
        Image img;
        std::string log;
        ASSERT_TRUE(gs_render_eps(r.data, 600, img, log)) << log;
        dump_text(r.data, rgb ? "coloured_rgb.eps" : "coloured_cmyk.eps");
        // Some ink is cyan (Spot A: full cyan) and some orange.
        bool cyan = false, orange = false;
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
            const int R = img.rgba[i], G = img.rgba[i + 1], B = img.rgba[i + 2];
            cyan |= R < 80 && G > 150 && B > 150;
            orange |= R > 200 && G > 90 && G < 170 && B < 80;
        }
        EXPECT_TRUE(cyan) << "rgb " << rgb;
        EXPECT_TRUE(orange) << "rgb " << rgb;
    }
}

// With an overprint threshold above 0 every colour line is followed by the
// overprint operator: a colour's own setting first (Orange overprints), a
// custom colour knocks out, otherwise the black ink decides.
TEST_F(EpsDocument, OverprintFollowsTheColourAndTheThreshold) {
    EpsOptions o;
    o.mode = 2;
    ExportResult r = ExportEpsfFromQnf(coloured_qnf(50), o);
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string& d = r.data;
    EXPECT_NE(d.find("0 0.5 1 0 setcmykcolor\rtrue setoverprint\r"), std::string::npos) << d.substr(0, 4000);
    EXPECT_NE(d.find("(Spot A) findcmykcustomcolor 1 setcustomcolor\rfalse setoverprint\r"), std::string::npos);
    // The dark grey (80 % ink) overprints at 50 %, black text too.
    EXPECT_NE(d.find("0.2 setgray\rtrue setoverprint\r"), std::string::npos);
    r = ExportEpsfFromQnf(coloured_qnf(90), o);
    EXPECT_NE(r.data.find("0.2 setgray\rfalse setoverprint\r"), std::string::npos);
}

// "Save string by char in EPS" writes one string run per character.
TEST_F(EpsDocument, StringByCharWritesOneRunPerCharacter) {
    std::string q = gallery_qnf("template_06");
    const size_t at = q.find("\\C(a)");
    ASSERT_NE(at, std::string::npos);
    q.replace(at, 5, "\\C(a)\\C(b)\\C(c)");
    EpsOptions o;
    ExportResult r = ExportEpsfFromQnf(q, o);
    ASSERT_TRUE(r.ok()) << r.error;
    auto runs = [](const std::string& d) {
        size_t n = 0;
        for (size_t p = d.find(" DOZ0sh\r"); p != std::string::npos; p = d.find(" DOZ0sh\r", p + 1)) ++n;
        return n;
    };
    const size_t joined = runs(r.data);
    dump_text(r.data, "string_runs.eps");
    EXPECT_NE(r.data.find("(abc) "), std::string::npos);
    o.stringByChar = true;
    r = ExportEpsfFromQnf(q, o);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.data.find("(abc) "), std::string::npos);
    EXPECT_EQ(runs(r.data), joined + 2);
    if (!have_gs()) GTEST_SKIP() << "Ghostscript is not installed";
    Image img;
    std::string log;
    EXPECT_TRUE(gs_render_eps(r.data, 36, img, log)) << log;
}

// The equation's background: a named colour fills the frame in its colour
// line; an identifier the table does not hold draws no background (it once
// covered the picture in black).
TEST_F(EpsDocument, BackgroundOnlyForAKnownColour) {
    auto with_background = [](const std::string& uid) {
        std::string q = coloured_qnf(0);
        const size_t at = q.find("\\BKCLR(");
        q.replace(at, q.find(')', at) + 1 - at, "\\BKCLR(" + uid + ")");
        return q;
    };
    EpsOptions o;
    o.mode = 2;
    ExportResult r = ExportEpsfFromQnf(with_background("132"), o);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NE(r.data.find("gsave\r0 0.5 1 0 setcmykcolor\r"), std::string::npos);
    EXPECT_NE(r.data.find(" DOZ0line\rgrestore\r"), std::string::npos);
    r = ExportEpsfFromQnf(with_background("999"), o);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.data.find(" DOZ0line\rgrestore\r"), std::string::npos);
    if (!have_gs()) GTEST_SKIP() << "Ghostscript is not installed";
    Image img;
    std::string log;
    ASSERT_TRUE(gs_render_eps(r.data, 36, img, log)) << log;
    EXPECT_EQ(img.grey(0, 0), 255); // paper, not a black background
}

TEST_F(EpsDocument, ColoursInUseAreFoundInTheWholeTree) {
    std::string err;
    auto e = qndraw::load_equation(coloured_qnf(0), 100, &err);
    ASSERT_TRUE(e) << err;
    for (uint32_t uid : {130u, 131u, 132u, 133u}) EXPECT_TRUE(isColorUsedInEq(uid, e->m_Root)) << uid;
    EXPECT_FALSE(isColorUsedInEq(2, e->m_Root)); // RGB-Red: in the table, not in the equation
    EXPECT_FALSE(isColorUsedInEq(999, e->m_Root));
    EXPECT_FALSE(isColorUsedInEq(130, nullptr));
}

TEST(EpsColours, RgbToCmykAsTheColourDialog) {
    struct {
        uint16_t r, g, b;
        CmykInks k;
    } cases[] = {{65535, 0, 0, {0, 65535, 65535, 0}},
                 {32768, 32768, 32768, {0, 0, 0, 32767}},
                 {0, 0, 0, {0, 0, 0, 65535}},
                 {65535, 65535, 65535, {0, 0, 0, 0}},
                 {13107, 26214, 39321, {26214, 13107, 0, 26214}}};
    for (const auto& c : cases) {
        const CmykInks k = ConvertRGBtoCMYK(c.r, c.g, c.b);
        EXPECT_EQ(k.cyan, c.k.cyan) << c.r;
        EXPECT_EQ(k.magenta, c.k.magenta) << c.r;
        EXPECT_EQ(k.yellow, c.k.yellow) << c.r;
        EXPECT_EQ(k.black, c.k.black) << c.r;
    }
}

TEST(PostScriptText, StringsNamesAndCommentValues) {
    EXPECT_EQ(ps_string_body("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(ps_string_body(std::string("\r\n\x8E", 3)), "\\015\\012\\216");
    EXPECT_EQ(ps_name("Times New Roman"), "TimesNewRoman");
    EXPECT_EQ(ps_name("a/b(c)%d{e}"), "abcde");
    EXPECT_EQ(ps_name(")(/"), "Unnamed");
    EXPECT_EQ(ps_name(std::string(300, 'x')).size(), 127u);
    EXPECT_EQ(dsc_value("a\rb\nc"), "abc");
    EXPECT_EQ(dsc_value(std::string(500, 'y')).size(), 200u);
}

std::string name_table(uint16_t count, uint16_t storage, std::vector<std::array<uint16_t, 6>> recs,
                       const std::string& strings) {
    std::string t;
    auto be = [&](uint16_t v) {
        t += char(v >> 8);
        t += char(v);
    };
    be(0);
    be(count);
    be(storage);
    for (auto& r : recs)
        for (uint16_t v : r) be(v);
    return t + strings;
}

TEST(PsFontNames, NameTableReadWithBoundsChecks) {
    // Platform 1 (Mac Roman), name 6 at offset 0 length 7.
    const std::string good = name_table(1, 18, {{1, 0, 0, 6, 7, 0}}, "Foo-Bar");
    EXPECT_EQ(ps_name_from_name_table(good), "Foo-Bar");
    // Windows UTF-16.
    const std::string win = name_table(1, 18, {{3, 1, 0x409, 6, 6, 0}}, std::string("\0A\0b\0c", 6));
    EXPECT_EQ(ps_name_from_name_table(win), "Abc");
    // Lengths, offsets and counts beyond the table.
    EXPECT_EQ(ps_name_from_name_table(name_table(1, 18, {{1, 0, 0, 6, 700, 0}}, "Foo-Bar")), "");
    EXPECT_EQ(ps_name_from_name_table(name_table(1, 18, {{1, 0, 0, 6, 7, 60000}}, "Foo-Bar")), "");
    EXPECT_EQ(ps_name_from_name_table(name_table(500, 18, {{1, 0, 0, 6, 7, 0}}, "Foo-Bar")), "");
    EXPECT_EQ(ps_name_from_name_table(name_table(1, 65000, {{1, 0, 0, 6, 7, 0}}, "Foo-Bar")), "");
    EXPECT_EQ(ps_name_from_name_table("abc"), "");
    // A name with delimiters is reduced to name characters.
    EXPECT_EQ(ps_name_from_name_table(name_table(1, 18, {{1, 0, 0, 6, 7, 0}}, "a)b/c d")), "abcd");
}

TEST(PsFontNames, ProductFontsByTheirNames) {
    qndraw::prepare_engine();
    const int16_t family = qn::fonts::FontCatalogue::instance().findFamily("ZUZuvodurEzo");
    ASSERT_GE(family, 0);
    EXPECT_EQ(ps_font(family, 0).name, "ZUZuvodurEzo");
    EXPECT_EQ(ps_font(family, 2).name, "ZUZuvodurEzo-Italic");
    EXPECT_TRUE(ps_font(family, 0).builtinEncoding);
}

} // namespace
