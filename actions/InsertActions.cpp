#include "actions/InsertActions.h"

#include <cstring>

#include "actions/ActionHooks.h"
#include "editor/EditorPalettes.h"
#include "foundation/Alerts.h"
#include "layout/CEqLayout.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

long IndexInChain(CEq* n) {
    long i = 0;
    for (; n && n->m_Prev; n = n->m_Prev) ++i;
    return i;
}

bool SelectionHoldsSomething(CEqEdit& e) {
    return e.m_BlockStartBox != e.m_BlockEndBox || (e.m_BlockStartBox == e.m_Root && e.m_Root && e.m_Root->m_Child) ||
           e.m_BlockStartNode || e.m_BlockEndNode;
}

// True when every node the item built beside the inserted one went into the
// same box.
bool InsertedOnlyInto(CEq* box, const do_info_t& info) {
    for (CEq* extra : info.extra)
        if (extra && extra->m_Parent != box) return false;
    return box != nullptr;
}

} // namespace

// ---------------------------------------------------------------- palette items

std::size_t CAction_PaletteInsert::HeldBytes() const {
    std::size_t bytes =
        kRecordBytes + (m_Removal ? m_Removal->HeldBytes() : 0) + (m_Replaced ? m_Replaced->HeldBytes() : 0);
    if (m_Mode == DO_INFO_ACCENT_ADDED && m_State == ACTION_STATE_UNDONE && m_Inserted) {
        bytes += DetachedBytes(m_Inserted);
    } else if (m_Mode == DO_INFO_ACCENT_REMOVED && m_State == ACTION_STATE_DONE) {
        for (const CEq* acc = m_SavedAccents[5]; acc; acc = acc->m_NextAccent) bytes += DetachedBytes(acc);
    }
    return bytes;
}

CAction_PaletteInsert::~CAction_PaletteInsert() {
    delete m_Removal;
    delete m_Replaced;
    if (m_Mode == DO_INFO_ACCENT_ADDED && m_State == ACTION_STATE_UNDONE && m_Inserted) {
        m_Inserted->m_NextAccent = nullptr;
        FreeDetached(m_Inserted);
    } else if (m_Mode == DO_INFO_ACCENT_REMOVED && m_State == ACTION_STATE_DONE) {
        for (CEq* acc = m_SavedAccents[5]; acc;) {
            CEq* next = acc->m_NextAccent;
            acc->m_NextAccent = nullptr;
            FreeDetached(acc);
            acc = next;
        }
    }
}

unsigned char CAction_PaletteInsert::RunItem(short palette, short item) {
    CEqEdit& e = Ed();
    // A template's part that a quick click selected is not replaced: what
    // is inserted goes where the click pointed, as a typed key does.
    e.ed_end_unit_selection();
    if (palette < 0 || palette >= qn_editor::kPaletteCount || item < 0 || item >= CEqEdit::ed_palette_item_count(palette))
        return 0;
    do_info_t info;
    // The item's style check may restyle the letters of the word it goes
    // into or beside: undo gives them back.
    m_Styles.Begin();
    if (!CEqEdit::Do(&e, palette, item, &info)) {
        m_Styles.End();
        // A handler that failed after removing the selection puts it back.
        if (info.deleteAction) {
            info.deleteAction->UnDo();
            CEqEdit::ed_delete_action(info.deleteAction);
        }
        return 0;
    }
    // Only what the item changed is laid out again.  The builders link what
    // they insert through the editor, which marks it and its ancestors (and
    // most of them lay it out at once), so an inserted run needs only what is
    // still marked; a character whose accents changed is marked here.
    bool runInserted = false;
    CEq* changedNode = nullptr;
    switch (info.kind) {
    case DO_INFO_TEMPLATE:
    case DO_INFO_NODE:
    case DO_INFO_LETTER: {
        CEq* node = info.node[0];
        if (!node) {
            CEqEdit::ed_delete_action(info.deleteAction);
            break;
        }
        m_Mode = info.kind;
        m_Inserted = node;
        m_Replaced = info.deleteAction;
        m_Box = node->m_Parent;
        // The run taken back on undo: the inserted node and the nodes the item
        // put beside it.
        CEq* first = node;
        CEq* last = node;
        for (CEq* extra : info.extra) {
            if (!extra || extra->m_Parent != m_Box) continue;
            if (IndexInChain(extra) < IndexInChain(first)) first = extra;
            if (IndexInChain(extra) > IndexInChain(last)) last = extra;
        }
        m_Node = first->m_Prev;
        m_Last = last;
        runInserted = InsertedOnlyInto(m_Box, info);
        break;
    }
    case DO_INFO_ACCENT_ADDED:
        m_Mode = info.kind;
        m_Inserted = info.node[0];
        m_Node = info.target;
        m_Box = info.target ? info.target->m_Parent : nullptr;
        CEqEdit::ed_delete_action(info.deleteAction);
        changedNode = m_Node;
        break;
    case DO_INFO_ACCENT_REMOVED:
        m_Mode = info.kind;
        std::memcpy(m_SavedAccents, info.node, sizeof m_SavedAccents);
        m_Node = info.target;
        m_Box = info.target ? info.target->m_Parent : nullptr;
        CEqEdit::ed_delete_action(info.deleteAction);
        changedNode = m_Node;
        break;
    default: CEqEdit::ed_delete_action(info.deleteAction); break;
    }
    e.ed_set_current_index();
    if (runInserted)
        LayoutMarked();
    else if (changedNode)
        RelayoutFrom(changedNode);
    else
        RelayoutAll(0x400);
    // The layout of a character whose accents changed checks its word.
    m_Styles.End();
    SetFlags(0x04 | 0x01 | 0x08);
    auto& h = qn_actions::hooks();
    if (h.updateColorButtons && m_Type == ACTION_TEMPLATE) h.updateColorButtons();
    if (h.updateCharacterInfo) h.updateCharacterInfo(m_Edit);
    m_State = ACTION_STATE_DONE;
    return 1;
}

void CAction_PaletteInsert::CaretAfterCharacter() {
    ClearSelection();
    if (m_Box) Ed().m_CurrentBox = m_Box;
    Ed().m_CurrentNode = m_Node;
}

unsigned char CAction_PaletteInsert::UnDo() {
    if (m_State != ACTION_STATE_DONE) return 0;
    // The restyled letters get their styles back; the layout below measures
    // them again.
    m_Styles.Undo();
    switch (m_Mode) {
    case DO_INFO_TEMPLATE:
    case DO_INFO_NODE:
    case DO_INFO_LETTER:
        if (!m_Removal) {
            auto* removal = new CAction_BlockDelete(m_Edit);
            removal->SetExact(true);
            SelectRange(m_Box, m_Box, m_Node, m_Last);
            if (!removal->Do()) {
                delete removal;
                ClearSelection();
                m_Styles.Redo();
                RelayoutAll(0x400);
                return 0;
            }
            m_Removal = removal;
        } else if (!m_Removal->ReDo()) {
            m_Styles.Redo();
            RelayoutAll(0x400);
            return 0;
        }
        if (m_Replaced && !m_Replaced->UnDo()) {
            // The selection cannot come back: the insertion goes back in, and
            // the step stays as it was.
            m_Styles.Redo();
            m_Removal->UnDo();
            return 0;
        }
        break;
    case DO_INFO_ACCENT_ADDED:
        eq_remove_accent(m_Node);
        CaretAfterCharacter();
        break;
    case DO_INFO_ACCENT_REMOVED:
        std::memcpy(&m_Node->EditAccentInfo(), m_SavedAccents, sizeof m_SavedAccents);
        CaretAfterCharacter();
        break;
    default: break;
    }
    Ed().ed_set_current_index();
    RelayoutAll(0x400);
    RefreshCaret();
    SetFlags(0x04 | 0x01 | 0x08);
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

unsigned char CAction_PaletteInsert::ReDo() {
    if (m_State != ACTION_STATE_UNDONE) return 0;
    if (m_Mode == DO_INFO_TEMPLATE || m_Mode == DO_INFO_NODE || m_Mode == DO_INFO_LETTER) {
        if (!m_Removal) return 0;
        if (m_Replaced) m_Replaced->ReDo();
    }
    m_Styles.Redo();
    switch (m_Mode) {
    case DO_INFO_TEMPLATE:
    case DO_INFO_NODE:
    case DO_INFO_LETTER:
        m_Removal->UnDo();
        break;
    case DO_INFO_ACCENT_ADDED:
        eq_set_accent_at_position(m_Node, m_Inserted);
        CaretAfterCharacter();
        break;
    case DO_INFO_ACCENT_REMOVED:
        m_Node->ClearAccentInfo();
        CaretAfterCharacter();
        break;
    default: break;
    }
    Ed().ed_set_current_index();
    RelayoutAll(0x400);
    RefreshCaret();
    SetFlags(0x04 | 0x01 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_User::Do(long index) {
    CEqEdit& e = Ed();
    // A template's part that a quick click selected is not replaced: what
    // is inserted goes where the click pointed, as a typed key does.
    e.ed_end_unit_selection();
    const auto& lookup = qn_actions::hooks().userToolbarItem;
    if (!lookup) return 0;
    const auto entry = lookup(index);
    if (!entry) return 0;
    // The stored numbers come from a file: their low 16 bits, range-checked.
    const short palette = short(entry->first & 0xFFFF);
    const short item = short(entry->second & 0xFFFF);
    return RunItem(palette, item);
}

// ---------------------------------------------------------------- linked content

std::size_t CAction_LinkedContent::HeldBytes() const {
    return kRecordBytes + (m_Removal ? m_Removal->HeldBytes() : 0) + (m_Replaced ? m_Replaced->HeldBytes() : 0);
}

CAction_LinkedContent::~CAction_LinkedContent() {
    delete m_Removal;
    delete m_Replaced;
}

unsigned char CAction_LinkedContent::LoadAndLink(const std::string& qnf, bool ownData, bool fromClips,
                                                std::string* loadNotes) {
    CEqEdit& e = Ed();
    CEq* target = e.m_Blocking ? e.m_BlockStartBox : e.m_CurrentBox;
    const EQSIZE size = target ? target->m_Size : EQSIZE(EQSIZE_FULL);
    const bool wasFromClips = CEqn::fromClipsWindow;
    CEqn::fromClipsWindow = fromClips || wasFromClips;
    CEq* tree = e.eq_load(std::string_view(qnf), size);
    CEqn::fromClipsWindow = wasFromClips;
    if (!tree) {
        // A text the equation refuses for its size or depth says so; nothing goes in.
        if (!CEqn::LastLoadRefusal().empty()) say_alert("%s", CEqn::LastLoadRefusal().c_str());
        return 0;
    }
    // Parts of the text the load could not read and left out are told
    // once the rest is in.
    const std::string leftOut = CEqn::LastLoadNotes();
    if (e.m_Blocking) {
        if (SelectionHoldsSomething(e)) {
            auto* del = new CAction_BlockDelete(m_Edit);
            if (!del->Do()) {
                delete del;
                eq_delete_all(tree);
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
    }
    m_Range = ed_block_t{};
    m_Before = e.m_CurrentNode;
    // Linking restyles the letters of the words the content joins (and a
    // foreign content the whole equation): undo gives them back.
    m_Styles.Begin();
    if (!e.ed_buffer_paste(tree, &m_Range)) {
        m_Styles.End();
        eq_delete_all(tree);
        // Nothing went in: the removed selection comes back.
        if (m_Replaced) {
            m_Replaced->UnDo();
            delete m_Replaced;
            m_Replaced = nullptr;
        }
        return 0;
    }
    if (!ownData && e.m_Root) CEqLayout(e).eq_check_all_math_style(e.m_Root);
    m_Styles.End();
    e.ed_set_current_index();
    RelayoutAll();
    RefreshCaret();
    SetFlags(0x04 | 0x01 | 0x08);
    m_State = ACTION_STATE_DONE;
    if (!leftOut.empty() && loadNotes)
        *loadNotes += (loadNotes->empty() ? "" : "\n") + leftOut;
    else if (!leftOut.empty())
        say_notify("%s", leftOut.c_str());
    return 1;
}

unsigned char CAction_LinkedContent::UnDo() {
    if (m_State != ACTION_STATE_DONE) return 0;
    // The restyled letters get their styles back before the content leaves:
    // the layout of the removal measures them again.
    m_Styles.Undo();
    if (!m_Range.startBox) {
        // Nothing went in (an empty text): only the replaced selection comes back.
    } else if (!m_Removal) {
        auto* removal = new CAction_BlockDelete(m_Edit);
        removal->SetExact(true);
        CEq* end = m_Range.last;
        if (!end && m_Range.startBox == m_Range.endBox) end = m_Before; // nothing went in
        SelectRange(m_Range.startBox, m_Range.endBox, m_Before, end);
        Ed().ed_set_current_index();
        if (!removal->Do()) {
            delete removal;
            ClearSelection();
            m_Styles.Redo();
            RelayoutAll();
            return 0;
        }
        m_Removal = removal;
    } else if (!m_Removal->ReDo()) {
        m_Styles.Redo();
        RelayoutAll();
        return 0;
    }
    if (m_Replaced && !m_Replaced->UnDo()) {
        m_Styles.Redo();
        if (m_Removal)
            m_Removal->UnDo();
        else
            RelayoutAll();
        return 0;
    }
    // Letters restyled outside the box the content left (a foreign content
    // restyles the whole equation) are laid out with the whole equation.
    if (!m_Styles.Empty() && !(m_Removal && m_Styles.AllIn(m_Range.startBox))) RelayoutAll();
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

unsigned char CAction_LinkedContent::ReDo() {
    if (m_State != ACTION_STATE_UNDONE || (m_Range.startBox && !m_Removal)) return 0;
    if (m_Replaced) m_Replaced->ReDo();
    m_Styles.Redo();
    if (m_Removal) m_Removal->UnDo();
    if (!m_Styles.Empty() && !(m_Removal && m_Styles.AllIn(m_Range.startBox))) RelayoutAll();
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_Macro::Do(long index) {
    CEqEdit& e = Ed();
    // A template's part that a quick click selected is not replaced: what
    // is inserted goes where the click pointed, as a typed key does.
    e.ed_end_unit_selection();
    const auto& lookup = qn_actions::hooks().macroText;
    if (!lookup) return 0;
    const auto text = lookup(index);
    if (!text) return 0;
    return LoadAndLink(*text, true, true);
}
