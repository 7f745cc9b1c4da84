/*
 * Checks the MathML that rows, comments and the formatting helpers of CMlBase write into a
 * CMlXMLDocument. Two small leaves take the place of real elements: one writes a single mi, the
 * other fails. The fixture makes a document with a math root, elements append to that root, and
 * the tests search the text of the whole document, so the output of several writes in one test
 * adds up there.
 */
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlComment.h"
#include "MlTestElements.h"
#include "foundation/CMlXMLDocument.h"

#include <gtest/gtest.h>

namespace {

// A leaf that writes one "mi" under the element its formatting asks for.
class MathLeaf : public CMlBase {
public:
    explicit MathLeaf(std::string text) : CMlBase(ML_TYPE_CHARACTER), m_text(std::move(text)) {}
    bool GenerateMathML(CMlXMLDocument& document, CMlXMLElement& parent, bool bContent, bool,
                        const st_export_param&) const override {
        // The mi goes under the element handed back, not under parent, because the helper may have
        // put an mstyle in between.
        CMlXMLElement target = MakePresentationSementicsStyle(bContent, document, parent);
        CMlXMLElement mi = document.CreateElement("mi");
        mi.AppendChild(document.CreateTextNode(m_text));
        target.AppendChild(mi);
        return true;
    }
    std::string m_text;
};

// Writes nothing and reports failure, to show what a row does when one of its children fails.
class FailingLeaf : public CMlBase {
public:
    bool GenerateMathML(CMlXMLDocument&, CMlXMLElement&, bool, bool, const st_export_param&) const override {
        return false;
    }
};

struct MathMLFixture : ::testing::Test {
    MathMLFixture() {
        // GetRootElement needs the root that CreateByRoot makes, so the order matters. EXPECT is
        // used because the ASSERT macros return from the function and cannot stand in a
        // constructor.
        EXPECT_TRUE(document.CreateByRoot("math", ""));
        math = document.GetRootElement();
        top.SetAttribute(MakeAttribute(2, 1, 12, 4, 0));
    }
    std::string write(const CMlBase& element, bool content = false, bool row = false) {
        EXPECT_TRUE(element.GenerateMathML(document, math, content, row, param));
        return document.GetXML(0);
    }
    CMlXMLDocument document;
    CMlXMLElement math;
    CMlBox top;
    st_export_param param{};
};

TEST_F(MathMLFixture, EmptyRowsWriteAnMspace) {
    CMlBox empty;
    EXPECT_NE(write(empty).find("<mspace/>"), std::string::npos);
}

TEST_F(MathMLFixture, EmptyRowInContentModeWritesSemantics) {
    CMlBox empty;
    const std::string xml = write(empty, true);
    EXPECT_NE(xml.find("<semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"><mspace/>"
                       "</annotation-xml></semantics>"),
              std::string::npos)
        << xml;
}

// The row flag is true in both writes, so the number of children decides. AddChild keeps the
// pointer, so the y added to row later shows up under top.
TEST_F(MathMLFixture, RowsGroupOnlySeveralChildren) {
    auto* row = new CMlBox;
    row->AddChild(new MathLeaf("x"));
    top.AddChild(row);
    std::string xml = write(top, false, true);
    EXPECT_EQ(xml.find("<mrow>"), std::string::npos) << xml;
    row->AddChild(new MathLeaf("y"));
    CMlXMLDocument second;
    ASSERT_TRUE(second.CreateByRoot("math", ""));
    CMlXMLElement root = second.GetRootElement();
    ASSERT_TRUE(top.GenerateMathML(second, root, false, true, param));
    xml = second.GetXML(0);
    EXPECT_NE(xml.find("<mrow><mi>x</mi><mi>y</mi></mrow>"), std::string::npos) << xml;
}

// A changed colour brings an mstyle and a changed face alone does not, although the face is
// written as mathvariant once a size in em calls for the mstyle anyway. A size in percent gives an
// mstyle with no attributes.
TEST_F(MathMLFixture, MstyleCarriesColourAndSizeChangesOnly) {
    auto* coloured = new MathLeaf("c");
    CMlAttribute a = MakeAttribute(2, 1, 12, 4, 0);
    a.m_uiColor = 0x00FF00;
    coloured->SetAttribute(a);
    auto* faceOnly = new MathLeaf("f");
    faceOnly->SetAttribute(MakeAttribute(2, 1, 12, 6, 0));
    auto* sized = new MathLeaf("s");
    CMlAttribute b = MakeAttribute(2, 1, 1.5, 6, 0);
    b.m_strSizeUnit = "em";
    sized->SetAttribute(b);
    auto* percent = new MathLeaf("p");
    CMlAttribute c = MakeAttribute(2, 1, 70, 4, 0);
    c.m_strSizeUnit = "%";
    c.m_uiColor = 0;
    percent->SetAttribute(c);
    top.AddChild(coloured);
    top.AddChild(faceOnly);
    top.AddChild(sized);
    top.AddChild(percent);
    const std::string xml = write(top);
    EXPECT_NE(xml.find("<mstyle mathcolor=\"#00ff00\"><mi>c</mi></mstyle>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<mi>f</mi>"), std::string::npos);
    EXPECT_EQ(xml.find("<mstyle><mi>f"), std::string::npos);
    EXPECT_NE(xml.find("<mstyle mathsize=\"1.5em\" mathvariant=\"bold-italic\"><mi>s</mi>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<mstyle><mi>p</mi></mstyle>"), std::string::npos) << xml;
}

TEST_F(MathMLFixture, AttributeTexts) {
    MathLeaf leaf("x");
    // 10.25 is exact in binary, so rounding the tie to the even digit gives 10.2. An empty unit is
    // written as pt, the colour 0x1000000 as #000000, and faces 1, 0 and -1 as no variant.
    const struct {
        uint32_t color;
        double size;
        const char* unit;
        int32_t face;
        const char* colorText;
        const char* sizeText;
        const char* faceText;
    } cases[] = {
        {0x00FF00, 12, "", 6, "#00ff00", "12.0pt", "bold-italic"},
        {0xABCDEF, 1.5, "em", 2, "#abcdef", "1.5em", "bold"},
        {0, 10.25, "", 4, "#000000", "10.2pt", "italic"},
        {0x1000000, 9, "px", 1, "#000000", "9.0px", ""},
        {0, 9, "", 0, "#000000", "9.0pt", ""},
        {0, 9, "", -1, "#000000", "9.0pt", ""},
    };
    for (const auto& c : cases) {
        CMlAttribute a = MakeAttribute(2, 1, c.size, c.face, 0);
        a.m_uiColor = c.color;
        a.m_strSizeUnit = c.unit;
        leaf.SetAttribute(a);
        EXPECT_EQ(leaf.GetColor(), c.colorText);
        EXPECT_EQ(leaf.GetFontSize(), c.sizeText);
        EXPECT_EQ(leaf.GetFontFace(), c.faceText);
    }
}

TEST_F(MathMLFixture, EntityReferencesCommentsAndFailures) {
    MathLeaf leaf("x");
    leaf.AppendEntityReference("?", document, math);
    leaf.AppendEntityReference("#x3B1", document, math);
    leaf.AppendWarningComment("Not converted", 42, document, math);
    CMlComment comment("unsupported \\XYZ");
    ASSERT_TRUE(comment.GenerateMathML(document, math, false, false, param));
    const std::string xml = document.GetXML(0);
    // "#x3B1" comes out as text with its ampersand escaped, not as a live reference. The leading >
    // and the closing tag pin the order and rule out anything between the four pieces.
    EXPECT_NE(xml.find(">?&amp;#x3B1;<!--Not converted : 42--><!--unsupported \\XYZ--></math>"), std::string::npos)
        << xml;

    // The row stops at the failing child and passes its false on, so the leaf after it is not
    // written.
    CMlBox row;
    row.AddChild(new MathLeaf("a"));
    row.AddChild(new FailingLeaf);
    row.AddChild(new MathLeaf("never"));
    EXPECT_FALSE(row.GenerateMathML(document, math, false, false, param));
    EXPECT_EQ(document.GetXML(0).find("never"), std::string::npos);
}

} // namespace
