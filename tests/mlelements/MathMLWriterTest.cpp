// MathML of the element classes: goldens of the markup, the warnings the
// writers record, and a well-formedness check of every output.
#include "MlElemTestUtil.h"
#include "MlRowTest.h"

#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlPhantom.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"
#include "foundation/CMlXMLDocument.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>

using namespace mltest;

namespace {

struct Written {
    bool ok = false;
    std::string xml; // the children of the math element, references restored
};

// Writes one element tree under a "math" element the way the MathML export
// does: the serialised text gets its escaped references back.
Written WriteMathML(CMlTopEquation& top, const st_export_param& param) {
    CMlXMLDocument doc;
    Written w;
    if (!doc.CreateByRoot("math", "")) return w;
    CMlXMLElement root = doc.GetRootElement();
    w.ok = top.GenerateMathML(doc, root, false, false, param);
    std::string out = RestoreReferences(doc.GetXML(0));
    const size_t open = out.find('>');
    const size_t close = out.rfind("</math>");
    w.xml = (open != std::string::npos && close != std::string::npos && close > open)
                ? out.substr(open + 1, close - open - 1)
                : out;
    // The top equation's own "mstyle" carries no attribute with these options.
    if (w.xml.rfind("<mstyle>", 0) == 0 && w.xml.size() >= 17) w.xml = w.xml.substr(8, w.xml.size() - 17);
    return w;
}

// The whole document text with a declaration of every named entity it uses,
// parsed again: false when it is not well-formed XML.
bool WellFormed(const std::string& body, std::string& why) {
    // Every "&name;" with a name of letters and digits that starts with a letter.
    std::set<std::string> names;
    for (size_t at = body.find('&'); at != std::string::npos; at = body.find('&', at + 1)) {
        size_t end = at + 1;
        while (end < body.size() && std::isalnum(static_cast<unsigned char>(body[end]))) ++end;
        if (end > at + 1 && end < body.size() && body[end] == ';' &&
            std::isalpha(static_cast<unsigned char>(body[at + 1])))
            names.insert(body.substr(at + 1, end - at - 1));
    }
    std::string text = "<!DOCTYPE math [";
    for (const auto& n : names) text += "<!ENTITY " + n + " \"&#x3F;\">";
    text += "]><math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mstyle>" + body + "</mstyle></math>";
    Reset();
    CMlXMLDocument doc;
    const bool ok = doc.CreateByXML(text);
    why = CMlSingleton<CMlError>::GetInstance()->m_strErrorPlace;
    return ok;
}

st_export_param Param(int entityMode = 0, bool content = false, bool comments = false) {
    st_export_param p;
    p.iEntityMode = static_cast<int16_t>(entityMode);
    p.bContentMarkup = content ? 1 : 0;
    p.bWarningComment = comments ? 1 : 0;
    p.bMinimizeAttr = 1;
    return p;
}

class MathMLTest : public RowTest {
protected:
    std::string Write(const st_export_param& p = Param()) {
        Written w = WriteMathML(*top, p);
        EXPECT_TRUE(w.ok);
        lastWarnings = Warnings();
        lastError = ErrorCode();
        std::string why;
        EXPECT_TRUE(WellFormed(w.xml, why)) << w.xml << "\n" << why;
        return w.xml;
    }
    std::string lastWarnings; // what the last Write recorded
    int lastError = 0;
};

TEST(MathMLCheckTest, BrokenMarkupIsNotWellFormed) {
    std::string why;
    EXPECT_TRUE(WellFormed("<mi>&sum;</mi>", why));
    EXPECT_FALSE(WellFormed("<mi>&?;</mi>", why));
    EXPECT_FALSE(WellFormed("<mi>x</mo>", why));
}

TEST_F(MathMLTest, CharactersAndSymbols) {
    Put(row, Var("x"));
    Put(row, Num("12"));
    Put(row, Num("+"));
    Put(row, Num("a&b"));
    Put(row, Var("dA"));
    Put(row, Num("=("));
    Put(row, Raw("sin"));
    // The top equation writes its row straight into its mstyle; a run of
    // letters is one identifier a letter, an operator character an <mo>, a
    // function name one identifier.  Letters of the upright number style
    // say so: an <mi> of one letter is italic otherwise.
    EXPECT_EQ(Write(), "<mi>x</mi><mn>12</mn><mo>+</mo><mi mathvariant=\"normal\">a</mi><mi>&amp;</mi>"
                       "<mi mathvariant=\"normal\">b</mi><mi>d</mi><mi>A</mi>"
                       "<mo>=</mo><mo stretchy=\"false\">(</mo><mi>sin</mi>");
}

// Runs whose style tells how they read: text is one <mtext> (its blanks kept
// as no-break spaces), a function's name one <mi>, an upright or bold
// letter says so even with the fewest attributes.
TEST_F(MathMLTest, TextFunctionAndUprightRuns) {
    auto styled = [](const std::string& text, int style, int face) {
        auto* c = new CMlCharacter(text, false, 0);
        CMlAttribute a;
        a.m_bExist = true;
        a.m_iFace = face;
        a.m_iStyle = style;
        c->SetAttribute(a);
        return c;
    };
    Put(row, styled("for all", ML_STYLE_TEXT, ML_FACE_PLAIN));
    Put(row, Var("x"));
    Put(row, styled("sinc", ML_STYLE_FUNCTION, ML_FACE_PLAIN));
    Put(row, Face("d", ML_FACE_PLAIN));
    Put(row, Face("v", ML_FACE_BOLD));
    EXPECT_EQ(Write(), "<mtext>for&#xa0;all</mtext><mi>x</mi><mi>sinc</mi><mi mathvariant=\"normal\">d</mi>"
                       "<mi mathvariant=\"bold\">v</mi>");
}

// Bold italic (\boldsymbol, MathML's bold-italic) says so on a letter, on a
// word of such letters and on a Greek letter, with the fewest attributes
// too: without it a reader sets plain italic, or an upright word.
TEST_F(MathMLTest, BoldItalicLettersSaySo) {
    CMlAttribute boldItalic;
    boldItalic.m_bExist = true;
    boldItalic.m_iFace = ML_FACE_BOLD | ML_FACE_ITALIC;
    Put(row, Face("A", ML_FACE_BOLD | ML_FACE_ITALIC));
    Put(row, Var("x"));
    CMlAttribute word = boldItalic;
    word.m_iStyle = ML_STYLE_FUNCTION;
    Put(row, new CMlCharacter("AB", false, 0))->SetAttribute(word);
    Put(row, new CMlSymbol(57, 0))->SetAttribute(boldItalic);
    const char* const want = "<mi mathvariant=\"bold-italic\">A</mi><mi>x</mi><mi mathvariant=\"bold-italic\">AB</mi>"
                             "<mi mathvariant=\"bold-italic\">&#x3b1;</mi>";
    EXPECT_EQ(Write(), want);
    // With every attribute written, the same variants.
    st_export_param all = Param();
    all.bMinimizeAttr = 0;
    const std::string written = Write(all);
    for (const char* token : {"<mi mathvariant=\"bold-italic\">A</mi>", "<mi mathvariant=\"bold-italic\">AB</mi>",
                              "<mi mathvariant=\"bold-italic\">&#x3b1;</mi>"})
        EXPECT_NE(written.find(token), std::string::npos) << token << "\n" << written;
}

// A bold character beyond ASCII (the bold digamma, a bold Cyrillic letter,
// kept as two-byte text) says its face with the fewest attributes too:
// without it a reader sets it plain.  A plain one says nothing.
TEST_F(MathMLTest, BoldCharactersBeyondAsciiSaySo) {
    const struct {
        const char* text;
        int face;
        const char* want;
    } cases[] = {
        {"\xCF\x9C", ML_FACE_BOLD, "<mi mathvariant=\"bold\">\xCF\x9C</mi>"},
        {"\xD0\x96", ML_FACE_BOLD, "<mi mathvariant=\"bold\">\xD0\x96</mi>"},
        {"\xD0\x96", ML_FACE_BOLD | ML_FACE_ITALIC, "<mi mathvariant=\"bold-italic\">\xD0\x96</mi>"},
        {"\xD0\x96\xCF\x9C", ML_FACE_BOLD,
         "<mi mathvariant=\"bold\">\xD0\x96</mi><mi mathvariant=\"bold\">\xCF\x9C</mi>"},
        {"\xD0\x96", ML_FACE_PLAIN, "<mi>\xD0\x96</mi>"},
    };
    for (const auto& c : cases) {
        SetUp();
        CMlAttribute a;
        a.m_bExist = true;
        a.m_iFace = c.face;
        Put(row, new CMlCharacter(c.text, true, 0))->SetAttribute(a);
        EXPECT_EQ(Write(), c.want) << c.text << " face " << c.face;
        st_export_param all = Param();
        all.bMinimizeAttr = 0;
        const std::string written = Write(all);
        EXPECT_NE(written.find(c.want), std::string::npos) << written << ", every attribute";
    }
}

// Letters set as variables are italic letters, each its own <mi>, also
// where they spell a function's name: a renderer sets an <mi> of several
// letters upright and reads it as that name.  Letters the function or math
// style gives, or that the editor found to be a name (no style of their
// own), stay one <mi>; text is one <mtext>.  A variable's letters that hold
// a name say they are italic, so that a reader styling plain letters as
// typed ones keeps them variables; the letter cut off as a script's base
// belongs to its run's word.
TEST_F(MathMLTest, VariableLettersThatSpellANameStayLetters) {
    const auto styled = [](const std::string& text, int style, int face) {
        auto* c = new CMlCharacter(text, false, 0);
        CMlAttribute a;
        a.m_bExist = true;
        a.m_iStyle = style;
        a.m_iFace = face;
        c->SetAttribute(a);
        return c;
    };
    const auto italicLetters = [](const std::string& letters) {
        std::string out;
        for (const char c : letters) out += "<mi mathvariant=\"italic\">" + std::string(1, c) + "</mi>";
        return out;
    };
    // A new equation for each row of letters.
    const auto fresh = [this] {
        top = Top();
        row = new CMlBox();
        top->AddChild(row);
    };
    const auto boldLetters = [](const std::string& letters) {
        std::string out;
        for (const char c : letters) out += "<mi mathvariant=\"bold\">" + std::string(1, c) + "</mi>";
        return out;
    };
    // The vector style, bold in the editor's style table.
    const int kVector = 5;
    const int kVariable = ML_STYLE_VARIABLE, kFunction = ML_STYLE_FUNCTION, kNoStyle = -1;
    const struct {
        const char* text;
        int style;
        int face;
        std::string want;
    } cases[] = {
        // Variables that spell a function's name.
        {"max", kVariable, ML_FACE_ITALIC, italicLetters("max")},
        {"sin", kVariable, ML_FACE_ITALIC, italicLetters("sin")},
        {"log", kVariable, ML_FACE_ITALIC, italicLetters("log")},
        {"lim", kVariable, ML_FACE_ITALIC, italicLetters("lim")},
        {"det", kVariable, ML_FACE_ITALIC, italicLetters("det")},
        // Upright letters of the variable style are variables too.
        {"max", kVariable, ML_FACE_PLAIN,
         "<mi mathvariant=\"normal\">m</mi><mi mathvariant=\"normal\">a</mi><mi mathvariant=\"normal\">x</mi>"},
        // Italic letters without a style of their own, bold italic ones.
        {"max", kNoStyle, ML_FACE_ITALIC, "<mi>m</mi><mi>a</mi><mi>x</mi>"},
        {"max", kNoStyle, ML_FACE_BOLD | ML_FACE_ITALIC,
         "<mi mathvariant=\"bold-italic\">m</mi><mi mathvariant=\"bold-italic\">a</mi>"
         "<mi mathvariant=\"bold-italic\">x</mi>"},
        // Variables that do not: a name among them ("cos") is marked italic.
        {"cost", kVariable, ML_FACE_ITALIC, italicLetters("cost")},
        {"ab", kVariable, ML_FACE_ITALIC, "<mi>a</mi><mi>b</mi>"},
        // Names: in the function style, found by the editor, in the function
        // style set italic; text.
        {"max", kFunction, ML_FACE_NONE, "<mi>max</mi>"},
        {"det", kFunction, ML_FACE_PLAIN, "<mi>det</mi>"},
        {"max", kNoStyle, ML_FACE_NONE, "<mi>max</mi>"},
        {"max", kFunction, ML_FACE_ITALIC, "<mi>max</mi>"},
        {"max", ML_STYLE_TEXT, ML_FACE_PLAIN, "<mtext>max</mtext>"},
        // Bold letters ("\\mathbf{max}", Bold from the toolbar, the bold
        // vector style) are bold letters; a bold name is one bold <mi>; bold
        // digits say so.
        {"max", kNoStyle, ML_FACE_BOLD, boldLetters("max")},
        {"sin", kNoStyle, ML_FACE_BOLD, boldLetters("sin")},
        {"ab", kNoStyle, ML_FACE_BOLD, boldLetters("ab")},
        {"max", kVector, ML_FACE_BOLD, boldLetters("max")},
        {"max", kFunction, ML_FACE_BOLD, "<mi mathvariant=\"bold\">max</mi>"},
        {"sinc", kFunction, ML_FACE_BOLD, "<mi mathvariant=\"bold\">sinc</mi>"},
        {"12", kNoStyle, ML_FACE_BOLD, "<mn mathvariant=\"bold\">12</mn>"},
        {"x2.5", kNoStyle, ML_FACE_BOLD, boldLetters("x") + "<mn mathvariant=\"bold\">2.5</mn>"},
    };
    for (const auto& c : cases) {
        fresh();
        Put(row, styled(c.text, c.style, c.face));
        EXPECT_EQ(Write(), c.want) << c.text << " style " << c.style << " face " << c.face;
    }

    // With every attribute written, the same tokens.
    st_export_param all = Param();
    all.bMinimizeAttr = 0;
    fresh();
    Put(row, styled("max", kVariable, ML_FACE_ITALIC));
    Put(row, styled("max", kFunction, ML_FACE_NONE));
    Put(row, styled("max", kNoStyle, ML_FACE_BOLD));
    const std::string written = Write(all);
    EXPECT_NE(written.find(italicLetters("max") + "<mi>max</mi>" + boldLetters("max")), std::string::npos) << written;

    // Mixed: variables m, a, x beside the function max, and the variable
    // runs "ma" and "x" side by side (a reader meets them as one word).
    fresh();
    Put(row, styled("max", kVariable, ML_FACE_ITALIC));
    Put(row, styled("max", kFunction, ML_FACE_NONE));
    Put(row, styled("ma", kVariable, ML_FACE_ITALIC));
    Put(row, styled("x", kVariable, ML_FACE_ITALIC));
    EXPECT_EQ(Write(), italicLetters("max") + "<mi>max</mi>" + italicLetters("max"));

    // "max" with a subscript on its x: the run "ma" and the script's base.
    fresh();
    Put(row, styled("ma", kVariable, ML_FACE_ITALIC));
    auto* scripted = Put(row, new CMlMultiScript(0, 1));
    scripted->SetRightTemplateNumber(0, 16);
    Put(scripted->m_pBaseBox, styled("x", kVariable, ML_FACE_ITALIC));
    Put(scripted->GetRightDownScriptBox(0), Num("2"));
    EXPECT_EQ(Write(), italicLetters("ma") + "<msub>" + italicLetters("x") + "<mn>2</mn></msub>");
    // A letter after the script is not of the word: "ma" and "x" alone hold no name.
    fresh();
    auto* after = Put(row, new CMlMultiScript(0, 1));
    after->SetRightTemplateNumber(0, 16);
    Put(after->m_pBaseBox, styled("ma", kVariable, ML_FACE_ITALIC));
    Put(after->GetRightDownScriptBox(0), Num("2"));
    Put(row, styled("x", kVariable, ML_FACE_ITALIC));
    EXPECT_EQ(Write(), "<msub><mrow><mi>m</mi><mi>a</mi></mrow><mn>2</mn></msub><mi>x</mi>");
}

TEST_F(MathMLTest, SymbolsByEntityMode) {
    Put(row, new CMlSymbol(450, 0));
    EXPECT_EQ(Write(Param(0)), "<mo>&#x2211;</mo>");
    EXPECT_EQ(Write(Param(2)), "<mo>&sum;</mo>");
    auto* unknown = new CMlSymbol(9999, 4);
    row->AddChild(unknown);
    EXPECT_EQ(Write(Param(0, false, true)),
              "<mo>&#x2211;</mo><!--The Symbol is not supported. Converted to '?' : 9999-->"
              "<mpadded lspace=\".5 width\" width=\"2 width\"><mo>&#x003F;</mo></mpadded>");
    EXPECT_NE(lastWarnings.find("The Symbol is not supported. Converted to '?' : 9999"), std::string::npos);
}

TEST_F(MathMLTest, FractionKinds) {
    struct Row {
        int kind, shape;
        std::string xml;
    };
    const Row rows[] = {
        {6, -1, "<mfrac><mi>a</mi><mi>b</mi></mfrac>"},
        {6, 25, "<munderover><mo>=</mo><mi>b</mi><mi>a</mi></munderover>"},
        {6, 58, "<munderover><mo>&#x2261;</mo><mi>b</mi><mi>a</mi></munderover>"},
        {8, -1, "<mfrac bevelled=\"true\"><mi>a</mi><mi>b</mi></mfrac>"},
        {52, -1, "<mfrac linethickness=\"0\"><mi>a</mi><mi>b</mi></mfrac>"},
        {13, -1, "<menclose notation=\"longdiv\"><mi>a</mi></menclose>"},
        {60, -1, "<menclose notation=\"bottom\"><mrow><mo>/</mo><mi>a</mi></mrow></menclose>"},
        {14, -1,
         "<mtable columnspacing=\"0pt\" rowspacing=\"0pt\"><mtr><mtd columnalign=\"right\"><mi>a</mi></mtd></mtr>"
         "<mtr><mtd columnalign=\"right\"><menclose notation=\"longdiv\"><mi>b</mi></menclose></mtd></mtr></mtable>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        auto* f = Put(row, new CMlFraction(r.kind, r.shape));
        Put(f->GetNumeBox(), Var("a"));
        if (f->GetDenoBox()) Put(f->GetDenoBox(), Var("b"));
        EXPECT_EQ(Write(), r.xml);
        row->RemoveAllChildren();
        delete f;
    }
}

TEST_F(MathMLTest, FencesAccentsAndMarks) {
    auto* f = Put(row, new CMlFence(0, 11, 12));
    Put(f->m_pBox, Var("x"));
    // Stretchy fence operators around a row, as MathML Core draws them.
    EXPECT_EQ(Write(Param(0)), "<mrow><mo fence=\"true\" stretchy=\"true\">&#x230a;</mo><mi>x</mi>"
                               "<mo fence=\"true\" stretchy=\"true\">&#x230b;</mo></mrow>");
    EXPECT_EQ(Write(Param(1)), "<mrow><mo fence=\"true\" stretchy=\"true\">&lfloor;</mo><mi>x</mi>"
                               "<mo fence=\"true\" stretchy=\"true\">&rfloor;</mo></mrow>");
    row->RemoveAllChildren();
    delete f;

    // A shape without a character writes a question mark, never "&?;".
    auto* bad = Put(row, new CMlFence(0, 95, 4));
    EXPECT_EQ(Write(Param(0)), "<mrow><mo fence=\"true\" stretchy=\"true\">?</mo><mspace/>"
                               "<mo fence=\"true\" stretchy=\"true\">)</mo></mrow>");
    row->RemoveAllChildren();
    delete bad;

    auto* a = Put(row, new CMlAccent(0, 16, -1));
    Put(a->m_pBox, Var("x"));
    EXPECT_EQ(Write(Param(0)),
              "<mmultiscripts><mi>x</mi><mprescripts/><none/><mo accent=\"true\">&#x2035;</mo></mmultiscripts>");
    row->RemoveAllChildren();
    delete a;

    auto* p = Put(row, new CMlMultiLine(1, 0, 1));
    p->hasAlignMark = true;
    Put(static_cast<CMlBox*>(p->GetChild(0)), Var("x"));
    Put(static_cast<CMlBox*>(p->GetChild(0)), new CMlAlign());
    // Each line of a pile with marks is one alignment group; a centred
    // pile says so on its cells.
    EXPECT_EQ(Write(), "<mtable><mtr><mtd columnalign=\"center\"><maligngroup/><mi>x</mi><malignmark/><maligngroup/></"
                       "mtd></mtr></mtable>");
    row->RemoveAllChildren();
    delete p;

    // A pile aligned at its marks, and one without marks, of the same
    // alignment codes: only the first holds alignment groups.
    const struct {
        bool marks;
        const char* xml;
    } piles[] = {
        {true, "<mtable><mtr><mtd columnalign=\"left\" rowalign=\"top\"><maligngroup/><mi>x</mi><malignmark/><mi>y</"
               "mi><maligngroup/></mtd></mtr><mtr><mtd columnalign=\"left\" "
               "rowalign=\"top\"><maligngroup/><mi>z</mi><maligngroup/></mtd></mtr></mtable>"},
        {false, "<mtable><mtr><mtd columnalign=\"left\" rowalign=\"top\"><mi>x</mi><mi>y</mi></mtd></mtr><mtr><mtd "
                "columnalign=\"left\" rowalign=\"top\"><mi>z</mi></mtd></mtr></mtable>"},
    };
    for (const auto& pile : piles) {
        auto* q = Put(row, new CMlMultiLine(0, 1, 2));
        q->hasAlignMark = pile.marks;
        Put(static_cast<CMlBox*>(q->GetChild(0)), Var("x"));
        if (pile.marks) Put(static_cast<CMlBox*>(q->GetChild(0)), new CMlAlign());
        Put(static_cast<CMlBox*>(q->GetChild(0)), Var("y"));
        Put(static_cast<CMlBox*>(q->GetChild(1)), Var("z"));
        EXPECT_EQ(Write(), pile.xml);
        row->RemoveAllChildren();
        delete q;
    }
}

TEST_F(MathMLTest, IntegralsSumsAndContentMarkup) {
    auto* i = Put(row, new CMlIntegral(32, false, 1, 1));
    Put(i->m_pIntegrandBox, Var("x"));
    Put(i->m_pLowerBox, Num("0"));
    Put(i->m_pUpperBox, Num("1"));
    // The variable-height sign is the plain integral.
    EXPECT_EQ(Write(Param(1)), "<mrow><msubsup><mo>&int;</mo><mn>0</mn><mn>1</mn></msubsup><mi>x</mi></mrow>");
    row->RemoveAllChildren();
    delete i;

    auto* s = Put(row, new CMlSum(38, 90));
    Put(s->m_pOperandBox, Var("x"));
    Put(s->m_pLowerBox, Var("i"));
    // Content markup: only sum and product have a content form.
    const std::string square = Write(Param(0, true));
    EXPECT_EQ(square.rfind("<mrow><munder><mo>&#x", 0), 0u) << square;
    EXPECT_EQ(square.find("product"), std::string::npos);
    row->RemoveAllChildren();
    delete s;
    auto* p = Put(row, new CMlSum(38, 389));
    Put(p->m_pOperandBox, Var("x"));
    Put(p->m_pLowerBox, Var("i"));
    EXPECT_EQ(Write(Param(0, true)),
              "<apply><product/><lowlimit><ci><mi>i</mi></ci></lowlimit><ci><mi>x</mi></ci></apply>");
}

TEST_F(MathMLTest, MatrixRulesAndEmptyMatrix) {
    auto* m = Put(row, new CMlMatrix(2, 2, 0, 1));
    m->SetProperty(1, 0, 0, 0, false, true);
    m->SetProperty(0, 1, 2, 2, true, false);
    EXPECT_EQ(Write(), "<mtable columnlines=\"solid\" rowlines=\"solid\"><mtr><mtd><mspace/></mtd>"
                       "<mtd columnalign=\"right\" rowalign=\"bottom\"><mspace/></mtd></mtr><mtr>"
                       "<mtd columnalign=\"left\"><mspace/></mtd><mtd><mspace/></mtd></mtr></mtable>");
    row->RemoveAllChildren();
    delete m;
    Put(row, new CMlMatrix(0, 0, 0, 0));
    EXPECT_EQ(Write(), "<mtable columnlines=\"none\" rowlines=\"none\"/>");
}

TEST_F(MathMLTest, UnderOverShapesWithoutCharacterKeepTheBase) {
    auto* u = Put(row, new CMlUnderOver(45, 16));
    Put(u->m_pBaseBox, Var("x"));
    EXPECT_EQ(Write(Param(2)),
              "<munder accentunder=\"true\"><mi>x</mi><mo stretchy=\"true\">&UnderBrace;</mo></munder>");
    row->RemoveAllChildren();
    delete u;
    auto* v = Put(row, new CMlUnderOver(46, 69));
    Put(v->m_pBaseBox, Var("x"));
    EXPECT_EQ(Write(Param(0, false, true)), "<!--The Variable is not supported. Ignored. : 69--><mi>x</mi>");
    EXPECT_EQ(lastError, 0);
    row->RemoveAllChildren();
    delete v;
    auto* h = Put(row, new CMlUpperLowerHorizontal(3, 70));
    Put(h->m_pBaseBox, Var("b"));
    Put(h->m_pLabelBox, Var("l"));
    EXPECT_EQ(Write(Param(0)), "<mover><mi>b</mi><mi>l</mi></mover>");
}

// A bar, brace or wide accent spans its whole base: the base is one row and
// the operator is marked stretchy, which browsers need to stretch it.
TEST_F(MathMLTest, ShapesOverARowStretchOverTheWholeRow) {
    struct Case {
        CMlTemplate* element;
        CMlBox* base;
        const char* written;
    };
    auto* bar = new CMlUnderOver(46, 23);
    auto* hat = new CMlWide(523);
    auto* tilde = new CMlWide(524);
    auto* brace = new CMlUpperLowerHorizontal(3, 15);
    auto* overline = new CMlAccent(2, 2, -1);
    const Case cases[] = {
        {bar, bar->m_pBaseBox,
         "<mover accent=\"true\"><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mo stretchy=\"true\">"},
        {hat, hat->m_pBaseBox,
         "<mover><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mstyle thickmathspace=\"100%\"><mo "
         "accent=\"true\" lspace=\"thickmathspace\" rspace=\"thickmathspace\" stretchy=\"true\">"},
        {tilde, tilde->m_pBaseBox, "rspace=\"thickmathspace\" stretchy=\"true\">&#x2dc;</mo>"},
        {brace, brace->m_pBaseBox, "<mover><mover><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mo stretchy=\"true\">"},
        {overline, overline->m_pBox,
         "<mover><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mo accent=\"true\" "
         "stretchy=\"true\">"},
    };
    for (const Case& c : cases) {
        Put(c.base, Var("a"));
        Put(c.base, Raw("+"));
        Put(c.base, Var("b"));
        row->AddChild(c.element);
        const std::string written = Write();
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
        row->RemoveAllChildren();
        delete c.element;
    }
}

TEST_F(MathMLTest, SpacesWideAccentsAndTheRest) {
    auto spaces = Top();
    auto* line = new CMlBox();
    spaces->AddChild(line);
    Put(line, new CMlSpace(6));
    Put(line, new CMlSpace(27));
    Put(line, new CMlSpace(30));
    const Written ws = WriteMathML(*spaces, Param());
    EXPECT_TRUE(ws.ok);
    EXPECT_EQ(ws.xml, "<mspace width=\"1em\"/><mspace width=\"0.25em\"/><mspace width=\"0\"/>");
    EXPECT_NE(Warnings().find(": 30"), std::string::npos);

    auto* w = new CMlWide(523);
    row->AddChild(w);
    Put(w->m_pBaseBox, Var("x"));
    EXPECT_EQ(Write(Param(2)), "<mover><mi>x</mi><mstyle thickmathspace=\"100%\"><mo accent=\"true\" "
                               "lspace=\"thickmathspace\" rspace=\"thickmathspace\" stretchy=\"true\">&circ;</mo>"
                               "</mstyle></mover>");
    row->RemoveAllChildren();
    delete w;

    auto* r = new CMlRoot(62);
    row->AddChild(r);
    Put(r->m_pRadicandBox, Var("x"));
    Put(r->m_pIndexBox, Num("3"));
    EXPECT_EQ(Write(), "<mrow dir=\"rtl\"><mroot><mi>x</mi><mn>3</mn></mroot></mrow>");
    EXPECT_EQ(Write(Param(0, true)), "<apply><root/><degree><cn>3</cn></degree><ci><mi>x</mi></ci></apply>");
}

// A strike box keeps its content in MathML whatever its stroke: a stroke with a
// notation encloses it, any other is said and the content written alone.
TEST_F(MathMLTest, StrikeBoxesKeepTheirContent) {
    struct Case {
        int shape;
        const char* xml;
        bool warned;
    };
    const Case cases[] = {
        {21, "<menclose notation=\"updiagonalstrike\"><mi>x</mi></menclose>", false},
        {37, "<menclose notation=\"updiagonalstrike downdiagonalstrike\"><mi>x</mi></menclose>", false},
        {30, "<mi>x</mi>", true},
        {99, "<mi>x</mi>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        SetUp();
        auto* th = Put(row, new CMlThrough(c.shape, -1));
        Put(th->m_pBox, Var("x"));
        EXPECT_EQ(Write(), c.xml);
        EXPECT_EQ(!lastWarnings.empty(), c.warned) << lastWarnings;
    }
}

TEST_F(MathMLTest, AccentKindsAndPositions) {
    struct Row {
        int position, kind, mode;
        std::string xml;
        bool warns;
    };
    const Row rows[] = {
        {2, 2, 2, "<mover><mi>x</mi><mo accent=\"true\">&macr;</mo></mover>", false},
        {2, 2, 0, "<mover><mi>x</mi><mo accent=\"true\">&#xaf;</mo></mover>", false},
        {1, 5, 0, "<msup><mi>x</mi><mo accent=\"true\">&#x2032;</mo></msup>", false},
        {2, 25, 0,
         "<!--The Accent is not supported. Converted to '?' : 25--><mover><mi>x</mi>"
         "<mo accent=\"true\">&#x003F;</mo></mover>",
         true},
        // Under the box; a strike, which MathML has no mark for, keeps the box alone.
        {3, 5, 0, "<munder accentunder=\"true\"><mi>x</mi><mo>&#x2032;</mo></munder>", false},
        {4, 25, 0, "<mi>x</mi>", false},
        {4, 2, 0, "<mi>x</mi>", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind * 10 + r.position);
        auto* a = Put(row, new CMlAccent(r.position, r.kind, -1));
        Put(a->m_pBox, Var("x"));
        Reset();
        EXPECT_EQ(Write(Param(r.mode, false, true)), r.xml);
        EXPECT_EQ(lastWarnings.find("The Accent is not supported") != std::string::npos, r.warns);
        row->RemoveAllChildren();
        delete a;
    }
}

TEST_F(MathMLTest, LongArrowsAndPaddedCharacters) {
    auto* a = Put(row, new CMlLongArrow(42, 46));
    Put(a->m_pUpperBox, Var("u"));
    EXPECT_EQ(Write(Param(0)),
              "<mover><munder><mstyle scriptlevel=\"-1\"><mo>&#x2192;</mo></mstyle><mstyle scriptlevel=\"+1\">"
              "<mo>&#x2190;</mo></mstyle></munder><mstyle mathsize=\"50%\"><mi>u</mi></mstyle></mover>");
    row->RemoveAllChildren();
    delete a;
    // An arrow kind without a character keeps its boxes around an empty operator.
    auto* unknown = Put(row, new CMlLongArrow(41, 99));
    Put(unknown->m_pLowerBox, Var("l"));
    EXPECT_EQ(Write(Param(0, false, true)), "<!--The Variable is not supported. Ignored. : 99--><munder><mo/>"
                                            "<mstyle mathsize=\"50%\"><mi>l</mi></mstyle></munder>");
    EXPECT_NE(lastWarnings.find("The Variable is not supported. Ignored. : 99"), std::string::npos);
    row->RemoveAllChildren();
    delete unknown;
    auto* c = new CMlCharacter("x", false, 4);
    row->AddChild(c);
    EXPECT_EQ(Write(Param(0)), "<mpadded lspace=\".5 width\" width=\"2 width\"><mi>x</mi></mpadded>");
}

TEST_F(MathMLTest, ScriptsAndMultiscripts) {
    auto* s26 = Put(row, new CMlScript(26));
    Put(s26->m_pBaseBox, Var("B"));
    Put(s26->m_pLowerBox, Var("ignored"));
    Put(s26->m_pUpperBox, Num("2"));
    EXPECT_EQ(Write(), "<msup><mstyle displaystyle=\"true\" mathsize=\"145%\"><mi>B</mi></mstyle><mn>2</mn></msup>");
    row->RemoveAllChildren();
    delete s26;
    auto* s22 = Put(row, new CMlScript(22));
    Put(s22->m_pBaseBox, Var("B"));
    EXPECT_EQ(Write(), "<munder><mi>B</mi><mspace/></munder>");
    row->RemoveAllChildren();
    delete s22;

    auto* ms = Put(row, new CMlMultiScript(1, 1));
    ms->SetLeftTemplateNumber(0, 19);
    ms->SetRightTemplateNumber(0, 17);
    Put(ms->m_pBaseBox, Var("x"));
    Put(ms->GetLeftDownScriptBox(0), Var("a"));
    Put(ms->GetRightUpScriptBox(0), Num("2"));
    EXPECT_EQ(Write(), "<mmultiscripts><mi>x</mi><none/><mn>2</mn><mprescripts/><mi>a</mi><none/></mmultiscripts>");
    EXPECT_EQ(ms->GenerateLatex(Ltx(0)), "{}_{a}{x}^{2}");
    row->RemoveAllChildren();
    delete ms;
    auto* two = Put(row, new CMlMultiScript(0, 2));
    two->SetRightTemplateNumber(0, 15);
    two->SetRightTemplateNumber(1, 15);
    Put(two->m_pBaseBox, Var("x"));
    EXPECT_EQ(Write(), "<mmultiscripts><mi>x</mi><mspace/><mspace/><mspace/><mspace/></mmultiscripts>");
    EXPECT_EQ(two->GenerateLatex(Ltx(0)), "{x}_{}^{}{}_{}^{}");
}

// Every element kind written in each entity mode and with content markup:
// the output is always well-formed.
TEST_F(MathMLTest, EveryElementIsWellFormed) {
    Put(row, Var("x"));
    Put(row, new CMlSymbol(450, 5));
    Put(row, new CMlUnicode(0x20AC, 6));
    Put(row, new CMlSpace(27));
    auto* f = Put(row, new CMlFraction(55, -1));
    Put(f->GetNumeBox(), Var("a"));
    auto* fe = Put(row, new CMlFence(0, 33, 34));
    Put(fe->m_pBox, new CMlAlign());
    for (int k : {40, 41, 42})
        for (int a : {30, 45, 48, 99}) Put(row, new CMlLongArrow(k, a));
    Put(row, new CMlMid(21));
    Put(row, new CMlMid(24));
    auto* ms = Put(row, new CMlMultiScript(1, 2));
    ms->SetLeftTemplateNumber(0, 19);
    ms->SetRightTemplateNumber(0, 15);
    ms->SetRightTemplateNumber(1, 17);
    for (int k = 21; k <= 29; ++k) Put(row, new CMlScript(k));
    for (int s : {0, 1, 2, 7, 10, 99}) Put(row, new CMlTempBox(s));
    for (int s : {21, 22, 36, 37, 30}) Put(row, new CMlThrough(s, -1));
    for (int s : {523, 524, 525, 526}) Put(row, new CMlWide(s));
    Put(row, new CMlSlot(59));
    Put(Put(row, new CMlPhantom()), Var("p"));
    for (int k = 43; k <= 46; ++k)
        for (int v : {15, 23, 42, 69, 80, 0}) Put(row, new CMlUnderOver(k, v));
    for (int v : {15, 16, 79}) Put(row, new CMlUpperLowerHorizontal(3, v));
    for (int mode : {0, 1, 2})
        for (bool content : {false, true})
            for (bool comments : {false, true}) {
                SCOPED_TRACE(mode * 10 + content * 2 + comments);
                Reset();
                Write(Param(mode, content, comments));
                EXPECT_EQ(lastError, 0);
            }
}

} // namespace
