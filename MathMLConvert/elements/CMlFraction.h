#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// Every template of the fraction family: vertical, script-sized, diagonal and
// slash fractions, box over box, long division and reverse division.
class CMlFraction : public CMlTemplate {
public:
    CMlFraction(int templateNumber, int variableNumber);

    CMlBox* GetNumeBox() const { return m_pNumeBox; }
    CMlBox* GetDenoBox() const { return m_pDenoBox; }
    void SetTemplateNumber(int kind) { m_iTemplateNumber = kind; }
    // Whether the fraction is all there is inside a fence with both sides.
    bool AloneInFence() const;
    // Whether the fraction is box over box, alone inside a pair of
    // parentheses: the binomial coefficient.
    bool IsBinomial() const;

    // The stretchy shape that the kind draws when none was given.
    static int DefaultShape(int kind);
    // A fraction of two or three bars is written in the text formats as one
    // of one bar, the nearest they have: says so.
    void WarnOneBar() const;
    // A fraction of two or three bars, which MathML, LaTeX and AsciiMath
    // write as the sign = or ≡ with the numerator over it and the
    // denominator under it (the formats have no such fraction): says so.
    bool IsSignWithParts() const;
    void WarnSignWithParts() const;

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    void SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                 const std::string& unit2) override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateNumber;
    int m_iVariableNumber;
    CMlBox* m_pNumeBox;
    CMlBox* m_pDenoBox;

private:
    bool OneBox() const { return m_iTemplateNumber == 13 || m_iTemplateNumber == 54 || m_iTemplateNumber == 60; }
};
