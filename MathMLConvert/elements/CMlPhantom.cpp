#include "MathMLConvert/elements/CMlPhantom.h"

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

bool CMlPhantom::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                                const st_export_param& param) const {
    CMlXMLElement c = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement ph = AppendElement(doc, c, "mphantom");
    return CMlTemplate::GenerateMathML(doc, ph, bContent, bRow, param);
}

std::string CMlPhantom::GenerateQnf(const st_import_param& param) const { return CMlTemplate::GenerateQnf(param); }

std::string CMlPhantom::GenerateLatex(const st_export_param_ltx& param) const {
    std::string joined;
    for (int i = 0; i < GetNumOfChildren(); ++i) joined += GetChild(i)->GenerateLatex(param);
    return GenarateLatexAttribute("\\phantom" + PutLatexParenthesis(joined, 1), param);
}

std::string CMlPhantom::GenerateAsciiMath(const st_export_param_asciimath&) const { return {}; }

void CMlPhantom::SetPhantomColor(uint32_t color, int32_t colorIndex, bool) {
    CMlTemplate::SetPhantomColor(color, colorIndex, true);
}
