#include "MathMLConvert/elements/CMlMultiLine.h"

#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/MlElemUtil.h"

#include <algorithm>

using namespace mlelem;

CMlMultiLine::CMlMultiLine(int firstAlign, int secondAlign, int lineCount)
    : m_iFirstAlign(firstAlign), m_iSecondAlign(secondAlign), m_iLineCount(lineCount < 0 ? 0 : lineCount) {
    m_iType = ML_TYPE_MULTI_LINE;
    for (int i = 0; i < m_iLineCount; ++i) {
        CMlBox* box = new CMlBox();
        AddChild(box);
        m_lineBoxes.push_back(box);
    }
}

CMlMultiLine::~CMlMultiLine() { m_lineBoxes.clear(); }

void CMlMultiLine::SetLinesLater() {
    m_lineBoxes.clear();
    for (int i = 0; i < GetNumOfChildren(); ++i) {
        CMlBase* child = GetChild(i);
        if (child && child->GetType() == 3) m_lineBoxes.push_back(static_cast<CMlBox*>(child));
    }
    m_iLineCount = static_cast<int>(m_lineBoxes.size());
}

bool CMlMultiLine::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                  const st_export_param& param) const {
    CMlXMLElement E = MakePresentationSementics(bContent, doc, parent);
    CMlXMLElement table = AppendElement(doc, E, "mtable");
    for (CMlBox* line : m_lineBoxes) {
        CMlXMLElement tr = AppendElement(doc, table, "mtr");
        CMlXMLElement td = AppendElement(doc, tr, "mtd");
        if (m_iFirstAlign == 0)
            SetAttr(td, "columnalign", "left");
        else if (m_iFirstAlign == 2)
            SetAttr(td, "columnalign", "right");
        else if (m_iFirstAlign == 1 && hasAlignMark)
            SetAttr(td, "columnalign", "center"); // said, so that the marks do not take its place when read back
        if (m_iSecondAlign == 2)
            SetAttr(td, "rowalign", "bottom");
        else if (m_iSecondAlign == 1)
            SetAttr(td, "rowalign", "top");
        // Lines aligned at their marks: each line is one alignment group,
        // its marks the alignment-mark elements inside it.  Renderers that
        // know no alignment groups show the lines as a plain column.
        if (hasAlignMark) AppendElement(doc, td, "maligngroup");
        if (!line->GenerateMathML(doc, td, false, false, param)) return false;
        if (hasAlignMark) AppendElement(doc, td, "maligngroup");
    }
    return true;
}

std::string CMlMultiLine::GenerateQnf(const st_import_param& param) const {
    std::string s = "\\M(" + Dec(m_iSecondAlign) + "," + Dec(m_iFirstAlign) + "){";
    for (CMlBox* line : m_lineBoxes) s += line->GenerateQnf(param);
    return s + "}";
}

std::vector<std::string> CMlMultiLine::LatexPieces(const CMlBox* line, const st_export_param_ltx& param) const {
    // A line that is one row holding the content: look inside it.
    const CMlTemplate* row = line;
    while (row->GetNumOfChildren() == 1 && row->GetChild(0)->GetType() == ML_TYPE_BOX)
        row = static_cast<const CMlTemplate*>(row->GetChild(0));
    std::vector<std::string> pieces(1);
    for (int i = 0; i < row->GetNumOfChildren(); ++i) {
        CMlBase* child = row->GetChild(i);
        if (dynamic_cast<CMlAlign*>(child)) {
            pieces.emplace_back();
            continue;
        }
        pieces.back() += child->GenerateLatex(param);
    }
    for (auto& p : pieces) p = line->GenarateLatexAttribute(p, param);
    return pieces;
}

std::string CMlMultiLine::GenerateLatex(const st_export_param_ltx& param) const {
    const std::string L = LineEnd(param);
    const int m = param.iDialect;
    std::string body;
    size_t columns = 1;
    for (size_t i = 0; i < m_lineBoxes.size(); ++i) {
        CMlBox* line = m_lineBoxes[i];
        if (hasAlignMark) {
            std::vector<std::string> pieces = LatexPieces(line, param);
            const bool empty = pieces.size() == 1 && pieces[0].empty();
            if (!empty) {
                columns = std::max(columns, pieces.size());
                for (size_t j = 0; j < pieces.size(); ++j) {
                    // A mark at the very end leaves nothing after the last "} & ".
                    if (j + 1 == pieces.size() && pieces[j].empty() && j > 0) break;
                    // In an aligned environment the cells after the first
                    // start with an empty group, so that a relation there
                    // keeps its spacing; a braced cell would make it ordinary.
                    if (j > 0 && m != 0)
                        body += "{}" + pieces[j];
                    else
                        body += "{" + pieces[j] + "}";
                    if (j + 1 < pieces.size()) body += " & ";
                }
            }
        } else {
            if (m == 1 && m_iFirstAlign == 2) body += " \\hfill";
            if (m == 2 && m_iFirstAlign == 0) body += "& ";
            body += "{" + line->GenerateLatex(param) + "}";
            if (m == 1 && m_iFirstAlign == 0) body += " \\hfill";
        }
        if (i + 1 < m_lineBoxes.size()) body += "\\\\" + L;
    }
    if (m == 1) {
        const char* env = hasAlignMark ? "aligned" : "gathered";
        return std::string("\\begin{") + env + "}" + L + body + L + "\\end{" + env + "}";
    }
    if (m == 0) {
        const char letter = m_iFirstAlign == 0 ? 'l' : m_iFirstAlign == 2 ? 'r' : 'c';
        return "\\begin{array}{" + std::string(columns, letter) + "}" + L + body + L + "\\end{array}";
    }
    return "\\begin{align}" + L + body + L + "\\end{align}";
}

std::string CMlMultiLine::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    std::string s;
    // Lines of the whole equation are separate formulas between their own
    // delimiters; without delimiters that could close and open again they
    // are the column below, which keeps them apart ("a = b c = d" would be
    // one line with b times c).
    if (AtTop() && (param.iDelimiter == 1 || param.iDelimiter == 2)) {
        std::string sep;
        if (param.iDelimiter == 1)
            sep = "`\n\n`";
        else if (param.iDelimiter == 2)
            sep = "endamath\n\namath";
        for (size_t i = 0; i < m_lineBoxes.size(); ++i) {
            if (i) s += sep;
            s += m_lineBoxes[i]->GenerateAsciiMath(param);
        }
        return s;
    }
    // AsciiMath readers take "{:(a):}" for a parenthesised a: a pile of one
    // line is written as that line, in a group.
    if (m_lineBoxes.size() == 1) return "{:" + m_lineBoxes[0]->GenerateAsciiMath(param) + ":}";
    s = "{:";
    for (size_t i = 0; i < m_lineBoxes.size(); ++i) {
        if (i) s += ",";
        s += "(" + m_lineBoxes[i]->GenerateAsciiMath(param) + ")";
    }
    return s + ":}";
}

std::string CMlMultiLine::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    std::string s;
    for (size_t i = 0; i < m_lineBoxes.size(); ++i) {
        if (i) s += ",";
        s += m_lineBoxes[i]->GenerateWolframAlpha(param);
    }
    return s;
}

std::string CMlMultiLine::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    std::string s;
    if (AtTop()) {
        for (size_t i = 0; i < m_lineBoxes.size(); ++i) {
            // The spoken line break between the lines, and a line feed
            // after it: each line of the equation is a line of the text.
            if (i) s += AddDash("newline", param, 3) + "\n";
            s += m_lineBoxes[i]->GenerateMathSpeech(param);
        }
        return s;
    }
    s = "table " + Dec(m_iLineCount) + " by 1";
    for (size_t i = 0; i < m_lineBoxes.size(); ++i)
        s += " row " + Dec(static_cast<long long>(i) + 1) + " column 1 " + m_lineBoxes[i]->GenerateMathSpeech(param);
    s += param.bAllEndClause == 1 ? AddDash("end table", param, 1) : std::string(",");
    return s;
}
