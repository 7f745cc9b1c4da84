#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// A box between a left and a right fence, or with one of them only.
class CMlFence : public CMlTemplate {
public:
    CMlFence(int templateNumber, int leftFence, int rightFence);

    void SetLeftAttribute(const CMlAttribute& attr);
    void SetRightAttribute(const CMlAttribute& attr);

    static std::string GetFenceString(int shape, int entityMode);
    // Appends <mo fence="true" stretchy="true"> holding a fence text as
    // GetFenceString gives it ("(", "&lang;"); empty for a side without one.
    // `form`, when given, is the operator's form attribute.
    static void AppendFenceOperator(CMlXMLDocument& doc, CMlXMLElement& row, const std::string& text, const char* form);
    static std::string GetLatexFenceString(int shape, const st_export_param_ltx& param);
    static std::string GetAsciiMathFenceString(int shape, const st_export_param_asciimath& param);
    static std::string GetWolframAlphaFenceString(int shape, const st_export_param_asciimath& param);
    static std::string GetMathSpeechFenceString(int shape, const st_export_param_mathspeech& param);

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;
    void VisitOwnAttributes(const std::function<void(CMlAttribute&)>& visit) override;

    int m_iTemplateNumber;
    int m_iLeftFence;
    int m_iRightFence;
    CMlBox* m_pBox;
    bool m_bLeftAttribute = false;
    CMlAttribute m_LeftAttribute;
    bool m_bRightAttribute = false;
    CMlAttribute m_RightAttribute;

private:
    bool HasLeft() const { return m_iTemplateNumber == 0 || m_iTemplateNumber == 1; }
    bool HasRight() const { return m_iTemplateNumber == 0 || m_iTemplateNumber == 2; }
};
