/*
 * Writes content that keeps its room but is not shown. MathML and LaTeX get the children inside a
 * phantom construct, with m_eExtent choosing which directions keep their size. AsciiMath,
 * WolframAlpha and speech get an empty string, and the hidden text goes to WarnPhantomLeftOut.
 */
#include "MathMLConvert/elements/CMlPhantom.h"

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

bool CMlPhantom::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                                const st_export_param& param) const {
    CMlXMLElement c = MakePresentationSementicsStyle(bContent, doc, parent);
    if (m_eExtent != kWhole) {
        // The room kept in one direction only: the other is padded to nothing.
        c = AppendElement(doc, c, "mpadded");
        if (m_eExtent == kVertical) {
            SetAttr(c, "width", "0");
        } else {
            // MathML measures above and below the baseline separately, so both must be zero for
            // the content to take no vertical room.
            SetAttr(c, "height", "0");
            SetAttr(c, "depth", "0");
        }
    }
    CMlXMLElement ph = AppendElement(doc, c, "mphantom");
    return CMlTemplate::GenerateMathML(doc, ph, bContent, bRow, param);
}

std::string CMlPhantom::GenerateQnf(const st_import_param& param) const { return CMlTemplate::GenerateQnf(param); }

std::string CMlPhantom::GenerateLatex(const st_export_param_ltx& param) const {
    std::string joined;
    // Joined first, so that the one command takes all the children as its single argument.
    for (int i = 0; i < GetNumOfChildren(); ++i) joined += GetChild(i)->GenerateLatex(param);
    const char* command = m_eExtent == kVertical ? "\\vphantom" : m_eExtent == kHorizontal ? "\\hphantom" : "\\phantom";
    return GenarateLatexAttribute(command + PutLatexParenthesis(joined, 1), param);
}

std::string CMlPhantom::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    // Written out in full only for the warning; the text itself is not returned.
    std::string hidden = CMlTemplate::GenerateAsciiMath(param);
    WarnPhantomLeftOut(hidden);
    return {};
}

std::string CMlPhantom::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    std::string hidden = CMlTemplate::GenerateWolframAlpha(param);
    WarnPhantomLeftOut(hidden);
    return {};
}

std::string CMlPhantom::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    std::string hidden = CMlTemplate::GenerateMathSpeech(param);
    WarnPhantomLeftOut(hidden);
    return {};
}

void CMlPhantom::SetPhantomColor(uint32_t color, int32_t colorIndex, bool) {
    // The caller's force flag is ignored: the base class gets true even when false was passed.
    CMlTemplate::SetPhantomColor(color, colorIndex, true);
}
