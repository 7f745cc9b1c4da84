// Where pasted clipboard data goes: the flavour order, the recognition of
// text with its size boundaries, the converter asked, the own-data flag and
// the messages.  The converters are stand-ins that record their calls.
#include "tests/AlertLog.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/QnfTwoByteForm.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"
#include "foundation/HString.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"
#include "model/CEqn.h"

using namespace qn_actions;

namespace {

// Which stand-in converters accept their input.
struct Accept {
    bool latex = false, latexIsTeX = false, mathml = false, ascii = false, speech = false, mathtype = false;
};

class PasteRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        qn::setAlertService(&alerts);
        auto& h = CMlGetReaderHooks();
        h.importLatex = [this](const std::string& t, std::string& out, const st_import_param&, bool& isTeX,
                               std::string& tex) {
            calls.push_back("latex");
            seen.push_back(t);
            if (!accept.latex) {
                SetMlError(ML_ERR_LATEX_FORMAT, "latex place");
                return false;
            }
            isTeX = accept.latexIsTeX;
            tex = texOut;
            out = "QNF-from-latex";
            return true;
        };
        auto simple = [this](const char* name, bool Accept::*ok) {
            return [this, name, ok](const std::string& t, std::string& out, const st_import_param&) {
                calls.push_back(name);
                seen.push_back(t);
                if (!(accept.*ok)) {
                    SetMlError(ML_ERR_PARSE, name);
                    return false;
                }
                out = std::string("QNF-from-") + name;
                return true;
            };
        };
        h.importMathML = simple("mathml", &Accept::mathml);
        h.importAsciiMath = simple("ascii", &Accept::ascii);
        h.importMathSpeech = simple("speech", &Accept::speech);
        h.importMathType = [this](const uint8_t*, size_t, std::string& out, const st_import_param&) {
            calls.push_back("mathtype");
            if (!accept.mathtype) return false;
            out = "QNF-from-mathtype";
            return true;
        };
    }
    void TearDown() override {
        CMlGetReaderHooks() = CMlReaderHooks{};
        pastePrefs() = PastePrefs{};
        pasteServices() = PasteServices{};
        qn::setAlertService(nullptr);
    }

    PasteSource PasteText(const std::string& text, bool drop = false) {
        clip.putFlavor(kFlavorText, text);
        return ReadClipboardForPaste(eqn, clip, false, drop);
    }

    CEqn eqn;
    qn::InMemoryClipboard clip;
    AlertLog alerts;
    Accept accept;
    // The TeX-dialect text the LaTeX stand-in hands back ("$$" blocks).
    std::string texOut = "$$\\frac{a}{$$";
    std::vector<std::string> calls;
    std::vector<std::string> seen;
};

std::string Padded(std::string head, std::size_t size, char fill = 'y') {
    head.resize(size, fill);
    return head;
}

// A compressed QNF text in the web form of 6-bit text.
std::string WebForm(const std::string& qnf) {
    HString s(qnf.c_str());
    Handle h = MakeQNFWebData(s);
    std::string out(*h, std::size_t(get_handle_size(h)));
    dispose_handle(h);
    return out;
}

const char kQnf[] = "\\INFORMATION{\\VER(9.33)}\r\\CONTENT\r{\r\\B{\\C(ab)}\r}\r";

TEST_F(PasteRoutingTest, OwnDataComesFirstAndKeepsItsStyles) {
    clip.putFlavor(kFlavorText, "x+y");
    clip.putFlavor(kFlavorQNF, kQnf);
    PasteSource s = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_EQ(s.end, PasteEnd::Load);
    EXPECT_TRUE(s.ownData);
    EXPECT_EQ(s.qnf, kQnf);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PasteRoutingTest, MathMLFlavourOnlyWhenPreferred) {
    const std::string mml = "<math><mi>x</mi><mo>+</mo></math>";
    clip.putFlavor(kFlavorMathML, mml);
    clip.putFlavor(kFlavorText, "plain words here, long enough");
    accept.mathml = true;
    accept.ascii = true;
    PasteSource off = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_EQ(off.qnf, "QNF-from-ascii");
    calls.clear();
    pastePrefs().useMathMLOverMTEF = true;
    PasteSource on = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_EQ(on.qnf, "QNF-from-mathml");
    EXPECT_FALSE(on.ownData);
}

// MathML offered alone (no text beside it) pastes as MathML whether or not
// the user asked MathML to come before the other flavours.
TEST_F(PasteRoutingTest, MathMLFlavourAlonePastesWhateverThePreference) {
    const std::string mml = "<math><mi>x</mi><mo>+</mo></math>";
    clip.putFlavor(kFlavorMathML, mml);
    accept.mathml = true;
    for (const bool preferred : {false, true}) {
        SCOPED_TRACE(preferred);
        pastePrefs().useMathMLOverMTEF = preferred;
        calls.clear();
        seen.clear();
        PasteSource s = ReadClipboardForPaste(eqn, clip, false, false);
        EXPECT_EQ(s.end, PasteEnd::Load);
        EXPECT_EQ(s.qnf, "QNF-from-mathml");
        EXPECT_FALSE(s.ownData);
        EXPECT_EQ(calls, std::vector<std::string>{"mathml"});
        EXPECT_EQ(seen, std::vector<std::string>{mml});
        EXPECT_TRUE(alerts.shown.empty());
    }
}

TEST_F(PasteRoutingTest, MarkupChecksStartAt21Bytes) {
    // 20 bytes: no MathML or percent decoding; tried as AsciiMath.  (Wiki
    // tags are read at any length.)
    PasteText(Padded("<math><mi>x</mi>", 20));
    EXPECT_EQ(calls, (std::vector<std::string>{"ascii", "speech"}));
    calls.clear();
    accept.mathml = true;
    PasteText(Padded("<math><mi>x</mi>", 21));
    EXPECT_EQ(calls, std::vector<std::string>{"mathml"});
    calls.clear();
    const std::string wiki21 = Padded("<math>x</math>", 21);
    accept.latex = true;
    PasteSource s = PasteText(wiki21);
    EXPECT_EQ(calls, std::vector<std::string>{"latex"});
    EXPECT_EQ(seen.back(), wiki21); // the whole text, tags included
    EXPECT_EQ(s.qnf, "QNF-from-latex");
}

TEST_F(PasteRoutingTest, PercentEscapesAreDecodedUpTo1023Bytes) {
    // "%41" is "A"; the UTF-8 text around the escapes stays as it is.
    const std::string head = "x%41\xC3\xA4";
    PasteText(Padded(head, 1023));
    EXPECT_EQ(seen.back().substr(0, 4), "xA\xC3\xA4");
    PasteText(Padded(head, 1024));
    EXPECT_EQ(seen.back().substr(0, 4), "x%41");
    // A malformed escape leaves the text as it was.
    PasteText(Padded("x%4", 100, ' '));
    EXPECT_EQ(seen.back().substr(0, 3), "x%4");
}

TEST_F(PasteRoutingTest, ShortFormsGoInAsTyped) {
    struct Case {
        std::string text;
        bool plain;
    } cases[] = {{"  _ ", true},
                 {"^", true},
                 {"http://example.org/x", true},
                 {"www.example.org", true},
                 {"ftp://host/f", true},
                 {Padded("http://h/", 254), true},
                 {Padded("http://h/", 255), false}};
    for (const Case& c : cases) {
        calls.clear();
        PasteSource s = PasteText(c.text);
        EXPECT_EQ(s.end, PasteEnd::Load) << c.text;
        EXPECT_EQ(calls.empty(), c.plain) << c.text;
        EXPECT_FALSE(s.ownData);
    }
}

TEST_F(PasteRoutingTest, TeXAnnotationUpTo51199Bytes) {
    accept.latex = true;
    accept.mathml = true;
    auto mml = [](std::size_t n) {
        return "<math><semantics><mi>x</mi><annotation encoding=\"TeX\">" + std::string(n, 'x') +
               "</annotation></semantics></math>";
    };
    EXPECT_EQ(PasteText(mml(51199)).qnf, "QNF-from-latex");
    EXPECT_EQ(PasteText(mml(51200)).qnf, "QNF-from-mathml");
    pastePrefs().useTeXAnnotation = false;
    EXPECT_EQ(PasteText(mml(10)).qnf, "QNF-from-mathml");
    // An annotation its reader refuses only stands beside the MathML: the
    // MathML is read, and nothing is said of the annotation.
    pastePrefs().useTeXAnnotation = true;
    accept.latex = false;
    EXPECT_EQ(PasteText(mml(10)).qnf, "QNF-from-mathml");
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown.front();
}

// Wiki LaTeX and MathType data in an embedded object are known for what
// they are: their reader's refusal is said once and ends the paste.
TEST_F(PasteRoutingTest, AKnownFormatsRefusalEndsThePaste) {
    accept.ascii = accept.speech = true;
    const struct {
        const char* what;
        FourCharCode flavor;
        std::string data;
        const char* reader;
    } cases[] = {
        {"wiki tags", kFlavorUTF8, "<math>\\frac{a}{b} + c</math>", "latex"},
        {"wiki brackets", kFlavorUTF8, "[math]\\frac{a}{b} + c[/math]", "latex"},
        {"embedded MathType", kFlavorEmbedded, std::string(200, 'm'), "mathtype"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts = AlertLog{};
        calls.clear();
        clip.clear();
        clip.putFlavor(c.flavor, c.data);
        // Another reading at hand: the text again, or plain words.
        clip.putFlavor(c.flavor == kFlavorUTF8 ? kFlavorText : kFlavorUTF8, "x plus y, as words");
        PasteSource s = ReadClipboardForPaste(eqn, clip, false, false);
        EXPECT_EQ(s.end, PasteEnd::Failed);
        EXPECT_EQ(calls, std::vector<std::string>{c.reader});
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_NE(alerts.shown[0].find("could not be converted"), std::string::npos) << alerts.shown[0];
        EXPECT_EQ(alerts.beeps, 0);
    }
}

// A short formula in wiki tags, as Copy As "LaTeX in [math] Tags" writes
// x cubed, is shorter than the texts the other markup checks look at: its
// tags still say it is LaTeX, and only the formula goes to the reader.
TEST_F(PasteRoutingTest, AShortFormulaInWikiTagsIsLatex) {
    accept.latex = accept.ascii = accept.speech = true;
    const struct {
        std::string text, formula;
    } cases[] = {
        {"[math]x^3[/math]", "x^3"},
        {"[math]\nx^{3}[/math]", "\nx^{3}"},
        {"<math>x^2</math>", "<math>x^2</math>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_LT(c.text.size(), kMarkupCheckMinBytes);
        calls.clear();
        seen.clear();
        PasteSource s = PasteText(c.text);
        EXPECT_EQ(s.end, PasteEnd::Load);
        EXPECT_EQ(s.qnf, "QNF-from-latex");
        EXPECT_EQ(calls, std::vector<std::string>{"latex"});
        EXPECT_EQ(seen, std::vector<std::string>{c.formula});
    }
}

// Content MathML in bare math tags has no element whose name begins with
// m, as wiki LaTeX has none: its closing tags say it is MathML.
TEST_F(PasteRoutingTest, ContentMathMLInBareMathTagsIsMathML) {
    accept.mathml = accept.latex = true;
    for (const std::string text : {"<math><apply><divide/><ci>a</ci><ci>b</ci></apply></math>",
                                   "<math><apply><plus/><cn>1</cn><pi/></apply></math>"}) {
        SCOPED_TRACE(text);
        calls.clear();
        PasteSource s = PasteText(text);
        EXPECT_EQ(calls, std::vector<std::string>{"mathml"});
        EXPECT_EQ(s.qnf, "QNF-from-mathml");
    }
}

TEST_F(PasteRoutingTest, OwnDataInAMathMLAnnotationNeedsItsPreference) {
    accept.mathml = true;
    const std::string mml =
        "<math><semantics><mi>x</mi><annotation encoding=\"QNF\">" + WebForm(kQnf) + "</annotation></semantics></math>";
    PasteSource s = PasteText(mml);
    EXPECT_TRUE(s.ownData);
    EXPECT_EQ(s.qnf, kQnf);
    pastePrefs().useQNFInMathML = false;
    s = PasteText(mml);
    EXPECT_FALSE(s.ownData);
    EXPECT_EQ(s.qnf, "QNF-from-mathml");
}

// MathML its reader refuses is said once, and its source is neither read
// as another format nor inserted as characters.
TEST_F(PasteRoutingTest, FailedMathMLSaysWhyAndEndsThePaste) {
    accept.ascii = accept.speech = accept.latex = true;
    const std::string mml = "<math><mi>x</mi></math>";
    PasteSource s = PasteText(mml);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find("Error while importing MathML."), std::string::npos);
    EXPECT_EQ(alerts.shown[0].find("mathml"), std::string::npos) << "the place is the program's: " << alerts.shown[0];
    EXPECT_EQ(s.end, PasteEnd::Failed);
    EXPECT_EQ(calls, std::vector<std::string>{"mathml"});
}

TEST_F(PasteRoutingTest, PlainTextLimitsAndBytes) {
    struct Case {
        std::string text;
        bool loads;
    } cases[] = {{Padded("a plain sentence", 40), true},
                 {Padded("a plain sentence\t\r\n", 40), true},
                 {Padded("a plain sentence \xC3\xA9", 40), false},
                 {Padded("a plain sentence \x01", 40), false},
                 {std::string(32767, 'a'), true},
                 {std::string(32768, 'a'), false}};
    for (const Case& c : cases) {
        alerts = AlertLog{};
        PasteSource s = PasteText(c.text);
        EXPECT_EQ(s.end == PasteEnd::Load, c.loads) << c.text.size();
        if (!c.loads) {
            EXPECT_EQ(alerts.beeps, 1);
            ASSERT_EQ(alerts.shown.size(), 1u);
            EXPECT_NE(alerts.shown[0].find("Nothing on the clipboard"), std::string::npos);
        }
    }
    // From a drop: no beep, no alert.
    alerts = AlertLog{};
    EXPECT_EQ(PasteText(std::string(32768, 'a'), true).end, PasteEnd::Failed);
    EXPECT_EQ(alerts.beeps, 0);
    EXPECT_TRUE(alerts.shown.empty());
}

// A text too large (or nested too deeply) for a document says so, and no
// other reading of it is tried.
TEST_F(PasteRoutingTest, ATextTooLargeForADocumentSaysWhy) {
    for (const int code : {ML_ERR_TOO_LARGE, ML_ERR_TOO_DEEP}) {
        CMlGetReaderHooks().importAsciiMath = [this, code](const std::string&, std::string&, const st_import_param&) {
            calls.push_back("ascii");
            SetMlError(code, "ascii place");
            return false;
        };
        alerts = AlertLog{};
        calls.clear();
        std::string text;
        for (int i = 0; i < 20000; ++i) text += "x_";
        PasteSource s = PasteText(text);
        EXPECT_EQ(s.end, PasteEnd::Failed);
        EXPECT_EQ(calls, std::vector<std::string>{"ascii"});
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_NE(alerts.shown[0].find(CMlError::GetErrorMessage(code)), std::string::npos) << alerts.shown[0];
        EXPECT_EQ(alerts.shown[0].find("ascii place"), std::string::npos) << alerts.shown[0];
    }
}

// A text too large or too deep for a document is refused by the LaTeX
// reader too: one message, and its source is not inserted, whichever
// flavour brought it.
TEST_F(PasteRoutingTest, ALatexTextTooDeepSaysWhyOnceAndInsertsNothing) {
    CMlGetReaderHooks().importLatex = [this](const std::string&, std::string&, const st_import_param&, bool&,
                                             std::string&) {
        calls.push_back("latex");
        SetMlError(ML_ERR_TOO_DEEP, "latex depth", "more than 64 deep");
        return false;
    };
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "\\sqrt{";
    deep += "x" + std::string(1000, '}');
    for (const bool asTeX : {false, true}) {
        SCOPED_TRACE(asTeX ? "TeX flavour" : "text");
        alerts = AlertLog{};
        calls.clear();
        clip.clear();
        clip.putFlavor(asTeX ? kFlavorTeX : kFlavorText, deep);
        if (asTeX) clip.putFlavor(kFlavorText, deep);
        PasteSource s = ReadClipboardForPaste(eqn, clip, false, false);
        EXPECT_EQ(s.end, PasteEnd::Failed);
        EXPECT_EQ(calls, std::vector<std::string>{"latex"});
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_NE(alerts.shown[0].find("nested too deeply: more than 64 deep"), std::string::npos) << alerts.shown[0];
        EXPECT_EQ(alerts.shown[0].find("latex depth"), std::string::npos) << alerts.shown[0];
        EXPECT_EQ(alerts.beeps, 0);
    }
}

// MathML its reader refuses, for its size, its depth or its form, is
// refused as LaTeX is: its one message, and its source is not read again as
// text nor inserted, whether it came as text or as the MathML flavour.
TEST_F(PasteRoutingTest, AMathMLTextTooDeepSaysWhyOnceAndInsertsNothing) {
    std::string deep = "<math>";
    for (int i = 0; i < 5000; ++i) deep += "<mrow>";
    deep += "<mi>x</mi>";
    for (int i = 0; i < 5000; ++i) deep += "</mrow>";
    deep += "</math>";
    accept.ascii = accept.speech = true;
    for (const int code : {ML_ERR_TOO_DEEP, ML_ERR_TOO_LARGE, ML_ERR_PARSE}) {
        for (const bool flavour : {false, true}) {
            SCOPED_TRACE(std::to_string(code) + (flavour ? " MathML flavour" : " text"));
            CMlGetReaderHooks().importMathML = [this, code](const std::string&, std::string&, const st_import_param&) {
                calls.push_back("mathml");
                SetMlError(code, "mathml place");
                return false;
            };
            pastePrefs().useMathMLOverMTEF = flavour;
            alerts = AlertLog{};
            calls.clear();
            clip.clear();
            if (flavour) clip.putFlavor(kFlavorMathML, deep);
            clip.putFlavor(kFlavorText, deep);
            PasteSource s = ReadClipboardForPaste(eqn, clip, false, false);
            ASSERT_EQ(alerts.shown.size(), 1u);
            EXPECT_NE(alerts.shown[0].find(CMlError::GetErrorMessage(code)), std::string::npos) << alerts.shown[0];
            EXPECT_EQ(alerts.shown[0].find("mathml place"), std::string::npos) << alerts.shown[0];
            // The advice on tags and encodings is for a text refused for its
            // form, not one refused for its size or depth.
            EXPECT_EQ(alerts.shown[0].rfind("Error while importing MathML.\n", 0), 0u) << alerts.shown[0];
            const bool forItsForm = code == ML_ERR_PARSE;
            EXPECT_EQ(alerts.shown[0].find("required tags") != std::string::npos, forItsForm) << alerts.shown[0];
            EXPECT_EQ(alerts.shown[0].find("text encoding") != std::string::npos, forItsForm) << alerts.shown[0];
            EXPECT_EQ(s.end, PasteEnd::Failed);
            EXPECT_EQ(s.qnf, "");
            EXPECT_EQ(calls, std::vector<std::string>{"mathml"});
        }
    }
}

// What a reader changed in a pasted text (its warnings) goes with the
// paste's result, to be said once; a reading that warned of nothing has no
// note, and neither has the program's own data.
TEST_F(PasteRoutingTest, AReaderThatWarnedLeavesANote) {
    CMlGetReaderHooks().importLatex = [this](const std::string&, std::string& out, const st_import_param&, bool&,
                                             std::string&) {
        calls.push_back("latex");
        SetWarning(qn::kCharacterNotHeldNote, "\xF0\x9F\x98\x80");
        out = "QNF-from-latex";
        return true;
    };
    PasteSource s = PasteText("\\[x+\xF0\x9F\x98\x80\\]");
    EXPECT_EQ(s.end, PasteEnd::Load);
    EXPECT_EQ(s.notes, std::string(qn::kCharacterNotHeldNote) + " : U+1F600");
    EXPECT_TRUE(alerts.shown.empty());

    accept.ascii = true;
    clip.clear();
    s = PasteText("x plus y and more words");
    EXPECT_EQ(s.end, PasteEnd::Load);
    EXPECT_EQ(s.notes, "");

    clip.clear();
    clip.putFlavor(kFlavorQNF, kQnf);
    s = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_TRUE(s.ownData);
    EXPECT_EQ(s.notes, "");
}

// Clipboard text is UTF-8, pasted as text or as math: bytes that are not
// UTF-8 are read as Latin-1 and the user is told; a text holding the
// replacement character (U+FFFD) pastes with it, and the paste's note says
// what the character means.
TEST_F(PasteRoutingTest, ClipboardTextIsReadAsUtf8) {
    struct Case {
        const char* what;
        FourCharCode flavor;
        std::string bytes;
        bool asText;
        PasteEnd end;
        std::string got;   // a piece of the QNF (as text) or the text the AsciiMath reader got
        const char* alert; // a piece of the one alert, or none
        const char* note;  // a piece of the note said after the paste, or none
    } cases[] = {
        {"UTF-8 as text", kFlavorUTF8, "caf\xC3\xA9 x\xE2\x89\xA4y", true, PasteEnd::Load,
         "\\C(caf)\\u(233)\\SP(5)\\C(x)\\u(8804)\\C(y)", nullptr, nullptr},
        {"UTF-8 as math", kFlavorUTF8, "caf\xC3\xA9 x\xE2\x89\xA4y", false, PasteEnd::Load,
         "caf\xC3\xA9 x\xE2\x89\xA4y", nullptr, nullptr},
        {"Latin-1 as text", kFlavorText, "caf\xE9 \xB1", true, PasteEnd::Load, "\\C(caf)\\u(233)\\SP(5)\\u(177)",
         "read as Latin-1", nullptr},
        {"Latin-1 as math", kFlavorUTF8, "caf\xE9 \xB1", false, PasteEnd::Load, "caf\xC3\xA9 \xC2\xB1",
         "read as Latin-1", nullptr},
        {"replacement character as text", kFlavorUTF8, "caf\xEF\xBF\xBD \xEF\xBF\xBD", true, PasteEnd::Load,
         "\\C(caf)\\u(65533)\\SP(5)\\u(65533)", nullptr, "replacement character U+FFFD"},
        {"replacement character as math", kFlavorText, "caf\xEF\xBF\xBD \xEF\xBF\xBD", false, PasteEnd::Load,
         "caf\xEF\xBF\xBD \xEF\xBF\xBD", nullptr, "replacement character U+FFFD"},
    };
    accept.ascii = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts = AlertLog{};
        calls.clear();
        seen.clear();
        clip.clear();
        clip.putFlavor(c.flavor, c.bytes);
        PasteSource s = ReadClipboardForPaste(eqn, clip, c.asText, false);
        EXPECT_EQ(s.end, c.end);
        if (c.end == PasteEnd::Load && c.asText) {
            EXPECT_NE(s.qnf.find(c.got), std::string::npos) << s.qnf;
        }
        if (c.end == PasteEnd::Load && !c.asText) {
            EXPECT_EQ(seen, std::vector<std::string>{c.got});
        }
        if (c.end == PasteEnd::Failed) {
            EXPECT_TRUE(calls.empty());
        }
        EXPECT_EQ(alerts.beeps, 0);
        if (c.alert) {
            ASSERT_EQ(alerts.shown.size(), 1u);
            EXPECT_NE(alerts.shown[0].find(c.alert), std::string::npos) << alerts.shown[0];
        } else {
            EXPECT_TRUE(alerts.shown.empty());
        }
        if (c.note)
            EXPECT_NE(s.notes.find(c.note), std::string::npos) << s.notes;
        else
            EXPECT_EQ(s.notes, "");
    }
}

TEST_F(PasteRoutingTest, SpokenWordsAreTriedAsSpeechFirst) {
    PasteText("x minus one, said aloud");
    EXPECT_EQ(calls, (std::vector<std::string>{"speech", "ascii"}));
    calls.clear();
    PasteText("x - one, typed as it is");
    EXPECT_EQ(calls, (std::vector<std::string>{"ascii", "speech"}));
}

TEST_F(PasteRoutingTest, QNFTextAndWebFormAreOwnData) {
    PasteSource s = PasteText(kQnf);
    EXPECT_TRUE(s.ownData);
    EXPECT_EQ(s.qnf, kQnf);
    s = PasteText(WebForm(kQnf));
    EXPECT_TRUE(s.ownData);
    EXPECT_EQ(s.qnf, kQnf);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PasteRoutingTest, EmbeddedObjectIsSearchedOnlyAbove100Bytes) {
    const std::string small = Padded(kQnf, 100, ' ');
    clip.putFlavor(kFlavorEmbedded, small);
    PasteSource s = ReadClipboardForPaste(eqn, clip, false, true);
    EXPECT_EQ(calls, std::vector<std::string>{"mathtype"});
    EXPECT_EQ(s.end, PasteEnd::Failed);
    calls.clear();
    clip.putFlavor(kFlavorEmbedded, Padded(kQnf, 101, ' ') + std::string(1, '\0') + "tail");
    s = ReadClipboardForPaste(eqn, clip, false, true);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(s.ownData);
    EXPECT_EQ(s.qnf, Padded(kQnf, 101, ' '));
}

TEST_F(PasteRoutingTest, PictureAndPdfWithoutDataEndInTheFinalAlertOnly) {
    clip.putFlavor(kFlavorPICT, std::string(200, 'p'));
    clip.putFlavor(kFlavorPDF, std::string(200, 'd'));
    PasteSource s = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_EQ(s.end, PasteEnd::Failed);
    EXPECT_EQ(alerts.beeps, 1);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find("Nothing on the clipboard"), std::string::npos);
    // Without the picture the PDF alert comes first.
    clip.clear();
    clip.putFlavor(kFlavorPDF, std::string(200, 'd'));
    alerts = AlertLog{};
    ReadClipboardForPaste(eqn, clip, false, false);
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_NE(alerts.shown[0].find("PDF"), std::string::npos);
}

TEST_F(PasteRoutingTest, PictureWithOwnDataThroughTheRecoveryService) {
    pasteServices().pictureToQNF = [](FourCharCode f, std::string_view, std::string& qnf) {
        if (f != kFlavorPNG) return false;
        qnf = kQnf;
        return true;
    };
    clip.putFlavor(kFlavorPNG, "\x89PNG....");
    clip.putFlavor(kFlavorJPEG, "jpeg");
    PasteSource s = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_TRUE(s.ownData);
    EXPECT_EQ(s.qnf, kQnf);
}

TEST_F(PasteRoutingTest, TeXFlavour) {
    clip.putFlavor(kFlavorTeX, std::string("LaTeX Code: \\frac{a}{b}\r\n") + std::string(2, '\0'));
    clip.putFlavor(kFlavorText, "a/b but as words in the text");
    accept.latex = true;
    PasteSource s = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_EQ(s.qnf, "QNF-from-latex");
    EXPECT_EQ(seen.back(), "  \\frac{a}{b}  ");
    // LaTeX refused: its one alert, and the paste ends (the other flavours
    // hold the same text).
    accept.latex = false;
    accept.ascii = true;
    calls.clear();
    s = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_EQ(s.end, PasteEnd::Failed);
    EXPECT_EQ(calls, std::vector<std::string>{"latex"});
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find("Illegal Latex format"), std::string::npos) << alerts.shown[0];
    // TeX that no parser reads ends the paste with its alert.
    accept.latex = true;
    accept.latexIsTeX = true;
    alerts = AlertLog{};
    s = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_EQ(s.end, PasteEnd::Failed);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find("TeX text could not be read"), std::string::npos) << alerts.shown[0];
    alerts = AlertLog{};
    // TeX that the dialect's parser reads: its equation, not own data.
    texOut = "$$x^{2}$$";
    s = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_EQ(s.end, PasteEnd::Load);
    EXPECT_FALSE(s.ownData);
    EXPECT_NE(s.qnf.find("\\CONTENT"), std::string::npos);
    EXPECT_NE(s.qnf.find("\\C(x)"), std::string::npos) << s.qnf.substr(s.qnf.find("\\CONTENT"));
    EXPECT_NE(s.qnf.find("\\C(2)"), std::string::npos);
    EXPECT_TRUE(alerts.shown.empty());
    // As plain text the TeX source goes in as characters.
    calls.clear();
    s = ReadClipboardForPaste(eqn, clip, true, false);
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(s.qnf.find("\\C(LaTeX)"), std::string::npos);
}

TEST_F(PasteRoutingTest, MathTypeMarkersNeedTheirPreference) {
    accept.mathtype = true;
    accept.ascii = true;
    const std::string text = "MathType!MTEF!2!1!+-feaafiart1ev1aaatCvAUfeBSjuyZL2yd9gzLbvyNv2CaerbuLwBLn";
    EXPECT_EQ(PasteText(text).qnf, "QNF-from-ascii");
    pastePrefs().useMTEFInText = true;
    EXPECT_EQ(PasteText(text).qnf, "QNF-from-mathtype");
}

// MathType data marked in a text that the MathType reader refuses is said,
// with the reader's reason, and is not pasted as its characters; MathML or
// LaTeX that stands beside the markers is still read as itself.
TEST_F(PasteRoutingTest, MarkedMathTypeDataTheReaderRefusesIsSaid) {
    CMlGetReaderHooks().importMathType = [this](const uint8_t*, size_t, std::string&, const st_import_param&) {
        calls.push_back("mathtype");
        SetMlError(ML_ERR_MTEF_FORMAT, "mathtype place");
        return false;
    };
    const struct {
        const char* text;
        const char* qnf; // what is pasted, "" when the paste is refused
        std::vector<std::string> calls;
    } cases[] = {
        {"MathType!MTEF!2!1!+-feaafiart1ev1aaatCvAUfeBSjuyZL2yd9gzLbvyNv2CaerbuLwBLn", "", {"mathtype"}},
        {"MathType@MTEF@5@5@+=feaagKart1ev2aaatCvAUfeBSjuyZL2yd9gzLbvyNv2CaerbuLwBLn", "", {"mathtype"}},
        // Only the letters and signs of the data: no other reader takes it.
        {"x MathType!MTEF!2!1!+-feaafiart1ev1aaatCvAUfeBSjuyZL2yd9 y", "", {"mathtype"}},
        {"<math><mi>x</mi></math><!-- MathType@MTEF@5@5@+=feaagKart1ev2aaatCvAUfeBSj -->", "QNF-from-mathml",
         {"mathtype", "mathml"}},
        {"% MathType!MTEF!2!1!+-feaafiart1ev1aaatCvAUfeBSjuyZL2yd9\n$\\frac{a}{b}$", "QNF-from-latex",
         {"mathtype", "latex"}},
    };
    accept.ascii = accept.speech = accept.mathml = accept.latex = true;
    pastePrefs().useMTEFInText = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        alerts = AlertLog{};
        calls.clear();
        const PasteSource s = PasteText(c.text);
        EXPECT_EQ(s.qnf, c.qnf);
        EXPECT_EQ(calls, c.calls);
        if (*c.qnf) {
            EXPECT_EQ(s.end, PasteEnd::Load);
            EXPECT_TRUE(alerts.shown.empty());
            continue;
        }
        EXPECT_EQ(s.end, PasteEnd::Failed);
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_NE(alerts.shown[0].find("The MathType equation could not be converted."), std::string::npos)
            << alerts.shown[0];
        EXPECT_NE(alerts.shown[0].find(CMlError::GetErrorMessage(ML_ERR_MTEF_FORMAT)), std::string::npos)
            << alerts.shown[0];
        EXPECT_EQ(alerts.beeps, 0);
    }
}

TEST_F(PasteRoutingTest, MissingConvertersStillEndTheRoute) {
    CMlGetReaderHooks() = CMlReaderHooks{};
    // Taken as LaTeX, which no converter reads: its one alert.
    PasteSource s = PasteText("\\frac{a}{b} + \\sqrt{2}");
    EXPECT_EQ(s.end, PasteEnd::Failed);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find("could not be converted"), std::string::npos) << alerts.shown[0];
    // Neither AsciiMath nor spoken text is read, and printable text goes in
    // as its characters.
    alerts = AlertLog{};
    s = PasteText("x + y, a sum of two letters");
    EXPECT_EQ(s.end, PasteEnd::Load);
    EXPECT_TRUE(alerts.shown.empty());
    // Bytes that plain text cannot hold: the final failure.
    s = PasteText("x + y \xC2\xA5 a sum of two letters");
    EXPECT_EQ(s.end, PasteEnd::Failed);
    EXPECT_EQ(alerts.beeps, 1);
}

TEST_F(PasteRoutingTest, NothingOnTheClipboard) {
    PasteSource s = ReadClipboardForPaste(eqn, clip, false, false);
    EXPECT_EQ(s.end, PasteEnd::Failed);
    EXPECT_EQ(alerts.beeps, 1);
    s = ReadClipboardForPaste(eqn, clip, true, true);
    EXPECT_EQ(s.end, PasteEnd::Failed);
    EXPECT_EQ(alerts.beeps, 1);
}

TEST(PasteUnpack, DamagedOrOversizedOwnDataIsRefused) {
    std::string qnf;
    EXPECT_FALSE(UnpackOwnData("", qnf));
    EXPECT_FALSE(UnpackOwnData("QNF.", qnf));
    EXPECT_FALSE(UnpackOwnData("QNF.0", qnf));
    std::string web = WebForm(kQnf);
    EXPECT_TRUE(UnpackOwnData(web, qnf));
    web[10] = web[10] == '1' ? '2' : '1';
    EXPECT_FALSE(UnpackOwnData(web, qnf));
}

} // namespace
