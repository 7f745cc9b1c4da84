// Typography checked without eyes: for a table of everyday formulas laid out
// with the product fonts at 417 % (12 pt at 50 pixels), the ink gaps between
// named parts (a letter and its superscript, a slanted letter and the
// delimiter after it, the signs of a double integral, the radical's bar and
// its sign) agree with what the fonts' own data gives, within a pixel or two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/EquationRenderer.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"
#include "platform/fonts/FontCatalogue.h"

namespace {

constexpr int kRate = 417;
constexpr const char* kItalic = "ZUZuvodurEzo Italic";

bool productFontsInstalled() {
    auto& cat = qn::fonts::FontCatalogue::instance();
    return cat.isInstalled("ZUZuvodurEzo") && cat.isInstalled("ZURizadide2") && cat.isInstalled("QNNegate");
}

std::string qnf(const std::string& content) { return "\\INFORMATION{}\\SETTING{}\\CONTENT{" + content + "}"; }

// One em of the full size (12 pt) in pixels at the test's rate.
double em() { return 12.0 * kRate / 100.0; }

struct Laid {
    std::unique_ptr<CEqn> eqn;
    std::vector<CEq*> order; // every node, depth first

    explicit Laid(const std::string& content) {
        std::string error;
        eqn = qndraw::load_equation(qnf(content), kRate, &error);
        EXPECT_TRUE(eqn) << content << ": " << error;
        if (eqn) walk(eqn->m_Root);
    }
    void walk(CEq* n) {
        for (; n; n = n->m_Next) {
            order.push_back(n);
            walk(n->m_Child);
        }
    }
    // The k-th (from 0) Latin character of a code.
    CEq* ch(unsigned code, int k = 0) const {
        for (CEq* n : order)
            if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH && n->m_Code == code && k-- == 0) return n;
        return nullptr;
    }
    // The characters laid out, for failure messages.
    std::string describe() const {
        std::string o;
        for (CEq* n : order)
            if (n->m_Type == EQ_CHAR)
                o += (n->m_SubType == EQCHAR_ENGLISH ? "C" : "S") + std::to_string(n->m_Code) + " ";
        return o;
    }
    CEq* symbolChar(int k = 0) const {
        for (CEq* n : order)
            if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_SYMBOL && k-- == 0) return n;
        return nullptr;
    }
    CEq* templ(unsigned kind, int k = 0) const {
        for (CEq* n : order)
            if (n->m_Type == EQ_TEMPLATE && n->m_SubType == kind && k-- == 0) return n;
        return nullptr;
    }
    CEq* shape(unsigned kind) const {
        for (CEq* n : order)
            if (n->m_Type == EQ_VARIABLE && n->m_SubType == kind) return n;
        return nullptr;
    }
    CEq* ofType(EQTYPE t) const {
        for (CEq* n : order)
            if (n->m_Type == t) return n;
        return nullptr;
    }
};

long absX(const CEq* n) {
    long x = 0;
    for (; n; n = n->m_Parent) x += n->m_Rect.left;
    return x;
}
long inkLeft(const CEq* n) { return absX(n) + n->m_Frame.left; }
long inkRight(const CEq* n) { return absX(n) + n->m_Frame.right; }
long inkGap(const CEq* a, const CEq* b) { return inkLeft(b) - inkRight(a); }

// Glyph data of the product fonts at a size in pixels.
qnlayout::GlyphMetricsRec glyph(const char* font, unsigned code, double size) {
    return qnlayout::metrics().charInfo(font, 0, float(size), code);
}
double italicCorrection(unsigned code, double size) {
    int perMille = qnlayout::product_italic_correction(kItalic, code);
    return perMille > 0 ? perMille * size / 1000.0 : 0.0;
}
// How far right of the ink of a slanted letter its italic correction ends.
double clearance(unsigned code, double size) {
    auto g = glyph(kItalic, code, size);
    return g.width + italicCorrection(code, size) - g.right;
}

class Typography : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
    void SetUp() override {
        if (!productFontsInstalled()) GTEST_SKIP() << "the product fonts are not installed";
    }
};

} // namespace

// A slanted letter before an upright delimiter or relation keeps its italic
// correction: the gap is at least what the font's correction leaves, and at
// most that plus the table space between the two classes.
TEST_F(Typography, SlantedLettersKeepTheirItalicCorrectionBeforeUprightNeighbours) {
    struct Case {
        const char* content;
        unsigned left, right;
        double spaceEm; // the gap table's space between the two classes
    } cases[] = {
        {"\\B{\\C(f)\\C(\\()\\C(x)\\C(\\))}", 'f', '(', 1.0 / 8},
        {"\\B{\\C(f)\\C(\\()\\C(x)\\C(\\))}", 'x', ')', 0},
        {"\\B{\\C(f)\\C(<)\\C(g)}", 'f', '<', 1.0 / 3},
        {"\\B{\\C(V)\\C(\\,)\\C(W)}", 'V', ',', 0},
    };
    for (const Case& c : cases) {
        Laid l(c.content);
        CEq *a = l.ch(c.left), *b = l.ch(c.right);
        ASSERT_TRUE(a && b) << c.content << ": " << l.describe();
        const double least = clearance(c.left, em()) + glyph("ZUZuvodurEzo", c.right, em()).lsb;
        const long gap = inkGap(a, b);
        EXPECT_GE(gap, std::floor(least) - 1) << c.content << " " << char(c.left) << char(c.right);
        EXPECT_LE(gap, std::ceil(least + c.spaceEm * em()) + 1) << c.content << " " << char(c.left) << char(c.right);
        EXPECT_GT(gap, 0) << c.content << ": the letter touches its neighbour";
    }
}

// A superscript after a slanted letter starts past the letter's italic
// correction; a subscript is not pushed out with it.
TEST_F(Typography, SuperscriptsClearTheItalicCorrectionSubscriptsTuckUnder) {
    {
        Laid l("\\B{\\C(f)\\T(17){\\B{\\C(\\()\\C(n)\\C(\\))}}\\C(\\()\\C(a)\\C(\\))}");
        CEq *f = l.ch('f'), *sup = l.templ(EQTEMP_SUPER);
        ASSERT_TRUE(f && sup);
        const double least = clearance('f', em());
        const long gap = inkGap(f, sup);
        EXPECT_GE(gap, std::floor(least) - 1);
        EXPECT_LE(gap, std::ceil(least + 0.15 * em()));
    }
    {
        Laid l("\\B{\\C(x)\\T(15){\\B{\\C(1)}\\B{\\C(2)}}}");
        CEq* t = l.templ(EQTEMP_SUB_SUPER);
        ASSERT_TRUE(t);
        CEq *sub = t->m_Array.At(0), *sup = t->m_Array.At(1);
        ASSERT_TRUE(sub && sup);
        const long shift = absX(sup) - absX(sub);
        EXPECT_NEAR(double(shift), italicCorrection('x', em()), 1.5);
    }
}

// The signs of a double integral stand as close as in the font's own double
// integral glyph; a single sign keeps its width.
TEST_F(Typography, DoubleIntegralSignsStandAsInTheFontsDoubleIntegral) {
    Laid one("\\B{\\T(31){\\B{\\C(f)}\\B{\\C(D)}\\I(0,1)}}");
    Laid two("\\B{\\T(31){\\B{\\C(f)}\\B{\\C(D)}\\I(0,2)}}");
    CEq *s1 = one.ofType(EQ_INTEGRAL), *s2 = two.ofType(EQ_INTEGRAL);
    ASSERT_TRUE(s1 && s2);
    const int perMille = qnlayout::product_integral_step("ZURizadide2", qnlayout::ci_code(s1));
    ASSERT_GT(perMille, 0) << "no double-integral data for the integral glyph";
    const double size = CEqLayout(*one.eqn).font_view_size(s1);
    const long step = (s2->m_Rect.right - s2->m_Rect.left) - (s1->m_Rect.right - s1->m_Rect.left);
    EXPECT_NEAR(double(step), perMille * size / 1000.0, 1.0);
    EXPECT_LT(step, s1->m_CharInfo.width) << "repeated signs stand a whole advance apart";
}

// Stretchy integral signs, one glyph of the series or assembled from parts
// for tall content, repeat closer than their own ink width, as the font's
// double integral does.
TEST_F(Typography, StretchyDoubleIntegralsStandClose) {
    const std::string fraction = "\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}";
    std::string tall = fraction;
    for (int i = 0; i < 3; ++i) tall = "\\T(6){\\B{" + tall + "}\\B{" + tall + "}\\V(23)}";
    for (const std::string& content : {std::string("\\C(x)"), tall}) {
        Laid one("\\B{\\T(30,0){\\B{" + content + "}\\V(1,1)}}");
        Laid two("\\B{\\T(30,0){\\B{" + content + "}\\V(1,2)}}");
        CEq *s1 = one.shape(EQV_INTEGRAL), *s2 = two.shape(EQV_INTEGRAL);
        ASSERT_TRUE(s1 && s2);
        const long w1 = s1->m_Rect.right - s1->m_Rect.left;
        const long step = (s2->m_Rect.right - s2->m_Rect.left) - w1;
        EXPECT_GT(step, 0);
        // In the fonts' own double integrals (the default sign's, and the
        // assembled one's) the second sign starts within 0.4 to 0.5 of the
        // sign's width; a whole advance apart is about 0.8.
        EXPECT_LT(double(step), 0.6 * double(w1)) << "repeated signs stand an advance apart (" << content.size() << ")";
    }
}

// Spacing of typed punctuation and bars: a colon between items relates them,
// a function name keeps its space after its scripts, paired bars are
// delimiters of absolute values.
TEST_F(Typography, ColonsFunctionScriptsAndAbsoluteValueBars) {
    {
        Laid l("\\B{\\C(\\{)\\C(x)\\C(:)\\C(x)\\C(>)\\C(0)\\C(\\})}");
        CEq *x1 = l.ch('x', 0), *colon = l.ch(':'), *x2 = l.ch('x', 1);
        ASSERT_TRUE(x1 && colon && x2);
        EXPECT_GE(inkGap(x1, colon), std::lround(em() / 4));
        EXPECT_GE(inkGap(colon, x2), std::lround(em() / 4));
    }
    {
        Laid l("\\B{\\C[,,,,,0,,1,,1](log)\\T(16){\\B{\\C(2)}}\\C(x)}");
        CEq *t = l.templ(EQTEMP_SUB), *x = l.ch('x');
        ASSERT_TRUE(t && x);
        // From the script's ink to where x's glyph begins: at least the
        // function space (a sixth of an em).
        const double lsbX = glyph(kItalic, 'x', em()).lsb;
        EXPECT_GE(double(inkGap(t, x)) - lsbX, em() / 6 - 1.5);
    }
    {
        Laid l("\\B{\\C(|)\\C(x)\\C(|)\\C(+)\\C(|)\\C(y)\\C(|)}");
        CEq *b1 = l.ch('|', 0), *x = l.ch('x'), *b2 = l.ch('|', 1), *plus = l.symbolChar(), *b3 = l.ch('|', 2);
        ASSERT_TRUE(b1 && x && b2 && plus && b3) << l.describe();
        EXPECT_LE(inkGap(b1, x), std::lround(em() / 8)) << "| x";
        EXPECT_LE(inkGap(x, b2), std::lround(em() / 8 + italicCorrection('x', em()))) << "x |";
        EXPECT_NEAR(double(inkGap(b2, plus)), double(inkGap(plus, b3)), 2.0) << "|+|";
        EXPECT_GE(inkGap(b2, plus), std::lround(em() / 6)) << "| +";
    }
    {
        // An absolute value inside an absolute value: ||x| - |y|| opens twice,
        // closes after x, opens after the minus and closes twice.
        Laid l("\\B{\\C(|)\\C(|)\\C(x)\\C(|)\\S(291)\\C(|)\\C(y)\\C(|)\\C(|)}");
        CEq *b0 = l.ch('|', 0), *b1 = l.ch('|', 1), *x = l.ch('x'), *b2 = l.ch('|', 2), *minus = l.symbolChar();
        CEq *b3 = l.ch('|', 3), *y = l.ch('y'), *b4 = l.ch('|', 4), *b5 = l.ch('|', 5);
        ASSERT_TRUE(b0 && b1 && x && b2 && minus && b3 && y && b4 && b5) << l.describe();
        EXPECT_LE(inkGap(b1, x), std::lround(em() / 8)) << "||x";
        EXPECT_LE(inkGap(x, b2), std::lround(em() / 8 + italicCorrection('x', em()))) << "x|";
        EXPECT_LE(inkGap(b3, y), std::lround(em() / 8)) << "|y";
        EXPECT_LE(inkGap(y, b4), std::lround(em() / 8 + italicCorrection('y', em()))) << "y||";
        EXPECT_GE(inkGap(b2, minus), std::lround(em() / 6)) << "| -";
        EXPECT_NEAR(double(inkGap(b2, minus)), double(inkGap(minus, b3)), 2.0) << "|-|";
        EXPECT_LE(inkGap(b0, b1), std::lround(em() / 8)) << "||";
        EXPECT_LE(inkGap(b4, b5), std::lround(em() / 8)) << "||";
    }
    {
        // A lone bar (P(A|B)) keeps its table class.
        Laid l("\\B{\\C(A)\\C(|)\\C(B)}");
        CEq *a = l.ch('A'), *bar = l.ch('|');
        ASSERT_TRUE(a && bar);
        EXPECT_GE(inkGap(a, bar), std::lround(em() / 8));
    }
}

// A relation and its negation are drawn from one font: the same width and
// the same bars, whether the relation was typed or picked as a symbol.
TEST_F(Typography, RelationsAndTheirNegationsShareTheirFont) {
    auto inkW = [](const CEq* n) { return n->m_Frame.right - n->m_Frame.left; };
    struct Case {
        const char* content;
        const char* what;
    } cases[] = {
        {"\\B{\\C(a)\\S(304)\\C(b)\\S(187)\\C(c)}", "the symbols = and not-equal"},
        {"\\B{\\C(a)\\S(304)\\C(b)\\C(=)\\C(c)}", "a typed = and the symbol not-equal"},
        {"\\B{\\C(x)\\C(<)\\C(y)\\S(257)\\C(z)}", "a typed < and the symbol less-or-equal"},
    };
    for (const Case& c : cases) {
        Laid l(c.content);
        std::vector<CEq*> rel;
        for (CEq* n : l.order)
            if (n->m_Type == EQ_CHAR && (n->m_SubType == EQCHAR_SYMBOL || n->m_Code == '=' || n->m_Code == '<'))
                rel.push_back(n);
        ASSERT_EQ(rel.size(), 2u) << c.what << ": " << l.describe();
        EXPECT_NEAR(inkW(rel[0]), inkW(rel[1]), 1) << c.what;
    }
    auto eq = glyph("ZUZuvodurEzo", '=', em()), ne = glyph("QNNegate", 51, em());
    EXPECT_NEAR(eq.right - eq.left, ne.right - ne.left, 1);
    EXPECT_EQ(eq.width, ne.width);
}

// The radical's bar meets its sign: along the top of the sign no blank
// column separates the long stroke from the bar.
TEST_F(Typography, RadicalBarJoinsTheSign) {
    for (int rate : {100, 200, 417}) {
        qndraw::RenderOptions opt;
        opt.rate = rate;
        opt.margin = 4;
        std::string error;
        auto pic = qndraw::render_qnf(qnf("\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}}"), opt, &error);
        ASSERT_TRUE(pic) << error;
        auto inked = [&](int x, int y) {
            uint32_t p = pic->pixel(x, y);
            int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            return (r + g + b) / 3 < 160;
        };
        // The bar: the first row with ink.
        int top = -1;
        for (int y = 0; y < pic->height() && top < 0; ++y)
            for (int x = 0; x < pic->width(); ++x)
                if (inked(x, y)) {
                    top = y;
                    break;
                }
        ASSERT_GE(top, 0);
        // Within the bar's rows and the two below it, the ink of the sign's
        // top and the bar is one run.
        int first = -1, last = -1;
        std::vector<bool> col(size_t(pic->width()), false);
        for (int x = 0; x < pic->width(); ++x)
            for (int y = top; y < std::min(pic->height(), top + 3); ++y)
                if (inked(x, y)) col[size_t(x)] = true;
        for (int x = 0; x < pic->width(); ++x)
            if (col[size_t(x)]) {
                if (first < 0) first = x;
                last = x;
            }
        for (int x = first; x <= last; ++x)
            EXPECT_TRUE(col[size_t(x)]) << "gap at column " << x << " at " << rate << " %";
    }
}

namespace {

// Ink of a rendered picture: the runs of inked columns from the left, and
// the rows a range of columns inks.
struct Ink {
    std::unique_ptr<qn::graphics::Surface> pic;
    int threshold = 160; // grey levels below it count as ink

    bool inked(int x, int y) const {
        uint32_t p = pic->pixel(x, y);
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return (r + g + b) / 3 < threshold;
    }
    bool columnInked(int x) const {
        for (int y = 0; y < pic->height(); ++y)
            if (inked(x, y)) return true;
        return false;
    }
    // The first run of inked columns, [first, last].
    std::pair<int, int> firstRun() const {
        int x = 0;
        while (x < pic->width() && !columnInked(x)) ++x;
        int first = x;
        while (x < pic->width() && columnInked(x)) ++x;
        return {first, x - 1};
    }
    // The topmost and bottommost inked rows of the columns [x0, x1].
    std::pair<int, int> rows(int x0, int x1) const {
        int top = pic->height(), bottom = -1;
        for (int y = 0; y < pic->height(); ++y)
            for (int x = x0; x <= x1; ++x)
                if (inked(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return {top, bottom};
    }
    // The leftmost and rightmost inked columns of the rows [y0, y1].
    std::pair<int, int> columns(int y0, int y1) const {
        int left = pic->width(), right = -1;
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < pic->width(); ++x)
                if (inked(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }
};

Ink renderAt(const std::string& content, int rate) {
    qndraw::RenderOptions opt;
    opt.rate = rate;
    opt.margin = 4;
    std::string error;
    Ink ink{qndraw::render_qnf(qnf(content), opt, &error)};
    EXPECT_TRUE(ink.pic) << content << ": " << error;
    return ink;
}

} // namespace

// The brace of a cases construct reaches at least from the top of its first
// row's ink to the bottom of its last row's ink, whatever the rows hold.
TEST_F(Typography, CasesBraceCoversItsRows) {
    const std::string row2 =
        "\\R(0,1){\\B{\\C(1)}\\B{\\C(0)}}\\R(0,1){\\B{\\C(x)\\C(>)\\C(0)}\\B{\\C(x)\\S(257)\\C(0)}}";
    const std::string row3 =
        "\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(x)\\C(<)\\C(0)}\\B{\\C(x)\\C(=)"
        "\\C(0)}\\B{\\C(x)\\C(>)\\C(0)}}";
    const std::string frac = "\\R(0,1){\\B{\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}}\\B{\\C(0)}}\\R(0,1){\\B{\\C(x)\\C(>)"
                             "\\C(0)}\\B{\\C(x)\\S(257)\\C(0)}}";
    struct Case {
        const char* what;
        std::string matrix;
    } cases[] = {
        {"two rows", "\\T[,,,,,,,,0,](47,2,2,0,1){" + row2 + "}"},
        {"three rows", "\\T[,,,,,,,,0,](47,3,2,0,1){" + row3 + "}"},
        {"a fraction in a row", "\\T[,,,,,,,,0,](47,2,2,0,1){" + frac + "}"},
    };
    for (const Case& c : cases)
        for (int rate : {100, 200, 417}) {
            Ink ink = renderAt("\\B{\\T[,,,,,,,,0,](1,3){\\B{" + c.matrix + "}\\V[,,,,,,12,0,,1](7)}}", rate);
            if (!ink.pic) continue;
            auto brace = ink.firstRun();
            auto braceRows = ink.rows(brace.first, brace.second);
            auto rowsInk = ink.rows(brace.second + 1, ink.pic->width() - 1);
            // One pixel of slack for the anti-aliased tips of the brace.
            EXPECT_LE(braceRows.first, rowsInk.first + 1)
                << c.what << " at " << rate << " %: the brace starts below its rows";
            EXPECT_GE(braceRows.second + 1, rowsInk.second)
                << c.what << " at " << rate << " %: the brace ends above the bottom of its rows";
        }
}

// A wide hat or tilde spans its base: its ink reaches from near the start of
// the base's ink to near its end, for a base of one letter up to one wider
// than the font's largest variant, whether it came as an over-decoration
// (shape 42 or 41) or as the wide-hat template with its wide symbol (the
// palette's Wide Hat, the TeX dialect, MathML, QNF files).
TEST_F(Typography, WideHatAndTildeSpanTheirBase) {
    struct Case {
        const char* base;
        unsigned shape;     // the over-decoration's shape
        const char* symbol; // the wide-hat template's symbol
    } cases[] = {{"\\C(x)\\C(y)\\C(z)", 42, "\\widehat"},
                 {"\\C(A)\\C(B)", 41, "\\widetilde"},
                 {"\\C(a)", 42, "\\widehat"},
                 {"\\C(a)\\C(b)\\C(c)\\C(d)\\C(e)\\C(f)\\C(g)\\C(h)\\C(i)\\C(j)", 42, "\\widehat"},
                 {"\\C(a)\\C(b)\\C(c)\\C(d)\\C(e)\\C(f)\\C(g)\\C(h)\\C(i)\\C(j)", 41, "\\widetilde"}};
    for (const Case& c : cases)
        for (bool wideTemplate : {false, true})
            for (int rate : {100, 417}) {
                const int row = qn_model::eq_symbol_find(c.symbol);
                ASSERT_GE(row, 0) << c.symbol;
                const std::string body = "\\B{" + std::string(c.base) + "}";
                Ink ink = renderAt(
                    wideTemplate
                        ? "\\B{\\T(53){" + body + "\\VS(" + std::to_string(CEqn::eq_symbol_id(unsigned(row))) + ")}}"
                        : "\\B{\\T[,,,,,,,,0,](46){" + body + "\\V[,,,,,,12,0,,1](" + std::to_string(c.shape) + ")}}",
                    rate);
                if (!ink.pic) continue;
                ink.threshold = 230; // a thin accent at a low rate is a grey line
                // The accent is the topmost ink; the base lies below a blank row.
                auto all = ink.rows(0, ink.pic->width() - 1);
                int y = all.first;
                auto rowBlank = [&](int yy) {
                    for (int x = 0; x < ink.pic->width(); ++x)
                        if (ink.inked(x, yy)) return false;
                    return true;
                };
                while (y <= all.second && !rowBlank(y)) ++y;
                const char* route = wideTemplate ? " (wide-hat template)" : " (over-decoration)";
                ASSERT_LT(y, all.second) << c.base << route << ": the accent touches its base";
                auto accent = ink.columns(all.first, y - 1);
                auto base = ink.columns(y, all.second);
                const int slack = std::max(2, rate / 100 * 3);
                EXPECT_LE(accent.first, base.first + slack) << c.base << route << " at " << rate << " %";
                EXPECT_GE(accent.second, base.second - slack) << c.base << route << " at " << rate << " %";
            }
}

// A superscript on a group ({AB}^{-1}, {(x+y)}^{n}, kept as a full-size
// slot) stands as high above the baseline as on the same characters without
// braces, within a pixel; a group that rises higher (one holding a fraction)
// lifts it clear of its ink, as the fraction alone does.
TEST_F(Typography, ASuperscriptOnAGroupStandsAsOnItsCharacters) {
    // The height of the superscript's baseline above its base's.
    auto raise = [](const std::string& content) -> long {
        Laid l(content);
        CEq* t = l.templ(EQTEMP_SUPER);
        EXPECT_TRUE(t && t->m_Prev && t->m_Child) << content << ": " << l.describe();
        if (!t || !t->m_Prev || !t->m_Child) return 0;
        const CEq *base = t->m_Prev, *sup = t->m_Child;
        long baseY = base->m_Baseline, supY = sup->m_Baseline;
        for (const CEq* n = base; n; n = n->m_Parent) baseY += n->m_Rect.top;
        for (const CEq* n = sup; n; n = n->m_Parent) supY += n->m_Rect.top;
        return baseY - supY;
    };
    const std::string fraction = "\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}";
    const struct {
        std::string bare, group;
    } cases[] = {
        {"\\B{\\C(AB)\\T(17){\\B{\\C(-1)}}}", "\\B{\\T(58){\\B{\\C(AB)}}\\T(17){\\B{\\C(-1)}}}"},
        {"\\B{\\C(\\(x+y\\))\\T(17){\\B{\\C(n)}}}", "\\B{\\T(58){\\B{\\C(\\(x+y\\))}}\\T(17){\\B{\\C(n)}}}"},
        {"\\B{\\C(a)" + fraction + "\\T(17){\\B{\\C(n)}}}",
         "\\B{\\T(58){\\B{\\C(a)" + fraction + "}}\\T(17){\\B{\\C(n)}}}"},
    };
    for (const auto& c : cases) EXPECT_NEAR(double(raise(c.group)), double(raise(c.bare)), 1.0) << c.group;
    EXPECT_GT(raise(cases[2].group), raise(cases[0].group) + em() / 4) << "a group holding a fraction";
}
