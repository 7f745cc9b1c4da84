// The equation's QNF text carried inside pictures and files, and read back
// byte for byte: the PDF block, the picture comments (new and old form),
// metafiles and the GIF, PNG and JPEG markers.  Damaged carriers fail
// cleanly.
#include "DocumentFixture.h"

#include "document/CFileInspector.h"
#include "document/CLoadQNEPS.h"
#include "document/EpsToPdf.h"
#include "document/PictComments.h"
#include "export/EmbeddedQnf.h"
#include "export/RasterExports.h"
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"
#include "tools/render/Gallery.h"

using namespace doctest;
using namespace doc_types;

namespace {

// Equal texts, without printing them (QNF texts are long).
::testing::AssertionResult Same(const std::optional<std::string>& got, const std::string& want) {
    if (!got) return ::testing::AssertionFailure() << "nothing read back";
    if (*got == want) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < got->size() && i < want.size() && (*got)[i] == want[i]) ++i;
    return ::testing::AssertionFailure() << "differs at byte " << i << " of " << want.size() << ": got \""
                                         << got->substr(i > 20 ? i - 20 : 0, 60) << "\" want \""
                                         << want.substr(i > 20 ? i - 20 : 0, 60) << "\"";
}

class CarrierTest : public DocumentTest {
protected:
    // One loaded equation per template kind, with the QNF text it writes.
    struct Loaded {
        std::string name, qnf;
        std::unique_ptr<CEqDocument> doc;
    };
    std::vector<Loaded> corpus() {
        std::vector<Loaded> out;
        for (const auto& s : qnrender::template_samples()) {
            auto doc = std::make_unique<CEqDocument>();
            if (!doc->LoadQnfText(s.qnf)) continue;
            std::string qnf = Qnf(*doc);
            out.push_back({s.name, std::move(qnf), std::move(doc)});
        }
        return out;
    }
    static std::string comments_as_bytes(const std::vector<PicComment>& comments) {
        // Picture comments as they sit in picture data: opcode, kind, length, data.
        std::string out;
        for (const PicComment& c : comments) {
            out += std::string("\x00\xA1", 2);
            out += char(c.kind >> 8);
            out += char(c.kind & 0xFF);
            out += char(c.data.size() >> 8);
            out += char(c.data.size() & 0xFF);
            out += c.data;
            if (c.data.size() % 2) out += '\0';
        }
        return out + std::string(32, '\0');
    }
    static std::string wmf_with(const std::string& qnf) {
        std::string data(40, '\x01');
        Handle z = zip(const_cast<char*>(qnf.data()), unsigned(qnf.size()));
        const std::string packed(*z, size_t(GetHandleSize(z)));
        DisposeHandle(z);
        data += "Quillnote";
        const uint32_t n = uint32_t(packed.size());
        for (int i = 0; i < 4; ++i) data += char((n >> (8 * i)) & 0xFF);
        return data + packed + std::string(16, '\0');
    }
};

TEST_F(CarrierTest, EveryTemplateKindThroughTheTextCarriers) {
    const auto items = corpus();
    ASSERT_GE(items.size(), 60u);
    for (const Loaded& item : items) {
        SCOPED_TRACE(item.name);
        // PDF block before "startxref" of a (stand-in) PDF.
        std::string pdf = "%PDF-1.4\n1 0 obj<<>>endobj\nxref\n0 1\ntrailer<<>>\nstartxref\n9\n%%EOF\n";
        const std::string block = MakePdfQnfBlock(*item.doc->GetEditor(), 200, false);
        ASSERT_FALSE(block.empty());
        InsertPdfQnfBlock(pdf, block);
        EXPECT_TRUE(Same(CLoadQNEPS::load(std::string_view(pdf)), item.qnf));
        // Picture comments, new form.
        const auto comments = MakeQuillnotePicComment(0, 0, 100, 40, 30, 1, 0, item.qnf);
        const std::string pict = comments_as_bytes(comments);
        EXPECT_EQ(CLoadQNEPS::getPICTClipVersion(pict), kClip35);
        EXPECT_TRUE(Same(CLoadQNEPS::ConvertPICTClipToQNFM(pict), item.qnf));
        // Picture comments, old form: plain text.
        const std::string old = comments_as_bytes({{kPicCommentQnf, "QNCL30##########" + item.qnf + "##########"}});
        EXPECT_TRUE(Same(CLoadQNEPS::ConvertPICTClipToQNFM(old), item.qnf));
        // Metafile block.
        EXPECT_TRUE(Same(CLoadQNEPS::loadWMF(std::string_view(wmf_with(item.qnf))), item.qnf));
    }
}

TEST_F(CarrierTest, PictureFilesOfEveryFormatOpenAsTheSameEquation) {
    const auto items = corpus();
    // The drawn carriers for every eighth kind (drawing all is slow under the sanitizers).
    for (size_t i = 0; i < items.size(); i += 8) {
        const Loaded& item = items[i];
        SCOPED_TRACE(item.name);
        CEqEdit& e = *item.doc->GetEditor();
        auto pict = MakeEquationPict(e, EquationPictureOptions{});
        ASSERT_TRUE(pict.ok()) << pict.error;
        EXPECT_TRUE(Same(CLoadQNEPS::ConvertPICTClipToQNFM(pict.data), item.qnf)) << "PICT";
        using Make = qn::exporter::ExportResult (*)(std::string_view, const qn::exporter::RasterOptions&);
        for (Make make :
             {Make(qn::exporter::ExportPNG), Make(qn::exporter::ExportJpeg), Make(qn::exporter::ExportGif)}) {
            auto r = make(item.qnf, qn::exporter::RasterOptions{});
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(CLoadQNEPS::getPICTClipVersion(r.data), kClipMarkers);
            EXPECT_TRUE(Same(CLoadQNEPS::ConvertPICTClipToQNFM(r.data), item.qnf));
        }
    }
    // And a saved file of each kind opens as the document's equation.
    CEqDocument doc;
    Type(doc, "a+b");
    const std::string content = Content(Qnf(doc));
    for (const char* ext : {".pict", ".pic", ".png", ".jpg", ".jpeg", ".gif", ".pdf", ".svg", ".eps", ".epsf"}) {
        const bool eps = std::string(ext).rfind(".eps", 0) == 0; // opens as a new document
        const fs::path file = root / (std::string("eq") + ext);
        FourCharCode type = 0;
        ASSERT_TRUE(CFileInspector::getMathFileType(file, &type));
        ASSERT_TRUE(doc.Plug_In_DoAESave(file, type)) << ext;
        CEqDocument again(nullptr, &file);
        EXPECT_EQ(Content(Qnf(again)), content) << ext;
        EXPECT_EQ(again.IsSpecified(), !eps) << ext;
    }
}

TEST_F(CarrierTest, LongTextIsSpreadOverSeveralComments) {
    // Text whose 6-bit form is larger than one comment holds (incompressible digits).
    std::string qnf;
    uint32_t x = 12345;
    while (qnf.size() < 60000) {
        x = x * 1103515245u + 12345u;
        qnf += char('0' + (x >> 16) % 10);
    }
    const auto comments = MakeQuillnotePicComment(0, 0, 10, 10, 5, 1, 0, qnf);
    ASSERT_GE(comments.size(), 4u);
    for (const PicComment& c : comments) EXPECT_LE(c.data.size(), kMaxPicComment);
    EXPECT_TRUE(Same(CLoadQNEPS::ConvertPICTClipToQNFM(comments_as_bytes(comments)), qnf));
}

TEST_F(CarrierTest, PictureGeometryNeverDividesByZero) {
    EXPECT_EQ(PictureResolutionFactor(0.4), 1);
    EXPECT_EQ(PictureResolutionFactor(4.0), 4);
    // k 0 is taken as 1: the sizes are the pixel sizes.
    const auto c = MakeQuillnotePicComment(0, 0, 200, 40, 30, 0, 15, "x");
    ASSERT_GE(c.size(), 3u);
    const std::string& sizes = c[1].data;
    EXPECT_EQ((uint8_t(sizes[10]) << 8) | uint8_t(sizes[11]), 200);
    EXPECT_EQ((uint8_t(sizes[12]) << 8) | uint8_t(sizes[13]), 40);
    // Baseline offset: 1.5 points of shift + 10 pixels = 11.5, rounded away from zero.
    EXPECT_EQ((uint8_t(sizes[4]) << 8) | uint8_t(sizes[5]), 12);
}

TEST_F(CarrierTest, DamagedCarriersFailCleanly) {
    const std::string qnf = "\\INFORMATION{}";
    const std::string good = qn::exporter::qnf_web_data("some QNF text that compresses");
    const std::vector<std::pair<const char*, std::string>> pictures = {
        {"marker at 0", "QNCL35##########"},
        {"marker at 3", "abcQNCL35##########xyz"},
        {"no trailer", "QNCL35##########" + good.substr(4) + std::string(40, 'x')},
        {"truncated text", "QNCL35##########" + good.substr(4, 10) + "##########" + std::string(30, 'x')},
        {"png marker without NUL", "tEXtQuillnote" + std::string(1, '\0') + good + std::string(30, 'x')},
        {"jpeg marker at 0", "QuillnoteQNF."},
        {"mathtype 3 only", std::string("\xB7\x78\x70\x72", 4) + std::string(40, 'x')},
        {"nothing", std::string(64, '\0')},
    };
    for (const auto& [what, data] : pictures) {
        alerts.seen.clear();
        EXPECT_FALSE(CLoadQNEPS::ConvertPICTClipToQNFM(data).has_value()) << what;
    }
    // The MathType 3 picture is named to the user.
    EXPECT_EQ(alerts.seen.size(), 0u);

    std::string wmf = "Quillnote";
    wmf += std::string("\xFF\xFF\xFF\xFF", 4); // a huge declared size
    wmf += std::string(20, '\x1F');
    EXPECT_FALSE(CLoadQNEPS::loadWMF(std::string_view(wmf)).has_value());
    EXPECT_FALSE(CLoadQNEPS::loadWMF(std::string_view("Quillnote")).has_value());
    // A damaged first block, a whole second one: the second is read.
    std::string two = wmf_with(qnf);
    two[two.find("Quillnote") + 15] ^= 0x55;
    two += wmf_with(qnf);
    EXPECT_TRUE(Same(CLoadQNEPS::loadWMF(std::string_view(two)), qnf));

    // The EPS and PDF block.
    std::string block;
    ASSERT_TRUE(qn::exporter::eps_qnf_block(qnf, block));
    EXPECT_TRUE(Same(CLoadQNEPS::load(std::string_view(block)), qnf));
    EXPECT_FALSE(CLoadQNEPS::getQNDataFromQNEPS(block.substr(0, block.size() / 2)).has_value()) << "no end line";
    EXPECT_FALSE(CLoadQNEPS::load(std::string_view("%%QNFDataBegin\r%% 012345678\r%%QNFDataEnd\r")).has_value());
}

TEST_F(CarrierTest, DosEpsHeaderIsCheckedIn64Bits) {
    auto dos = [](uint32_t offset, uint32_t length, const std::string& body) {
        std::string d("\xC5\xD0\xD3\xC6", 4);
        for (uint32_t v : {offset, length})
            for (int i = 0; i < 4; ++i) d += char((v >> (8 * i)) & 0xFF);
        d += std::string(18, '\0');
        return d + body;
    };
    const std::string body = "%!PS-Adobe-3.0 EPSF-3.0\r";
    EXPECT_EQ(CLoadQNEPS::dosEpsSection(dos(30, uint32_t(body.size()), body)).value_or(""), body);
    EXPECT_FALSE(CLoadQNEPS::dosEpsSection(dos(30, 0xFFFFFFF0u, body)).has_value()) << "offset + length wraps";
    EXPECT_FALSE(CLoadQNEPS::dosEpsSection(dos(0xFFFFFFF0u, 40, body)).has_value());
    EXPECT_FALSE(CLoadQNEPS::dosEpsSection(dos(4, 8, body)).has_value()) << "section inside the header";
    EXPECT_FALSE(CLoadQNEPS::dosEpsSection(std::string("\xC5\xD0\xD3\xC6\x01", 5)).has_value());

    // The file reader: a section starting past the file's end fails cleanly.
    const fs::path file = root / "bad.eps";
    write_file(file, dos(0x7FFFFFFF, 0x7FFFFFFF, std::string(200, 'x')));
    EXPECT_FALSE(CLoadQNEPS::loadEPS(file).has_value());
    // Only the first 204,800 bytes of a section are read.
    std::string big(300000, ' ');
    std::string blockText;
    ASSERT_TRUE(qn::exporter::eps_qnf_block("\\INFORMATION{}", blockText));
    big.replace(250000, blockText.size(), blockText);
    write_file(file, dos(30, uint32_t(big.size()), big));
    auto read = CLoadQNEPS::loadEPS(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), kMaxEpsReadBytes);
    EXPECT_FALSE(CLoadQNEPS::load(file).has_value());
}

// A PDF is read whole, whatever the letter case of the extension it opens
// with: its block sits before "startxref", past what an EPS read takes.
TEST_F(CarrierTest, APdfIsReadWholeUnderAnyNameThatOpensAsPdf) {
    CEqDocument doc;
    Type(doc, "a+b");
    const std::string block = MakePdfQnfBlock(*doc.GetEditor(), 200, false);
    ASSERT_FALSE(block.empty());
    std::string pdf = "%PDF-1.4\n" + std::string(kMaxEpsReadBytes + 1000, ' ') + "\nstartxref\n9\n%%EOF\n";
    InsertPdfQnfBlock(pdf, block);
    for (const char* name : {"big.pdf", "big.PDF", "big.Pdf"}) {
        const fs::path file = root / name;
        write_file(file, pdf);
        ASSERT_TRUE(CFileInspector::isPDF(file)) << name;
        EXPECT_TRUE(Same(CLoadQNEPS::load(file), Qnf(doc))) << name;
    }
}

} // namespace
