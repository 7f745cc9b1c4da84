/*
 * Wraps a single box and hands the writing to it. MathML and LaTeX add the symbol size or the
 * background colour around the box's output, while QNF writes the template itself only when the
 * box has a background colour.
 */
#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// A full-size slot (template 58) or a slot at symbol size (59).
class CMlSlot : public CMlTemplate {
public:
    explicit CMlSlot(int templateKind);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateKind;
    CMlBox* m_pBox;
};
