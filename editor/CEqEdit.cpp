// The editor object: construction, the caret and selection state, the
// recomputes that follow every move (indices, style snapshot, caret
// rectangle, remembered x), showing, hiding and blinking the caret.
#include "editor/CEqEdit.h"

#include "actions/CActionMgr.h"
#include "drawing/CEqDraw.h"
#include "editor/EditorServices.h"
#include "editor/EditorTree.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"

using qn_editor::host;
using qn_editor::prefs;

bool CEqEdit::gShiftShortcutKey = false;
// The Tab memories are static and so shared by all editors. An editor may clear them only if they
// point into its own tree, which is why the code searches the tree first.
CEq* CEqEdit::sTabTemplate = nullptr;
CEq* CEqEdit::sTabStartBox = nullptr;
// Also shared: the tick at which ed_caret last blinked or took down a caret.
uint32_t CEqEdit::sLastCaretTick = 0;

CEqEdit::CEqEdit() {
    ed_create_action_mgr();
    ed_initial_editor();
}

CEqEdit::~CEqEdit() {
    ed_destroy_action_mgr();
    // The Tab memories must not outlive the tree they point into.
    if (sTabStartBox && qn_editor::ed_in_tree(m_Root, sTabStartBox)) {
        sTabStartBox = nullptr;
        sTabTemplate = nullptr;
    }
}

// True when the selected node hangs directly from a template or a character, not from a box. Such
// a selection has no block ends, so code that reads those must rule it out first.
bool CEqEdit::ed_is_unit_selection() const {
    return m_Blocking && m_CurrentNode && m_CurrentNode->m_Parent &&
           (m_CurrentNode->m_Parent->m_Type == EQ_TEMPLATE || m_CurrentNode->m_Parent->m_Type == EQ_CHAR);
}

// Keeps the content as text. ed_update_modified compares with that text, so undoing back to the
// saved state clears the modified flag again.
void CEqEdit::ed_mark_saved() {
    m_SavedContent = eq_save_content_text();
    m_EdFlags &= uint8_t(~ED_FLAG_MODIFIED);
    // What is typed next is a step of its own, which Undo takes back to
    // exactly what was saved.
    if (m_ActionMgr) m_ActionMgr->SetTypingMerge(false);
}

void CEqEdit::ed_update_modified() {
    // Without a saved text there is nothing to compare with, and the flag stays as it is.
    if (!m_SavedContent) return;
    if (eq_save_content_text() == *m_SavedContent)
        m_EdFlags &= uint8_t(~ED_FLAG_MODIFIED);
    else
        m_EdFlags |= ED_FLAG_MODIFIED;
}

// Returns the node if the block spans exactly one. An end names the node before its position, null
// meaning the start of the row: in x y z, an end after x and one after y select y.
CEq* CEqEdit::ed_selected_node() const {
    if (!m_Blocking || ed_is_unit_selection() || !m_BlockStartBox || m_BlockStartBox != m_BlockEndBox)
        return nullptr;
    // The ends are the nodes before the two positions, in either order.
    CEq* a = m_BlockStartNode;
    CEq* b = m_BlockEndNode;
    if (b && b->m_Parent == m_BlockStartBox && b->m_Prev == a) return b;
    if (a && a->m_Parent == m_BlockStartBox && a->m_Prev == b) return a;
    return nullptr;
}

CEq* CEqEdit::ed_template_search_start() const {
    if (CEq* n = ed_selected_node()) return n;
    return m_CurrentNode ? m_CurrentNode : m_CurrentBox;
}

// Resets the block alone; the current box and node stay, so the caller decides where the caret
// goes.
void CEqEdit::ed_clear_selection() {
    m_Blocking = 0;
    m_Extending = 0;
    m_BlockStartBox = m_BlockEndBox = nullptr;
    m_BlockStartNode = m_BlockEndNode = nullptr;
}

// Turns a unit selection into a caret, at the place of the click if that still exists, otherwise
// just after the holder. False means nothing was changed.
bool CEqEdit::ed_end_unit_selection() {
    if (!ed_is_unit_selection()) return false;
    CEq* unit = m_CurrentNode;
    CEq* holder = unit->m_Parent;
    // The click's place, when this unit is the one it took and the place is
    // still a position of the tree (searched from the root, never read
    // through the kept pointers: an edit may have freed what they name).
    CEq* box = nullptr;
    CEq* node = nullptr;
    if (m_UnitClickFor == unit && m_UnitClickBox && qn_editor::ed_in_tree(m_Root, m_UnitClickBox) &&
        m_UnitClickBox->m_Type == EQ_BOX) {
        box = m_UnitClickBox;
        // A null click node is a valid place, the start of the box. Any other must still be among
        // the box's children, or the whole click place is given up.
        bool found = !m_UnitClickNode;
        for (CEq* c = box->m_Child; c && !found; c = c->m_Next) found = c == m_UnitClickNode;
        node = found ? m_UnitClickNode : nullptr;
        if (!found) box = nullptr;
    }
    if (!box) {
        // Without a box around the holder there is no place for the caret, so this returns before
        // any state is touched.
        if (!holder->m_Parent) return false;
        box = holder->m_Parent;
        node = holder;
    }
    // The block must be cleared before ed_after_move, since the caret recomputes do nothing while
    // m_Blocking is set.
    ed_clear_selection();
    m_CurrentBox = box;
    m_CurrentNode = node;
    m_AnchorBox = m_AnchorNode = nullptr;
    m_UnitClickBox = m_UnitClickNode = m_UnitClickFor = nullptr;
    ed_after_move();
    return true;
}

void CEqEdit::ed_initial_editor() {
    if (m_Root) m_CurrentBox = m_Root;
    m_CurrentNode = nullptr;
    m_AnchorBox = m_AnchorNode = nullptr;
    m_BlockStartBox = m_BlockEndBox = m_BlockStartNode = m_BlockEndNode = nullptr;
    m_UnitClickBox = m_UnitClickNode = m_UnitClickFor = nullptr;
    // An index of -1 means a position before the first node.
    m_CurrentIndex = m_BlockStartBoxIndex = m_BlockEndBoxIndex = m_BlockStartIndex = m_BlockEndIndex = -1;
    m_CurrentSize = 0;
    m_CurrentStyle = 0;
    m_CurrentFlags = 0;
    m_CurrentColorId = 0;
    m_CurrentStyleMask = 0;
    m_CaretOffset = 0;
    m_RefCaretX = 0;
    m_CaretOn = m_CaretDrawn = m_Blocking = m_BlockDrawn = m_Extending = 0;
    m_LastTabMove = 0;
    m_TwoKeyState = 0;
    m_FontSizeUnit = uint8_t(prefs().preferredFontSizeUnit);
    // The stale flag is raised here because ed_set_current_style returns at once without it.
    m_EdFlags = uint8_t((m_EdFlags & ~(ED_FLAG_MODIFIED | ED_FLAG_SKIP)) | ED_FLAG_STYLE_STALE);
    m_RegionInverted = 0;
    ed_set_current_index();
    ed_set_current_style();
    // The remembered x is built from m_CaretOffset, so this call must come before the next one.
    ed_set_caret_pos();
    ed_set_ref_caret_pos();
}

int CEqEdit::SetContent(CEq* root, unsigned char calc) {
    if (!root) return 0;
    // The caret is erased by drawing it again with the values it was drawn with, so this must
    // precede the reset, which clears m_CaretDrawn.
    ed_hide_caret();
    ed_initial_editor();
    // The Tab memories may point into the tree about to be freed.
    if (sTabStartBox && qn_editor::ed_in_tree(m_Root, sTabStartBox)) sTabStartBox = sTabTemplate = nullptr;
    CEqn::SetContent(root, calc);
    // For a multi-line root the caret goes into the first line, otherwise into the root itself.
    if (root->m_Type == EQ_MULTIBOX && root->m_Child)
        m_CurrentBox = root->m_Child;
    else
        m_CurrentBox = root;
    m_CurrentNode = nullptr;
    m_AnchorBox = m_AnchorNode = nullptr;
    ed_set_caret_pos();
    ed_set_ref_caret_pos();
    ed_show_caret();
    return 1;
}

// Checks the parent link first, so a node from another row gives -1 without a search.
int CEqEdit::ed_get_node_index(CEq* parent, CEq* node) {
    if (!parent || !node || node->m_Parent != parent) return -1;
    return parent->m_Array.Find(node);
}

// Whether the child index of `parent` holds `node`: looked for from both
// ends at once, so that the first and the last lines of a long multi-line
// box (where the caret mostly is) are found at once.
static bool holds_node(CEq* parent, CEq* node) {
    if (!parent || !node || node->m_Parent != parent) return false;
    unsigned n = parent->m_Array.Count();
    // A line of a multi-line box remembers its place from the last stacking.
    if (node->StackIndex() >= 0 && unsigned(node->StackIndex()) < n &&
        parent->m_Array.At(unsigned(node->StackIndex())) == node)
        return true;
    // A step tests one place from each end, and the two meet in the middle: with 5 entries the
    // pairs are 0 and 4, 1 and 3, then 2 twice.
    for (unsigned i = 0, j = n; i < j; ++i) {
        if (parent->m_Array.At(i) == node || parent->m_Array.At(--j) == node) return true;
    }
    return false;
}

// The root, or a box its parent does not list, counts as index 0.
static int32_t box_index(CEq* box) {
    if (!box || !box->m_Parent) return 0;
    int i = CEqEdit::ed_get_node_index(box->m_Parent, box);
    return i < 0 ? 0 : i;
}

// Recomputes the indices that belong to the current pointers. In most failing cases the old index
// is kept, so this should follow any change of box or node.
void CEqEdit::ed_set_current_index() {
    if (m_Blocking) {
        if (ed_is_unit_selection()) return;
        if (!m_BlockStartBox || !m_BlockEndBox) return;
        m_BlockStartBoxIndex = box_index(m_BlockStartBox);
        m_BlockStartIndex = ed_get_node_index(m_BlockStartBox, m_BlockStartNode);
        m_BlockEndBoxIndex = box_index(m_BlockEndBox);
        if (!m_BlockEndNode || m_BlockEndBox->m_Array.Count() == 0) {
            m_BlockEndIndex = -1;
        } else {
            int i = ed_get_node_index(m_BlockEndBox, m_BlockEndNode);
            if (i >= 0) m_BlockEndIndex = i;
        }
        return;
    }
    if (!m_CurrentBox) return;
    // A box that its parent does not list is not searched, and the index stays unchanged.
    if (m_CurrentBox->m_Parent && !holds_node(m_CurrentBox->m_Parent, m_CurrentBox)) return;
    if (!m_CurrentNode || m_CurrentBox->m_Array.Count() == 0) {
        m_CurrentIndex = -1;
        return;
    }
    // The caret mostly stays where it was or moved on by one node (a key
    // typed): those places are looked at before the whole row is searched.
    if (m_CurrentNode->m_Parent == m_CurrentBox) {
        const unsigned count = m_CurrentBox->m_Array.Count();
        // The next place is tried first: with the caret at index 3, a typed key puts it at 4,
        // found without a search.
        for (int32_t hint : {m_CurrentIndex + 1, m_CurrentIndex}) {
            if (hint >= 0 && unsigned(hint) < count && m_CurrentBox->m_Array.At(unsigned(hint)) == m_CurrentNode) {
                m_CurrentIndex = hint;
                return;
            }
        }
    }
    int i = ed_get_node_index(m_CurrentBox, m_CurrentNode);
    if (i >= 0) m_CurrentIndex = i;
}

void CEqEdit::ed_set_current_style() {
    // Gathering the style is costly, so it happens only when marked stale. The block branch below
    // leaves the mark set and thus gathers again on the next call.
    if (!(m_EdFlags & ED_FLAG_STYLE_STALE)) return;
    if (m_Blocking) {
        HFontInfo font;
        // The mask collects one bit for an attribute found common to the block. Attributes without
        // a bit get a neutral value instead.
        uint32_t mask = 0;
        HString name;
        if (ed_block_get_style_font_name(name)) {
            font.name = name;
            m_CurrentFontName = name;
            mask |= ED_STYLE_FONTNAME;
        } else {
            m_CurrentFontName.empty();
        }
        short face = 0;
        if (ed_block_get_style_font_face(face)) {
            font.face = face;
            m_CurrentFontFace = face;
            mask |= ED_STYLE_FACE;
        }
        float size = 0;
        bool common = ed_block_get_style_font_size(size);
        // The size is stored even when it is not common to the block; the mask bit alone tells
        // whether it is.
        m_CurrentFontSize = size;
        if (size > 0) font.size = size;
        if (common) mask |= ED_STYLE_FONTSIZE;
        m_CurrentFont = font;
        EQSTYLE st = 0;
        if (ed_block_get_style(st)) {
            m_CurrentStyle = st;
            mask |= ED_STYLE_STYLE;
        } else {
            m_CurrentStyle = 0;
        }
        EQSIZE sz = 0;
        if (ed_block_get_size(sz)) {
            m_CurrentSize = sz;
            mask |= ED_STYLE_SIZE;
        } else {
            m_CurrentSize = 0;
        }
        unsigned int color = 0;
        if (ed_block_get_color(color)) {
            m_CurrentColorId = color;
            mask |= ED_STYLE_COLOR;
        } else {
            m_CurrentColorId = 0;
        }
        unsigned char found = 0;
        EQALIGN_H h = 0;
        if (ed_get_block_align_h(found, h)) {
            m_CurrentAlignH = h;
            mask |= ED_STYLE_ALIGN_H;
        } else {
            m_CurrentAlignH = EQALIGN_EQUAL;
        }
        EQALIGN_V v = 0;
        if (ed_get_block_align_v(found, v)) {
            m_CurrentAlignV = v;
            mask |= ED_STYLE_ALIGN_V;
        } else {
            m_CurrentAlignV = 0;
        }
        m_CurrentStyleMask = mask;
        return;
    }
    if (!m_CurrentBox) return;
    // The style shown is that of the node before the caret, at the start of a row that of its
    // first node, and in an empty box that of the box.
    CEq* ref = m_CurrentNode ? m_CurrentNode : (m_CurrentBox->m_Child ? m_CurrentBox->m_Child : m_CurrentBox);
    CEqLayout lay(*this);
    thread_local std::string fontName;
    lay.font_name_into(ref, fontName);
    // The string is built anew only when the name has changed, as this runs after every move.
    if (m_CurrentFontName.view() != std::string_view(fontName.c_str())) m_CurrentFontName = HString(fontName.c_str());
    m_CurrentFontSize = lay.font_size(ref);
    m_CurrentFontFace = lay.font_face(ref);
    m_CurrentStyle = ref->m_Style;
    m_CurrentSize = ref->m_Size;
    m_CurrentFont = ref->m_CharInfo;
    m_CurrentFont.face = ref->m_CharInfo.face;
    m_CurrentFont.size = ref->m_CharInfo.size;
    m_CurrentFlags = ref->m_Flags & kEdAttributeMask;
    m_EdFlags &= uint8_t(~ED_FLAG_STYLE_STALE);
    m_CurrentColorId = ref->m_Color;
    m_CurrentColor = ref->m_Color;
    EQALIGN_H h = 0;
    EQALIGN_V v = 0;
    if (ed_get_normal_align(h, v)) {
        m_CurrentAlignH = h;
        m_CurrentAlignV = v;
        m_CurrentStyleMask = 0x1FF;
    } else {
        m_CurrentAlignH = EQALIGN_EQUAL;
        m_CurrentAlignV = 0;
        m_CurrentStyleMask = 0x17F & ~uint32_t(ED_STYLE_ALIGN_V);
    }
}

void CEqEdit::ed_set_caret_pos() {
    if (m_Blocking || !m_CurrentBox) return;
    eq_get_frame_nudge(m_CurrentBox, m_CaretRect, m_CaretInner);
    // The caret stands on the last pixel column of the node before it, measured within the box: a
    // right edge at 25 gives 24. At the start of the box it is 0.
    m_CaretOffset = m_CurrentNode ? m_CurrentNode->m_Rect.right - 1 : 0;
}

void CEqEdit::ed_set_ref_caret_pos() {
    if (m_Blocking || !m_CurrentBox) return;
    HRect r, inner;
    eq_get_rect(m_CurrentBox, r, inner);
    // The remembered x is absolute: a box at 100 and an offset of 24 give 124.
    m_RefCaretX = r.left + m_CaretOffset;
}

// To be called after the current box or node changed. Index and style come before the caret, and
// with keepX the remembered x stays what it was before the move.
void CEqEdit::ed_after_move(bool keepX) {
    m_EdFlags |= ED_FLAG_STYLE_STALE;
    ed_set_current_index();
    ed_set_current_style();
    ed_set_caret_pos();
    if (!keepX) ed_set_ref_caret_pos();
}

void CEqEdit::ed_hide_caret() {
    if (!m_Draw) return;
    if (m_Blocking) {
        // A block is just noted as not shown; its highlight remains, and m_RegionInverted tells
        // ed_show_caret to take it off.
        m_BlockDrawn = 0;
    } else if (m_CaretDrawn) {
        // Drawing a second time erases, which works only if rectangle, offset and underline are
        // still the same as at the first drawing. Hide the caret before recomputing them.
        m_Draw->eq_draw_caret(m_CaretRect, m_CaretInner, m_CaretOffset, m_CaretUnderlined != 0);
        m_CaretDrawn = 0;
    }
    m_CaretOn = 0;
}

void CEqEdit::ed_show_caret() {
    if (!m_Draw) return;
    if (m_Blocking) {
        if (!m_BlockDrawn) {
            m_Draw->eq_draw_block();
            m_RegionInverted = 1;
        }
        m_BlockDrawn = 1;
        return;
    }
    if (m_RegionInverted) {
        // Drawing the highlight again inverts it back.
        m_Draw->eq_draw_block();
        m_RegionInverted = 0;
    }
    if (!m_CaretDrawn) {
        // The form is remembered at drawing time, so a later change of the setting cannot spoil
        // the erase.
        m_CaretUnderlined = prefs().showCursor ? 1 : 0;
        m_Draw->eq_draw_caret(m_CaretRect, m_CaretInner, m_CaretOffset, m_CaretUnderlined != 0);
        m_CaretDrawn = 1;
    }
    m_CaretOn = 1;
}

// Without a host clock time advances by one for each call made here.
static uint32_t now_ticks() {
    static uint32_t counter = 0;
    if (host().tickCount) return host().tickCount();
    return ++counter;
}

static uint32_t caret_time() { return host().caretTime ? host().caretTime() : 30; }

std::optional<uint32_t> CEqEdit::ed_caret_due() const {
    // Without the host's clock there is no time to wait for.
    if (!m_Draw || !host().tickCount) return std::nullopt;
    // The unsigned difference stays right when the tick counter wraps around.
    const uint32_t since = host().tickCount() - sLastCaretTick;
    uint32_t after = 0;
    if (prefs().showCursor) {
        if (m_Blocking || !m_CaretOn) return std::nullopt;
        // One tick more, because ed_caret waits until the time is exceeded: with a caret time of
        // 30 it acts at 31.
        after = caret_time() + 1;
    } else {
        if (!m_CaretDrawn) return std::nullopt;
        // Matches the test in ed_caret: for 30 this gives 46, and 46 * 2 = 92 is the first value
        // above 90.
        after = caret_time() * 3 / 2 + 1;
    }
    return since >= after ? 0 : after - since;
}

// To be called regularly. With showCursor the caret blinks, and each drawing toggles it; without
// it, a drawn caret is taken down after one and a half caret times.
void CEqEdit::ed_caret() {
    if (!m_Draw) return;
    uint32_t now = now_ticks();
    if (prefs().showCursor) {
        if (!m_Blocking && m_CaretOn && now - sLastCaretTick > caret_time()) {
            // The setting is the same for every window; a caret drawn before
            // it changed is erased as it was drawn.
            if (!m_CaretDrawn) m_CaretUnderlined = 1;
            m_Draw->eq_draw_caret(m_CaretRect, m_CaretInner, m_CaretOffset, m_CaretUnderlined != 0);
            m_CaretDrawn = m_CaretDrawn ? 0 : 1;
            sLastCaretTick = now;
        }
    } else if (m_CaretDrawn && (now - sLastCaretTick) * 2 > caret_time() * 3) {
        ed_hide_caret();
        sLastCaretTick = now;
    }
}

// Both ends are the root with no node. The current node is cleared too, or the block could pass
// for a unit selection.
void CEqEdit::ed_select_all() {
    m_BlockStartBox = m_BlockEndBox = m_Root;
    m_BlockStartNode = m_BlockEndNode = nullptr;
    m_CurrentNode = nullptr;
    m_Blocking = 1;
}

void CEqEdit::ed_calc() {
    if (!m_Root) return;
    // Only what the edit marked is laid out again.
    CEqLayout(*this).eq_calc(m_Root);
}
