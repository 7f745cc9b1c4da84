// The PDF writer: every equation of the drawing gallery as PDF, drawn by
// Ghostscript with no font of ours on any path, gives the ink of the
// screen's picture at the same scale; every font in it is embedded as a
// subset; the QNF block inside gives the equation back.
#include "ExportTestSupport.h"

#include <zlib.h>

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

// The streams of a PDF (objects, content, object streams) inflated where
// they are compressed, each at most `cap` bytes, with the file's own text.
std::string pdf_text_with_streams(const std::string& pdf, size_t cap = size_t(1) << 24) {
    std::string all = pdf;
    for (size_t at = pdf.find("stream"); at != std::string::npos; at = pdf.find("stream", at + 6)) {
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0) continue;
        size_t begin = at + 6;
        if (pdf.compare(begin, 2, "\r\n") == 0)
            begin += 2;
        else if (begin < pdf.size() && (pdf[begin] == '\n' || pdf[begin] == '\r'))
            begin += 1;
        else
            continue;
        const size_t end = pdf.find("endstream", begin);
        if (end == std::string::npos) break;
        z_stream z{};
        if (inflateInit(&z) != Z_OK) continue;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + begin));
        z.avail_in = uInt(end - begin);
        std::string out;
        char buf[16384];
        int rc = Z_OK;
        while (rc == Z_OK && out.size() < cap) {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) break;
            out.append(buf, sizeof buf - z.avail_out);
        }
        inflateEnd(&z);
        all += "\n";
        all += out;
        at = end;
    }
    return all;
}

// A radical's strokes are clipped to its slanted outline.  On a pixel
// surface they are laid from kept coverage masks; in a PDF they stay vector
// outlines under a clip path: no image, image mask or soft mask stands for them.
TEST(PdfWriter, ARadicalIsDrawnAsVectorStrokesNotAnImageMask) {
    qndraw::prepare_engine();
    struct Radical {
        const char* sample;
        bool clipped; // its sign is drawn as strokes under a clip polygon
    };
    // A square root, an n-th root and a right-to-left square root.
    for (const Radical& r :
         {Radical{"template_11", true}, Radical{"template_12", true}, Radical{"template_61", false}}) {
        SCOPED_TRACE(r.sample);
        auto pdf = qn::exporter::ExportPdfFromQnf(gallery_qnf(r.sample));
        ASSERT_TRUE(pdf.ok()) << pdf.error;
        const std::string text = pdf_text_with_streams(pdf.data);
        if (r.clipped) {
            // The strokes are closed outlines filled under the clip polygon.
            EXPECT_NE(text.find(" W* n"), std::string::npos);
            EXPECT_NE(text.find(" h\n"), std::string::npos);
        }
        EXPECT_EQ(text.find("/Image"), std::string::npos);
        EXPECT_EQ(text.find("/SMask <<"), std::string::npos);
        EXPECT_EQ(text.find("/SMask "), text.find("/SMask /None"));
        EXPECT_EQ(text.find("\nBI"), std::string::npos); // an inline image
    }
}

TEST(PdfWriter, ABadEquationGivesAnErrorAndNoFile) {
    qndraw::prepare_engine();
    auto pdf = qn::exporter::ExportPdfFromQnf("not an equation");
    EXPECT_FALSE(pdf.ok());
    EXPECT_TRUE(pdf.data.empty());
}

} // namespace
