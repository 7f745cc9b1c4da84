// PDF through Ghostscript with the QNF block (checked by qpdf, reopened as
// the same equation), and printing into a PDF compared with the equation's
// own picture.
#include "DocumentFixture.h"

#include "document/CLoadQNEPS.h"
#include "document/EpsToPdf.h"
#include "drawing/EquationRenderer.h"

#include <algorithm>
#include <sstream>

using namespace doctest;
using namespace doc_types;

namespace {

bool have(const char* program) {
    // The poppler tools answer -v, the others --version.
    return RunProgram({program, std::string(program).rfind("pdf", 0) == 0 ? "-v" : "--version"});
}

class PdfTest : public DocumentTest {};

TEST_F(PdfTest, BlockGoesBeforeTheLastStartxref) {
    // Two sections (an incremental update): the block belongs before the last one.
    std::string pdf = "%PDF-1.4\nxref\ntrailer<<>>\nstartxref\n9\n%%EOF\nxref\ntrailer<<>>\nstartxref\n40\n%%EOF\n";
    const size_t last = pdf.rfind("startxref");
    InsertPdfQnfBlock(pdf, "\r%%QNFDataBegin\r%%QNFDataEnd\r");
    EXPECT_EQ(pdf.find("%%QNFDataBegin"), last + 1);
    EXPECT_EQ(pdf.substr(pdf.size() - 19), "startxref\n40\n%%EOF\n");
    std::string none = "%PDF-1.4\n";
    InsertPdfQnfBlock(none, "X");
    EXPECT_EQ(none, "%PDF-1.4\nX");
}

TEST_F(PdfTest, ScaleLineOnlyAwayFrom100) {
    CEqDocument doc;
    Type(doc, "x");
    const std::string at100 = MakePdfQnfBlock(*doc.GetEditor(), 100, false);
    const std::string at200 = MakePdfQnfBlock(*doc.GetEditor(), 200, false);
    EXPECT_EQ(at100.find("Scaled"), std::string::npos);
    EXPECT_NE(at200.find("\r%%  Scaled = 200 %\r"), std::string::npos);
    EXPECT_EQ(at200.find('\0'), std::string::npos);
    EXPECT_EQ(at200.find("\r%%Creator: Quillnote Deskmate Zerizaz Mac v9.33, 2012.3.5 09:07 \r"), 0u);
}

TEST_F(PdfTest, GhostscriptPdfPassesQpdfAndReopens) {
    if (!have("gs") || !have("qpdf")) GTEST_SKIP() << "gs or qpdf missing";
    CEqDocument doc;
    Type(doc, "x^2+1");
    const std::string content = Content(Qnf(doc));
    const fs::path pdf = root / "eq.pdf";
    ASSERT_TRUE(doc.Plug_In_DoAESave(pdf, kPDF));
    const std::string bytes = read_file(pdf);
    ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_LT(bytes.find("%%QNFDataEnd"), bytes.rfind("startxref"));
    std::string log;
    EXPECT_TRUE(RunProgram({"qpdf", "--check", pdf.string()}, &log)) << log;
    CEqDocument again(nullptr, &pdf);
    EXPECT_EQ(Content(Qnf(again)), content);
    EXPECT_EQ(again.GetFileType(), kPDF);
}

TEST_F(PdfTest, ProgramArgumentsAreNeverReadByAShell) {
    const fs::path marker = root / "marker";
    // Were this run by a shell, the second command would make the file.
    RunProgram({"gs", "--version;touch " + marker.string()});
    RunProgram({"echo", "$(touch " + marker.string() + ")"});
    EXPECT_FALSE(fs::exists(marker));
}

// The ink of a picture: bounding box and number of dark pixels.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long count = 0;
};

Ink ink_of(const qn::graphics::Surface& s) {
    Ink ink;
    const auto& b = s.bounds();
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            const uint32_t p = s.pixel(x, y);
            const int grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
            if (grey >= 128) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    return ink;
}

TEST_F(PdfTest, PrintedPageShowsTheEquationAtNaturalSize) {
    if (!have("pdftoppm")) GTEST_SKIP() << "pdftoppm missing";
    CEqDocument doc;
    Type(doc, "y=a/b");
    const fs::path pdf = root / "print.pdf";
    ASSERT_TRUE(doc.PrintToPdf(pdf));
    ASSERT_TRUE(RunProgram({"pdftoppm", "-r", "144", "-png", "-singlefile", pdf.string(), (root / "page").string()}));
    auto page = qndraw::read_png((root / "page.png").string());
    ASSERT_TRUE(page);
    // The view's picture at 200 % (144 dpi).
    qndraw::RenderOptions opt;
    opt.rate = 200;
    std::string error;
    auto view = qndraw::render_qnf(Qnf(doc), opt, &error);
    ASSERT_TRUE(view) << error;
    const Ink printed = ink_of(*page), shown = ink_of(*view);
    ASSERT_GT(printed.count, 0);
    EXPECT_NEAR(printed.right - printed.left, shown.right - shown.left, 4);
    EXPECT_NEAR(printed.bottom - printed.top, shown.bottom - shown.top, 4);
    EXPECT_NEAR(double(printed.count), double(shown.count), 0.25 * double(shown.count));
    // The equation sits in the page's top-left corner.
    EXPECT_LT(printed.top, page->height() / 4);
    EXPECT_LT(printed.left, page->width() / 4);
}

TEST_F(PdfTest, PrintedPageIsVectorWithTextAndEmbeddedFonts) {
    if (!have("pdftotext") || !have("pdffonts") || !have("pdfimages")) GTEST_SKIP() << "poppler tools missing";
    CEqDocument doc;
    Type(doc, "Wxyz=1");
    const fs::path pdf = root / "printed.pdf";
    ASSERT_TRUE(doc.PrintToPdf(pdf));
    std::string text, fonts, images;
    ASSERT_TRUE(RunProgram({"pdftotext", pdf.string(), "-"}, &text));
    EXPECT_NE(text.find("Wxyz"), std::string::npos) << text;
    ASSERT_TRUE(RunProgram({"pdffonts", pdf.string()}, &fonts));
    // Every font line (after the two heading lines) says "yes" in the emb column.
    std::istringstream lines(fonts);
    std::string line;
    int fontLines = 0;
    for (int i = 0; std::getline(lines, line); ++i) {
        if (i < 2 || line.empty()) continue;
        ++fontLines;
        EXPECT_NE(line.find(" yes "), std::string::npos) << line;
    }
    EXPECT_GT(fontLines, 0) << fonts;
    // No picture stands in for the drawing.
    ASSERT_TRUE(RunProgram({"pdfimages", "-list", pdf.string()}, &images));
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
    // The page is the printer's page, not the equation's box.
    std::string info;
    ASSERT_TRUE(RunProgram({"pdfinfo", pdf.string()}, &info));
    EXPECT_NE(info.find("Page size:"), std::string::npos);
    EXPECT_EQ(info.find("Page size:      0"), std::string::npos) << info;
}

TEST_F(PdfTest, PageRangePastTheFirstPagePrintsNothingAndSaysSo) {
    CEqDocument doc;
    Type(doc, "z");
    const fs::path pdf = root / "none.pdf";
    alerts.seen.clear();
    EXPECT_FALSE(doc.PrintToPdf(pdf, 2, 3));
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(alerts.seen.size(), 1u);
}

} // namespace
