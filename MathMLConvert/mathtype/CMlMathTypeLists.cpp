// Lines, piles, matrices and the embellishment lists of characters: laid
// out alike in MTEF 5 and MTEF 2/3 once their options are known.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/mathtype/CMlMathType.h"
#include "MathMLConvert/mathtype/MtefNames.h"

using namespace mtef;

namespace {

// Pile alignments of the file to the pile codes of the engine; -1 when unknown.
int PileHorizontal(int h) {
    switch (h) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 5;
    default: return -1;
    }
}

int Vertical(int v) { return v == 0 ? 1 : v == 1 ? 0 : v == 2 ? 2 : -1; }

int MatrixHorizontal(int h) { return h >= 0 && h <= 3 ? h : h == 4 ? 5 : -1; }

} // namespace

int CMlMathType::Read_elements(int depth, const CMlAttribute& attribute, CMlTemplate* container, bool build, bool v3) {
    return v3 ? Read_v3_elements(depth, attribute, container, build)
              : Read_v5_elements(depth, attribute, container, build);
}

int CMlMathType::Read_element(CMlAttribute& listStyle, CMlTemplate* container, bool build, bool v3) {
    return v3 ? Read_v3_element(listStyle, container, build) : Read_v5_element(listStyle, container, build);
}

int CMlMathType::Read_line(CMlAttribute& w, CMlTemplate* container, int options, bool build, bool v3) {
    CMlAttribute l = w;
    if (options & kOptNudge) Read_nudge_position(l);
    // The line's own spacing, two bytes (signed) in both versions; not kept.
    if (options & kOptLineSpace) Read_word();
    if (options & kOptRuler) Read_ruler_field();
    // A null line is a placeholder with no object list; in a pile it is
    // still one of the pile's lines, an empty one.
    if (options & kOptLineNull) {
        if (build && container && container->GetType() == ML_TYPE_MULTI_LINE) {
            CMlTemplate* box = new CMlBox();
            container->AddChild(box);
            box->SetAttribute(l);
        }
        return 1;
    }
    const int entry = m_iDepth;
    EnterList();
    CMlTemplate* box = nullptr;
    if (build) {
        // A line is never a part of the line it stands in: a line read into
        // its own line's row means a record was read with the wrong length
        // and the lines after it are nested wrongly.
        if (container && container == m_pOpenLine) Warn("a line inside a line");
        box = new CMlBox();
        container->AddChild(box);
        box->SetAttribute(l);
    }
    CMlTemplate* const outer = m_pOpenLine;
    m_pOpenLine = box;
    const int read = Read_elements(m_iDepth, l, box, build, v3);
    m_pOpenLine = outer;
    if (read != 1) return -1;
    LeaveList(entry + 1, v3 ? "CMlMathType::Read_v3_line" : "CMlMathType::Read_v5_line");
    return 1;
}

void CMlMathType::KeepStrayRecordsAsLines(CMlTemplate* pile, const CMlAttribute& style) {
    // Only lines make a pile's rows.  Anything else in its list (a record
    // read with the wrong length, a file laid out in a way this reader does
    // not know) becomes a line of its own, kept in its place and said.
    const std::vector<CMlBase*> children = pile->Children();
    bool stray = false;
    for (const CMlBase* child : children) stray = stray || child->GetType() != ML_TYPE_BOX;
    if (!stray) return;
    Warn("a pile holding more than lines");
    pile->RemoveAllChildren();
    CMlTemplate* line = nullptr;
    for (CMlBase* child : children) {
        if (child->GetType() == ML_TYPE_BOX) {
            pile->AddChild(child);
            line = nullptr;
            continue;
        }
        if (!line) {
            line = new CMlBox();
            pile->AddChild(line);
            line->SetAttribute(style);
        }
        line->AddChild(child);
    }
}

int CMlMathType::Read_pile(CMlAttribute& w, CMlTemplate* container, int options, bool build, bool v3) {
    const char* place = v3 ? "CMlMathType::Read_v3_pile" : "CMlMathType::Read_v5_pile";
    CMlAttribute p = w;
    const int entry = m_iDepth;
    EnterList();
    if (options & kOptNudge) Read_nudge_position(p);
    const int h = Read_sbyte();
    const int v = Read_sbyte();
    if (options & kOptRuler) Read_ruler_field();
    CMlMultiLine* pile = nullptr;
    if (build) {
        const int hCode = PileHorizontal(h), vCode = Vertical(v);
        if (hCode < 0 || vCode < 0) return Fail(place);
        pile = new CMlMultiLine(vCode, hCode, 0);
        container->AddChild(pile);
        pile->SetAttribute(p);
    }
    CMlTemplate* const outer = m_pOpenLine;
    m_pOpenLine = nullptr;
    const int read = Read_elements(m_iDepth, p, pile, build, v3);
    m_pOpenLine = outer;
    if (read != 1) return -1;
    if (pile) {
        KeepStrayRecordsAsLines(pile, p);
        pile->SetLinesLater();
    }
    LeaveList(entry + 1, place);
    return 1;
}

int CMlMathType::Read_matrix(CMlAttribute& w, CMlTemplate* container, int options, bool build, bool v3) {
    const char* place = v3 ? "CMlMathType::Read_v3_matrix" : "CMlMathType::Read_v5_matrix";
    CMlAttribute m = w;
    const int entry = m_iDepth;
    EnterList();
    if (options & kOptNudge) Read_nudge_position(m);
    Read_byte(); // vertical alignment of the matrix
    const int hj = Read_sbyte();
    const int vj = Read_sbyte();
    const int rows = Read_sbyte();
    const int columns = Read_sbyte();
    if (rows < 0 || rows > kMaxMatrixSide || columns < 0 || columns > kMaxMatrixSide) {
        // MathType makes no larger matrix: such data is damaged, and said so.
        SetMlError(ML_ERR_MTEF_FORMAT, place,
                   "a matrix has more than " + std::to_string(kMaxMatrixSide) + " rows or columns");
        return -1;
    }
    // Partition lines, two bits each, are not imported.
    Skip(static_cast<size_t>((rows + 4) / 4));
    Skip(static_cast<size_t>((columns + 4) / 4));
    const int vCode = Vertical(vj), hCode = MatrixHorizontal(hj);
    if (vCode < 0 || hCode < 0) return Fail(place);
    CMlMatrix* matrix = nullptr;
    if (build) {
        matrix = new CMlMatrix(rows, columns, vCode, hCode);
        container->AddChild(matrix);
        matrix->SetAttribute(m);
    }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            if (Read_element(m, matrix ? matrix->GetElementBox(i, j) : nullptr, build, v3) != 1) return Fail(place);
    // The END that closes the cells.
    Read_element(m, nullptr, false, v3);
    LeaveList(entry + 1, place);
    return 1;
}

CMlTemplate* CMlMathType::Read_EmbellFromCharOption(const CMlAttribute& style, CMlTemplate* container, bool v3) {
    const char* place = v3 ? "CMlMathType::Read_v3_EmbellFromCharOption" : "CMlMathType::Read_v5_EmbellFromCharOption";
    const size_t start = m_iOffset;
    CMlAttribute w = style;
    // The style records in front of an embellishment; false when the bytes end.
    auto styleRecords = [&]() {
        for (;;) {
            const int r = v3 ? Read_v3_attribute(w) : Read_v5_attribute(w);
            if (r == 2) continue;
            if (r == 1 && !AtEnd()) return true;
            if (r != -1) Fail(place);
            return false;
        }
    };
    auto isEmbell = [v3](int tag) { return (v3 ? (tag & 0x0F) : tag) == kEmbell; };
    // Pass 1: where the embellishments stand.
    std::vector<size_t> positions;
    for (;;) {
        const size_t p = m_iOffset;
        if (!styleRecords()) return nullptr;
        const int tag = Read_byte();
        // An END of an EMBELL record's own, followed by the next record of the list.
        if (!v3 && tag == kEnd && Peek_byte(0) == kEmbell) continue;
        if (!isEmbell(tag)) break;
        // Each embellishment is built around the ones before it, so a list
        // longer than the nesting the reader allows would nest as deep.
        if (positions.size() >= size_t(kMaxDepth)) throw Stop{"CMlMathType nesting depth"};
        positions.push_back(p);
        CMlAttribute fresh;
        const int r =
            v3 ? Read_v3_embell(fresh, nullptr, tag >> 4, false, false) : Read_v5_embell(fresh, nullptr, false, false);
        if (r == -1) return nullptr;
    }
    // Pass 2: the last embellishment outermost, the first around the character.
    CMlTemplate* a = container;
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        m_iOffset = *it;
        if (!styleRecords()) return nullptr;
        const int tag = Read_byte();
        if (!isEmbell(tag)) return nullptr;
        const int n = a->GetNumOfChildren();
        const int r = v3 ? Read_v3_embell(w, a, tag >> 4, true, false) : Read_v5_embell(w, a, true, false);
        if (r == -1) return nullptr;
        if (CMlBase* built = a->GetChild(n))
            a = static_cast<CMlTemplate*>(static_cast<CMlTemplate*>(built)->GetChild(0));
    }
    m_iOffset = start;
    return a;
}
