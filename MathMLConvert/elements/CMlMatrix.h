#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

#include <vector>

// Properties of one matrix cell: two alignment codes and two rule flags.
struct st_matrixproperty {
    int32_t firstAlign;
    int32_t secondAlign;
    bool lineBelow;
    bool lineRight;
};

// A matrix: a grid of cell boxes, kept column by column.
class CMlMatrix : public CMlTemplate {
public:
    CMlMatrix(int rows, int columns, int vertAlign, int horzAlign);
    ~CMlMatrix() override;

    // The cell box at (row, column); null outside the grid.
    CMlBox* GetElementBox(int row, int column);
    // Adds an empty last row under a rule: a rule along the table's bottom,
    // as the grid keeps it.  Nothing for a grid without cells.
    void AppendRuleBelow();
    // Replaces the record of one cell; ignored outside the grid.
    void SetProperty(int row, int column, int firstAlign, int secondAlign, bool lineBelow, bool lineRight);

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iRows;
    int m_iColumns;
    int m_iVertAlign;
    int m_iHorzAlign;
    std::vector<std::vector<CMlBox*>> m_cells;
    std::vector<std::vector<st_matrixproperty>> m_properties;

private:
    bool Empty() const { return m_iRows <= 0 || m_iColumns <= 0; }
    // The rows the text formats write: all of them, or all but a last row
    // of empty cells under a rule.  The grid draws rules only between rows,
    // so a rule under a table's last row (LaTeX's "\\ \hline" at the end)
    // is kept as a rule above an empty last row; the formats that can say
    // "a rule under the last row" say that instead of writing the empty row.
    int WrittenRows() const;
    // The QNF of the cells [r0, r1) x [c0, c1).  A document's matrix holds at
    // most 32 rows and 32 columns: a larger grid is written as a matrix whose
    // cells hold the pieces of at most 32 x 32 cells, in their places.
    void AppendQnfGrid(std::string& out, const st_import_param& param, int r0, int r1, int c0, int c1) const;
    // The head of a matrix of rows x columns, up to its opening brace.
    void AppendQnfHead(std::string& out, const st_import_param& param, int rows, int columns) const;
};
