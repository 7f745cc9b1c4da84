#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

#include <vector>

// A pile: a stack of lines, each a box, with one pair of alignment codes.
class CMlMultiLine : public CMlTemplate {
public:
    CMlMultiLine(int firstAlign, int secondAlign, int lineCount);
    ~CMlMultiLine() override;

    // For readers that add the line boxes themselves: the children become the lines.
    void SetLinesLater();

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;

    int m_iFirstAlign;
    int m_iSecondAlign;
    int m_iLineCount;
    std::vector<CMlBox*> m_lineBoxes;
    // Set when one of the lines holds an alignment mark.
    bool hasAlignMark = false;

private:
    bool AtTop() const { return m_pParent && GetParent()->GetType() == 1; }
    // The LaTeX pieces of a line, cut at the line's own alignment marks.
    std::vector<std::string> LatexPieces(const CMlBox* line, const st_export_param_ltx& param) const;
};
