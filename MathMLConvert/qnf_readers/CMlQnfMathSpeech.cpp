#include "MathMLConvert/qnf_readers/CMlQnfMathSpeech.h"

#include "MathMLConvert/elements/CMlTopEquation.h"

CMlQnfMathSpeech::CMlQnfMathSpeech(const st_export_param_mathspeech& param)
    : CMlQnfReaderBase(Kind::Speech, "CMlQnfMathSpeech", param.bCompact), m_stExportParam(param)
{
}

bool CMlQnfMathSpeech::OutputMathSpeech(std::string& out)
{
    out = m_pTopEquation ? m_pTopEquation->GenerateMathSpeech(m_stExportParam) : std::string();
    return true;
}
