#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// A horizontal brace, bracket or parenthesis over (template 3) or under
// (template 4) a base, with a label beyond it.
class CMlUpperLowerHorizontal : public CMlTemplate {
public:
    CMlUpperLowerHorizontal(int templateKind, int variableKind);

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateKind;
    int m_iVariableKind;
    CMlBox* m_pBaseBox;
    CMlBox* m_pLabelBox;

private:
    bool IsOver() const;
    // The shape is the brace of the template's side.
    bool IsBrace() const;
    // A shape the format has no form for is written as the template's brace:
    // the warning names the shape.
    void WarnWrittenAsBrace() const;
    std::string TextDetail() const;
    // The spoken name of the shape, as the spoken-text reader knows it;
    // empty for shapes it has none for.
    std::string SpokenShape() const;
};
