// Text in other scripts inside an equation: Cyrillic, Greek text, Japanese
// and Hangul imported from MathML become two-byte characters of the editor,
// survive QNF both ways, are measured and drawn (in a system font that has
// them when the equation's font lacks them, found through fontconfig as a
// user's desktop finds it), are carried by every picture export, and are
// kept by the text converters.  The fonts are the ones tools/deps.sh installs.
#include "ExportTestSupport.h"
#include "tests/ReadersEnvironment.h"
#include "tests/TestProcess.h"
#include "tests/meaning/MeaningUtil.h"

#include "drawing/EquationRenderer.h"
#include "export/EpsWriter.h"
#include "export/PdfWriter.h"
#include "export/RasterExports.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/EqTypes.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/ScaledFont.h"
#include "svg/SvgExport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace qnexport_test;

QNTEST_READERS_ENVIRONMENT

namespace {

namespace fs = std::filesystem;

struct Char {
    uint32_t kind = 0, code = 0;
    bool operator==(const Char&) const = default;
};

void collect(const CEq* n, std::vector<Char>& out) {
    for (; n; n = n->m_Next) {
        if (n->m_Type == EQ_CHAR) out.push_back({n->m_SubType, n->m_Code});
        collect(n->m_Child, out);
    }
}

std::vector<Char> characters(const CEqn& e) {
    std::vector<Char> out;
    collect(e.m_Root, out);
    return out;
}

std::vector<char32_t> decode(const std::string& utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = uint8_t(utf8[i]);
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < len; ++k) c = (c << 6) | (uint8_t(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += size_t(len);
    }
    return out;
}

long ink(const qn::graphics::Surface& s) {
    const Image img = from_surface(s);
    long n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.grey(x, y) < 128) ++n;
    return n;
}

long ink(const Image& img) {
    long n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.grey(x, y) < 128) ++n;
    return n;
}

std::string temp_file(const std::string& name, const std::string& data) {
    const fs::path dir = fs::temp_directory_path() / ("qn_scripts_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << data;
    return p.string();
}

class Scripts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
};

struct ScriptCase {
    const char* name;
    const char* text; // UTF-8
    const char* element;
};

const ScriptCase kScripts[] = {
    {"cyrillic", "Привет", "mtext"},
    {"cyrillicLetter", "Ж", "mi"},
    {"greekBeyondSymbols", "ἀή", "mtext"}, // letters the symbol font has become symbols
    {"japanese", "漢字かなカナ", "mtext"},
    {"hangul", "한글", "mtext"},
    {"zeroLowByte", "一二", "mtext"}, // U+4E00: a two-byte form with a zero byte
    {"latinBeyondMacRoman", "ŁĀ²", "mtext"},
};

class ScriptTable : public Scripts, public ::testing::WithParamInterface<ScriptCase> {};

// Imported from MathML, read into the editor's equation, written as QNF and
// read again: the same two-byte characters, each with a width and with ink
// where it is drawn.
TEST_P(ScriptTable, ImportsKeepsMeasuresAndDraws) {
    const ScriptCase& c = GetParam();
    const std::string qnf = meaning::QnfOfMathML(meaning::Math(std::string("<") + c.element + ">" + c.text + "</" +
                                                               c.element + ">"));
    ASSERT_EQ(qnf.find("ERR"), std::string::npos) << qnf;
    std::string error;
    std::unique_ptr<CEqn> e = qndraw::load_equation(qnf, 100, &error);
    ASSERT_TRUE(e) << error;
    std::vector<Char> want;
    for (char32_t u : decode(c.text)) want.push_back({EQCHAR_TWOBYTE, uint32_t(u)});
    ASSERT_EQ(characters(*e), want) << meaning::Content(qnf);

    const std::string saved = e->eq_save_all_text();
    EXPECT_EQ(saved.find('?'), std::string::npos) << saved;
    std::unique_ptr<CEqn> again = qndraw::load_equation(saved, 100, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(characters(*again), want) << meaning::Content(saved);

    for (const CEq* n = e->m_Root->m_Child; n; n = n->m_Next) {
        SCOPED_TRACE(n->m_Code);
        EXPECT_GT(n->m_CharInfo.width, 0);
        // Each character alone, drawn: ink of its own.
        const std::string one = meaning::QnfOfMathML(meaning::Math("<mtext>&#" + std::to_string(n->m_Code) + ";</mtext>"));
        auto pic = qndraw::render_qnf(one, qndraw::RenderOptions{400, 0, false, 4}, &error);
        ASSERT_TRUE(pic) << error;
        EXPECT_GT(ink(*pic), 40) << "drawn blank";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptTable, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// The fallback font is a system font found through fontconfig; the
// equation's own fonts are kept where they have the character.
TEST_F(Scripts, FallbackFamilyComesFromTheSystem) {
    auto& cat = qn::fonts::FontCatalogue::instance();
    const qn::fonts::FamilyNumber times = cat.findFamily("Times");
    ASSERT_NE(times, qn::fonts::kInvalidFamily);
    EXPECT_EQ(qn::fonts::familyForCharacter(times, 0, 12, U'Ж'), times);
    for (char32_t c : {U'漢', U'か', U'한'}) {
        const qn::fonts::FamilyNumber f = qn::fonts::familyForCharacter(times, 0, 12, c);
        ASSERT_NE(f, times) << uint32_t(c);
        EXPECT_NE(qn::fonts::scaledFont(f, 0, 12).glyphForUnicode(c), 0u) << cat.familyName(f);
    }
    EXPECT_EQ(cat.fallbackFamily(char32_t(0x0378)), qn::fonts::kInvalidFamily) << "an unassigned code no font has";
}

const char* const kMixed = "<math><mi>x</mi><mo>=</mo><mtext>Привет 漢字 한글</mtext></math>";

// Every picture export carries the glyphs: PDF (text read back by
// pdftotext, drawn by Ghostscript, the fallback font embedded as a subset),
// EPS through Ghostscript, SVG through rsvg-convert, PNG.
TEST_F(Scripts, PicturesCarryTheGlyphs) {
    const std::string qnf = meaning::QnfOfMathML(kMixed);
    std::string error;
    // The screen's picture, the reference for ink.
    auto screen = qndraw::render_qnf(qnf, qndraw::RenderOptions{100, 0, false, 4}, &error);
    ASSERT_TRUE(screen) << error;
    const long screenInk = ink(*screen);
    ASSERT_GT(screenInk, 200);

    const auto pdf = qn::exporter::ExportPdfFromQnf(qnf);
    ASSERT_TRUE(pdf.ok()) << pdf.error;
    const std::string pdfPath = temp_file("mixed.pdf", pdf.data);
    std::string text;
    ASSERT_TRUE(qntest::RunCapture({"pdftotext", "-enc", "UTF-8", pdfPath, "-"}, text));
    for (const char* word : {"Привет", "漢字", "한글"}) {
        std::string squeezed;
        for (char ch : text)
            if (ch != ' ' && ch != '\n' && ch != '\f') squeezed += ch;
        EXPECT_NE(squeezed.find(word), std::string::npos) << word << " in: " << text;
    }
    std::vector<PdfFontRow> rows;
    std::string log;
    ASSERT_TRUE(pdf_fonts(pdf.data, rows, log)) << log;
    for (const PdfFontRow& r : rows) {
        EXPECT_TRUE(r.embedded) << r.name;
        EXPECT_TRUE(r.subset) << r.name;
    }
    EXPECT_GE(rows.size(), 3u) << "the equation's font and the two fallback fonts";
    Image drawn;
    ASSERT_TRUE(gs_render_pdf(pdf.data, 72, drawn, log)) << log;
    EXPECT_GT(ink(drawn), screenInk / 2);

    const auto eps = qn::exporter::ExportEpsfFromQnf(qnf);
    ASSERT_TRUE(eps.ok()) << eps.error;
    ASSERT_TRUE(gs_render_eps(eps.data, 72, drawn, log)) << log;
    EXPECT_GT(ink(drawn), screenInk / 2);

    const auto svg = svg_from_qnf(qnf);
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->find("Привет") != std::string::npos || svg->find("&#x41F;") != std::string::npos ||
                svg->find("&#1055;") != std::string::npos)
        << "the text of the SVG keeps the characters";
    const std::string svgPath = temp_file("mixed.svg", *svg), rsvgPng = svgPath + ".png";
    std::string out;
    ASSERT_TRUE(qntest::RunCapture({"rsvg-convert", "-b", "white", "-o", rsvgPng, svgPath}, out));
    std::ifstream in(rsvgPng, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(decode_png(png, drawn));
    EXPECT_GT(ink(drawn), screenInk / 2);

    const auto raster = qn::exporter::ExportPNG(qnf);
    ASSERT_TRUE(raster.ok()) << raster.error;
    ASSERT_TRUE(decode_png(raster.data, drawn));
    EXPECT_GT(ink(drawn), screenInk / 2);
    std::error_code ec;
    fs::remove_all(fs::path(pdfPath).parent_path(), ec);
}

// The text converters keep the characters: MathML, LaTeX (as UTF-8 in
// \text), AsciiMath and speech, from the QNF the editor writes and from the
// QNF the importers write.
TEST_F(Scripts, ConvertersKeepTheCharacters) {
    const std::string imported = meaning::QnfOfMathML(kMixed);
    std::string error;
    std::unique_ptr<CEqn> e = qndraw::load_equation(imported, 100, &error);
    ASSERT_TRUE(e) << error;
    for (const std::string& qnf : {imported, e->eq_save_all_text()}) {
        const std::string outs[] = {meaning::MathMLOf(qnf), meaning::LatexOf(qnf, 1), meaning::AsciiMathOf(qnf),
                                    meaning::SpeechOf(qnf)};
        for (const std::string& out : outs) {
            std::string squeezed;
            for (char ch : out)
                if (ch != ' ') squeezed += ch;
            for (const char* word : {"П", "漢", "한"}) EXPECT_NE(squeezed.find(word), std::string::npos) << word << " in " << out;
        }
        EXPECT_NE(meaning::LatexOf(qnf, 1).find("\\text{"), std::string::npos);
    }
}

// LaTeX text and AsciiMath text in other scripts import as the same
// two-byte characters.
TEST_F(Scripts, TextImportsKeepTheCharacters) {
    std::vector<Char> want;
    for (char32_t u : decode("Привет漢字한글")) want.push_back({EQCHAR_TWOBYTE, uint32_t(u)});
    for (const std::string& qnf : {meaning::QnfOfLatex("\\text{Привет漢字한글}"), meaning::QnfOfAsciiMath("\"Привет漢字한글\"")}) {
        std::string error;
        std::unique_ptr<CEqn> e = qndraw::load_equation(qnf, 100, &error);
        ASSERT_TRUE(e) << error << qnf;
        std::vector<Char> got;
        for (const Char& c : characters(*e))
            if (c.kind == EQCHAR_TWOBYTE) got.push_back(c);
        EXPECT_EQ(got, want) << meaning::Content(qnf);
    }
}

// Mathematical alphanumerics become the letter with its style (a bold one
// upright, marked as the upright letters of \mathbf are); digamma is
// its symbol; the invisible separator and plus leave nothing behind.
TEST_F(Scripts, MathematicalAlphanumericsAndInvisibles) {
    struct Row {
        const char* mathml;
        const char* content;
    };
    const Row rows[] = {
        {"<mi>&#x1D431;</mi>", "\\C[,,,,,0,,2,,1](x)"},
        {"<mi>&#x1D400;</mi>", "\\C[,,,,,0,,2,,1](A)"},
        {"<mi>&#x3DD;</mi>", "\\S(168)"},
        {"<mi>a</mi><mo>&#x2063;</mo><mi>b</mi><mo>&#x2064;</mo>", "\\C(a)\\C(b)"},
    };
    for (const Row& r : rows) {
        const std::string qnf = meaning::QnfOfMathML(meaning::Math(r.mathml));
        std::string content = meaning::Content(qnf);
        EXPECT_NE(content.find(r.content), std::string::npos) << r.mathml << " -> " << content;
        EXPECT_EQ(content.find("\\u"), std::string::npos) << content;
    }
}

} // namespace
