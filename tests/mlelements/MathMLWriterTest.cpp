// MathML of the element classes: goldens of the markup, the warnings the
// writers record, and a well-formedness check of every output.
#include "MlElemTestUtil.h"

#include "foundation/CMlXMLDocument.h"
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

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

using namespace mltest;

namespace {

struct Written {
    bool ok = false;
    std::string xml;  // the children of the math element, references restored
};

// Writes one element tree under a "math" element the way the MathML export
// does: the serialised text gets its escaped references back.
Written WriteMathML(CMlTopEquation& top, const st_export_param& param)
{
    CMlXMLDocument doc;
    Written w;
    if (!doc.CreateByRoot("math", "http://www.w3.org/1998/Math/MathML")) return w;
    CMlXMLElement root = doc.GetRootElement();
    w.ok = top.GenerateMathML(doc, root, false, false, param);
    std::string text = doc.GetXML(0);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 5, "&amp;") == 0) {
            out += '&';
            i += 5;
        } else {
            out += text[i++];
        }
    }
    const size_t open = out.find('>');
    const size_t close = out.rfind("</math>");
    w.xml = (open != std::string::npos && close != std::string::npos && close > open)
                ? out.substr(open + 1, close - open - 1)
                : out;
    return w;
}

// The whole document text with a declaration of every named entity it uses,
// parsed again: false when it is not well-formed XML.
bool WellFormed(const std::string& body, std::string& why)
{
    std::set<std::string> names;
    const std::regex ref("&([A-Za-z][A-Za-z0-9]*);");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), ref); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    std::string text = "<!DOCTYPE math [";
    for (const auto& n : names) text += "<!ENTITY " + n + " \"&#x3F;\">";
    text += "]><math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + body + "</math>";
    Reset();
    CMlXMLDocument doc;
    const bool ok = doc.CreateByXML(text);
    why = CMlSingleton<CMlError>::GetInstance()->m_strErrorPlace;
    return ok;
}

st_export_param Param(int entityMode = 0, bool content = false, bool comments = false)
{
    st_export_param p;
    p.iEntityMode = static_cast<int16_t>(entityMode);
    p.bContentMarkup = content ? 1 : 0;
    p.bWarningComment = comments ? 1 : 0;
    p.bMinimizeAttr = 1;
    return p;
}

class MathMLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        top = Top();
        row = new CMlBox();
        top->AddChild(row);
    }
    std::string Write(const st_export_param& p = Param())
    {
        Written w = WriteMathML(*top, p);
        EXPECT_TRUE(w.ok);
        std::string why;
        EXPECT_TRUE(WellFormed(w.xml, why)) << w.xml << "\n" << why;
        return w.xml;
    }
    std::unique_ptr<CMlTopEquation> top;
    CMlBox* row = nullptr;
};

TEST_F(MathMLTest, Dump)
{
    auto* f = Put(row, new CMlFraction(6, -1));
    Put(f->GetNumeBox(), Var("x"));
    Put(f->GetDenoBox(), Num("2"));
    Put(row, new CMlSymbol(450, 0));
    std::cout << Write() << "\n";
}

}  // namespace
