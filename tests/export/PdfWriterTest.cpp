// The PDF writer: every equation of the drawing gallery as PDF, drawn by
// Ghostscript with no font of ours on any path, gives the ink of the
// screen's picture at the same scale; every font in it is embedded as a
// subset; the QNF block inside gives the equation back.
#include "ExportTestSupport.h"

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/PdfWriter.h"

using namespace qnexport_test;

namespace {

class PdfRendering : public GalleryRendering {};

TEST_P(PdfRendering, SameInkAsTheScreenWithTheFontsItCarries) {
    if (!have_gs()) GTEST_SKIP() << "Ghostscript is not installed";
    const std::string qnf = gallery_qnf(GetParam());
    auto pdf = qn::exporter::ExportPdfFromQnf(qnf);
    ASSERT_TRUE(pdf.ok()) << pdf.error;
    ASSERT_EQ(pdf.data.rfind("%PDF-", 0), 0u);
    Image printed;
    std::string log;
    ASSERT_TRUE(gs_render_pdf(pdf.data, kGalleryDpi, printed, log)) << log;
    Image shown;
    ASSERT_TRUE(gallery_screen_picture(qnf, shown));
    printed = reduce(printed, kGalleryReduce);
    dump(printed, GetParam() + ".pdf");
    dump_text(pdf.data, GetParam() + ".pdf");
    dump(shown, GetParam() + ".screen");
    EXPECT_LE(ink_mismatch(printed, shown, 1, 2), kGalleryTolerance);

    std::vector<PdfFontRow> fonts;
    if (pdf_fonts(pdf.data, fonts, log))
        for (const PdfFontRow& f : fonts) {
            EXPECT_TRUE(f.embedded) << f.name << "\n" << log;
            EXPECT_TRUE(f.subset) << f.name << "\n" << log;
        }
    auto back = qn::exporter::qnf_from_eps_text(pdf.data);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == qnf) << "the QNF inside differs";
}

INSTANTIATE_TEST_SUITE_P(Gallery, PdfRendering, ::testing::ValuesIn(gallery_names()),
                         [](const auto& info) { return info.param; });

TEST(PdfWriter, TheBlockSitsBeforeTheLastStartxrefAndStatesTheBox) {
    qndraw::prepare_engine();
    const std::string qnf = gallery_qnf("template_06");
    qn::exporter::PdfOptions o;
    o.copyRate = 150;
    auto pdf = qn::exporter::ExportPdfFromQnf(qnf, o);
    ASSERT_TRUE(pdf.ok()) << pdf.error;
    const size_t block = pdf.data.find("%%QNFDataBegin"), xref = pdf.data.rfind("startxref");
    ASSERT_NE(block, std::string::npos);
    ASSERT_NE(xref, std::string::npos);
    EXPECT_LT(block, xref);
    EXPECT_LT(pdf.data.find("%%QNFDataEnd"), xref);
    EXPECT_NE(pdf.data.find("%%Creator: Quillnote Deskmate Zerizaz Mac v9.33, "), std::string::npos);
    EXPECT_NE(pdf.data.find("%%  Scaled = 150 %"), std::string::npos);
    EXPECT_NE(pdf.data.find("%%BoundingBox: "), std::string::npos);
    EXPECT_NE(pdf.data.find("%%Baseline: "), std::string::npos);
    // The startxref offset still points at the cross-reference section.
    const long offset = std::strtol(pdf.data.c_str() + xref + 9, nullptr, 10);
    ASSERT_GT(offset, 0);
    ASSERT_LT(size_t(offset), pdf.data.size());
    EXPECT_TRUE(pdf.data.compare(size_t(offset), 4, "xref") == 0 || pdf.data.compare(size_t(offset), 1, "1") == 0 ||
                std::isdigit(static_cast<unsigned char>(pdf.data[size_t(offset)])))
        << pdf.data.substr(size_t(offset), 20);
}

TEST(PdfWriter, ABadEquationGivesAnErrorAndNoFile) {
    qndraw::prepare_engine();
    auto pdf = qn::exporter::ExportPdfFromQnf("not an equation");
    EXPECT_FALSE(pdf.ok());
    EXPECT_TRUE(pdf.data.empty());
}

} // namespace
