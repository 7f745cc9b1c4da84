#include "actions/TypingActions.h"

#include "actions/CActionMgr.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "layout/CEqLayout.h"
#include "model/CEqn.h"
#include "model/MathLetterLook.h"
#include "model/NodeFactory.h"

namespace {

// Symbol rows typed for "+", "-" and "=".
constexpr unsigned short kSymbolPlus = 502;
constexpr unsigned short kSymbolMinus = 373;
constexpr unsigned short kSymbolEqual = 233;

bool SelectionNotEmpty(CEqEdit& e) {
    return e.m_BlockStartBox != e.m_BlockEndBox || (e.m_BlockStartBox == e.m_Root && e.m_Root && e.m_Root->m_Child) ||
           e.m_BlockStartNode || e.m_BlockEndNode;
}

} // namespace

// ---------------------------------------------------------------- Char

CAction_Char::~CAction_Char() {
    delete m_Removal;
    delete m_Replaced;
}

std::size_t CAction_Char::HeldBytes() const {
    // The typed run is the tree's while done and the removal's while undone.
    return kRecordBytes + (m_Removal ? m_Removal->HeldBytes() : 0) + (m_Replaced ? m_Replaced->HeldBytes() : 0);
}

namespace {
// The lead byte of a two-byte character waiting for its trail byte; one for
// all editors, 0 when none waits.
int32_t g_PendingLeadByte = 0;
} // namespace

void CAction_Char::SetPendingLeadByte(unsigned char lead) { g_PendingLeadByte = lead; }
unsigned char CAction_Char::PendingLeadByte() { return static_cast<unsigned char>(g_PendingLeadByte); }

unsigned char CAction_Char::Do(unsigned char c) {
    // A waiting lead byte takes this byte as its trail byte, whatever it is.
    const int lead = g_PendingLeadByte;
    g_PendingLeadByte = 0;
    return Type([c, lead](CEqEdit& e, do_info_t& info) -> unsigned char {
        if (lead) return e.ed_make_temp_twobyte(&info, lead, c);
        switch (c) {
        case 0: return 0; // no character: nothing is typed
        case ' ': {
            const auto& p = qn_editor::prefs();
            char kind = p.kindOfSpace;
            // The Control-space kind comes with Ctrl (the key read as Command
            // here): Super+Space belongs to the desktop.
            if (is_pressed(kVKShift) || is_pressed(kVKRightShift))
                kind = p.kindOfSpaceShift;
            else if (is_pressed(kVKCommand))
                kind = p.kindOfSpaceCtrl;
            return e.ed_make_temp_space(&info, kind);
        }
        case '+': return e.ed_make_temp_symbol(&info, kSymbolPlus);
        case '-': return e.ed_make_temp_symbol(&info, kSymbolMinus);
        case '=': return e.ed_make_temp_symbol(&info, kSymbolEqual);
        default: return e.ed_make_temp_english(&info, c);
        }
    });
}

unsigned char CAction_Char::DoSymbol(unsigned short row) {
    g_PendingLeadByte = 0;
    return Type([row](CEqEdit& e, do_info_t& info) -> unsigned char { return e.ed_make_temp_symbol(&info, row); });
}

unsigned char CAction_Char::DoTwoByte(unsigned short code) {
    g_PendingLeadByte = 0;
    return Type([code](CEqEdit& e, do_info_t& info) -> unsigned char {
        return e.ed_make_temp_twobyte(&info, code >> 8, code & 0xFF);
    });
}


unsigned char CAction_Char::DoMathLetter(unsigned kind, unsigned short code, const qn::MathLetter& look) {
    g_PendingLeadByte = 0;
    return Type([kind, code, look](CEqEdit& e, do_info_t& info) -> unsigned char {
        unsigned char ok = 0;
        if (kind == EQCHAR_SYMBOL)
            ok = e.ed_make_temp_symbol(&info, code);
        else if (kind == EQCHAR_TWOBYTE)
            ok = e.ed_make_temp_twobyte(&info, code >> 8, code & 0xFF);
        else
            ok = e.ed_make_temp_english(&info, code);
        if (ok && info.node[0]) qn_model::apply_math_letter_look(info.node[0], look);
        return ok;
    });
}

template <class Build>
unsigned char CAction_Char::Type(Build&& build) {
    CEqEdit& e = Ed();
    e.m_Extending = 0;
    const bool first = m_State == ACTION_STATE_NEW;
    // A run only grows at its own end.
    if (!first && (e.m_Blocking || e.m_CurrentNode != m_Last)) return 0;
    do_info_t info;
    unsigned char ok = 0;
    // The new node's style check may restyle the letters of the word it
    // joins or parts: undo gives them back.
    m_Styles.Begin();
    try {
        ok = build(e, info);
    } catch (...) {
        m_Styles.End();
        throw;
    }
    CEq* node = info.node[0];
    if (!ok || !node) {
        m_Styles.End();
        CEqEdit::ed_delete_action(info.deleteAction);
        ClearTypingMerge();
        return 0;
    }
    if (first) {
        m_First = m_Last = node;
        m_Replaced = info.deleteAction;
        m_RunBox = node->m_Parent;
        m_Before = node->m_Prev;
    } else {
        m_Last = node;
        CEqEdit::ed_delete_action(info.deleteAction); // none: there was no selection
    }
    e.ed_set_current_index();
    if (info.deleteAction) {
        RelayoutBox(node->m_Parent, node, node);
    } else {
        // Nothing but the new node changed, and linking it in marked the row
        // to restart at it: the row places again only what follows it.
        CEqLayout::mark_gap_neighbours(node->m_Prev, node->m_Next);
        LayoutMarked();
    }
    m_Styles.End();
    SetFlags(0x04 | 0x01 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_Char::UnDo() {
    if (m_State != ACTION_STATE_DONE) return 0;
    // The letters the typing restyled get their styles back before the
    // run leaves: the row's layout then measures them with it.
    m_Styles.Undo();
    if (!m_Removal) {
        auto* removal = new CAction_BlockDelete(m_Edit);
        removal->SetExact(true);
        SelectRange(m_RunBox, m_RunBox, m_Before, m_Last);
        if (!removal->Do()) {
            // Nothing was taken out: the step stays as it is, and so does the tree.
            delete removal;
            ClearSelection();
            m_Styles.Redo();
            RelayoutBox(m_RunBox);
            return 0;
        }
        m_Removal = removal;
    } else if (!m_Removal->ReDo()) {
        m_Styles.Redo();
        RelayoutBox(m_RunBox);
        return 0;
    }
    if (m_Replaced && !m_Replaced->UnDo()) {
        m_Styles.Redo();
        m_Removal->UnDo();
        return 0;
    }
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

unsigned char CAction_Char::ReDo() {
    if (m_State != ACTION_STATE_UNDONE || !m_Removal) return 0;
    if (m_Replaced) m_Replaced->ReDo();
    m_Styles.Redo();
    m_Removal->UnDo();
    m_State = ACTION_STATE_DONE;
    return 1;
}

// ---------------------------------------------------------------- Return

std::size_t CAction_Return::HeldBytes() const {
    std::size_t bytes = kRecordBytes + m_SavedStyles.capacity() * sizeof(SavedStyle);
    if (m_Replaced) bytes += m_Replaced->HeldBytes();
    if (m_State == ACTION_STATE_UNDONE) {
        if (m_Mode == 1 && m_Multi) bytes += NodeBytes();
        for (const CEq* line = m_FirstNew; line; line = line == m_LastNew ? nullptr : line->m_Next) bytes += NodeBytes();
    }
    return bytes;
}

CAction_Return::~CAction_Return() {
    delete m_Replaced;
    if (m_State == ACTION_STATE_UNDONE) {
        if (m_Mode == 1 && m_Multi) {
            m_Multi->m_Child = nullptr;
            FreeDetached(m_Multi);
        }
        for (CEq* line = m_FirstNew; line;) {
            CEq* next = line == m_LastNew ? nullptr : line->m_Next;
            line->m_Child = nullptr;
            FreeDetached(line);
            line = next;
        }
    }
}

// Notes the styles of the nodes of `box` that the style check may change.
// The first break of a run that checks styles notes them: later breaks split
// the last new line, whose nodes were all noted then.
void CAction_Return::SaveStyles(CEq* box) {
    for (CEq* n = box ? box->m_Child : nullptr; n; n = n->m_Next)
        m_SavedStyles.push_back({n, n->m_Style, n->m_FuncIdx});
}

void CAction_Return::RestoreStyles() {
    for (const SavedStyle& s : m_SavedStyles) {
        if (s.node->m_Style == s.style && s.node->m_FuncIdx == s.funcIdx) continue;
        s.node->m_Style = s.style;
        s.node->m_FuncIdx = s.funcIdx;
        s.node->m_Flags = (s.node->m_Flags & ~uint32_t(EQF_CALCED | EQF_DRAWN)) | EQF_RECALC;
    }
}

unsigned char CAction_Return::Do() {
    CEqEdit& e = Ed();
    const bool first = m_State == ACTION_STATE_NEW;
    if (!first && (e.m_Blocking || e.m_CurrentBox != m_LastNew)) return 0;
    CEq* fresh = nullptr;
    // A unit cannot give way to a line break: the line breaks where the
    // click that took the unit pointed.
    if (first) e.ed_end_unit_selection();
    if (e.m_Blocking) {
        fresh = eq_create_node_box(e.m_BlockStartBox ? e.m_BlockStartBox->m_SubType : EQBOX_NORMAL);
        if (!fresh) return 0;
        if (SelectionNotEmpty(e)) {
            auto* del = new CAction_BlockDelete(m_Edit);
            if (!del->Do()) {
                delete del;
                eq_delete_all(fresh);
                return 0;
            }
            m_Replaced = del;
        } else {
            if (e.m_BlockStartBox) e.m_CurrentBox = e.m_BlockStartBox;
            e.m_CurrentNode = nullptr;
            e.m_Blocking = 0;
            SetFlags(0x04 | 0x01 | 0x08);
            e.ed_set_current_index();
        }
    } else {
        if (!e.m_CurrentBox) return 0;
        fresh = eq_create_node_box(e.m_CurrentBox->m_SubType);
        if (!fresh) return 0;
    }
    CEq* line = e.m_CurrentBox;
    if (first) {
        m_Line = line;
        m_CaretNode = e.m_CurrentNode;
    }
    CEq* multi = line->m_Parent;
    if (!multi || multi->m_Type != EQ_MULTIBOX) {
        CEq* parent = line->m_Parent;
        multi = eq_make_multibox(line);
        if (!multi) {
            eq_delete_all(fresh);
            if (first && m_Replaced) {
                m_Replaced->UnDo();
                delete m_Replaced;
                m_Replaced = nullptr;
            }
            return 0;
        }
        if (!parent) e.m_Root = multi;
        CEqn::eq_reset_array(parent);
        if (first) m_Mode = 1;
    } else if (first) {
        m_Mode = 2;
    }
    eq_set_insert_next(line, fresh);
    fresh->m_CharInfo = line->m_CharInfo;
    fresh->m_Baseline = line->m_Baseline;
    fresh->m_Size = line->m_Size;
    fresh->m_Color = e.m_CurrentColorId;
    CEq* caret = e.m_CurrentNode;
    CEq* moved = caret ? caret->m_Next : line->m_Child;
    if (caret) {
        caret->m_Next = nullptr;
    } else {
        line->m_Child = nullptr;
    }
    if (moved) {
        moved->m_Prev = nullptr;
        eq_set_leaf(fresh, moved);
    }
    CEqLayout lay(e);
    if (caret && !m_StylesSaved) {
        SaveStyles(line);
        SaveStyles(fresh);
        m_StylesSaved = true;
    }
    if (caret) {
        lay.eq_check_all_math_style(line);
        lay.eq_check_all_math_style(fresh);
    }
    CEqn::eq_reset_array(multi);
    CEqn::eq_reset_array(line);
    CEqn::eq_reset_array(fresh);
    m_LastNew = fresh;
    if (first) m_FirstNew = fresh;
    m_Multi = multi;
    PlaceCaret(fresh, nullptr);
    e.ed_set_current_index();
    RelayoutAll();
    SetFlags(0x01 | 0x08 | 0x04);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_Return::UnDo() {
    CEqEdit& e = Ed();
    if (m_State != ACTION_STATE_DONE) return 0;
    CEq* line = m_Line;
    // The last new line's content goes back to the end of the line.
    CEq* content = m_LastNew->m_Child;
    m_LastNew->m_Child = nullptr;
    if (content) {
        if (line->m_Child)
            eq_set_append(line->m_Child, content);
        else
            eq_set_leaf(line, content);
    }
    // The new lines leave the chain.
    CEq* after = m_LastNew->m_Next;
    line->m_Next = after;
    if (after) after->m_Prev = line;
    if (m_Mode == 1 && !line->m_Prev && !line->m_Next) {
        // The line takes the multi-line box's place again.
        CEq* multi = m_Multi;
        line->m_Parent = multi->m_Parent;
        line->m_Prev = multi->m_Prev;
        line->m_Next = multi->m_Next;
        if (multi->m_Prev)
            multi->m_Prev->m_Next = line;
        else if (multi->m_Parent)
            multi->m_Parent->m_Child = line;
        else
            e.m_Root = line;
        if (multi->m_Next) multi->m_Next->m_Prev = line;
    }
    RestoreStyles();
    CEqn::eq_reset_array(line);
    CEqn::eq_reset_array(line->m_Parent);
    ClearSelection();
    PlaceCaret(line, m_CaretNode);
    e.ed_set_current_index();
    RelayoutAll();
    SetFlags(0x01 | 0x08 | 0x04);
    if (m_Replaced) m_Replaced->UnDo();
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

unsigned char CAction_Return::ReDo() {
    CEqEdit& e = Ed();
    if (m_State != ACTION_STATE_UNDONE) return 0;
    if (m_Replaced) m_Replaced->ReDo();
    CEq* line = m_Line;
    CEq* multi = m_Multi;
    if (line->m_Parent != multi) {
        // The multi-line box takes the line's place, the line its first child.
        multi->m_Parent = line->m_Parent;
        multi->m_Prev = line->m_Prev;
        multi->m_Next = line->m_Next;
        if (line->m_Prev)
            line->m_Prev->m_Next = multi;
        else if (line->m_Parent)
            line->m_Parent->m_Child = multi;
        else
            e.m_Root = multi;
        if (line->m_Next) line->m_Next->m_Prev = multi;
        multi->m_Child = line;
        line->m_Parent = multi;
        line->m_Prev = nullptr;
        line->m_Next = nullptr;
    }
    // The new lines come back after the line.
    CEq* after = line->m_Next;
    line->m_Next = m_FirstNew;
    m_FirstNew->m_Prev = line;
    m_LastNew->m_Next = after;
    if (after) after->m_Prev = m_LastNew;
    // What followed the caret moves to the last new line again.
    CEq* moved = m_CaretNode ? m_CaretNode->m_Next : line->m_Child;
    if (m_CaretNode)
        m_CaretNode->m_Next = nullptr;
    else
        line->m_Child = nullptr;
    if (moved) {
        moved->m_Prev = nullptr;
        eq_set_leaf(m_LastNew, moved);
    }
    if (m_CaretNode) {
        CEqLayout lay(e);
        lay.eq_check_all_math_style(line);
        lay.eq_check_all_math_style(m_LastNew);
    }
    CEqn::eq_reset_array(multi->m_Parent);
    CEqn::eq_reset_array(line);
    CEqn::eq_reset_array(m_LastNew);
    CEqn::eq_reset_array(multi);
    ClearSelection();
    PlaceCaret(m_LastNew, nullptr);
    e.ed_set_current_index();
    RelayoutAll();
    SetFlags(0x01 | 0x08 | 0x04);
    m_State = ACTION_STATE_DONE;
    return 1;
}

// ---------------------------------------------------------------- Tab

unsigned char CAction_Tab::Do() {
    CEqEdit& e = Ed();
    if (e.m_Extending || !e.m_Blocking) {
        e.ed_tab();
    } else {
        e.ed_goto_block_end();
        e.m_Blocking = 0;
    }
    SetFlags(0x04);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_BackTab::Do() {
    RequireNew();
    CEqEdit& e = Ed();
    if (e.m_Extending || !e.m_Blocking) {
        e.ed_back_tab();
    } else {
        e.ed_goto_block_begin();
        e.m_Blocking = 0;
    }
    SetFlags(0x04);
    return 1;
}
