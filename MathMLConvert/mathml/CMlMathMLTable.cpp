// Tables: a one-column table standing alone under the math element is the
// lines of a multi-line equation (a pile); every other table is a matrix,
// with a second one-column matrix for the labels of labelled rows.
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlTemplateCodes.h"

#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlSpace.h"

#include <algorithm>
#include <cctype>

using namespace mlmathml;

namespace {

constexpr int kHalfEmSpace = 4;
constexpr int kLabelGap = 5; // half-em spaces between the label column and the matrix

const std::string& WordAt(const std::vector<std::string>& words, size_t k) {
    static const std::string empty;
    if (words.empty()) return empty;
    return words[std::min(k, words.size() - 1)];
}

int VerticalCode(const std::string& word) { return word == "top" ? 1 : word == "bottom" ? 2 : 0; }
int HorizontalCode(const std::string& word) { return word == "left" ? 0 : word == "right" ? 2 : 1; }
bool LineFlag(const std::string& word) { return !word.empty() && word != "none"; }

// A length of no size: "0", "0em", "0.0pt" and the like.
bool ZeroLength(const std::string& word) {
    size_t i = 0;
    bool digit = false;
    while (i < word.size() && (word[i] == '0' || word[i] == '.')) digit = digit || word[i++] == '0';
    if (!digit) return false;
    for (; i < word.size(); ++i)
        if (!std::isalpha(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

// A cell that its style leaves without padding at either side (how Temml
// keeps the columns of an aligned equation together).
bool UnpaddedCell(const std::string& style) {
    std::string compact;
    for (const char c : style)
        if (c != ' ') compact += c;
    auto zero = [&compact](const std::string& property) {
        const size_t at = compact.find(property + ":");
        if (at == std::string::npos) return false;
        const size_t from = at + property.size() + 1;
        const size_t end = compact.find(';', from);
        return ZeroLength(compact.substr(from, end == std::string::npos ? std::string::npos : end - from));
    };
    return zero("padding-left") && zero("padding-right");
}

// Whether a one-column table stands alone in the equation (only rows and
// styles around it), so that its rows are the lines of a pile.
bool StandaloneTable(const CMlXMLNode& node) {
    const CMlXMLNode up = node.GetParentNode();
    bool alone = CMlMathML::ElementChildren(up).size() < 2;
    for (CMlXMLNode p = up; alone; p = p.GetParentNode()) {
        if (p.GetNodeType() != CMlXMLNode::kElementNode) return false;
        const std::string name = LocalName(p);
        if (name == "math" || name == "mathml") break;
        alone = name == "mstyle" || name == "mrow" || name == "semantics";
    }
    return alone;
}

} // namespace

// The rows of a table and their cells, the table's alignments and lines,
// and the codes of the whole element.
struct CMlMathML::MTableParts {
    struct Row {
        CMlXMLNode node;
        Elements cells;
        bool labelled;
    };
    std::vector<Row> rows;
    size_t columns = 0;
    bool labelled = false;
    std::vector<std::string> rowAlign, columnAlign, rowLines, columnLines;
    int V = 0;
    int H = 0;
    // No cell, row or table names a column alignment.
    bool noColumnAlign = false;
};

// The lines of an aligned equation: the first column set to the right, the
// next to the left, and no space between the columns (as LaTeX's aligned
// environments are written by KaTeX, Temml, MathJax and this program's own
// export).
bool CMlMathML::AlignedTable(const CMlXMLNode& node, const MTableParts& t) {
    const std::vector<std::string>& columnAlign = t.columnAlign;
    if (t.labelled || t.columns < 2 || WordAt(columnAlign, 0) != "right" || columnAlign.size() < 2 ||
        columnAlign[1] != "left")
        return false;
    const std::vector<std::string> spacing = SeparateAttrValue(Attr(node, "columnspacing"));
    bool zero = !spacing.empty() && std::all_of(spacing.begin(), spacing.end(), ZeroLength);
    if (!zero && spacing.empty()) {
        zero = !t.rows[0].cells.empty();
        for (const CMlXMLNode& cell : t.rows[0].cells) zero = zero && UnpaddedCell(Attr(cell, "style"));
    }
    return zero;
}

// An aligned equation as a pile: each column after the first begins at an
// alignment mark of a pile's line.
bool CMlMathML::ReadAlignedTable(const MTableParts& t, const CMlAttribute& attribute, CMlTemplate* parent) {
    const int R = static_cast<int>(t.rows.size());
    auto* lines = AddElement<CMlMultiLine>(parent, CMlAttribute(), t.V, 0, R);
    for (int k = 0; k < R; ++k) {
        CMlTemplate* line = lines->m_lineBoxes[k];
        for (size_t c = 0; c < t.rows[k].cells.size(); ++c) {
            if (c > 0) AddElement<CMlAlign>(line, CMlAttribute());
            if (!ReadNode(t.rows[k].cells[c], attribute, line, nullptr, nullptr, false)) return false;
        }
    }
    lines->hasAlignMark = true;
    return true;
}

// A pile of one-cell rows.  Lines with alignment marks and no alignment of
// their own are aligned at their marks (the pile holds its horizontal code
// second, as it was made).
bool CMlMathML::ReadPileTable(const MTableParts& t, const CMlAttribute& attribute, CMlTemplate* parent) {
    const int R = static_cast<int>(t.rows.size());
    auto* lines = AddElement<CMlMultiLine>(parent, CMlAttribute(), t.V, t.H, R);
    for (int k = 0; k < R; ++k)
        if (!t.rows[k].cells.empty() &&
            !ReadNode(t.rows[k].cells[0], attribute, lines->m_lineBoxes[k], nullptr, nullptr, false))
            return false;
    for (CMlBox* line : lines->m_lineBoxes)
        for (int i = 0; i < line->GetNumOfChildren(); ++i)
            if (dynamic_cast<CMlAlign*>(line->GetChild(i))) lines->hasAlignMark = true;
    if (lines->hasAlignMark && t.noColumnAlign) lines->m_iSecondAlign = 0;
    return true;
}

// A matrix, with a second one-column matrix for the labels of labelled rows
// at its left or right.  A cell's own alignment comes before its row's and
// its table's.
bool CMlMathML::ReadMatrixTable(const CMlXMLNode& node, const MTableParts& t, const CMlAttribute& attribute,
                                CMlTemplate* parent) {
    const bool labelLeft = Attr(node, "side") == "left";
    const int R = static_cast<int>(t.rows.size());
    const int C = static_cast<int>(t.columns);
    const CMlAttribute& copy = attribute; // the table's own attributes applied
    CMlMatrix* labels = nullptr;
    CMlMatrix* matrix = nullptr;
    const auto addSpaces = [&] {
        for (int i = 0; i < kLabelGap; ++i) AddElement<CMlSpace>(parent, CMlAttribute(), kHalfEmSpace);
    };
    if (t.labelled && labelLeft) {
        labels = AddElement<CMlMatrix>(parent, copy, R, 1, 0, 0);
        addSpaces();
    }
    matrix = AddElement<CMlMatrix>(parent, copy, R, C, t.V, t.H);
    if (t.labelled && !labelLeft) {
        addSpaces();
        labels = AddElement<CMlMatrix>(parent, copy, R, 1, 0, 0);
    }

    for (int k = 0; k < R; ++k) {
        const MTableParts::Row& row = t.rows[k];
        std::vector<std::string> vertical = SeparateAttrValue(Attr(row.node, "rowalign"));
        if (vertical.empty()) vertical = t.rowAlign;
        std::vector<std::string> horizontal = SeparateAttrValue(Attr(row.node, "columnalign"));
        if (horizontal.empty()) horizontal = t.columnAlign;
        const int rowCode = VerticalCode(WordAt(vertical, static_cast<size_t>(k)));
        const bool rowLine = LineFlag(WordAt(t.rowLines, static_cast<size_t>(k)));
        size_t first = 0;
        if (row.labelled && !row.cells.empty()) {
            if (!ReadNode(row.cells[0], copy, labels->GetElementBox(k, 0), nullptr, nullptr, false)) return false;
            labels->SetProperty(k, 0, 0, 0, false, false);
            first = 1;
        }
        for (size_t c = 0; first + c < row.cells.size() && c < t.columns; ++c) {
            const int column = static_cast<int>(c);
            if (!ReadNode(row.cells[first + c], copy, matrix->GetElementBox(k, column), nullptr, nullptr, false))
                return false;
            const CMlXMLNode& cell = row.cells[first + c];
            const std::vector<std::string> cellRow = SeparateAttrValue(Attr(cell, "rowalign"));
            const std::vector<std::string> cellColumn = SeparateAttrValue(Attr(cell, "columnalign"));
            matrix->SetProperty(k, column, cellRow.empty() ? rowCode : VerticalCode(cellRow[0]),
                                HorizontalCode(cellColumn.empty() ? WordAt(horizontal, c) : cellColumn[0]), rowLine,
                                LineFlag(WordAt(t.columnLines, c)));
        }
    }
    return true;
}

bool CMlMathML::ReadMTable(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    MTableParts t;
    t.rowAlign = SeparateAttrValue(Attr(node, "rowalign"));
    t.columnAlign = SeparateAttrValue(Attr(node, "columnalign"));
    t.rowLines = SeparateAttrValue(Attr(node, "rowlines"));
    t.columnLines = SeparateAttrValue(Attr(node, "columnlines"));

    // The rows and their cells; the table is as wide as its widest row.
    std::vector<MTableParts::Row>& rows = t.rows;
    for (const CMlXMLNode& child : ElementChildren(node)) {
        const std::string name = LocalName(child);
        // Anything but a row has no place in a table: left out, and said.
        if (name != "mtr" && name != "mlabeledtr") {
            SetWarning("The Tag is not supported. Ignored.", name);
            continue;
        }
        MTableParts::Row row{child, ElementChildren(child), name == "mlabeledtr"};
        t.labelled = t.labelled || row.labelled;
        rows.push_back(std::move(row));
        if (rows.size() > static_cast<size_t>(kMaxTableRows))
            return FailTableTooLarge(rows.size(), 0, "CMlMathML::ReadMTable");
    }
    for (MTableParts::Row& row : rows) {
        const size_t cells = row.cells.size() - (row.labelled && !row.cells.empty() ? 1 : 0);
        t.columns = std::max(t.columns, cells);
    }
    // Rows that hold their labels alone: the labels are the table's one
    // column, so that none is lost.
    if (t.columns == 0 && t.labelled) {
        for (MTableParts::Row& row : rows) row.labelled = false;
        t.labelled = false;
        t.columns = 1;
    }
    if (rows.empty() || t.columns == 0) return true;
    if (t.columns > static_cast<size_t>(kMaxTableColumns) ||
        rows.size() * t.columns > static_cast<size_t>(kMaxTableCells))
        return FailTableTooLarge(rows.size(), t.columns, "CMlMathML::ReadMTable");

    // The codes of the whole element: of the first cell, else the first row, else the table.
    const CMlXMLNode& firstRow = rows[0].node;
    const CMlXMLNode firstCell =
        rows[0].cells.empty() ? CMlXMLNode() : rows[0].cells[rows[0].labelled && rows[0].cells.size() > 1 ? 1 : 0];
    const auto wholeCode = [&](const char* name, const std::vector<std::string>& table) {
        std::vector<std::string> words = SeparateAttrValue(Attr(firstCell, name));
        if (words.empty()) words = SeparateAttrValue(Attr(firstRow, name));
        return words.empty() ? WordAt(table, 0) : words[0];
    };
    t.V = VerticalCode(wholeCode("rowalign", t.rowAlign));
    t.H = HorizontalCode(wholeCode("columnalign", t.columnAlign));
    t.noColumnAlign = wholeCode("columnalign", t.columnAlign).empty();

    // The table's own attributes (a colour, a size) reach its cells, whichever
    // element the table becomes.
    CMlAttribute own = attribute;
    GetAttribute(node, own);
    if (AlignedTable(node, t)) return ReadAlignedTable(t, own, parent);
    // A pile: several one-cell rows in a table that stands alone in the
    // equation.
    if (rows.size() != 1 && t.columns == 1 && !t.labelled && StandaloneTable(node))
        return ReadPileTable(t, own, parent);
    return ReadMatrixTable(node, t, own, parent);
}
