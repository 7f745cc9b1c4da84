#include "MathMLConvert/elements/CMlMatrix.h"

#include "MathMLConvert/elements/MlElemUtil.h"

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

std::string CMlMatrix::GenerateQnf(const st_import_param& param) const {
    std::string s = "\\T" + GenerateQnfTemplateAttribute(param) + "(47," + Dec(m_iRows) + "," + Dec(m_iColumns) + "," +
                    Dec(m_iVertAlign) + "," + Dec(m_iHorzAlign) + "){";
    const int rows = Empty() ? 0 : m_iRows;
    const int cols = Empty() ? 0 : m_iColumns;
    // Horizontal rules: every unbroken run of cells with a rule below them.
    for (int r = 0; r + 1 < rows; ++r) {
        int c = 0;
        while (c < cols) {
            if (!m_properties[c][r].lineBelow) {
                ++c;
                continue;
            }
            const int c1 = c;
            while (c + 1 < cols && m_properties[c + 1][r].lineBelow) ++c;
            s += "\\HL(23," + Dec(r) + "," + Dec(c1) + "," + Dec(c) + ")";
            ++c;
        }
    }
    // Vertical rules: every unbroken run of cells with a rule to their right.
    for (int c = 0; c + 1 < cols; ++c) {
        int r = 0;
        while (r < rows) {
            if (!m_properties[c][r].lineRight) {
                ++r;
                continue;
            }
            const int r1 = r;
            while (r + 1 < rows && m_properties[c][r + 1].lineRight) ++r;
            s += "\\VL(22," + Dec(c) + "," + Dec(r1) + "," + Dec(r) + ")";
            ++r;
        }
    }
    const bool macOrder = param.iPlatform == 1 && param.iVersion >= 510;
    for (int c = 0; c < cols; ++c) {
        const st_matrixproperty& top = m_properties[c][0];
        const int a = macOrder ? top.firstAlign : top.secondAlign;
        const int b = macOrder ? top.secondAlign : top.firstAlign;
        s += "\\R(" + Dec(a) + "," + Dec(b) + "){";
        for (int r = 0; r < rows; ++r) s += m_cells[c][r]->GenerateQnf(param);
        s += "}";
    }
    s += "}";
    return s;
}

std::string CMlMatrix::GenerateLatex(const st_export_param_ltx& param) const {
    const int rows = Empty() ? 0 : m_iRows;
    const int cols = Empty() ? 0 : m_iColumns;
    std::string vpos, spec;
    if (rows > 0 && cols > 0) {
        if (m_properties[0][0].secondAlign == 1)
            vpos = "[t]";
        else if (m_properties[0][0].secondAlign == 2)
            vpos = "[b]";
    }
    for (int c = 0; c < cols; ++c) {
        const st_matrixproperty& top = m_properties[c][0];
        spec += top.firstAlign == 0 ? "l" : top.firstAlign == 2 ? "r" : "c";
        if (c + 1 < cols && top.lineRight) spec += "|";
    }
    if (spec.empty()) spec = "c";
    std::string t = "\\begin{array}" + vpos + "{" + spec + "}";
    // A last row that only carries the rule above it is the rule after the row before it.
    const int written = WrittenRows();
    for (int r = 0; r < written; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c) t += "&";
            t += PutLatexParenthesis(m_cells[c][r]->GenerateLatex(param), 1);
        }
        if (r + 1 < rows) {
            t += "\\\\";
            if (m_properties[0][r].lineBelow) t += "\\hline";
        }
    }
    t += "\\end{array}";
    return GenarateLatexAttribute(t, param);
}

std::string CMlMatrix::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const int rows = WrittenRows();
    const int cols = Empty() ? 0 : m_iColumns;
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
