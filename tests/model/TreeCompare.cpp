/*
 * Walks two equation trees in step and reports the first difference as a line of text, or counts
 * the nodes of one tree. tree_diff checks a node's own fields, then what its type adds, then its
 * child list, calling itself on each subtree with a longer path. An empty string means no
 * difference; the first non-empty one is handed straight up through the callers, so nothing after
 * it is looked at.
 */
#include "TreeCompare.h"

#include <sstream>

#include "model/FoundationGlue.h"

namespace {
// Masked out of the flags on both sides, so trees that differ only in these bits count as equal.
constexpr uint32_t kIgnoredFlags = EQF_LAYOUT_STATE;

// Both values must deduce to the same T. Path "root/0", name "type" and the values 1 and 2 give
// "root/0.type: 1 != 2".
template <class T>
std::string field(const std::string& path, const char* name, T a, T b) {
    if (a == b) return {};
    std::ostringstream s;
    s << path << "." << name << ": " << a << " != " << b;
    return s.str();
}
} // namespace

// Returns from the enclosing function at a difference, and needs a variable called path in scope
// there. The do/while makes it one statement, so it can stand under an if without braces.
#define QN_CMP(name, expr_a, expr_b)                                                                                   \
    do {                                                                                                               \
        std::string d = field(path, name, (expr_a), (expr_b));                                                         \
        if (!d.empty()) return d;                                                                                      \
    } while (0)

std::string tree_diff(CEq* a, CEq* b, const std::string& path) {
    // Two nulls are equal. The list loops below pass null for the shorter list, so a difference in
    // length is reported here.
    if (!a || !b) return (a == b) ? std::string() : path + ": one side missing";
    QN_CMP("type", a->m_Type, b->m_Type);
    QN_CMP("subtype", a->m_SubType, b->m_SubType);
    QN_CMP("code", a->m_Code, b->m_Code);
    QN_CMP("style", a->m_Style, b->m_Style);
    QN_CMP("size", a->m_Size, b->m_Size);
    QN_CMP("relation", a->m_Relation, b->m_Relation);
    QN_CMP("color", a->m_Color, b->m_Color);
    QN_CMP("bkcolor", a->m_BkColor, b->m_BkColor);
    QN_CMP("flags", a->m_Flags & ~kIgnoredFlags, b->m_Flags & ~kIgnoredFlags);
    QN_CMP("nudgeX", a->m_NudgeX, b->m_NudgeX);
    QN_CMP("nudgeY", a->m_NudgeY, b->m_NudgeY);
    if (a->m_Flags & EQF_FONT) QN_CMP("font", qn_model::font_name(a->m_CharInfo), qn_model::font_name(b->m_CharInfo));
    if (a->m_Flags & EQF_FACE) QN_CMP("face", qn_model::font_face(a->m_CharInfo), qn_model::font_face(b->m_CharInfo));
    if (a->m_Flags & EQF_POINT)
        QN_CMP("points", qn_model::font_size(a->m_CharInfo), qn_model::font_size(b->m_CharInfo));
    // The types are equal by now, so the case chosen for a fits b too; the same goes for the
    // subtype tested for the matrix.
    switch (a->m_Type) {
    case EQ_BOX:
        QN_CMP("lsAboveKind", int(qn_model::unit_kind(a->LineSpaceAbove())),
               int(qn_model::unit_kind(b->LineSpaceAbove())));
        QN_CMP("lsAbove", qn_model::unit_value(a->LineSpaceAbove()), qn_model::unit_value(b->LineSpaceAbove()));
        QN_CMP("lsBelow", qn_model::unit_value(a->LineSpaceBelow()), qn_model::unit_value(b->LineSpaceBelow()));
        break;
    case EQ_MULTIBOX:
    case EQ_ROWBOX:
        QN_CMP("alignH", a->m_AlignH, b->m_AlignH);
        QN_CMP("alignV", a->m_AlignV, b->m_AlignV);
        break;
    case EQ_TEMPLATE:
        QN_CMP("tempAlign", a->m_TempAlign, b->m_TempAlign);
        QN_CMP("tempParam", a->m_TempParam, b->m_TempParam);
        if (a->m_SubType == EQTEMP_MATRIX) {
            MATRIX_INFO* ma = a->GetMatrixInfo();
            MATRIX_INFO* mb = b->GetMatrixInfo();
            QN_CMP("rows", ma->m_Rows, mb->m_Rows);
            QN_CMP("columns", ma->m_Columns, mb->m_Columns);
            QN_CMP("mAlignV", ma->m_AlignV, mb->m_AlignV);
            QN_CMP("mAlignH", ma->m_AlignH, mb->m_AlignH);
            QN_CMP("equalWidth", int(ma->m_EqualWidth), int(mb->m_EqualWidth));
            QN_CMP("option2", int(ma->m_Option2), int(mb->m_Option2));
            // Every slot is compared, not just those within m_Rows and m_Columns.
            for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
                const MATRIX_LINE* la[2] = {&ma->m_RowLine[i], &ma->m_ColLine[i]};
                const MATRIX_LINE* lb[2] = {&mb->m_RowLine[i], &mb->m_ColLine[i]};
                for (int k = 0; k < 2; ++k) {
                    std::string p = path + (k ? ".col" : ".row") + std::to_string(i);
                    std::string d = tree_diff(la[k]->m_Line, lb[k]->m_Line, p);
                    if (!d.empty()) return d;
                    // An empty diff means both lines are null or both are set, so testing one side
                    // is enough.
                    if (la[k]->m_Line) {
                        QN_CMP("from", la[k]->m_From, lb[k]->m_From);
                        QN_CMP("to", la[k]->m_To, lb[k]->m_To);
                    }
                }
            }
        }
        break;
    case EQ_CHAR: {
        CEq* x = a->GetAccentInfo().m_First;
        CEq* y = b->GetAccentInfo().m_First;
        int i = 0;
        // Runs to the end of the longer list. With two accents against three, step 2 reports
        // ".accent2: one side missing".
        for (; x || y; x = x ? x->m_NextAccent : nullptr, y = y ? y->m_NextAccent : nullptr, ++i) {
            std::string d = tree_diff(x, y, path + ".accent" + std::to_string(i));
            if (!d.empty()) return d;
        }
        break;
    }
    case EQ_ACCENT: QN_CMP("accent", a->m_Accent, b->m_Accent); break;
    case EQ_VARIABLE: QN_CMP("shapeStyle", a->m_ShapeStyle, b->m_ShapeStyle); break;
    case EQ_LARGE_SYMBOL: QN_CMP("count", a->m_Count, b->m_Count); break;
    case EQ_INTEGRAL: QN_CMP("intCount", a->m_IntCount, b->m_IntCount); break;
    case EQ_VPHANTOM:
    case EQ_HPHANTOM: {
        std::string d = tree_diff(a->m_Phantom, b->m_Phantom, path + ".phantom");
        if (!d.empty()) return d;
        break;
    }
    default: break;
    }
    // Siblings are walked here and not in the call for each child, so the m_Next of the two
    // starting nodes is never followed. "root/0/2" is the third child of the root's first child.
    CEq* x = a->m_Child;
    CEq* y = b->m_Child;
    for (int i = 0; x || y; ++i) {
        std::string d = tree_diff(x, y, path + "/" + std::to_string(i));
        if (!d.empty()) return d;
        x = x ? x->m_Next : nullptr;
        y = y ? y->m_Next : nullptr;
    }
    return {};
}

// A node counts itself and then its subtrees: a box with two characters, one of them carrying an
// accent, gives 1 + 2 + 1 = 4.
long tree_count(CEq* n) {
    if (!n) return 0;
    long c = 1;
    for (CEq* k = n->m_Child; k; k = k->m_Next) c += tree_count(k);
    if (n->m_Type == EQ_CHAR)
        for (CEq* a = n->GetAccentInfo().m_First; a; a = a->m_NextAccent) ++c;
    if (n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM) c += tree_count(n->m_Phantom);
    // Each line that is set adds one, so two row lines and one column line add 3. Like accents,
    // lines are not descended into, while phantom contents are counted in full.
    if (n->m_Type == EQ_TEMPLATE && n->HasMatrixInfo()) {
        MATRIX_INFO* mi = n->GetMatrixInfo();
        for (int i = 0; i < EQ_MATRIX_MAX; ++i)
            c += (mi->m_RowLine[i].m_Line != nullptr) + (mi->m_ColLine[i].m_Line != nullptr);
    }
    return c;
}
