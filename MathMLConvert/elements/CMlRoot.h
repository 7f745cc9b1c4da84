#pragma once

#include "MathMLConvert/elements/MlElemCore.h"
#include "foundation/EquationKinds.h"

// A radical: square root, root with index, and their mirrored forms.
class CMlRoot : public CMlTemplate {
public:
    explicit CMlRoot(int templateKind);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override { return QnfByAppending(param); }
    void AppendQnf(std::string& out, const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateKind;
    CMlBox* m_pRadicandBox;
    CMlBox* m_pIndexBox;

private:
    bool HasIndex() const { return m_iTemplateKind == EQTEMP_ROOT_OF || m_iTemplateKind == EQTEMP_RROOT_OF; }
};
