// Stand-ins for the command entry points while the editor is built without
// the undoable actions: each command runs its editor operation directly and
// records nothing.  The build uses this file only when the entry points of
// the actions library (EqEditEntries.cpp) are absent.
#include "editor/CEqEdit.h"
#include "layout/CEqLayout.h"

// No manager object is created here, so both the create and the destroy call simply leave
// m_ActionMgr null, and code that reads it must accept null after either.
void CEqEdit::ed_create_action_mgr() { m_ActionMgr = nullptr; }
void CEqEdit::ed_destroy_action_mgr() { m_ActionMgr = nullptr; }
// Clears action before anything else, so the caller receives null on every path, success included.
// A unit selection is refused before any change is made. ed_calc and ed_set_current_index run only
// once the deletion has succeeded, in the same order as in EChar and run_item.
bool CEqEdit::ed_run_block_delete_action(CAction*& action) {
    action = nullptr;
    if (ed_is_unit_selection()) return false;
    if (!ed_block_delete()) return false;
    ed_calc();
    ed_set_current_index();
    return true;
}
// Nothing has to be released, because ed_run_block_delete_action hands out only null.
void CEqEdit::ed_delete_action(CAction*) {}

// Supplies the result of the four jump commands below: true whether or not the caret changed
// place, so their result cannot be used to detect movement.
static bool moved(CEqEdit* e) { return true; }

bool CEqEdit::ETop() {
    ed_top();
    return moved(this);
}
bool CEqEdit::EBottom() {
    ed_bottom();
    return moved(this);
}
bool CEqEdit::EHome() {
    ed_home();
    return moved(this);
}
bool CEqEdit::EEnd() {
    ed_end();
    return moved(this);
}
// With a selection that is not being extended, the key collapses it to its beginning instead of
// taking a step; ERight does the same towards the end. Otherwise ED_FLAG_SKIP chooses between the
// skipping and the plain move.
bool CEqEdit::ELeft() {
    if (m_Blocking && !m_Extending) {
        ed_goto_block_begin();
        ed_clear_selection();
    } else if (m_EdFlags & ED_FLAG_SKIP)
        ed_skip_left();
    else
        ed_left();
    // Set on all three paths, so the style counts as stale after a collapse as well as after a
    // step.
    m_EdFlags |= ED_FLAG_STYLE_STALE;
    return true;
}
bool CEqEdit::ERight() {
    if (m_Blocking && !m_Extending) {
        ed_goto_block_end();
        ed_clear_selection();
    } else if (m_EdFlags & ED_FLAG_SKIP)
        ed_skip_right();
    else
        ed_right();
    m_EdFlags |= ED_FLAG_STYLE_STALE;
    return true;
}
// Hands over the stored m_RefCaretX, as EDown does, so both vertical moves work from the same
// reference x.
bool CEqEdit::EUp() {
    ed_up(unsigned(m_RefCaretX));
    return true;
}
bool CEqEdit::EDown() {
    ed_down(unsigned(m_RefCaretX));
    return true;
}
bool CEqEdit::ETab() {
    ed_tab();
    return true;
}
bool CEqEdit::EBackTab() {
    ed_back_tab();
    return true;
}
bool CEqEdit::ESelect_All() {
    ed_select_all();
    return true;
}
// Rates outside the range are refused, not clamped: 100 and 3200 are applied, while 99 and 3201
// return false and leave the view rate alone.
bool CEqEdit::EView(short rate) {
    if (rate < 100 || rate > 3200) return false;
    eq_set_view_rate(rate);
    return true;
}
bool CEqEdit::ECopy() {
    ed_copy();
    return true;
}
bool CEqEdit::ECopyAsTeX(bool minimal) {
    ed_copyAsTeX(minimal);
    return true;
}
// Unlike ECopy and ECopyAsTeX, which report true regardless, this and the four copies after it
// pass on the result of the editor operation.
bool CEqEdit::ECopyAsLaTeX(int mode) { return ed_copyAsLaTeX(mode); }
bool CEqEdit::ECopyAsMathML() { return ed_copyAsMathML(); }
bool CEqEdit::ECopyAsAsciiMath() { return ed_copyAsAsciiMath(); }
bool CEqEdit::ECopyAsSpeechText() { return ed_copyAsSpeechText(); }
bool CEqEdit::ECopyAsWolframAlpha() { return ed_copyAsWolframAlpha(); }
// Any nonzero result of ed_make_temp_english counts as success. Only then is the equation
// recalculated and flagged as edited; on failure the flags stay as they were. info serves this one
// call and is then dropped.
bool CEqEdit::EChar(unsigned char c) {
    do_info_t info;
    bool ok = ed_make_temp_english(&info, c) != 0;
    if (ok) {
        ed_calc();
        ed_set_current_index();
        m_EdFlags |= ED_FLAG_EDITED | ED_FLAG_STYLE_STALE;
    }
    return ok;
}
// Commands with a body like this one change nothing and report false, so a caller sees them as not
// carried out.
bool CEqEdit::EReturn() { return false; }
bool CEqEdit::EDel() { return false; }
bool CEqEdit::EBackDelete() { return false; }
bool CEqEdit::EBlockDelete() {
    CAction* a = nullptr;
    return ed_run_block_delete_action(a);
}
bool CEqEdit::EPaste() { return false; }
bool CEqEdit::ECut() { return false; }
// Common body of ETemplate and ESymbol. A unit selection is refused before Do is called, so the
// equation is still unchanged at that point.
static bool run_item(CEqEdit* e, short p, short i) {
    if (e->ed_is_unit_selection()) return false;
    do_info_t info;
    // Only the low byte of the result decides: 0x0100 counts as failure, 0x0101 as success.
    if ((CEqEdit::Do(e, p, i, &info) & 0xFF) == 0) return false;
    // The node reported by Do must be flagged before ed_calc runs, or that recalculation would not
    // see the flag; a null node is skipped.
    if (info.node[0]) CEqLayout(*e).set_recalc_flag(info.node[0]);
    e->ed_calc();
    e->ed_set_current_index();
    e->m_EdFlags |= ED_FLAG_EDITED | ED_FLAG_STYLE_STALE;
    return true;
}
bool CEqEdit::ETemplate(short p, short i) { return run_item(this, p, i); }
bool CEqEdit::ESymbol(short p, short i) { return run_item(this, p, i); }
bool CEqEdit::EMacro(long) { return false; }
bool CEqEdit::EUser(long) { return false; }
// The result is m_Blocking as it stands after the call: it tells whether a block is selected, not
// whether the nudge had an effect. The other nudges and the font, size, style and color commands
// follow the same convention.
bool CEqEdit::ENudge_Left() {
    ed_nudge_left();
    return m_Blocking;
}
bool CEqEdit::ENudge_Right() {
    ed_nudge_right();
    return m_Blocking;
}
bool CEqEdit::ENudge_Up() {
    ed_nudge_up();
    return m_Blocking;
}
bool CEqEdit::ENudge_Down() {
    ed_nudge_down();
    return m_Blocking;
}
bool CEqEdit::ENudge_Set(long x, long y) {
    ed_nudge_block_move(x, y);
    return m_Blocking;
}
bool CEqEdit::EFont_Name(HString& n) {
    ed_block_set_style_font_name(n);
    return m_Blocking;
}
bool CEqEdit::EFont_Face(short f, short s, bool plain) {
    // The (0, 1) call must come first, so that the requested face is applied on top of it and has
    // the last word.
    if (plain) ed_block_set_style_font_face(0, 1);
    ed_block_set_style_font_face(f, s);
    return m_Blocking;
}
bool CEqEdit::EFont_Size(float s, bool add) {
    ed_block_set_style_font_size(s, add);
    return m_Blocking;
}
bool CEqEdit::EFence_Alignment(EQALIGN_FENCE a) {
    // o only fills the reference parameter; its value is not read afterwards. The root and large
    // operator alignments do the same.
    EQALIGN_FENCE o;
    return ed_set_fence_align(a, o);
}
bool CEqEdit::EFence_Height(CEq*, short) { return false; }
bool CEqEdit::ERoot_Alignment(EQALIGN_TEMPLATE a) {
    EQALIGN_TEMPLATE o;
    return ed_set_template_align(a, o);
}
bool CEqEdit::EScriptBox_Alignment(CEq*, char, short) { return false; }
bool CEqEdit::ELargeOP_Alignment(EQALIGN_LARGEOP a) {
    EQALIGN_LARGEOP o;
    return ed_set_largeOp_align(a, o);
}
bool CEqEdit::ELimit_Position() { return false; }
bool CEqEdit::EChange_Variable_Integral() { return false; }
bool CEqEdit::EChange_Frame_Type(BOX_STYLE) { return false; }
bool CEqEdit::EChange_Fence_Type(EQVARIABLE, EQVARIABLE) { return false; }
bool CEqEdit::EChange_Horizontal_Fence(EQVARIABLE, EQVARIABLE, bool) { return false; }
// A null op is refused; otherwise row is stored as given, and no recalculation is part of this
// call.
bool CEqEdit::EChange_LargeOpSymbol(CEq* op, unsigned int row) {
    if (!op) return false;
    op->m_SubType = row;
    return true;
}
bool CEqEdit::EAlignment(unsigned int m, EQALIGN_H h, EQALIGN_V v) {
    return m_Blocking ? ed_set_block_align(m, h, v) : ed_set_normal_align(m, h, v);
}
bool CEqEdit::EDefine_Size(HUnit*) { return false; }
bool CEqEdit::EDefine_Spacing(HUnit*, char*) { return false; }
bool CEqEdit::EDefine_Style(STYLE_TABLE*) { return false; }
bool CEqEdit::EDefine_StyleSet(HUnit*, HUnit*, STYLE_TABLE*, char*) { return false; }
bool CEqEdit::EEq_Size(EQSIZE s) {
    ed_block_set_size(s);
    return m_Blocking;
}
bool CEqEdit::EEq_Style(EQSTYLE s) {
    ed_block_set_style(s);
    return m_Blocking;
}
bool CEqEdit::EEq_Color(unsigned int c) {
    ed_block_set_color(c);
    return m_Blocking;
}
bool CEqEdit::EEq_BackColor(unsigned int, CEq*) { return false; }
bool CEqEdit::EDefault_Style() {
    ed_block_set_default_style();
    return m_Blocking;
}
bool CEqEdit::EMatrix_Del(EQMATRIX_ROW_COL) { return false; }
bool CEqEdit::EMatrix_Add(EQMATRIX_ROW_COL, unsigned char) { return false; }
// The null checks come first, so ed_swap_node is reached only with two nodes.
bool CEqEdit::EMatrix_Change(CEq* a, CEq* b) { return a && b && ed_swap_node(a, b); }
bool CEqEdit::EBoxHeight(char) { return false; }
bool CEqEdit::EBoxUnderline(CEq*, BOX_UNDERLINE) { return false; }
bool CEqEdit::ELineSpacing(Measurement*, Measurement*) { return false; }
