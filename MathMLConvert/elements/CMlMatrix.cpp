#include "MathMLConvert/elements/CMlMatrix.h"

#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/MlElemUtil.h"

#include <algorithm>
#include <functional>

using namespace mlelem;

CMlMatrix::CMlMatrix(int rows, int columns, int vertAlign, int horzAlign)
    : m_iRows(rows < 0 ? 0 : rows), m_iColumns(columns < 0 ? 0 : columns), m_iVertAlign(vertAlign),
      m_iHorzAlign(horzAlign) {
    // A grid without rows or without columns holds no cells at all; every
    // writer then writes an empty table.
    const int cols = Empty() ? 0 : m_iColumns;
    const int rws = Empty() ? 0 : m_iRows;
    m_cells.assign(cols, std::vector<CMlBox*>(rws, nullptr));
    m_properties.assign(cols,
                        std::vector<st_matrixproperty>(rws, st_matrixproperty{horzAlign, vertAlign, false, false}));
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rws; ++r) {
            CMlBox* box = new CMlBox();
            AddChild(box);
            m_cells[c][r] = box;
        }
    }
}

CMlMatrix::~CMlMatrix() {
    m_cells.clear();
    m_properties.clear();
}

CMlBox* CMlMatrix::GetElementBox(int row, int column) {
    if (column < 0 || column >= static_cast<int>(m_cells.size())) return nullptr;
    if (row < 0 || row >= static_cast<int>(m_cells[column].size())) return nullptr;
    return m_cells[column][row];
}

void CMlMatrix::AppendRuleBelow() {
    if (Empty()) return;
    for (int c = 0; c < m_iColumns; ++c) {
        CMlBox* box = new CMlBox();
        AddChild(box);
        m_cells[c].push_back(box);
        m_properties[c].back().lineBelow = true;
        const st_matrixproperty& above = m_properties[c].back();
        m_properties[c].push_back(st_matrixproperty{above.firstAlign, above.secondAlign, false, above.lineRight});
    }
    ++m_iRows;
}

void CMlMatrix::SetProperty(int row, int column, int firstAlign, int secondAlign, bool lineBelow, bool lineRight) {
    if (!GetElementBox(row, column)) return;
    m_properties[column][row] = st_matrixproperty{firstAlign, secondAlign, lineBelow, lineRight};
}

namespace {

// A box that holds nothing but boxes that hold nothing.
bool HoldsNothing(const CMlTemplate& box) {
    for (const CMlBase* child : box.Children()) {
        const CMlTemplate* inner = child->AsTemplate();
        if (child->GetType() != ML_TYPE_BOX || !inner || !HoldsNothing(*inner)) return false;
    }
    return true;
}

} // namespace

int CMlMatrix::WrittenRows() const {
    const int rows = Empty() ? 0 : m_iRows;
    if (rows < 2) return rows;
    bool rule = false;
    for (int c = 0; c < m_iColumns; ++c) {
        if (!HoldsNothing(*m_cells[c][rows - 1])) return rows;
        rule = rule || m_properties[c][rows - 2].lineBelow;
    }
    // A table of empty cells keeps its rows: it is a table still to be filled.
    bool filled = false;
    for (int c = 0; c < m_iColumns && !filled; ++c)
        for (int r = 0; r + 1 < rows && !filled; ++r) filled = !HoldsNothing(*m_cells[c][r]);
    return rule && filled ? rows - 1 : rows;
}

bool CMlMatrix::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                               const st_export_param& param) const {
    std::string rowLines, colLines;
    const int rows = WrittenRows();
    // The rule under the last row is a line along the table's bottom.
    const bool ruleBelow = rows < (Empty() ? 0 : m_iRows);
    const int cols = Empty() ? 0 : m_iColumns;
    for (int i = 0; i < (rows > 1 ? rows - 1 : 1); ++i) {
        bool any = false;
        for (int c = 0; c < cols && i < rows; ++c) any = any || m_properties[c][i].lineBelow;
        if (!rowLines.empty()) rowLines += " ";
        rowLines += any ? "solid" : "none";
    }
    for (int j = 0; j < (cols > 1 ? cols - 1 : 1); ++j) {
        bool any = false;
        for (int r = 0; r < rows && j < cols; ++r) any = any || m_properties[j][r].lineRight;
        if (!colLines.empty()) colLines += " ";
        colLines += any ? "solid" : "none";
    }
    CMlXMLElement e = MakePresentationSementics(bContent, doc, parent);
    CMlXMLElement table;
    if (ruleBelow) {
        CMlXMLElement enclose = AppendElement(doc, e, "menclose");
        SetAttr(enclose, "notation", "bottom");
        table = AppendElement(doc, enclose, "mtable");
    } else {
        table = AppendElement(doc, e, "mtable");
    }
    SetAttr(table, "rowlines", rowLines);
    SetAttr(table, "columnlines", colLines);
    for (int r = 0; r < rows; ++r) {
        CMlXMLElement tr = AppendElement(doc, table, "mtr");
        for (int c = 0; c < cols; ++c) {
            CMlXMLElement td = AppendElement(doc, tr, "mtd");
            const st_matrixproperty& p = m_properties[c][r];
            if (p.firstAlign == 0)
                SetAttr(td, "columnalign", "left");
            else if (p.firstAlign == 2)
                SetAttr(td, "columnalign", "right");
            if (p.secondAlign == 2)
                SetAttr(td, "rowalign", "bottom");
            else if (p.secondAlign == 1)
                SetAttr(td, "rowalign", "top");
            if (!m_cells[c][r]->GenerateMathML(doc, td, false, true, param)) return false;
        }
    }
    return true;
}

namespace {

// The most rows, and the most columns, one matrix of a document holds.
constexpr int kMostPerMatrix = 32;

// How many rows (or columns) each piece of a run of n holds when the run is
// cut so that no matrix holds more than kMostPerMatrix pieces: the whole run
// when it fits, else a power of kMostPerMatrix.
int PieceSize(int n) {
    if (n <= kMostPerMatrix) return std::max(n, 1);
    int piece = kMostPerMatrix;
    while ((n + piece - 1) / piece > kMostPerMatrix) piece *= kMostPerMatrix;
    return piece;
}

// The rules of a grid of `rows` x `cols` cells as QNF lines: every unbroken
// run of cells with a rule below (or to the right of) them.
void AppendRules(std::string& s, int rows, int cols, const std::function<bool(int, int)>& below,
                 const std::function<bool(int, int)>& right) {
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < cols;) {
            if (!below(r, c)) {
                ++c;
                continue;
            }
            const int c1 = c;
            while (c + 1 < cols && below(r, c + 1)) ++c;
            s += "\\HL(23," + Dec(r) + "," + Dec(c1) + "," + Dec(c) + ")";
            ++c;
        }
    }
    for (int c = 0; c + 1 < cols; ++c) {
        for (int r = 0; r < rows;) {
            if (!right(r, c)) {
                ++r;
                continue;
            }
            const int r1 = r;
            while (r + 1 < rows && right(r + 1, c)) ++r;
            s += "\\VL(22," + Dec(c) + "," + Dec(r1) + "," + Dec(r) + ")";
            ++r;
        }
    }
}

} // namespace

void CMlMatrix::AppendQnfHead(std::string& out, const st_import_param& param, int rows, int columns) const {
    out += "\\T";
    AppendQnfTemplateAttribute(out, param);
    out += "(47,";
    AppendDec(out, rows);
    out += ',';
    AppendDec(out, columns);
    out += ',';
    AppendDec(out, m_iVertAlign);
    out += ',';
    AppendDec(out, m_iHorzAlign);
    out += "){";
}

void CMlMatrix::AppendQnf(std::string& out, const st_import_param& param) const {
    // A grid without cells keeps the counts it was given (no reader takes
    // it as a matrix).
    if (Empty()) {
        AppendQnfHead(out, param, m_iRows, m_iColumns);
        out += '}';
        return;
    }
    const int rows = m_iRows;
    const int cols = m_iColumns;
    if (rows > kMostPerMatrix || cols > kMostPerMatrix)
        SetWarning("A matrix holds at most 32 rows and 32 columns: the table was written as matrices of 32 inside a "
                   "matrix",
                   Dec(rows) + " rows, " + Dec(cols) + " columns");
    AppendQnfGrid(out, param, 0, rows, 0, cols);
}

void CMlMatrix::AppendQnfGrid(std::string& out, const st_import_param& param, int r0, int r1, int c0, int c1) const {
    const int rows = r1 - r0;
    const int cols = c1 - c0;
    const bool macOrder = param.iPlatform == 1 && param.iVersion >= 510;
    auto column = [&](const st_matrixproperty& top) {
        out += "\\R(";
        AppendDec(out, macOrder ? top.firstAlign : top.secondAlign);
        out += ',';
        AppendDec(out, macOrder ? top.secondAlign : top.firstAlign);
        out += "){";
    };
    if (rows <= kMostPerMatrix && cols <= kMostPerMatrix) {
        AppendQnfHead(out, param, rows, cols);
        AppendRules(
            out, rows, cols, [&](int r, int c) { return m_properties[c0 + c][r0 + r].lineBelow; },
            [&](int r, int c) { return m_properties[c0 + c][r0 + r].lineRight; });
        for (int c = c0; c < c1; ++c) {
            column(m_properties[c][0]);
            for (int r = r0; r < r1; ++r) m_cells[c][r]->AppendQnf(out, param);
            out += '}';
        }
        out += '}';
        return;
    }
    // Too many rows or columns for one matrix: a matrix of pieces, each a
    // matrix of at most kMostPerMatrix rows and columns (or again a matrix
    // of pieces), in the places the cells stood.  A rule between two pieces
    // is a rule between the cells of the outer matrix that hold them.
    const int pr = PieceSize(rows), pc = PieceSize(cols);
    const int outerRows = (rows + pr - 1) / pr, outerCols = (cols + pc - 1) / pc;
    auto rowEnd = [&](int i) { return std::min(r1, r0 + (i + 1) * pr); };
    auto colEnd = [&](int j) { return std::min(c1, c0 + (j + 1) * pc); };
    AppendQnfHead(out, param, outerRows, outerCols);
    AppendRules(
        out, outerRows, outerCols,
        [&](int i, int j) {
            for (int c = c0 + j * pc; c < colEnd(j); ++c)
                if (m_properties[c][rowEnd(i) - 1].lineBelow) return true;
            return false;
        },
        [&](int i, int j) {
            for (int r = r0 + i * pr; r < rowEnd(i); ++r)
                if (m_properties[colEnd(j) - 1][r].lineRight) return true;
            return false;
        });
    const st_matrixproperty whole{m_iHorzAlign, m_iVertAlign, false, false};
    for (int j = 0; j < outerCols; ++j) {
        column(whole);
        for (int i = 0; i < outerRows; ++i) {
            out += "\\B{";
            AppendQnfGrid(out, param, r0 + i * pr, rowEnd(i), c0 + j * pc, colEnd(j));
            out += '}';
        }
        out += '}';
    }
    out += '}';
}

std::string CMlMatrix::GenerateLatex(const st_export_param_ltx& param) const {
    const int rows = Empty() ? 0 : m_iRows;
    const int cols = Empty() ? 0 : m_iColumns;
    std::string vpos, spec;
    if (rows > 0 && cols > 0) {
        const int vert = m_properties[0][0].secondAlign;
        // The web's readers refuse an array's position (KaTeX): the formula
        // for them sets the array on its axis.
        if ((vert == 1 || vert == 2) && param.bWebReaders != 0)
            SetWarning("A matrix set by its top or bottom row was written centred, the nearest the web's readers take",
                       "matrix alignment");
        else if (vert == 1)
            vpos = "[t]";
        else if (vert == 2)
            vpos = "[b]";
    }
    // A rule over part of a row or column is written across the whole table
    // (an array's vertical rule runs its whole height, and the web's readers
    // take no \cline), as MathML writes it.
    bool partRule = false;
    // A last row that only carries the rule above it is the rule after the row before it.
    const int written = WrittenRows();
    for (int c = 0; c < cols; ++c) {
        const st_matrixproperty& top = m_properties[c][0];
        spec += top.firstAlign == 0 ? "l" : top.firstAlign == 2 ? "r" : "c";
        if (c + 1 < cols) {
            int ruled = 0;
            for (int r = 0; r < written; ++r) ruled += m_properties[c][r].lineRight ? 1 : 0;
            if (ruled > 0) spec += "|";
            partRule = partRule || (ruled > 0 && ruled < written);
        }
    }
    if (spec.empty()) spec = "c";
    std::string t = "\\begin{array}" + vpos + "{" + spec + "}";
    for (int r = 0; r < written; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c) t += "&";
            t += PutLatexParenthesis(m_cells[c][r]->GenerateLatex(param), 1);
        }
        if (r + 1 < rows) {
            t += "\\\\";
            int ruled = 0;
            for (int c = 0; c < cols; ++c) ruled += m_properties[c][r].lineBelow ? 1 : 0;
            if (ruled > 0) t += "\\hline";
            partRule = partRule || (ruled > 0 && ruled < cols);
        }
    }
    if (partRule)
        SetWarning("A rule over part of a row or column was written across the whole table, the nearest the format has",
                   "matrix rule");
    t += "\\end{array}";
    return GenarateLatexAttribute(t, param);
}

std::string CMlMatrix::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const int rows = WrittenRows();
    const int cols = Empty() ? 0 : m_iColumns;
    // AsciiMath readers take "{:(a):}" for a parenthesised a: a table of one
    // cell is written as its cell, in a group.
    if (rows == 1 && cols == 1) {
        const std::string cell = m_cells[0][0]->GenerateAsciiMath(param);
        mlelem::WarnWrittenPlainly("table of one cell");
        return "{:" + cell + ":}";
    }
    std::string t = "{:";
    for (int r = 0; r < rows; ++r) {
        if (r) t += ",";
        t += "(";
        for (int c = 0; c < cols; ++c) {
            if (c) t += ",";
            // A comma of a cell's own would start a new column: such a
            // cell is one group.
            const std::string cell = m_cells[c][r]->GenerateAsciiMath(param);
            t += cell.find(',') == std::string::npos ? cell : "{:" + cell + ":}";
        }
        t += ")";
    }
    return t + ":}";
}

std::string CMlMatrix::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const int rows = WrittenRows();
    const int cols = Empty() ? 0 : m_iColumns;
    std::string t = "{";
    for (int r = 0; r < rows; ++r) {
        if (r) t += ",";
        t += "{";
        for (int c = 0; c < cols; ++c) {
            if (c) t += ",";
            t += m_cells[c][r]->GenerateWolframAlpha(param);
        }
        t += "}";
    }
    return t + "}";
}

std::string CMlMatrix::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const int rows = WrittenRows();
    const int cols = Empty() ? 0 : m_iColumns;
    std::string t = "table " + Dec(rows) + " by " + Dec(cols);
    for (int r = 0; r < rows; ++r) {
        t += " row " + Dec(r + 1);
        for (int c = 0; c < cols; ++c) t += " column " + Dec(c + 1) + " " + m_cells[c][r]->GenerateMathSpeech(param);
    }
    t += param.bAllEndClause == 1 ? AddDash("end table", param, 1) : std::string(",");
    return t;
}

void CMlMatrix::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}
