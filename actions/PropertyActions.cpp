/*
 * Each action writes one setting into the equation, keeps the value it replaced, and trades the
 * two on undo and redo. The Do with arguments, or Set, checks its target, writes the new value,
 * lays the equation out again and marks the action done; a return of 0 means there is no done
 * action to undo. Because the held value and the one in the tree change places, the same exchange
 * serves both directions, as long as undo and redo alternate. The actions hold plain pointers into
 * the equation tree, so those nodes must still exist when an exchange runs.
 */
#include "actions/PropertyActions.h"

#include <cmath>
#include <utility>

#include "layout/CEqLayout.h"

namespace {

// True only when unit and number both agree, so the same length given in another unit counts as a
// change. The comparison has no tolerance, and a NaN matches nothing.
bool SameUnit(const HUnit& a, const Measurement& m) {
    const float v = measurement_value(m);
    return a.m_Unit == m.unit && !std::isnan(v) && a.value() == v;
}

} // namespace

// ---------------------------------------------------------------- boxes and matrices

CAction_Alignment::~CAction_Alignment() { FreeBlockCopy(m_Copy); }

// Remembers the old state in one of two ways: a copy of the selected block, or the settings of the
// multi-line box or matrix around the caret. Both are taken before the editor's setter runs, since
// afterwards the old values are gone.
unsigned char CAction_Alignment::Do(unsigned int mask, EQALIGN_H h, EQALIGN_V v) {
    CEqEdit& e = Ed();
    bool ok = false;
    if (e.m_Blocking) {
        m_Sel[0] = e.m_BlockStartBox;
        m_Sel[1] = e.m_BlockEndBox;
        m_Sel[2] = e.m_BlockStartNode;
        m_Sel[3] = e.m_BlockEndNode;
        auto* copy = new ed_block_copy_t;
        if (!e.ed_block_copy(copy)) {
            delete copy;
            return 0;
        }
        // From here the action owns the copy, also when the setter below fails and Do returns 0;
        // the destructor frees it.
        m_Copy = copy;
        ok = e.ed_set_block_align(mask, h, v);
    } else {
        // The search starts at the caret's node, else at the first child of its box, else at the
        // box itself when that is empty.
        CEq* from = e.m_CurrentNode ? e.m_CurrentNode : (e.m_CurrentBox ? e.m_CurrentBox->m_Child : nullptr);
        if (!from) from = e.m_CurrentBox;
        CEq* box = from;
        // Climbs to the nearest multi-line box or matrix, whichever comes first. With neither
        // around the caret there is nothing to align.
        while (box && box->m_Type != EQ_MULTIBOX && !(box->m_Type == EQ_TEMPLATE && box->m_SubType == EQTEMP_MATRIX))
            box = box->m_Parent;
        if (!box) return 0;
        if (box->m_Type == EQ_TEMPLATE) {
            m_AlignH = box->GetMatrixInfo()->m_AlignH;
            m_AlignV = box->GetMatrixInfo()->m_AlignV;
            // Only row boxes are counted as columns. Exchange skips the other children in the same
            // way, so an index into the list means the same column in both places.
            for (CEq* col = box->m_Child; col; col = col->m_Next)
                if (col->m_Type == EQ_ROWBOX) m_ColumnsH.push_back(col->m_AlignH);
        } else {
            m_AlignH = box->m_AlignH;
            m_AlignV = box->m_AlignV;
        }
        m_Box = box;
        m_CaretBox = e.m_CurrentBox;
        m_CaretNode = e.m_CurrentNode;
        ok = e.ed_set_normal_align(mask, h, v);
    }
    if (!ok) return 0;
    RelayoutAll();
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_Alignment::Exchange(uint32_t state) {
    CEqEdit& e = Ed();
    if (m_Copy) {
        // The saved selection is back in place and switched on before the block exchange, so the
        // editor's block is the one the copy was taken from.
        e.m_BlockStartBox = m_Sel[0];
        e.m_BlockEndBox = m_Sel[1];
        e.m_BlockStartNode = m_Sel[2];
        e.m_BlockEndNode = m_Sel[3];
        e.m_Blocking = 1;
        e.ed_block_exchange(m_Copy);
    } else {
        if (!m_Box || !m_CaretBox) throw kActionAssert;
        if (m_Box->m_Type == EQ_TEMPLATE) {
            MATRIX_INFO* mi = m_Box->GetMatrixInfo();
            size_t k = 0;
            for (CEq* col = m_Box->m_Child; col; col = col->m_Next) {
                if (col->m_Type != EQ_ROWBOX) continue;
                // Saved values 1, 2, 3 against present values 2, 2, 2 leave the columns at 1, 2, 3
                // and the list at 2, 2, 2, ready for the next call. A column past the end of the
                // list takes the matrix's saved value.
                if (k < m_ColumnsH.size()) {
                    const EQALIGN_H own = col->m_AlignH;
                    col->m_AlignH = static_cast<uint8_t>(m_ColumnsH[k]);
                    m_ColumnsH[k++] = own;
                } else {
                    col->m_AlignH = m_AlignH;
                }
                col->m_AlignV = m_AlignV;
            }
            // These swaps must follow the loop: it reads m_AlignH and m_AlignV as the values to
            // restore, and after the swap they hold the replaced ones.
            std::swap(mi->m_AlignH, m_AlignH);
            std::swap(mi->m_AlignV, m_AlignV);
        } else {
            const EQALIGN_H h = m_Box->m_AlignH;
            const EQALIGN_V v = m_Box->m_AlignV;
            m_Box->m_AlignH = static_cast<uint8_t>(m_AlignH);
            m_Box->m_AlignV = static_cast<uint8_t>(m_AlignV);
            m_AlignH = h;
            m_AlignV = v;
        }
        // The fields were written directly, not through the editor's setter, so the box is marked
        // for recalculation before the layout runs.
        CEqLayout(e).set_recalc_flag(m_Box);
        e.m_CurrentBox = m_CaretBox;
        e.m_CurrentNode = m_CaretNode;
        e.m_Blocking = 0;
    }
    RelayoutAll();
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = state;
    return 1;
}

// ---------------------------------------------------------------- template alignments

bool CAction_TemplateAlign::Call(uint32_t value, uint32_t& old) {
    // The setters take a value but no node: what they change depends on the editor's current
    // position, which the caller must have set.
    CEqEdit& e = Ed();
    switch (m_Family) {
    case kFence: return e.ed_set_fence_align(value, old);
    case kRoot: return e.ed_set_template_align(value, old);
    case kLargeOp: return e.ed_set_largeOp_align(value, old);
    }
    return false;
}

unsigned char CAction_TemplateAlign::Set(uint32_t value) {
    CEqEdit& e = Ed();
    uint32_t old = 0;
    if (!Call(value, old)) return 0;
    // With a fence at 3, Set(1) leaves 3 here; undo passes 3 and gets 1 back, and redo passes that
    // 1 again.
    m_Align = old;
    m_CaretBox = e.m_CurrentBox;
    m_CaretNode = e.m_CurrentNode;
    RelayoutAll(m_Family == kFence ? 0x500 : 0x400);
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_TemplateAlign::Exchange(uint32_t state) {
    CEqEdit& e = Ed();
    // The caret must be back and the block selection gone before Call, so that the setter meets
    // the same target as in Set. The node is restored even when null, as a caret can stand in a
    // box without one.
    if (m_CaretBox) e.m_CurrentBox = m_CaretBox;
    e.m_CurrentNode = m_CaretNode;
    e.m_Blocking = 0;
    e.m_BlockStartBox = e.m_BlockEndBox = nullptr;
    uint32_t old = 0;
    if (Call(m_Align, old)) m_Align = old;
    RelayoutAll(m_Family == kFence ? 0x500 : 0x400);
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = state;
    return 1;
}

// ---------------------------------------------------------------- box flags

char CAction_BoxHeight::ReadMode(const CEq* box) {
    const bool a = box->m_Flags & EQF_MIN_ASCENT, d = box->m_Flags & EQF_MIN_DESCENT;
    // The result is 0 for neither minimum, 1 for ascent, 2 for descent and 3 for both.
    return char((a ? 1 : 0) | (d ? 2 : 0));
}

// Both bits are cleared first, so writing 2 to a box at 1 gives 2 and not 3. The box's other flags
// stay as they are.
void CAction_BoxHeight::WriteMode(CEq* box, char mode) {
    box->m_Flags &= ~uint32_t(EQF_MIN_ASCENT | EQF_MIN_DESCENT);
    if (mode & 1) box->m_Flags |= EQF_MIN_ASCENT;
    if (mode & 2) box->m_Flags |= EQF_MIN_DESCENT;
}

unsigned char CAction_BoxHeight::Do(char mode) {
    CEqEdit& e = Ed();
    CEq* box = e.m_CurrentBox;
    if (!box || ReadMode(box) == mode) return 0;
    m_Box = box;
    m_Mode = ReadMode(box);
    WriteMode(box, mode);
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_BoxHeight::UnDo() {
    // A second swap in a row would bring the new mode back, so a call out of turn throws before
    // anything is touched.
    if (m_State != ACTION_STATE_DONE) throw kActionAssert;
    const char now = ReadMode(m_Box);
    WriteMode(m_Box, m_Mode);
    m_Mode = now;
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x08);
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

unsigned char CAction_BoxHeight::ReDo() {
    if (m_State != ACTION_STATE_UNDONE) throw kActionAssert;
    const char now = ReadMode(m_Box);
    WriteMode(m_Box, m_Mode);
    m_Mode = now;
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

// The full flag wins when both are set.
BOX_UNDERLINE CAction_BoxUnderline::ReadUnderline(const CEq* box) {
    if (box->m_Flags & EQF_UNDERLINE_FULL) return 8;
    if (box->m_Flags & EQF_UNDERLINE_LINE) return 4;
    return 0;
}

// Any mode other than 4 or 8 just removes the underline.
void CAction_BoxUnderline::WriteUnderline(CEq* box, BOX_UNDERLINE mode) {
    box->m_Flags &= ~uint32_t(EQF_UNDERLINE_LINE | EQF_UNDERLINE_FULL);
    if (mode == 4) box->m_Flags |= EQF_UNDERLINE_LINE;
    if (mode == 8) box->m_Flags |= EQF_UNDERLINE_FULL;
}

unsigned char CAction_BoxUnderline::Do(CEq* box, BOX_UNDERLINE mode) {
    Ed();
    if (!box || ReadUnderline(box) == mode) return 0;
    m_Box = box;
    m_Underline = ReadUnderline(box);
    WriteUnderline(box, mode);
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_BoxUnderline::UnDo() {
    if (m_State != ACTION_STATE_DONE) throw kActionAssert;
    const BOX_UNDERLINE now = ReadUnderline(m_Box);
    WriteUnderline(m_Box, m_Underline);
    m_Underline = now;
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x08);
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

unsigned char CAction_BoxUnderline::ReDo() {
    if (m_State != ACTION_STATE_UNDONE) throw kActionAssert;
    const BOX_UNDERLINE now = ReadUnderline(m_Box);
    WriteUnderline(m_Box, m_Underline);
    m_Underline = now;
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

// ---------------------------------------------------------------- values

unsigned char CAction_LineSpacing::Do(Measurement* above, Measurement* below) {
    CEqEdit& e = Ed();
    CEq* box = e.m_CurrentBox;
    if (!box || !above || !below) return 0;
    // Both spacings must be unchanged to skip the action; when only one differs, both are still
    // saved and written.
    if (SameUnit(box->LineSpaceAbove(), *above) && SameUnit(box->LineSpaceBelow(), *below)) return 0;
    m_Box = box;
    m_Above = box->LineSpaceAbove();
    m_Below = box->LineSpaceBelow();
    CEqLineInfo& line = box->EditLineInfo();
    line.above = HUnit::from_measurement(*above);
    line.below = HUnit::from_measurement(*below);
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_LineSpacing::Swap(uint32_t state) {
    if (!m_Box) return 0;
    std::swap(m_Box->EditLineInfo().above, m_Above);
    std::swap(m_Box->EditLineInfo().below, m_Below);
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = state;
    return 1;
}

unsigned char CAction_Fence_Height::Do(CEq* node, short height) {
    Ed();
    // The node's type is not checked. m_TempParam is a height here but a base shift in the script
    // box action, so the caller must pass a fence.
    if (!node) return 0;
    m_Node = node;
    m_Height = node->m_TempParam;
    node->m_TempParam = height;
    RelayoutAll(0x500);
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_Fence_Height::Swap(uint32_t state) {
    if (!m_Node) return 0;
    std::swap(m_Node->m_TempParam, m_Height);
    RelayoutAll(0x500);
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = state;
    return 1;
}

unsigned char CAction_ScriptBox_Alignment::Do(CEq* node, char code, short shift) {
    Ed();
    if (!node) return 0;
    m_Node = node;
    // The code is only the low byte of m_TempAlign. With 0x1203 in place and code 5, 3 is saved
    // and the field becomes 0x1205. The uint8_t cast keeps a negative char from setting the upper
    // bits.
    m_Code = char(node->m_TempAlign & 0xFF);
    m_Shift = node->m_TempParam;
    node->m_TempAlign = (node->m_TempAlign & ~0xFFu) | uint8_t(code);
    node->m_TempParam = shift;
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_ScriptBox_Alignment::Swap(uint32_t state) {
    if (!m_Node) return 0;
    // Both old values are read before either is written; the code shares its field with other
    // bits, so a plain std::swap would not do.
    const char code = char(m_Node->m_TempAlign & 0xFF);
    const short shift = m_Node->m_TempParam;
    m_Node->m_TempAlign = (m_Node->m_TempAlign & ~0xFFu) | uint8_t(m_Code);
    m_Node->m_TempParam = m_Shift;
    m_Code = code;
    m_Shift = shift;
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x04 | 0x08);
    m_State = state;
    return 1;
}
