/*
 * Turns the root of an element tree into MathML, QNF, LaTeX, AsciiMath, WolframAlpha or speech
 * text. The text writers walk the children in order and join what they return, while MathML opens
 * one mstyle and lets CMlTemplate fill it. The speech writer also trims the end of the joined
 * sentence.
 */
#include "MathMLConvert/elements/CMlTopEquation.h"

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

CMlTopEquation::CMlTopEquation() { m_iType = ML_TYPE_TOP_EQUATION; }

bool CMlTopEquation::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool, bool,
                                    const st_export_param& param) const {
    CMlXMLElement style = AppendElement(doc, parent, "mstyle");
    if (m_Attribute.m_iFace != 0 && !param.bMinimizeAttr) {
        const std::string ff = GetFontFace();
        if (!ff.empty()) SetAttr(style, "mathvariant", ff);
    }
    if (!param.bMinimizeAttr) SetAttr(style, "mathsize", GetFontSize());
    // Colour is kept even when attributes are minimised, unlike face and size; a value of 0 writes
    // no mathcolor.
    if (m_Attribute.m_uiColor != 0) SetAttr(style, "mathcolor", GetColor());
    return CMlTemplate::GenerateMathML(doc, style, false, false, param);
}

void CMlTopEquation::AppendQnf(std::string& out, const st_import_param& param) const {
    const int n = GetNumOfChildren();
    // The n == 0 test comes first so that an empty root is not asked for its first child. A first
    // child of type 2, or a sole child of type 3, also goes in without the \B{ } wrapper.
    const bool bare = n == 0 || GetChild(0)->GetType() == 2 || (n == 1 && GetChild(0)->GetType() == 3);
    out += "\\CONTENT\n{\n";
    if (!bare) out += "\\B{";
    for (const CMlBase* child : m_vecChildren) child->AppendQnf(out, param);
    if (!bare) out += '}';
    out += "\n}\n";
}

std::string CMlTopEquation::GenerateLatex(const st_export_param_ltx& param) const {
    std::string s;
    for (int i = 0; i < GetNumOfChildren(); ++i) s += GetChild(i)->GenerateLatex(param);
    return s;
}

std::string CMlTopEquation::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    std::string s;
    for (int i = 0; i < GetNumOfChildren(); ++i) s += GetChild(i)->GenerateAsciiMath(param);
    return s;
}

std::string CMlTopEquation::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    std::string s;
    for (int i = 0; i < GetNumOfChildren(); ++i) s += GetChild(i)->GenerateWolframAlpha(param);
    return s;
}

std::string CMlTopEquation::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    std::string s;
    for (int i = 0; i < GetNumOfChildren(); ++i) {
        CMlBase* child = GetChild(i);
        int kind = 0;
        const std::string t = child->GenerateMathSpeechWithKind(param, kind);
        if (t.empty()) continue;
        if (!s.empty()) s += " ";
        s += t;
    }
    if (param.bAllEndClause == 0) {
        while (!s.empty() && s.back() == ',') s.pop_back();
    } else if (param.bLastEndClause == 0) {
        const size_t p = s.rfind("end");
        const std::string sep = GetDash(param);
        // With "-" as separator, "x end-root" gives p = 2, passes the tests and is cut to "x". In
        // "x end-root y" a space follows the clause, so it does not close the sentence and stays.
        if (p != std::string::npos && p >= 2 && s[p - 1] == ' ' && s.size() > p + 4 && s.substr(p + 3, 1) == sep &&
            s.find(' ', p + 4) == std::string::npos) {
            s.resize(p - 1);
        }
    }
    return s;
}
