/*
 * Turns the caret or selection of a CEqEdit into the nodes that commands act on. A TemplateList
 * value picks a table of template kinds, and FindAround passes that table to
 * CEqn::eq_find_template, which returns the template around a start node; the fence and
 * large-symbol lookups build on that search. The typed TeX functions do not search parents: they
 * walk sibling links over characters and spaces. Only SelectTypedTeX writes to the editor, the
 * other functions just read it and the equation tree.
 */
#include "document/FrameHelpers.h"

#include "editor/CEqEdit.h"
#include "model/CEqn.h"

#include <iterator>

namespace {

const EQTEMP kVerticalFences[] = {EQTEMP_LEFT_RIGHT, EQTEMP_LEFT, EQTEMP_RIGHT, EQTEMP_MID};
// The same kinds as kVerticalFences without EQTEMP_MID, so a middle fence is found for alignment
// but not for a type change.
const EQTEMP kTypeChangeFences[] = {EQTEMP_LEFT_RIGHT, EQTEMP_LEFT, EQTEMP_RIGHT};
const EQTEMP kHorizontalFences[] = {EQTEMP_OVER, EQTEMP_UNDER, EQTEMP_UPPER_HORIZONTAL, EQTEMP_LOWER_HORIZONTAL};
const EQTEMP kScriptBoxes[] = {EQTEMP_SUB_SUPER,   EQTEMP_SUB,  EQTEMP_SUPER,
                               EQTEMP_LSUB_LSUPER, EQTEMP_LSUB, EQTEMP_LSUPER};
const EQTEMP kRootLike[] = {EQTEMP_VERTICAL_FRACTION,
                            EQTEMP_SCRIPT_VERTICAL_FRACTION,
                            EQTEMP_DIAGONAL_FRACTION,
                            EQTEMP_SCRIPT_DIAGONAL_FRACTION,
                            EQTEMP_SLASH_FRACTION,
                            EQTEMP_SQRT,
                            EQTEMP_ROOT_OF,
                            EQTEMP_DIVISION,
                            EQTEMP_DIVISION_QUOTIENT,
                            EQTEMP_UNDER,
                            EQTEMP_OVER,
                            EQTEMP_UNDERARROW,
                            EQTEMP_OVERARROW,
                            EQTEMP_RDIVISION,
                            EQTEMP_RDIVISION_QUOTIENT,
                            EQTEMP_ANGLE_DIVISION,
                            EQTEMP_UPPER_HORIZONTAL,
                            EQTEMP_LOWER_HORIZONTAL,
                            EQTEMP_BOX,
                            EQTEMP_RSQRT,
                            EQTEMP_RROOT_OF};
static_assert(std::size(kRootLike) == 21);
// These raw subtype numbers also open kLargeSymbols, and the first five are kIntegrals. A change
// to the range has to be made in each of these tables.
const EQTEMP kLargeOperators[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
const EQTEMP kMatrix[] = {EQTEMP_MATRIX};
// Holds the vertical and horizontal fence kinds as well as the operators, so a search with this
// table stops at a fence when that is the nearest match.
const EQTEMP kLargeSymbols[] = {30,
                                31,
                                32,
                                33,
                                34,
                                35,
                                36,
                                37,
                                38,
                                39,
                                EQTEMP_UPPER_HORIZONTAL,
                                EQTEMP_LOWER_HORIZONTAL,
                                EQTEMP_OVER,
                                EQTEMP_UNDER,
                                EQTEMP_WIDE,
                                EQTEMP_VERTICAL_FRACTION,
                                EQTEMP_SCRIPT_VERTICAL_FRACTION,
                                EQTEMP_DIAGONAL_FRACTION,
                                EQTEMP_SCRIPT_DIAGONAL_FRACTION,
                                EQTEMP_SLASH_FRACTION,
                                EQTEMP_DIVISION,
                                EQTEMP_DIVISION_QUOTIENT,
                                EQTEMP_NEGATE,
                                EQTEMP_RDIVISION,
                                EQTEMP_RDIVISION_QUOTIENT,
                                EQTEMP_ANGLE_DIVISION,
                                EQTEMP_BOX,
                                EQTEMP_LEFT_RIGHT,
                                EQTEMP_LEFT,
                                EQTEMP_RIGHT,
                                EQTEMP_MID,
                                EQTEMP_SQRT,
                                EQTEMP_ROOT_OF,
                                EQTEMP_RSQRT,
                                EQTEMP_RROOT_OF};
static_assert(std::size(kLargeSymbols) == 35);
// Within 30 to 39 this table leaves out 30 and 35.
const EQTEMP kLimitTemplates[] = {24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 36, 37, 38, 39};
const EQTEMP kIntegrals[] = {30, 31, 32, 33, 34};

// Borrows one of the constant tables above. They have static lifetime, so the pointer stays valid
// and nothing is freed.
struct ListRef {
    const EQTEMP* kinds;
    unsigned count;
};

// Takes the length from the array type, so the count follows the table when entries are added or
// removed.
template <std::size_t N>
ListRef ref(const EQTEMP (&a)[N]) {
    return {a, unsigned(N)};
}

ListRef listOf(TemplateList l) {
    switch (l) {
    case TemplateList::VerticalFences: return ref(kVerticalFences);
    case TemplateList::TypeChangeFences: return ref(kTypeChangeFences);
    case TemplateList::HorizontalFences: return ref(kHorizontalFences);
    case TemplateList::ScriptBoxes: return ref(kScriptBoxes);
    case TemplateList::RootLike: return ref(kRootLike);
    case TemplateList::LargeOperators: return ref(kLargeOperators);
    case TemplateList::Matrix: return ref(kMatrix);
    case TemplateList::LargeSymbols: return ref(kLargeSymbols);
    case TemplateList::LimitTemplates: return ref(kLimitTemplates);
    case TemplateList::Integrals: return ref(kIntegrals);
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new TemplateList value has no case.
    return {nullptr, 0};
}

CEq* caretStart(const CEqEdit& e) { return e.ed_template_search_start(); }

// False for null, which lets the sibling walks below use it as their end test.
bool isCharOrSpace(const CEq* n) { return n && (n->m_Type == EQ_CHAR || n->m_Type == EQ_SPACE); }
// The cast through uint8_t keeps a negative char from being sign-extended: a signed -23 compares
// as 233, not as a huge 32-bit code.
bool isPlainChar(const CEq* n, char c) {
    return n && n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH && n->m_Code == std::uint32_t(std::uint8_t(c));
}
bool isTeXStart(const CEq* n) {
    return isPlainChar(n, '\\') || isPlainChar(n, '{') || isPlainChar(n, '$') || isPlainChar(n, '^') ||
           isPlainChar(n, '_');
}

} // namespace

// With a null start the result is null and *depth is not written, so a caller that reads the depth
// should initialise it or first check that a template was found.
CEq* FindAround(CEq* start, TemplateList list, unsigned* depth) {
    ListRef r = listOf(list);
    return start ? CEqn::eq_find_template(start, r.kinds, r.count, depth) : nullptr;
}

CEq* FindAroundCaret(const CEqEdit& e, TemplateList list, unsigned* depth) {
    return FindAround(caretStart(e), list, depth);
}

CEq* NearestFence(const CEqEdit& e) {
    unsigned dv = 0, dh = 0;
    CEq* v = FindAroundCaret(e, TemplateList::VerticalFences, &dv);
    CEq* h = FindAroundCaret(e, TemplateList::HorizontalFences, &dh);
    // The depths are compared only when both searches succeeded. With dv 2 and dh 1 the horizontal
    // fence wins; with 2 and 2 the vertical one does.
    if (v && h) return dh < dv ? h : v;
    return v ? v : h;
}

// Needs a non-null fence. Alignments 0 to 5 form a cycle: 0 gives 1, 4 gives 5, and 5 wraps to 0.
int NextFenceAlignment(const CEq* fence) {
    int a = int(fence->m_TempAlign);
    if (a >= 0 && a <= 4) return a + 1;
    if (a == 5) return 0;
    // Any other value: 3 for a fence of vertical lines (or none), else 0.
    const CEq* first =
        fence->m_SubType == EQTEMP_MID ? (fence->m_Child ? fence->m_Child->m_Next : nullptr) : fence->m_Child;
    bool lines = !first || (first->m_Type == EQ_VARIABLE &&
                            (first->m_SubType == EQV_VLINE || first->m_SubType == EQV_VDOUBLE_LINE ||
                             first->m_SubType == EQV_VTRIPLE_LINE));
    return lines ? 3 : 0;
}

// Without a selection the search starts at the caret. With one it starts at the end that has the
// higher index, or at the current box when there is no current node. Null comes back for a null
// editor, a null start or no match.
CEq* GetLargeSymbolFromCurLoc(const CEqEdit* e) {
    if (!e) return nullptr;
    CEq* start;
    if (!e->m_Blocking) {
        start = caretStart(*e);
    } else if (!e->m_CurrentNode) {
        start = e->m_CurrentBox;
    } else {
        bool endLater = e->m_BlockStartIndex < e->m_BlockEndIndex;
        start = endLater ? e->m_BlockEndNode : e->m_BlockStartNode;
    }
    return FindAround(start, TemplateList::LargeSymbols);
}

std::vector<CEq*> LargeSymbolNodes(CEq* t) {
    std::vector<CEq*> out;
    if (!t || t->m_Type != EQ_TEMPLATE) return out;
    // Counts children from 0, so slot(1) is the second child; the result is null when the template
    // has fewer children.
    auto slot = [t](unsigned i) {
        CEq* c = t->m_Child;
        for (unsigned k = 0; c && k < i; ++k) c = c->m_Next;
        return c;
    };
    switch (t->m_SubType) {
    case EQTEMP_LEFT_RIGHT:
        // Both nodes are needed: if either is missing the list stays empty, so a caller gets two
        // nodes or none for this kind.
        if (slot(1) && slot(2)) out = {slot(1), slot(2)};
        break;
    case 1:
    case 2:
    case 11:
    case 13:
    case 45:
    case 46:
    case 53:
    case 54:
    case 56:
    case 57:
    case 60:
    case 61:
        if (slot(1)) out = {slot(1)};
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 14:
    case 55:
    case 62:
        if (slot(2)) out = {slot(2)};
        break;
    // Kinds without a fixed slot, such as the operators 30 to 39, leave it to the model to find
    // the symbol node.
    default:
        if (CEq* op = CEqn::eq_find_SymbolOp(t)) out = {op};
        break;
    }
    return out;
}

int BoxHeightMode(const CEq* box) {
    bool a = box->m_Flags & EQF_MIN_ASCENT, d = box->m_Flags & EQF_MIN_DESCENT;
    return a && d ? 3 : a ? 1 : d ? 2 : 0;
}

namespace {

// The run of typed TeX ending before the caret: its first and last nodes.
bool typedTeXRun(const CEqEdit& e, CEq*& first, CEq*& last) {
    // Steps back over templates and other nodes just before the caret, so the run ends at the
    // nearest character or space.
    CEq* n = e.m_CurrentNode;
    while (n && !isCharOrSpace(n)) n = n->m_Prev;
    if (!n) return false;
    last = n;
    first = nullptr;
    // Walks to the left end of the run and overwrites first at each start character, so the
    // leftmost one wins. A script sign takes the node before it as its base: for a, x, ^, 2 with
    // the caret after 2, last is 2 and first is x. If the sign opens its box, it stands for
    // itself.
    for (CEq* m = n; m && isCharOrSpace(m); m = m->m_Prev) {
        if (m->m_Type == EQ_SPACE) continue;
        if (isPlainChar(m, '\\') || isPlainChar(m, '{') || isPlainChar(m, '$'))
            first = m;
        else if (isPlainChar(m, '^') || isPlainChar(m, '_'))
            first = m->m_Prev ? m->m_Prev : m;
    }
    return first != nullptr;
}

} // namespace

bool SelectTypedTeX(CEqEdit& e) {
    if (e.m_Blocking) return true;
    CEq* first = nullptr;
    CEq* last = nullptr;
    if (!e.m_CurrentBox || !typedTeXRun(e, first, last)) return false;
    // The start of a block is held as the node before its first selected node, null at the start
    // of the box, while the end node is itself selected. For a, x, ^, 2 the start node becomes a
    // and the end node 2. The anchor is set to the start, and ed_set_current_index runs only after
    // all these fields hold their new values. Every failing path returns before this point and
    // leaves the editor unchanged.
    e.m_BlockStartBox = e.m_BlockEndBox = e.m_CurrentBox;
    e.m_AnchorBox = e.m_CurrentBox;
    e.m_BlockStartNode = e.m_AnchorNode = first->m_Prev;
    e.m_BlockEndNode = last;
    e.m_Blocking = 1;
    e.ed_set_current_index();
    return true;
}

bool HasTypedTeX(const CEqEdit& e) {
    if (!e.m_Blocking) {
        // Stops at the first node that is neither a character nor a space, so TeX on the far side
        // of a template does not count.
        for (CEq* n = e.m_CurrentNode; n && isCharOrSpace(n); n = n->m_Prev)
            if (n->m_Type == EQ_CHAR && isTeXStart(n)) return true;
        return false;
    }
    // The earlier end of the selection, then forward over characters and spaces.
    bool anchorEarlier = e.m_BlockStartBox != e.m_BlockEndBox ? e.m_BlockStartBoxIndex <= e.m_BlockEndBoxIndex
                                                              : e.m_BlockStartIndex <= e.m_BlockEndIndex;
    // Box indexes decide when the two ends lie in different boxes, node indexes when they share
    // one; on a tie the start end is used.
    CEq* box = anchorEarlier ? e.m_BlockStartBox : e.m_BlockEndBox;
    CEq* end = anchorEarlier ? e.m_BlockStartNode : e.m_BlockEndNode;
    CEq* n;
    if (!box) return false;
    // A multibox holds boxes, not nodes, so the first node is looked up one level deeper, in its
    // first child box. Elsewhere it is the node after the end node, or the box's first child when
    // that end is null.
    if (box->m_Type == EQ_MULTIBOX)
        n = box->m_Child ? box->m_Child->m_Child : nullptr;
    else
        n = end ? end->m_Next : box->m_Child;
    if (isPlainChar(n, '$') || isPlainChar(n, '\\') || isPlainChar(n, '{')) return true;
    for (CEq* m = end ? end : n; m && isCharOrSpace(m); m = m->m_Next)
        if (isTeXStart(m)) return true;
    return false;
}
