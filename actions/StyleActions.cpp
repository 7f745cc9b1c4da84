/*
 * Runs undoable changes to the look of an equation, each in the order keep the old values, write
 * the new ones, close. Closing lays the equation out again, sets the edit flags and moves the
 * action to its new state. Undo and redo share one path per family, because each run exchanges
 * kept and live values and so leaves the action ready for the opposite step. The selection actions
 * put the recorded selection back before that exchange, while the table and background actions
 * check the state first and throw when called out of turn.
 */
#include "actions/StyleActions.h"

#include <utility>

#include "actions/ActionHooks.h"
#include "foundation/Alerts.h"
#include "layout/CEqLayout.h"

namespace {
constexpr unsigned short kMsgNeedSelection = 75; // list 201
constexpr unsigned short kCautionAlert = 129;
} // namespace

// ---------------------------------------------------------------- attributes

void CAction_Attribute::BoxAttributes::Take(CEq* b) {
    // The pointer is stored even when null, which turns a later Put into a no-op.
    box = b;
    if (!b) return;
    color = b->m_Color;
    bkColor = b->m_BkColor;
    size = b->m_Size;
    style = b->m_Style;
    flags = b->m_Flags;
    info = b->m_CharInfo;
}

void CAction_Attribute::BoxAttributes::Put() const {
    if (!box) return;
    box->m_Color = color;
    box->m_BkColor = bkColor;
    box->m_Size = size;
    box->m_Style = style;
    // Only the attribute bits come from the kept flags; the others stay as they are now, since
    // layout may have changed them meanwhile. Were the mask 0x0F, live 0x35 and kept 0x0A would
    // give 0x3A.
    box->m_Flags = (box->m_Flags & ~uint32_t(EQF_ATTRIBUTE_MASK)) | (flags & EQF_ATTRIBUTE_MASK);
    box->m_CharInfo = info;
}

void CAction_Attribute::NoteAfter() {
    m_After[0].Take(m_Before[0].box);
    m_After[1].Take(m_Before[1].box);
}

CAction_Attribute::~CAction_Attribute() { FreeBlockCopy(m_Copy); }

// Must run before the setter, as it captures the state undo returns to. On false the action holds
// no snapshot and its state is unchanged, so the caller returns 0 without closing.
bool CAction_Attribute::Prepare(bool alert, bool recordCaret) {
    RequireNew();
    CEqEdit& e = Ed();
    if (!e.m_Blocking) {
        if (alert) CautionAlertToUser(201, kMsgNeedSelection, kCautionAlert);
        return false;
    }
    m_Sel[0] = e.m_BlockStartBox;
    m_Sel[1] = e.m_BlockEndBox;
    m_Sel[2] = e.m_BlockStartNode;
    m_Sel[3] = e.m_BlockEndNode;
    m_HasCaret = recordCaret;
    if (recordCaret) {
        m_CaretBox = e.m_CurrentBox;
        m_CaretNode = e.m_CurrentNode;
    }
    // The copy stays local until it succeeds; m_Copy is set only for a filled one, so HeldBytes
    // and the destructor never meet a half-made snapshot.
    auto* copy = new ed_block_copy_t;
    if (!e.ed_block_copy(copy)) {
        delete copy;
        return false;
    }
    m_Copy = copy;
    if (copy->kind == ED_BLOCK_LINES) {
        m_Before[0].Take(m_Sel[0]);
        // When the selection starts and ends in one box the second slot stays empty, and its Put
        // does nothing.
        if (m_Sel[1] != m_Sel[0]) m_Before[1].Take(m_Sel[1]);
    }
    return true;
}

unsigned char CAction_Attribute::Close(uint32_t state) {
    // m_State still holds the old state here, so the after-values are noted on the first Do alone.
    // A redo also passes DONE but comes from UNDONE, and must keep the values noted then.
    if (state == ACTION_STATE_DONE && m_State == ACTION_STATE_NEW) NoteAfter();
    RelayoutAll();
    SetFlags(0x04 | 0x01 | 0x08);
    m_State = state;
    return 1;
}

unsigned char CAction_Attribute::Exchange(uint32_t state) {
    if (!m_Copy) return 0;
    CEqEdit& e = Ed();
    // The selection goes back first because the user may have moved it since, and the exchange
    // works on the edit's current block.
    e.m_BlockStartBox = m_Sel[0];
    e.m_BlockEndBox = m_Sel[1];
    e.m_BlockStartNode = m_Sel[2];
    e.m_BlockEndNode = m_Sel[3];
    if (m_HasCaret) {
        // A null box leaves the current one alone, but a null node is restored as it is: it means
        // the caret stands before the box's first node.
        if (m_CaretBox) e.m_CurrentBox = m_CaretBox;
        e.m_CurrentNode = m_CaretNode;
    }
    e.m_Blocking = 1;
    e.ed_block_exchange(m_Copy);
    // The end boxes are written after the exchange and before Close, so the new layout measures
    // them with the right attributes.
    const BoxAttributes* boxes = state == ACTION_STATE_UNDONE ? m_Before : m_After;
    boxes[0].Put();
    boxes[1].Put();
    return Close(state);
}

unsigned char CAction_Color::Do(unsigned int color) {
    if (!Prepare(false, true)) return 0;
    Ed().ed_block_set_color(color);
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_Default_Style::Do() {
    if (!Prepare(true, false)) return 0;
    Ed().ed_block_set_default_style();
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_Eq_Size::Do(EQSIZE size) {
    if (!Prepare(true, false)) return 0;
    Ed().ed_block_set_size(size);
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_Eq_Style::Do(EQSTYLE style) {
    if (!Prepare(true, false)) return 0;
    Ed().ed_block_set_style(style);
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_Font_Face::Do(short face, short set, bool plainFirst) {
    if (!Prepare(true, true)) return 0;
    // Both calls fall under the one snapshot taken above, so a single undo reverts the pair.
    if (plainFirst) Ed().ed_block_set_style_font_face(0, 1);
    Ed().ed_block_set_style_font_face(face, set);
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_Font_Name::Do(HString& name) {
    if (!Prepare(false, true)) return 0;
    Ed().ed_block_set_style_font_name(name);
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_Font_Size::Do(float size, bool add) {
    if (!Prepare(true, true)) return 0;
    Ed().ed_block_set_style_font_size(size, add);
    return Close(ACTION_STATE_DONE);
}

// ---------------------------------------------------------------- tables

void CAction_Tables::Keep(bool sizes, bool spacing, bool styles, bool gaps) {
    CEqEdit& e = Ed();
    m_Sizes = sizes;
    m_Spacing = spacing;
    m_Styles = styles;
    m_Gaps = gaps;
    if (sizes) std::copy(std::begin(e.m_EqDefineSizeTbl), std::end(e.m_EqDefineSizeTbl), m_SizeTbl);
    if (spacing) std::copy(std::begin(e.m_EqDefineSpaceTbl), std::end(e.m_EqDefineSpaceTbl), m_SpaceTbl);
    if (styles) std::memcpy(m_StyleTbl, e.m_EqDefineStyleTbl, sizeof m_StyleTbl);
    if (gaps) std::memcpy(m_GapTbl, e.m_EqRelationTbl, sizeof m_GapTbl);
}

// Its own inverse. If a size entry was 10 and Do wrote 12, 10 is kept; undo makes 10 live and
// keeps 12, and redo turns that round again.
void CAction_Tables::Swap() {
    CEqEdit& e = Ed();
    if (m_Sizes)
        for (int i = 0; i < EQ_SIZE_ENTRIES; ++i) std::swap(m_SizeTbl[i], e.m_EqDefineSizeTbl[i]);
    if (m_Spacing)
        for (int i = 0; i < EQ_SPACE_ENTRIES; ++i) std::swap(m_SpaceTbl[i], e.m_EqDefineSpaceTbl[i]);
    if (m_Styles)
        for (int i = 0; i < EQ_STYLE_ROWS; ++i) std::swap(m_StyleTbl[i], e.m_EqDefineStyleTbl[i]);
    if (m_Gaps)
        for (int r = 0; r < EQ_GAP_ROWS; ++r)
            for (int c = 0; c < EQ_GAP_COLUMNS; ++c) std::swap(m_GapTbl[r][c], e.m_EqRelationTbl[r][c]);
}

unsigned char CAction_Tables::Close(uint32_t state) {
    SetFlags(0x04);
    RelayoutAll();
    SetFlags(0x04 | 0x01 | 0x08);
    m_State = state;
    return 1;
}

unsigned char CAction_Tables::UnDo() {
    if (m_State != ACTION_STATE_DONE) throw kActionAssert;
    Swap();
    Close(ACTION_STATE_UNDONE);
    auto& h = qn_actions::hooks();
    // Read after the swap, so the button gets the restored entry. Hooks may be unset and are
    // tested first.
    if (m_Type == ACTION_DEFINE_SPACING && h.setLineSpacingButton) h.setLineSpacingButton(Ed().m_EqDefineSpaceTbl[55]);
    if (m_Type == ACTION_DEFINE_STYLESET && h.updateToolbar) h.updateToolbar();
    return 1;
}

unsigned char CAction_Tables::ReDo() {
    if (m_State != ACTION_STATE_UNDONE) throw kActionAssert;
    Swap();
    Close(ACTION_STATE_DONE);
    auto& h = qn_actions::hooks();
    if (m_Type == ACTION_DEFINE_SPACING && h.setLineSpacingButton) h.setLineSpacingButton(Ed().m_EqDefineSpaceTbl[55]);
    if (m_Type == ACTION_DEFINE_STYLESET && h.updateToolbar) h.updateToolbar();
    return 1;
}

unsigned char CAction_Define_Size::Do(HUnit* sizes) {
    RequireNew();
    Keep(true, false, false, false);
    // With null sizes the table stays as it was, yet the action still closes as done; its undo
    // then swaps equal values.
    if (sizes) std::copy(sizes, sizes + EQ_SIZE_ENTRIES, Ed().m_EqDefineSizeTbl);
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_Define_Spacing::Do(HUnit* spacing, char* gaps) {
    if (!spacing || !gaps) return 0;
    Keep(false, true, false, true);
    std::copy(spacing, spacing + EQ_SPACE_ENTRIES, Ed().m_EqDefineSpaceTbl);
    std::memcpy(Ed().m_EqRelationTbl, gaps, sizeof Ed().m_EqRelationTbl);
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_Define_Style::Do(STYLE_TABLE* styles) {
    RequireNew();
    if (!styles) return 0;
    Keep(false, false, true, false);
    std::memcpy(Ed().m_EqDefineStyleTbl, styles, sizeof Ed().m_EqDefineStyleTbl);
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_Define_StyleSet::Do(HUnit* sizes, HUnit* spacing, STYLE_TABLE* styles, char* gaps) {
    RequireNew();
    if (!gaps) return 0;
    // The choice of kept tables mirrors the null tests below, so undo touches exactly the tables
    // that were written. The gaps are required and therefore always kept.
    Keep(sizes != nullptr, spacing != nullptr, styles != nullptr, true);
    CEqEdit& e = Ed();
    if (styles) std::memcpy(e.m_EqDefineStyleTbl, styles, sizeof e.m_EqDefineStyleTbl);
    if (sizes) std::copy(sizes, sizes + EQ_SIZE_ENTRIES, e.m_EqDefineSizeTbl);
    if (spacing) std::copy(spacing, spacing + EQ_SPACE_ENTRIES, e.m_EqDefineSpaceTbl);
    std::memcpy(e.m_EqRelationTbl, gaps, sizeof e.m_EqRelationTbl);
    return Close(ACTION_STATE_DONE);
}

// ---------------------------------------------------------------- background

void CAction_BackColor::Put(unsigned int color) {
    CEqEdit& e = Ed();
    if (!m_Target) {
        m_Color = std::exchange(e.m_EqBkColor, color);
    } else {
        m_Color = std::exchange(m_Target->m_BkColor, color);
        if (color)
            m_Target->m_Flags |= EQF_BKCOLOR;
        else
            m_Target->m_Flags &= ~uint32_t(EQF_BKCOLOR);
    }
}

unsigned char CAction_BackColor::Close(uint32_t state) {
    CEqEdit& e = Ed();
    if (e.m_Root) {
        // The whole tree is marked and its calculated and drawn flags cleared before eq_calc_all
        // runs, so that the pass finds every node due.
        CEqLayout::eq_set_all_flag(e.m_Root, EQF_NEEDS_LAYOUT, 1);
        CEqLayout::eq_set_all_flag(e.m_Root, EQF_CALCED | EQF_DRAWN, 0);
        CEqLayout lay(e);
        lay.set_recalc_flag(e.m_Root);
        lay.eq_calc_all(e.m_Root);
    }
    e.m_OffscreenValid = 0;
    SetFlags(0x01 | 0x08);
    m_State = state;
    return 1;
}

unsigned char CAction_BackColor::Do(unsigned int color, CEq* node) {
    RequireNew();
    CEqEdit& e = Ed();
    m_CaretBox = e.m_CurrentBox;
    m_CaretNode = e.m_CurrentNode;
    // A null node selects the equation's own background; undo and redo then follow the same
    // choice.
    m_Target = node;
    Put(color);
    return Close(ACTION_STATE_DONE);
}

unsigned char CAction_BackColor::UnDo() {
    if (m_State != ACTION_STATE_DONE) throw kActionAssert;
    CEqEdit& e = Ed();
    if (m_CaretBox) e.m_CurrentBox = m_CaretBox;
    if (m_CaretNode) e.m_CurrentNode = m_CaretNode;
    Put(m_Color);
    return Close(ACTION_STATE_UNDONE);
}

unsigned char CAction_BackColor::ReDo() {
    if (m_State != ACTION_STATE_UNDONE) throw kActionAssert;
    CEqEdit& e = Ed();
    if (m_CaretBox) e.m_CurrentBox = m_CaretBox;
    if (m_CaretNode) e.m_CurrentNode = m_CaretNode;
    Put(m_Color);
    return Close(ACTION_STATE_DONE);
}
