// Copy and paste through Qt's own clipboard: which MIME types each copy
// setting puts there and what they hold, and what each kind of clipboard
// content pastes as.
#include "app/CPref.h"
#include "document/CommandNumbers.h"
#include "app/Settings.h"
#include "document/DocumentClipboard.h"
#include "editor/EditorClipboard.h"
#include "export/EmbeddedQnf.h"
#include "export/FileFormats.h"
#include "foundation/Clipboard.h"
#include "platform/framework/UScrap.h"
#include "svg/SvgExport.h"
#include "tests/document_ui/DocumentUiSupport.h"
#include "tests/document_ui/ScriptedAlerts.h"

#include <QClipboard>
#include <QMimeData>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

const char* const kQnfMime = "application/x-quillnote-qnf";
const char* const kPictMime = "application/x-quillnote-pict";
const char* const kSvgMime = "image/svg+xml";

// QNF text without its line ends.
std::string flat(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

std::set<std::string> formats() {
    std::set<std::string> out;
    if (const QMimeData* d = QGuiApplication::clipboard()->mimeData())
        for (const QString& f : d->formats()) out.insert(f.toStdString());
    return out;
}

std::string data(const char* mime) {
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    return d ? d->data(QString::fromLatin1(mime)).toStdString() : std::string();
}

// Puts exactly these MIME types on Qt's clipboard.
void offer(const std::vector<std::pair<std::string, std::string>>& items) {
    auto* d = new QMimeData;
    for (const auto& [mime, bytes] : items)
        d->setData(QString::fromStdString(mime), QByteArray(bytes.data(), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(d);
}

class QtClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = dut::makeWindow();
        UScrap::Install(file_formats::ClipboardFlavors()); // as the composition root does
        saved = CPref::GetDefault()->options;
        CPref::GetDefault()->FactorySettings();
        qn_settings::PublishAll();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        CPref::GetDefault()->options = saved;
        qn_settings::PublishAll();
        qn::setClipboard(nullptr);
        w->DoClose();
        qntest::ProcessEvents();
    }
    void load(const std::string& body) {
        const std::string qnf = dut::qnfOf(body);
        ASSERT_TRUE(w->GetView()->LoadQnf(qnf)) << body;
    }
    std::string content() { return flat(dut::content(*w)); }
    void empty() {
        w->ProcessCommand(cmd_SelectAll);
        w->ProcessCommand(cmd_Clear);
    }

    CEqFrameWnd* w = nullptr;
    ImportExportOption saved{};
};

const char* const kAPlusB = "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(a)\\S(378)\\C(b)}}";

// The copy settings of one row and what they put on the system clipboard.
struct CopyRow {
    const char* name;
    std::uint8_t text, pict, jpeg, urln, pdf;
    std::int16_t kind;
    std::set<std::string> mimes; // besides the QNF data
    const char* textHas;         // in text/plain; null: no text/plain
};

TEST_F(QtClipboardTest, EachCopySettingPutsItsFlavoursOnTheSystemClipboard) {
    load("\\B{\\C(a)\\C(+)\\C(b)}");
    const CopyRow rows[] = {
        {"factory", 0, 0, 1, 0, 1, 2, {"image/jpeg", "image/png", kSvgMime, "application/pdf"}, nullptr},
        {"nothing else", 0, 0, 0, 0, 0, 2, {}, nullptr},
        {"PICT", 0, 1, 0, 0, 0, 2, {kPictMime}, nullptr},
        {"TeX flavour", 0, 0, 0, 1, 0, 2, {"text/x-tex"}, nullptr},
        {"MathML", 1, 0, 0, 0, 0, 1, {"text/plain"}, "<mi>a</mi>"},
        {"AMS LaTeX", 1, 0, 0, 0, 0, 2, {"text/plain"}, "\\usepackage{amsmath}"},
        {"LaTeX", 1, 0, 0, 0, 0, 3, {"text/plain"}, "a+b"},
        {"TeX dialect", 1, 0, 0, 0, 0, 4, {"text/plain", "text/x-tex"}, "$$a+b$$"},
        {"wiki", 1, 0, 0, 0, 0, 5, {"text/plain"}, "<math>"},
        {"AsciiMath", 1, 0, 0, 0, 0, 6, {"text/plain"}, "` a + b `"},
        {"spoken", 1, 0, 0, 0, 0, 7, {"text/plain"}, "a plus b"},
        {"no such text", 1, 0, 0, 0, 0, 8, {}, nullptr},
        {"QNF as text", 1, 0, 0, 0, 0, 9, {"text/plain"}, "\\C(a)\\S(378)\\C(b)"},
        {"everything", 1, 1, 1, 1, 1, 1,
         {kPictMime, "image/jpeg", "image/png", kSvgMime, "application/pdf", "text/x-tex", "text/plain"}, "<math"},
        {"PDF alone", 0, 0, 0, 0, 1, 2, {kSvgMime, "application/pdf"}, nullptr},
    };
    for (const CopyRow& r : rows) {
        SCOPED_TRACE(r.name);
        // As the import/export options dialog changes them.
        qn_settings::Set("Put Text format in Clipboard", r.text);
        qn_settings::Set("Kind of Text format in Clipboard v7.5", r.kind);
        qn_settings::Set("Put PICT format in Clipboard", r.pict);
        qn_settings::Set("Put JPEG format in Clipboard", r.jpeg);
        qn_settings::Set("Put urln format in Clipboard", r.urln);
        qn_settings::Set("Put PDF format in Clipboard", r.pdf);
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
        ASSERT_TRUE(w->ProcessCommand(cmd_Copy));
        std::set<std::string> want = r.mimes;
        want.insert(kQnfMime);
        EXPECT_EQ(formats(), want);
        const std::string qnf = flat(data(kQnfMime));
        EXPECT_NE(qnf.find(kAPlusB), std::string::npos);
        if (r.textHas) {
            EXPECT_NE(data("text/plain").find(r.textHas), std::string::npos) << data("text/plain");
        }
        if (r.urln) {
            EXPECT_EQ(data("text/x-tex"), "$$a+b$$");
        } // no NUL for other programs
        // Pictures carry the equation.
        if (r.jpeg) {
            EXPECT_EQ(data("image/png").rfind("\x89PNG", 0), 0u);
            EXPECT_EQ(data("image/jpeg").rfind("\xFF\xD8", 0), 0u);
            auto fromPng = qn::exporter::qnf_from_png(data("image/png"));
            ASSERT_TRUE(fromPng);
            EXPECT_NE(flat(*fromPng).find(kAPlusB), std::string::npos);
        }
        // The PDF is offered at once, with the equation inside:
        // nothing waits for the application to lose the focus.
        if (r.pdf) {
            const std::string pdf = data("application/pdf");
            EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
            auto fromPdf = qn::exporter::qnf_from_eps_text(pdf);
            ASSERT_TRUE(fromPdf);
            EXPECT_NE(flat(*fromPdf).find(kAPlusB), std::string::npos);
        }
        // The SVG beside it is a whole XML document carrying the equation.
        if (r.pdf) {
            const std::string svg = data(kSvgMime);
            QXmlStreamReader xml(QByteArray::fromStdString(svg));
            bool sawSvg = false;
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("svg"))
                    sawSvg = true;
            EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
            EXPECT_TRUE(sawSvg);
            auto fromSvg = qnf_from_svg(svg);
            ASSERT_TRUE(fromSvg);
            EXPECT_NE(flat(*fromSvg).find(kAPlusB), std::string::npos);
        }
    }
}

// A copy draws no picture until a program asks for one; then each picture
// is drawn once, of the equation as it was copied and with the copy
// settings of the copy: the edits and setting changes after it reach none.
TEST_F(QtClipboardTest, PicturesAreDrawnWhenAskedForAndShowWhatWasCopied) {
    load("\\B{\\C(a)\\C(+)\\C(b)}");
    qn_settings::Set("Put PICT format in Clipboard", 1);
    qn_settings::Set("SVG Add XML Header", 1);
    ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
    const unsigned before = ClipboardPicturesDrawn();
    ASSERT_TRUE(w->ProcessCommand(cmd_Copy));
    EXPECT_EQ(ClipboardPicturesDrawn(), before) << "the copy draws no picture";
    const std::set<std::string> offered{kQnfMime, kPictMime, "image/jpeg", "image/png", kSvgMime, "application/pdf"};
    EXPECT_EQ(formats(), offered);
    EXPECT_EQ(ClipboardPicturesDrawn(), before) << "nor does the list of what is offered";
    // The user goes on: another equation, and the SVG without its header.
    empty();
    load("\\B{\\C(x)}");
    qn_settings::Set("SVG Add XML Header", 0);
    const struct {
        const char* mime;
        const char* starts;
    } pictures[] = {
        {kSvgMime, "<?xml"},          {"image/png", "\x89PNG"}, {"image/jpeg", "\xFF\xD8"},
        {"application/pdf", "%PDF-"}, {kPictMime, ""},
    };
    unsigned drawn = before;
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.mime);
        const std::string bytes = data(p.mime);
        EXPECT_EQ(ClipboardPicturesDrawn(), ++drawn);
        EXPECT_EQ(bytes.rfind(p.starts, 0), 0u);
        const auto qnf =
            p.mime == std::string(kSvgMime) ? qnf_from_svg(bytes) : qn::exporter::qnf_from_picture_bytes(bytes);
        ASSERT_TRUE(qnf);
        EXPECT_NE(flat(*qnf).find(kAPlusB), std::string::npos) << *qnf;
        // Drawn once: asked again, the same bytes.
        EXPECT_EQ(data(p.mime), bytes);
        EXPECT_EQ(ClipboardPicturesDrawn(), drawn);
    }
    // The equation as edited, copied now, is what is drawn now.
    ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
    ASSERT_TRUE(w->ProcessCommand(cmd_Copy));
    const std::string svg = data(kSvgMime);
    EXPECT_EQ(svg.find("<?xml"), std::string::npos) << "no XML header now";
    const auto qnf = qnf_from_svg(svg);
    ASSERT_TRUE(qnf);
    EXPECT_EQ(flat(*qnf).find(kAPlusB), std::string::npos);
}

TEST_F(QtClipboardTest, CopyWithPdfAndCopyWithImagesUseTheirOwnSwitches) {
    load("\\B{\\C(a)\\C(+)\\C(b)}");
    auto& o = CPref::GetDefault()->options;
    qn_settings::Set("Put PICT format in Clipboard", 1);
    qn_settings::Set("Put JPEG format in Clipboard", 0);
    qn_settings::Set("Put PDF format in Clipboard", 0);
    qn_settings::Set("Put Text format in Clipboard", 1);
    ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
    ASSERT_TRUE(w->ProcessCommand(cmd_CopyWithPDF));
    EXPECT_EQ(formats(), (std::set<std::string>{kQnfMime, kSvgMime, "application/pdf"}));
    ASSERT_TRUE(w->ProcessCommand(cmd_CopyWithImages));
    EXPECT_EQ(formats(), (std::set<std::string>{kQnfMime, "image/jpeg", "image/png"}));
    // The user's own switches are unchanged.
    EXPECT_EQ(o.clipboardPict, 1);
    ASSERT_TRUE(w->ProcessCommand(cmd_Copy));
    EXPECT_EQ(formats(), (std::set<std::string>{kQnfMime, kPictMime, "text/plain"}));
}

TEST_F(QtClipboardTest, EveryKindOfClipboardContentPastes) {
    // Our own flavours, made by a copy with everything on.
    load("\\B{\\C(a)\\C(+)\\C(b)}");
    qn_settings::Set("Put Text format in Clipboard", 1);
    qn_settings::Set("Kind of Text format in Clipboard v7.5", 1);
    qn_settings::Set("Put PICT format in Clipboard", 1);
    ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
    ASSERT_TRUE(w->ProcessCommand(cmd_Copy));
    const std::string qnf = data(kQnfMime), png = data("image/png"), jpeg = data("image/jpeg"), pict = data(kPictMime),
                      mathml = data("text/plain");
    qn_settings::Set("Kind of Text format in Clipboard v7.5", 2);
    ASSERT_TRUE(w->ProcessCommand(cmd_Copy));
    const std::string latex = data("text/plain");
    qn_settings::Set("Kind of Text format in Clipboard v7.5", 4);
    ASSERT_TRUE(w->ProcessCommand(cmd_Copy));
    const std::string tex = data("text/plain");

    const std::string xPlus1 = "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(x)\\S(378)\\C(1)}}";
    // The converted text's Normal Text is the document's own (colour 0, not written).
    const std::string xSquared = "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(x)\\T[,,,,,,,,,](17){\\B[,,,,,,,,,1,]{\\C(2)}}}}";
    struct PasteRow {
        const char* name;
        std::vector<std::pair<std::string, std::string>> offered;
        CommandT command;
        std::string result;
    } rows[] = {
        {"own data", {{kQnfMime, qnf}, {"text/plain", "ignored"}}, cmd_Paste, kAPlusB},
        {"QNF text", {{"text/plain", qnf}}, cmd_Paste, kAPlusB},
        {"own PNG", {{"image/png", png}}, cmd_Paste, kAPlusB},
        {"own JPEG", {{"image/jpeg", jpeg}}, cmd_Paste, kAPlusB},
        {"own PICT", {{kPictMime, pict}}, cmd_Paste, kAPlusB},
        {"own MathML text", {{"text/plain", mathml}}, cmd_Paste, kAPlusB},
        {"own LaTeX text", {{"text/plain", latex}}, cmd_Paste, kAPlusB},
        {"MathML text", {{"text/plain", "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>"}}, cmd_Paste, xPlus1},
        {"MathML text in UTF-8",
         {{"text/plain", "<math><mi>\xCE\xB1</mi><mo>+</mo><mi>\xCE\xB2</mi></math>"}},
         cmd_Paste,
         "\\CONTENT{\\B[,,,,,,,,,1,]{\\S(57)\\S(378)\\S(81)}}"},
        {"LaTeX text", {{"text/plain", "$x^2$"}}, cmd_Paste, xSquared},
        // LaTeX between "$$" is read as LaTeX, as between "$".
        {"TeX flavour", {{"text/x-tex", "$$x^2$$"}}, cmd_Paste, xSquared},
        {"own TeX text", {{"text/plain", tex}}, cmd_Paste, "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(a)\\S(378)\\C(b)}}"},
        {"plain text", {{"text/plain", "hello"}}, cmd_Paste, "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(hello)}}"},
        {"paste as text", {{"text/plain", "x^2"}}, cmd_PasteAsText, "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(x)\\C(^)\\C(2)}}"},
    };
    for (const PasteRow& r : rows) {
        SCOPED_TRACE(r.name);
        empty();
        offer(r.offered);
        w->ProcessCommand(r.command);
        EXPECT_EQ(content(), r.result);
    }
}

// Clipboard contents that count how often their data is read, as another
// program's contents cost a round trip to that program each time.
class CountedMimeData : public QMimeData {
public:
    explicit CountedMimeData(int& reads) : mReads(reads) {}

protected:
    QVariant retrieveData(const QString& type, QMetaType as) const override {
        ++mReads;
        return QMimeData::retrieveData(type, as);
    }

private:
    int& mReads;
};

TEST_F(QtClipboardTest, PasteIsOfferedFromTheOfferedTypesWithoutReadingTheirData) {
    struct Row {
        std::vector<std::string> offered;
        bool paste, pasteAsText;
    } rows[] = {
        {{}, false, false},
        {{"text/plain"}, true, true},
        {{"text/plain;charset=utf-8"}, true, true},
        {{"text/x-tex"}, true, true},
        {{kQnfMime}, true, false},
        {{"image/png"}, true, false},
        {{"image/jpeg"}, true, false},
        {{kPictMime}, true, false},
        {{"application/mathml+xml"}, true, false},
        {{"application/pdf"}, true, false},
        {{kSvgMime}, false, false},
        {{"text/html", "application/x-other"}, false, false},
    };
    for (const Row& r : rows) {
        std::string name;
        for (const std::string& t : r.offered) name += t + " ";
        SCOPED_TRACE(name);
        int reads = 0;
        auto* d = new CountedMimeData(reads);
        for (const std::string& t : r.offered) d->setData(QString::fromStdString(t), QByteArray(100000, 'x'));
        QGuiApplication::clipboard()->setMimeData(d);
        reads = 0;
        EXPECT_EQ(dut::enabled(*w, cmd_Paste), r.paste);
        EXPECT_EQ(dut::enabled(*w, cmd_PasteAsText), r.pasteAsText);
        EXPECT_EQ(reads, 0);
        QGuiApplication::clipboard()->clear();
    }
}

TEST_F(QtClipboardTest, TextBeyondAsciiPastesWhole) {
    dut::ScriptedAlerts alerts;
    struct Row {
        const char* text;
        const char* content; // the pasted equation's content
    };
    // The plus-minus and less-or-equal signs are symbols; Cyrillic be and
    // the subscript i are two-byte characters (04 31 and 1D 62: their lead
    // bytes are control bytes, so they are written as Unicode numbers); a
    // Han character whose bytes are plain stands as its two bytes.
    const Row rows[] = {
        {"$$a \xC2\xB1 b$$", "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(a)\\S(379)\\C(b)}}"},
        {"\\[a \xC2\xB1 b\\]", "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(a)\\S(379)\\C(b)}}"},
        {"x \xE2\x89\xA4 y", "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(x)\\S(257)\\C(y)}}"},
        {"\xD0\xB1+1", "\\CONTENT{\\B[,,,,,,,,,1,]{\\u(1073)\\S(378)\\C(1)}}"},
        {"x+\xE1\xB5\xA2", "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(x)\\S(378)\\u(7522)}}"},
        {"x+\xE4\xB8\xAD", "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(x)\\S(378)\\W(N-)}}"},
    };
    for (const char* mime : {"text/plain", "text/plain;charset=utf-8"}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(mime) + ": " + r.text);
            empty();
            offer({{mime, r.text}});
            w->ProcessCommand(cmd_Paste);
            EXPECT_EQ(content(), r.content);
            EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].params[0];
            alerts.seen.clear();
        }
    }
}

TEST_F(QtClipboardTest, TextOtherProgramsOffer) {
    dut::ScriptedAlerts alerts;
    // Text is UTF-8 in both text flavours: no character is turned into a
    // question mark or read as another.
    offer({{"text/plain", "\xCE\xB1+\xCE\xB2"}});
    EXPECT_EQ(UScrap::GetData(qn_fourcc("TEXT")), "\xCE\xB1+\xCE\xB2");
    EXPECT_EQ(UScrap::GetData(qn_fourcc("utf8")), "\xCE\xB1+\xCE\xB2");
    w->ProcessCommand(cmd_Paste);
    EXPECT_EQ(content().find('?'), std::string::npos) << content();
    offer({{"text/plain;charset=utf-8", "caf\xC3\xA9"}});
    EXPECT_EQ(UScrap::GetData(qn_fourcc("TEXT")), "caf\xC3\xA9");
    // The MathML flavour alone is read as MathML, with its preference (MathML
    // before the other flavours) off or on.
    const std::string mathml = "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>";
    for (const int preferred : {0, 1}) {
        SCOPED_TRACE(preferred);
        qn_settings::Set("Use MathML data over MTEF if found in MathType", preferred);
        empty();
        offer({{"application/mathml+xml", mathml}});
        w->ProcessCommand(cmd_Paste);
        EXPECT_EQ(content(), "\\CONTENT{\\B[,,,,,,,,,1,]{\\C(x)\\S(378)\\C(1)}}");
    }
}

} // namespace
