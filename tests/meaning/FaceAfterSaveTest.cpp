// A letter keeps its face through the editor's own save: pasted MathML,
// MathType and LaTeX, loaded and saved by the document as a paste, a copy or
// a save does, then reopened and saved again, and each saved text exported
// as LaTeX and MathML.  A variable stays italic in both exports (a colour or
// a size gives it no face of its own), an upright letter stays upright.  The
// face of each letter is read from the structure of each export.
#include "tests/meaning/MathMLForms.h"
#include "tests/meaning/MeaningUtil.h"

#include "model/CEqn.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace meaning;

namespace {

std::string SavedByDocument(const std::string& qnf) {
    CEqn e;
    CEq* root = e.eq_load(qnf, 0);
    EXPECT_NE(root, nullptr) << qnf;
    if (!root) return std::string();
    e.SetContent(root, 0);
    return e.eq_save_all_text();
}

void AddLook(std::string& out, char letter, bool upright) {
    if (!out.empty()) out += ' ';
    out += letter;
    out += upright ? ":up" : ":it";
}

// The letters of the MathML tokens in order, each "x:it" or "x:up": a
// single-letter identifier is italic unless its variant says otherwise, a
// longer one upright; text is upright.
void MathMLLooks(const XmlNode& node, std::string& out) {
    if (node.name == "annotation" || node.name == "annotation-xml") return;
    if (node.name == "mi" || node.name == "mtext" || node.name == "mn") {
        std::string text;
        for (const XmlNode& c : node.children) text += c.text;
        const std::string variant = node.Attribute("mathvariant");
        bool upright = node.name != "mi" || text.size() > 1;
        if (variant == "normal" || variant == "bold") upright = true;
        if (variant == "italic" || variant == "bold-italic") upright = false;
        for (char c : text)
            if (std::isalpha(static_cast<unsigned char>(c))) AddLook(out, c, upright);
        return;
    }
    for (const XmlNode& c : node.children) MathMLLooks(c, out);
}

std::string MathMLLooks(const std::string& mathml) {
    XmlNode root;
    if (!ParseXml(mathml, root)) return "! unreadable " + mathml;
    std::string out;
    MathMLLooks(root, out);
    return out;
}

// The letters of a LaTeX formula in order, each "x:it" or "x:up": letters
// in math are italic, in the group of an upright font command (\mathrm,
// \mathbf, \text, \operatorname ...) or in text (\mbox, outside its "$")
// upright.  Command names and the colour names of \color are no letters of
// the formula.
std::string LatexLooks(const std::string& latex) {
    struct Group {
        bool upright;
        bool text;
    };
    std::vector<Group> groups{{false, false}};
    std::string out;
    bool pendingUpright = false, pendingText = false, pendingSkip = false;
    bool textMath = false; // inside "$" within text
    for (size_t i = 0; i < latex.size(); ++i) {
        const char c = latex[i];
        if (c == '\\') {
            size_t j = i + 1;
            while (j < latex.size() && std::isalpha(static_cast<unsigned char>(latex[j]))) ++j;
            const std::string name = latex.substr(i + 1, j - i - 1);
            if (name == "mathrm" || name == "mathbf" || name == "operatorname" || name == "mathsf" || name == "mathtt")
                pendingUpright = true;
            // Text, whose "$...$" is math again.
            else if (name == "mbox" || name == "hbox" || name == "text" || name == "textrm")
                pendingText = true;
            else if (name == "color")
                pendingSkip = true;
            else if (name == "rm")
                groups.back().upright = true;
            i = (j > i + 1 ? j : j + 1) - 1;
            continue;
        }
        if (c == '{') {
            Group g = groups.back();
            if (pendingSkip) {
                const size_t close = latex.find('}', i);
                i = close == std::string::npos ? latex.size() : close;
                pendingSkip = false;
                continue;
            }
            if (pendingUpright) g.upright = true;
            if (pendingText) g.text = true;
            pendingUpright = pendingText = false;
            groups.push_back(g);
            continue;
        }
        if (c == '}') {
            if (groups.size() > 1) groups.pop_back();
            continue;
        }
        if (c == '$') {
            if (groups.back().text) textMath = !textMath;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            const Group& g = groups.back();
            const bool upright = g.text ? !textMath || g.upright : g.upright;
            AddLook(out, c, upright);
        }
    }
    return out;
}

struct FaceCase {
    const char* what;
    std::string pasted; // the QNF the paste gives the document
    std::string looks;  // each letter's look in both exports
};

} // namespace

TEST(FaceAfterSave, LettersKeepTheirFaceThroughTheDocumentsSave) {
    const FaceCase cases[] = {
        // Variables: a colour or a size is no face of their own.
        {"mathml coloured variable", QnfOfMathML(Math("<mi mathcolor=\"red\">x</mi>")), "x:it"},
        {"mathml sized variable", QnfOfMathML(Math("<mstyle mathsize=\"1.2em\"><mi>x</mi></mstyle>")), "x:it"},
        {"mathml coloured row", QnfOfMathML(Math("<mstyle mathcolor=\"blue\"><mi>x</mi><mo>+</mo><mi>y</mi></mstyle>")),
         "x:it y:it"},
        {"mathml plain variable", QnfOfMathML(Math("<mi>x</mi>")), "x:it"},
        {"mtef3 variables", QnfOfMtef3([](mtefgen::Mtef3& m) { m.Var("ab"); }), "a:it b:it"},
        {"mtef5 variables", QnfOfMtef5([](mtefgen::Mtef5& m) { m.Var("ab"); }), "a:it b:it"},
        {"latex coloured variable", QnfOfLatex("\\[\\color{red}x\\]"), "x:it"},
        {"latex variable", QnfOfLatex("\\[x\\]"), "x:it"},
        // Upright letters stay upright, coloured or not.
        {"mathml normal", QnfOfMathML(Math("<mi mathvariant=\"normal\">d</mi><mi>x</mi>")), "d:up x:it"},
        {"mathml coloured normal", QnfOfMathML(Math("<mi mathvariant=\"normal\" mathcolor=\"red\">x</mi>")), "x:up"},
        {"mathml coloured bold", QnfOfMathML(Math("<mi mathvariant=\"bold\" mathcolor=\"red\">x</mi>")), "x:up"},
        {"latex mathrm", QnfOfLatex("\\[\\mathrm{x}\\]"), "x:up"},
        {"latex coloured mathrm", QnfOfLatex("\\[\\color{red}\\mathrm{x}\\]"), "x:up"},
        {"latex mathrm and variable", QnfOfLatex("\\[\\mathrm{d}x\\]"), "d:up x:it"},
        // AsciiMath's text, written either way, is upright text.
        {"asciimath text", QnfOfAsciiMath("text(ab)x"), "a:up b:up x:it"},
        {"asciimath quoted text", QnfOfAsciiMath("\"ab\"x"), "a:up b:up x:it"},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(Content(c.pasted));
        const std::string saved = SavedByDocument(c.pasted);
        const std::string reopened = SavedByDocument(saved);
        for (const std::string& qnf : {saved, reopened}) {
            SCOPED_TRACE(Content(qnf));
            const std::string latex = LatexOf(qnf, 1);
            EXPECT_EQ(LatexLooks(latex), c.looks) << latex;
            const std::string mathml = MathMLOf(qnf);
            EXPECT_EQ(MathMLLooks(mathml), c.looks) << mathml;
        }
    }
}

// The face a document saves for a plain letter reads back as that face: an
// upright letter of a document saved before stays upright.
TEST(FaceAfterSave, PlainFaceOfSavedDocumentsStaysUpright) {
    const std::string saved = SavedByDocument(QnfOfLatex("\\[\\mathrm{x}\\]"));
    ASSERT_NE(Content(saved).find("\\C[,,,,,0,,1,,](x)"), std::string::npos) << Content(saved);
    // The same list without the font item: the face alone says upright.
    std::string plain = saved;
    plain.replace(plain.find("\\C[,,,,,0,,1,,](x)"), 18, "\\C[,,,,,,,1,,](x)");
    for (const std::string& qnf : {saved, plain, SavedByDocument(plain)}) {
        SCOPED_TRACE(Content(qnf));
        EXPECT_EQ(LatexLooks(LatexOf(qnf, 1)), "x:up");
        EXPECT_EQ(MathMLLooks(MathMLOf(qnf)), "x:up");
    }
}
