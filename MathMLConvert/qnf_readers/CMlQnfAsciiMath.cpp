/*
 * Writes the reader's tree as AsciiMath or WolframAlpha text; with no tree, both outputs start
 * from an empty text and still report success.
 */
#include "MathMLConvert/qnf_readers/CMlQnfAsciiMath.h"

#include "MathMLConvert/elements/CMlTopEquation.h"

CMlQnfAsciiMath::CMlQnfAsciiMath(const st_export_param_asciimath& param)
    : CMlQnfReaderBase(Kind::AsciiMath, "CMlQnfAsciiMath", param.bCompact), m_stExportParam(param) {}

bool CMlQnfAsciiMath::OutputAsciiMath(std::string& out) {
    const std::string text = m_pTopEquation ? m_pTopEquation->GenerateAsciiMath(m_stExportParam) : std::string();
    // Delimiters go around an empty text too: with iDelimiter 1 and no tree, the result is two
    // backquotes.
    switch (m_stExportParam.iDelimiter) {
    case 1: out = "`" + text + "`"; break;
    case 2: out = "amath " + text + " endamath"; break;
    case 3: out = "amath " + text; break;
    default: out = text; break;
    }
    return true;
}

bool CMlQnfAsciiMath::OutputWolframAlpha(std::string& out) {
    out = m_pTopEquation ? m_pTopEquation->GenerateWolframAlpha(m_stExportParam) : std::string();
    return true;
}
