#include "MathMLConvert/qnf_readers/CMlQnfMathSpeech.h"

#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/elements/MlNumberRuns.h"

namespace {

// The writers join their words with blanks and close clauses with commas,
// each on its own: the text read aloud has one blank between words, a comma
// (one, however many clauses close there) followed by a blank, and no blank
// at either end.
std::string tidySpokenText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool blank = false, comma = false;
    for (const char c : text) {
        if (c == ' ' || c == ',') {
            blank = true;
            comma = comma || c == ',';
            continue;
        }
        if (!out.empty()) {
            if (comma) out += ',';
            if (blank) out += ' ';
        }
        blank = comma = false;
        out += c;
    }
    return out;
}

} // namespace

CMlQnfMathSpeech::CMlQnfMathSpeech(const st_export_param_mathspeech& param)
    : CMlQnfReaderBase(Kind::Speech, "CMlQnfMathSpeech", param.bCompact), m_stExportParam(param) {}

bool CMlQnfMathSpeech::OutputMathSpeech(std::string& out) {
    if (!m_pTopEquation) {
        out.clear();
        return true;
    }
    // A number is said as one, however its digits are kept.
    mlelem::JoinNumberRuns(*m_pTopEquation);
    out = tidySpokenText(m_pTopEquation->GenerateMathSpeech(m_stExportParam));
    return true;
}
