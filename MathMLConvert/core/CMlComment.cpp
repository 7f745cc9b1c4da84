/*
 * Turns stored text into a LaTeX comment.
 */
#include "MathMLConvert/core/CMlComment.h"

std::string CMlComment::GenerateLatex(const st_export_param_ltx& param) const {
    // TeX skips from % to the line end, so szNewLine comes last.
    return "%" + m_strComment + param.szNewLine;
}
