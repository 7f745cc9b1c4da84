// Every save type through the dispatcher: something is written, with the
// Finder type and creator of its row, and the document takes the type.
#include "DocumentFixture.h"

#include "document/CLoadQNEPS.h"
#include "document/PictComments.h"
#include "document/QNFile.h"
#include "document/SaveAsNames.h"
#include "model/NodeFactory.h"
#include "model/SymbolTable.h"
#include "platform/fonts/FontCatalogue.h"

#include <regex>

using namespace doctest;
using namespace doc_types;

namespace {

class SaveTypesTest : public DocumentTest {};

TEST_F(SaveTypesTest, TypeTable) {
    CEqDocument doc;
    Type(doc, "x+y");
    struct Row {
        FourCharCode type;
        const char* ext;
        FourCharCode finderType, creator;
        std::string starts; // the file's first bytes
    };
    const Row rows[] = {
        {kQNFF, ".qnf", kQNFF, kNVQN, "\\INFORMATION"},
        {kEPSF, ".eps", kEPSF, kNVQN, "%!PS-Adobe"},
        {kPDF, ".pdf", kPDF, kNVQN, "%PDF-"},
        {kSVG, ".svg", kSVG, kNVQN, "<?xml"},
        {kPNGf, ".png", kPNGf, kNVQN, "\x89PNG"},
        {kJPEG, ".jpg", kJPEG, kNVQN, "\xFF\xD8"},
        {kGIFf, ".gif", kGIFf, kNVQN, "GIF8"},
        {kTIFF, ".tiff", kTIFF, kOgle, ""},
        {kPICT, ".pict", kPICT, kNVQN, std::string(512, '\0')},
        {kTEXT, ".tex", kTEXT, kNVQN, "$$"},
        {kMML, ".xml", kTEXT, kNVQN, ""},
        {kLTeX, ".tex", kTEXT, kNVQN, ""},
        {kAMAT, ".txt", kTEXT, kNVQN, ""},
    };
    for (const Row& r : rows) {
        const fs::path file = root / (FourCharText(r.type).substr(0, 3) + r.ext);
        SCOPED_TRACE(file.filename().string());
        alerts.seen.clear();
        ASSERT_TRUE(doc.Plug_In_DoAESave(file, r.type)) << (alerts.seen.empty() ? "" : alerts.seen[0].params[0]);
        EXPECT_EQ(doc.GetFileType(), r.type);
        const std::string bytes = read_file(file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.substr(0, r.starts.size()), r.starts);
        if (auto info = QNFile::GetFileInfo(file)) {
            EXPECT_EQ(info->type, r.finderType);
            EXPECT_EQ(info->creator, r.creator);
        }
    }
    // A PICT file starts with 512 zero bytes even over a longer old file.
    const fs::path pict = root / "over.pict";
    write_file(pict, std::string(1 << 20, 'x'));
    ASSERT_TRUE(doc.Plug_In_DoAESave(pict, kPICT));
    const std::string bytes = read_file(pict);
    EXPECT_EQ(bytes.substr(0, 512), std::string(512, '\0'));
    ASSERT_TRUE(doc.Plug_In_DoAESave(root / "fresh.pict", kPICT));
    EXPECT_EQ(bytes, read_file(root / "fresh.pict")) << "no old bytes are left behind";
    // An unknown type writes nothing and says so.
    alerts.seen.clear();
    EXPECT_FALSE(doc.Plug_In_DoAESave(root / "w.txt", qn_fourcc("WALP")));
    EXPECT_FALSE(fs::exists(root / "w.txt"));
    EXPECT_EQ(alerts.seen.size(), 1u);
}

// An equation too large for a format is refused with the reason: the PDF
// page's largest side, the picture's 16,384 pixels, the PICT's 16-bit
// coordinates; EPS and SVG still save.
TEST_F(SaveTypesTest, TooLargeEquationsSayWhy) {
    CEqDocument doc;
    Type(doc, std::string(1100, 'W')); // about 11,000 pt wide, 22,000 at the export rate of 200 %
    struct Row {
        FourCharCode type;
        const char* ext;
        const char* says; // nullptr: saves
    };
    const Row rows[] = {
        {kPDF, ".pdf", "too large for a PDF page"},
        {kPNGf, ".png", "16,384 pixels"},
        {kTIFF, ".tiff", "16,384 pixels"},
        {kPICT, ".pict", "16-bit"},
        {kEPSF, ".eps", nullptr},
        {kSVG, ".svg", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ext);
        alerts.seen.clear();
        const fs::path file = root / (std::string("wide") + r.ext);
        EXPECT_EQ(doc.Plug_In_DoAESave(file, r.type), r.says == nullptr);
        if (!r.says) continue;
        EXPECT_FALSE(fs::exists(file));
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_NE(alerts.seen[0].params[0].find(r.says), std::string::npos) << alerts.seen[0].params[0];
    }
}

// Save As keeps a typed name that ends in the extension of a format it
// offers and saves in that format (".png" typed while QNF is chosen is a
// PNG, ".pict" while EPS is chosen a PICT); the chosen format's own extension
// in any case is kept, and any other name gets it added.
TEST_F(SaveTypesTest, SaveAsNameAsksForTheFormatOfItsExtension) {
    // The chooser's filter of a pop-up item: the items before it that are formats
    // (the dialog starts on QNF, the first filter: no rotation).
    auto filter_of = [](int wanted) {
        int filter = 0;
        for (int item = 1; item < wanted; ++item) filter += save_as::FormatOfItem(item).item == item;
        return filter;
    };
    struct Row {
        FourCharCode chosen;
        const char* typed;
        const char* saved;
        FourCharCode type;
        std::string starts; // the file's first bytes
    } rows[] = {
        {kEPSF, "eq.pict", "eq.pict", kPICT, std::string(512, '\0')},
        {kEPSF, "eq.EPS", "eq.EPS", kEPSF, "%!PS-Adobe"},
        {kEPSF, "eq", "eq.eps", kEPSF, "%!PS-Adobe"},
        {kEPSF, "notes.v2", "notes.v2.eps", kEPSF, "%!PS-Adobe"},
        {kQNFF, "exp.png", "exp.png", kPNGf, "\x89PNG"},
        {kPNGf, "e.xml", "e.xml", kMML, ""},
        {kPNGf, "e.Html", "e.Html", kMML, ""},
        {kMML, "e.xml", "e.xml", kMML, ""},
        {kQNFF, "e.svg", "e.svg", kSVG, "<?xml"},
        {kPNGf, "back.qnf", "back.qnf", kQNFF, "\\INFORMATION"},
        {kLTeX, "f.tex", "f.tex", kLTeX, ""},
        {kQNFF, ".png", ".png.qnf", kQNFF, "\\INFORMATION"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        CEqDocument doc;
        Type(doc, "x");
        ScriptedAnswers answers;
        FileChooserAnswer a;
        a.path = root / r.typed;
        a.filterIndex = filter_of(save_as::ItemOfType(r.chosen, 1));
        answers.PushFileAnswer(a);
        fs::path chosen;
        ASSERT_TRUE(doc.AskSaveAs(&chosen));
        EXPECT_EQ(chosen, root / r.saved);
        EXPECT_EQ(doc.GetFileType(), r.type);
        EXPECT_EQ(read_file(root / r.saved).substr(0, r.starts.size()), r.starts);
    }
}

// A name that took the format's extension can stand for another file, which
// the file chooser never asked about: Save As asks before replacing it, and
// Cancel leaves that file alone.
TEST_F(SaveTypesTest, SaveAsAsksBeforeTheChangedNameReplacesAFile) {
    const int epsItem = save_as::ItemOfType(kEPSF, 1);
    int epsFilter = 0;
    for (int item = 1; item < epsItem; ++item) epsFilter += save_as::FormatOfItem(item).item == item;
    struct Row {
        const char* what;
        short answer;  // 0: no question is due
        bool saved;
    } rows[] = {{"replace", 1, true}, {"cancel", 2, false}, {"no file there", 0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const fs::path other = root / "kept.eps";
        fs::remove(other);
        if (r.answer) write_file(other, "the other file");
        CEqDocument doc;
        Type(doc, "x");
        ScriptedAnswers answers;
        FileChooserAnswer a;
        a.path = root / "kept";
        a.filterIndex = epsFilter;
        answers.PushFileAnswer(a);
        alerts.seen.clear();
        alerts.answers.clear();
        if (r.answer) alerts.answers.push_back(r.answer);
        fs::path chosen;
        EXPECT_EQ(doc.AskSaveAs(&chosen), r.saved);
        ASSERT_EQ(alerts.seen.size(), r.answer ? 1u : 0u);
        if (r.answer) {
            EXPECT_EQ(alerts.seen[0].alertID, kReplaceFileAlert);
            EXPECT_NE(alerts.seen[0].params[0].find("\"kept.eps\" already exists"), std::string::npos);
        }
        if (r.answer == 2) {
            EXPECT_EQ(read_file(other), "the other file");
        }
    }
}

TEST_F(SaveTypesTest, SelectionPictureCarriesOnlyTheSelection) {
    CEqDocument doc;
    Type(doc, "ab");
    EXPECT_FALSE(MakeSelectionPict(*doc.GetEditor(), {}).ok());
    doc.GetEditor()->ed_select_all();
    auto r = MakeSelectionPict(*doc.GetEditor(), {});
    ASSERT_TRUE(r.ok()) << r.error;
    auto qnf = CLoadQNEPS::ConvertPICTClipToQNFM(r.data);
    ASSERT_TRUE(qnf);
    EXPECT_NE(qnf->find("{\\C(ab)}"), std::string::npos) << qnf->substr(qnf->find("\\CONTENT"));
}

TEST_F(SaveTypesTest, MissingFontsAreListedOnce) {
    CEqDocument doc;
    CEqEdit& e = *doc.GetEditor();
    for (int slot = 3; slot <= 15; ++slot) pstr_set(e.m_EqFontTbl[slot], "DejaVu Sans");
    pstr_set(e.m_EqFontTbl[5], "No Such Font Anywhere");
    pstr_set(e.m_EqFontTbl[9], "No Such Font Anywhere");
    pstr_set(e.m_EqFontTbl[11], "Another Missing Font");
    g_missing_doc_fonts.clear();
    alerts.seen.clear();
    EXPECT_FALSE(doc.check_quillnote_doc_fonts());
    EXPECT_EQ(g_missing_doc_fonts, "No Such Font Anywhere, Another Missing Font");
    EXPECT_EQ(alerts.seen.size(), 1u);
}

// Opening a document reports the fonts its own text names that nothing
// serves: its \\FONT records and its font slots, each once; names a
// metric-compatible stand-in serves ("Times") and alternates are not listed;
// texts read afterwards (a paste, an undo) add nothing to the report.
TEST_F(SaveTypesTest, AnOpenedDocumentReportsItsOwnAbsentFontsAndTheirStandIn) {
    CEqDocument doc;
    Type(doc, "x");
    const fs::path saved = root / "fonts.qnf";
    ASSERT_TRUE(doc.Plug_In_DoAESave(saved, kQNFF));
    std::string text = read_file(saved);
    // The font records go into the settings block, after its opening brace.
    const size_t settings = text.find("\\SETTING\r{\r");
    ASSERT_NE(settings, std::string::npos);
    text.insert(settings + 11, "\\FONT(40,Nowhere Font One)\r\\FONT(41,Times)\r\\FONT(42,Nowhere Font One)\r");
    const std::regex slot5(R"((\\(?:mf|QNFONTS)\(5,)[^)]*\))");
    ASSERT_TRUE(std::regex_search(text, slot5));
    text = std::regex_replace(text, slot5, "$1Nowhere Slot Font)", std::regex_constants::format_first_only);
    const fs::path lacking = root / "lacking.qnf";
    write_file(lacking, text);

    struct Case {
        const char* what;
        bool pasteFirst; // a scratch text naming another absent font is read before the opening
        const char* list;
    };
    for (const Case& c : {Case{"opened alone", false, "Nowhere Font One, Nowhere Slot Font"},
                          Case{"after a scratch load", true, "Nowhere Font One, Nowhere Slot Font"}}) {
        SCOPED_TRACE(c.what);
        if (c.pasteFirst) {
            CEqn scratch;
            std::string other = text;
            other.replace(other.find("Nowhere Font One"), 16, "Scratch Only Font");
            CEq* root = scratch.eq_load(std::string_view(other), 0);
            ASSERT_NE(root, nullptr);
            eq_dispose_all(root);
        }
        alerts.seen.clear();
        CEqDocument opened(nullptr, &lacking);
        ASSERT_TRUE(opened.IsSpecified());
        // A later load in the same editor (as undo reads its texts) adds nothing to the report.
        std::string later = text;
        later.replace(later.find("Nowhere Font One"), 16, "Later Load Font");
        CEq* laterRoot = opened.GetEditor()->eq_load(std::string_view(later), 0);
        ASSERT_NE(laterRoot, nullptr);
        eq_dispose_all(laterRoot);
        EXPECT_FALSE(opened.check_quillnote_doc_fonts());
        EXPECT_EQ(g_missing_doc_fonts, c.list);
        ASSERT_EQ(alerts.seen.size(), 1u);
        const std::string& message = alerts.seen[0].params[0];
        EXPECT_NE(message.find(c.list), std::string::npos) << message;
        const std::string standIn = qn::fonts::FontCatalogue::instance().familyName(qn::fonts::kApplicationFamily);
        ASSERT_FALSE(standIn.empty());
        EXPECT_NE(message.find("shown with " + standIn + " in their place"), std::string::npos) << message;
        for (const char* absent : {"Times", "Scratch Only Font", "Later Load Font"})
            EXPECT_EQ(message.find(absent), std::string::npos) << message;
        EXPECT_EQ(alerts.seen[0].kind, qn::AlertKind::Caution);
    }
    // A document whose fonts are all served opens without a word.
    CEqDocument plain(nullptr, &saved);
    alerts.seen.clear();
    EXPECT_TRUE(plain.check_quillnote_doc_fonts());
    EXPECT_EQ(g_missing_doc_fonts, "");
    EXPECT_TRUE(alerts.seen.empty());
}

// A document opened while the question about the program's own missing
// fonts is on its way says nothing yet: its note is worked out once the
// question is answered (here the absent fonts are still absent: one note),
// and not at all for a document closed meanwhile.
TEST_F(SaveTypesTest, TheAbsentFontsNoteWaitsForTheMissingFontsAnswer) {
    CEqDocument doc;
    Type(doc, "x");
    const fs::path saved = root / "waits.qnf";
    ASSERT_TRUE(doc.Plug_In_DoAESave(saved, kQNFF));
    std::string text = read_file(saved);
    const size_t settings = text.find("\\SETTING\r{\r");
    ASSERT_NE(settings, std::string::npos);
    text.insert(settings + 11, "\\FONT(40,Nowhere Font One)\r");
    const fs::path lacking = root / "waits-lacking.qnf";
    write_file(lacking, text);

    struct Restore {
        ~Restore() { qn_model::missingFontHooks() = qn_model::MissingFontHooks(); }
    } restore;
    int answered = 0;
    qn_model::missingFontHooks().installMissingFonts = [&](const std::string&) { return ++answered, true; };
    for (const bool closedMeanwhile : {false, true}) {
        SCOPED_TRACE(closedMeanwhile ? "closed before the answer" : "open at the answer");
        std::vector<std::function<void()>> queued;
        qn_model::missingFontHooks().askLater = [&](std::function<void()> ask) { queued.push_back(std::move(ask)); };
        CEqn::queue_missing_fonts_question([] { CEqn::tell_missing_quillnote_fonts("QNEtc"); });
        ASSERT_EQ(queued.size(), 1u);
        alerts.seen.clear();
        auto opened = std::make_unique<CEqDocument>(nullptr, &lacking);
        ASSERT_TRUE(opened->IsSpecified());
        EXPECT_FALSE(opened->check_quillnote_doc_fonts());
        EXPECT_TRUE(alerts.seen.empty()) << "no note while the question is on its way";
        if (closedMeanwhile) opened.reset();
        queued[0]();
        EXPECT_FALSE(CEqn::missing_fonts_question_pending());
        if (closedMeanwhile) {
            EXPECT_TRUE(alerts.seen.empty());
        } else {
            ASSERT_EQ(alerts.seen.size(), 1u) << "the note, once the question is answered";
            EXPECT_NE(alerts.seen[0].params[0].find("Nowhere Font One"), std::string::npos);
        }
    }
    EXPECT_EQ(answered, 2);
}

} // namespace

TEST_F(SaveTypesTest, PictStatesItsResolutionAndKeepsTheNormalMargins) {
    CEqDocument doc;
    Type(doc, "x+y");
    CEqEdit& e = *doc.GetEditor();
    // The 16.16 resolution after the extended header's version words, and the frame.
    auto header = [](const std::string& pict, double& dpi, int& width, int& height) {
        const size_t at = 512 + 2; // after the file header and the size word
        auto word = [&](size_t p) { return (uint8_t(pict[p]) << 8) | uint8_t(pict[p + 1]); };
        const int top = int16_t(word(at)), left = int16_t(word(at + 2)), bottom = int16_t(word(at + 4)),
                  right = int16_t(word(at + 6));
        width = right - left;
        height = bottom - top;
        // frame (8), version op and word (4), header op (2), -2 (2), reserved (2), hRes (4)
        dpi = word(at + 18) + word(at + 20) / 65536.0;
    };
    struct Row {
        int resolution, copyRate;
        double dpi; // 72 x R
        int rate;   // 100 x R x S
    } rows[] = {{72, 100, 72, 100}, {288, 100, 288, 400}, {144, 200, 144, 400}};
    int width100 = 0, height100 = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.resolution);
        EquationPictureOptions o;
        o.resolution = r.resolution;
        o.copyRate = r.copyRate;
        EXPECT_EQ(PictureViewRate(o), r.rate);
        auto pict = MakeEquationPict(e, o);
        ASSERT_TRUE(pict.ok()) << pict.error;
        double dpi = 0;
        int w = 0, h = 0;
        header(pict.data, dpi, w, h);
        EXPECT_DOUBLE_EQ(dpi, r.dpi);
        if (r.rate == 100) {
            width100 = w;
            height100 = h;
            // The equation and its margins (a few points), not 100 blank pixels a side.
            EXPECT_LT(w, 60);
            EXPECT_LT(h, 40);
        } else {
            // Four times the pixels at four times the rate (within the rounding of margins and layout).
            EXPECT_NEAR(w, 4 * width100, 8);
            EXPECT_NEAR(h, 4 * height100, 8);
        }
        // It still opens as the equation.
        EXPECT_TRUE(CLoadQNEPS::ConvertPICTClipToQNFM(pict.data).has_value());
    }
}
