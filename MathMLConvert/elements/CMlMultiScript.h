#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

#include <vector>

// Sub- and superscripts beside a base: any number of prescript pairs (left)
// and script pairs (right), each of a script template kind 15 to 20.
class CMlMultiScript : public CMlTemplate {
public:
    CMlMultiScript(int nLeft, int nRight);
    ~CMlMultiScript() override;

    void SetLeftTemplateNumber(int i, int kind);
    void SetRightTemplateNumber(int i, int kind);
    CMlBox* GetLeftDownScriptBox(int i);
    CMlBox* GetLeftUpScriptBox(int i);
    CMlBox* GetRightDownScriptBox(int i);
    CMlBox* GetRightUpScriptBox(int i);
    // Sets the kind of script pair i on the left or right side and gives its
    // lower and upper boxes (null past the count).
    void SetScriptPair(bool isLeft, int i, int kind, CMlTemplate*& downBox, CMlTemplate*& upBox);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override { return QnfByAppending(param); }
    void AppendQnf(std::string& out, const st_import_param& param) const override;
    void SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                 const std::string& unit2) override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    // Whether LaTeX text is one operator name ("\\sin", "\\operatorname{cov}").
    static bool IsLatexOperatorWord(const std::string& latex);
    // Whether the next element of the row is a run that starts with a digit.
    bool NumberFollows() const;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    // True for a logarithm with a written base: one right subscript on " log ".
    bool CheckIsWolframAlphaLog(const st_export_param_asciimath& param) const override;

    int m_iLeftCount;
    int m_iRightCount;
    CMlBox* m_pBaseBox;
    std::vector<int> m_vLeftTemplateNumbers;
    std::vector<int> m_vRightTemplateNumbers;
    std::vector<CMlBox*> m_vLeftDownBoxes;
    std::vector<CMlBox*> m_vLeftUpBoxes;
    std::vector<CMlBox*> m_vRightDownBoxes;
    std::vector<CMlBox*> m_vRightUpBoxes;
};
