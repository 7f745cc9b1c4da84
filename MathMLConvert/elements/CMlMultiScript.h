#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

#include <vector>

class CMlUnderOver;

// Sub- and superscripts beside a base: any number of prescript pairs (left)
// and script pairs (right), each of a script template kind 15 to 20.  A
// pair's boxes are made when a reader asks for them or sets a kind that
// writes them: a superscript holds no empty lower box.  A writer meets a
// box that was never made as an empty one.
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

    // The kind of pair i (0 until set) and its boxes as the writers read
    // them: a box never made is an empty one.  i must be below the count.
    int LeftKind(int i) const { return m_vLeft[static_cast<size_t>(i)].kind; }
    int RightKind(int i) const { return m_vRight[static_cast<size_t>(i)].kind; }
    const CMlBox* LeftDown(int i) const { return Written(m_vLeft[static_cast<size_t>(i)].down); }
    const CMlBox* LeftUp(int i) const { return Written(m_vLeft[static_cast<size_t>(i)].up); }
    const CMlBox* RightDown(int i) const { return Written(m_vRight[static_cast<size_t>(i)].down); }
    const CMlBox* RightUp(int i) const { return Written(m_vRight[static_cast<size_t>(i)].up); }

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    void SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                 const std::string& unit2) override;
    // Whether LaTeX text is one operator name ("\\sin", "\\operatorname{cov}").
    static bool IsLatexOperatorWord(const std::string& latex);
    // The horizontal brace, bracket or parenthesis that is the whole base of
    // one script on its own side (a superscript over, a subscript under):
    // the script is the brace's label.  Null otherwise.
    const CMlUnderOver* LabelledBrace() const;
    // Whether the next element of the row is a run that starts with a digit.
    bool NumberFollows() const;
    // The box whose content is a base of several units (a braced group
    // "{AB}^{-1}", a row "<mrow><mi>A</mi><mi>B</mi></mrow>" as a script's
    // base, or a full-size slot holding one): the base box itself, or the
    // box of the slot that is its only child.  Null for a base of one unit
    // (a letter, a number, a function's name, a word, a symbol, a template).
    // Such a base is kept in the document as a full-size slot, which the
    // layout and every reader take as one unit, so that the scripts stand
    // on the whole group.
    const CMlBox* GroupBase() const;
    bool IsScriptedNormBar() const override;
    // A function name with scripts ("log_(10)", "sin^2") applies to what follows.
    bool IsAsciiMathFunction() const override;
    std::string AsciiMathOnBase(const std::string& base, const st_export_param_asciimath& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    // True for a logarithm with a written base: one right subscript on " log ".
    bool CheckIsWolframAlphaLog(const st_export_param_asciimath& param) const override;

    int m_iLeftCount;
    int m_iRightCount;
    CMlBox* m_pBaseBox;

private:
    struct Pair {
        int kind = 0;
        CMlBox* down = nullptr;
        CMlBox* up = nullptr;
    };
    static const CMlBox* Written(const CMlBox* box);
    // The box of the slot, made (and placed among the children in the
    // order base, left pairs, right pairs, each lower before upper) when
    // it is not there yet.
    CMlBox* Made(CMlBox*& slot);
    // Makes the boxes that a pair of the kind writes.
    void MakeWritten(Pair& pair, bool isLeft);

    std::vector<Pair> m_vLeft;
    std::vector<Pair> m_vRight;
};
