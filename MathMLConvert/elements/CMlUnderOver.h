#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

#include <string>

// One stretchy shape (line, brace, arrow, hat ...) under or over a base
// (templates 43 to 46).
class CMlUnderOver : public CMlTemplate {
public:
    CMlUnderOver(int templateKind, int variableKind);

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    // A horizontal brace, bracket or parenthesis over (template 46) or
    // under (template 45) its base: the shapes a label goes beyond.
    bool IsHorizontalBracket() const;
    bool IsOver() const;
    // For a bracket or parenthesis, which the text formats write as the
    // brace of its side: the warning, and the LaTeX comment line when
    // comments are on (param given).
    std::string WrittenAsBrace(const st_export_param_ltx* param = nullptr) const;

private:
    std::string BracketDetail() const;

public:
    // "under variable", "over variable" or "under-over variable".
    static std::string GroupDetail(int variableKind);

    int m_iTemplateKind;
    int m_iVariableKind;
    CMlBox* m_pBaseBox;
};
