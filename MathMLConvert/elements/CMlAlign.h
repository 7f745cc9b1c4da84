/*
 * Declares an element that adds no fields to its base and only overrides the writers, three of
 * which are defined here as empty.
 */
#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// An alignment mark: the point at which the lines of a pile line up.
class CMlAlign : public CMlBase {
public:
    CMlAlign() = default;

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    // AsciiMath, Wolfram Alpha and speech drop the mark without a warning, whereas the LaTeX
    // writer can leave a comment.
    std::string GenerateAsciiMath(const st_export_param_asciimath&) const override { return {}; }
    std::string GenerateWolframAlpha(const st_export_param_asciimath&) const override { return {}; }
    std::string GenerateMathSpeech(const st_export_param_mathspeech&) const override { return {}; }
};
