#pragma once
// CEqEdit: the equation editor.  An equation (CEqn) with a caret, a
// selection, a snapshot of the style at the caret, the caret's display state
// and an undo manager.  Every change a user makes enters through one of the
// E* commands, which build an undoable action (actions/); the actions call
// back into the ed_* operations, the builders (ed_make_temp_*) and the
// palette-item table (CEqEdit::Do).
//
// Positions: a caret position is (box, node): the box is a node of kind 1;
// the node is the child of that box just before the position, or null at the
// box's start.  A selection is two positions, the start (anchor side) and the
// end (moving side), not ordered.  A unit selection has start box = end box =
// the box holding a template or character, and start node = end node = the
// current node = one non-slot child of that template or character.  The
// click that takes a unit also keeps the caret position the same click gives
// without the unit: a key typed over the unit goes there.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editor/EditorTypes.h"
#include "foundation/HFontInfo.h"
#include "foundation/HRect.h"
#include "foundation/HString.h"
#include "foundation/HUnit.h"
#include "model/CEqn.h"

class CAction;
class CActionMgr;
class CEqDraw;
class CEqEdit;

// The one-shot mode of paste: the selected text is read as TeX and replaced
// by the converted equation (Shift-Return).
extern bool g_convert_TeX;

// A palette-item handler.
typedef int (*DoHandler)(CEqEdit*, do_info_t*);

class CEqEdit : public CEqn {
public:
    CEqEdit();
    ~CEqEdit() override;

    int SetContent(CEq* root, unsigned char calc) override;

    // ---- caret and selection (see the comment at the top) ----
    CEq* m_CurrentBox = nullptr;
    CEq* m_CurrentNode = nullptr;
    CEq* m_AnchorBox = nullptr;
    CEq* m_AnchorNode = nullptr;
    CEq* m_BlockStartBox = nullptr;
    CEq* m_BlockEndBox = nullptr;
    CEq* m_BlockStartNode = nullptr;
    CEq* m_BlockEndNode = nullptr;
    int32_t m_CurrentIndex = -1;
    int32_t m_BlockStartBoxIndex = -1;
    int32_t m_BlockEndBoxIndex = -1;
    int32_t m_BlockStartIndex = -1;
    int32_t m_BlockEndIndex = -1;
    // The caret position of the click that took the unit selection now held
    // (m_UnitClickFor names that unit): where the click puts the caret when
    // held, which is where a key typed over the unit goes.
    CEq* m_UnitClickBox = nullptr;
    CEq* m_UnitClickNode = nullptr;
    CEq* m_UnitClickFor = nullptr;

    // ---- style snapshot ----
    EQSIZE m_CurrentSize = 0;
    EQSTYLE m_CurrentStyle = 0;
    HFontInfo m_CurrentFont;
    uint32_t m_CurrentFlags = 0;
    uint32_t m_CurrentStyleMask = 0;
    uint32_t m_CurrentColorId = 0;

    // ---- caret display ----
    HRect m_CaretRect{0, 0, 0, 0};
    HRect m_CaretInner{0, 0, 0, 0};
    int32_t m_CaretOffset = 0;
    int32_t m_RefCaretX = 0;
    uint8_t m_CaretOn = 0;
    uint8_t m_CaretDrawn = 0;
    // The caret on screen carries the current box's underline: "Show Cursor"
    // was on when it was drawn (it is erased the way it was drawn).
    uint8_t m_CaretUnderlined = 0;
    uint8_t m_Blocking = 0; // a selection is active
    uint8_t m_BlockDrawn = 0;
    uint8_t m_Extending = 0;   // Shift-click or a Shift-arrow extends the selection
    int32_t m_LastTabMove = 0; // 1 Tab, 2 Shift-Tab
    int32_t m_TwoKeyState = 0; // 1 after Command-T, 2 Command-K, 3 Command-G
    uint8_t m_EdFlags = 0;     // ED_FLAG_*
    std::optional<std::string> m_SavedContent; // the content text last saved or opened

    HString m_CurrentFontName;
    float m_CurrentFontSize = 0;
    int16_t m_CurrentFontFace = 0;
    EQALIGN_H m_CurrentAlignH = EQALIGN_EQUAL;
    EQALIGN_V m_CurrentAlignV = 0;
    uint8_t m_FontSizeUnit = 2;
    // The selection highlight is inverted on screen (the view keeps the region).
    uint8_t m_RegionInverted = 0;

    // The undo and redo stacks, owned.
    CActionMgr* m_ActionMgr = nullptr;
    // The view that draws this editor's equation; null for a scratch editor.
    CEqDraw* m_Draw = nullptr;

    // ---- state (editor object) ----
    void ed_initial_editor();
    void ed_set_current_index();
    void ed_set_current_style();
    void ed_set_caret_pos();
    void ed_set_ref_caret_pos();
    // The usual ending of a caret move: stale bit and the recomputes (without
    // the remembered x when keepX).
    void ed_after_move(bool keepX = false);
    static int ed_get_node_index(CEq* parent, CEq* node);
    void ed_hide_caret();
    void ed_show_caret();
    void ed_caret();
    // Ticks until ed_caret next changes the caret (a blink, or the hiding of
    // a caret left drawn); none while it has nothing to change.
    std::optional<uint32_t> ed_caret_due() const;
    void ed_select_all();
    // The equation as last saved or opened: remembered (the modified flag
    // cleared), and compared after an undo or redo, which clears the flag
    // when the equation is back to it and sets it otherwise.
    void ed_mark_saved();
    void ed_update_modified();
    // True while a unit selection is active.
    bool ed_is_unit_selection() const;
    // The node a selection holds when it holds exactly one whole node (a
    // template selected by a double click or by Shift and an arrow); null
    // without a selection or with any other.
    CEq* ed_selected_node() const;
    // Where the template commands look for the template they act on: the
    // node a selection holds, else the node before the caret (which is the
    // template itself when the caret stands right after it), else the box.
    CEq* ed_template_search_start() const;
    // Ends the selection (caret mode at the current position).
    void ed_clear_selection();
    // Ends a unit selection with the caret where its click pointed (after
    // the unit's template or character when no click made it); false, and
    // nothing changed, without a unit selection.
    bool ed_end_unit_selection();

    // ---- caret movement ----
    void ed_left();
    void ed_right();
    void ed_skip_left();
    void ed_skip_right();
    void ed_home();
    void ed_end();
    void ed_top();
    void ed_bottom();
    void ed_up(unsigned int x);
    void ed_down(unsigned int x);
    CEq* ed_get_up_near_box(CEq* box);
    CEq* ed_get_down_near_box(CEq* box);
    CEq* ed_prev_box(CEq* node);
    void ed_tab();
    void ed_back_tab();
    CEq* ed_get_next_box(CEq* start, CEq* box, CEq* node, CEq*& caretNode);
    CEq* ed_get_prev_box(CEq* start, CEq* box, CEq* node, CEq*& caretNode);
    void ed_goto_block_begin();
    void ed_goto_block_end();

    // ---- hit testing and mouse ----
    bool ed_get_node_in_box(CEq*& node, CEq* box, HPoint point, unsigned char unitMode);
    bool ed_get_node_in_frame(CEq*& box, CEq*& node, CEq* subtree, HRect frame, HPoint point, unsigned char unitMode);
    bool ed_get_ascend_node(CEq*& box, CEq*& node, CEq* startBox, HPoint point);
    bool ed_do_click(HPoint point);
    // Whether a click at the point would wait for the button on a unit (a
    // fence, a template's sign) before choosing between the unit and the caret.
    bool ed_is_unit_at(HPoint point);
    bool ed_do_dbl_click();
    bool ed_do_triple_click();
    bool ed_do_shift_click();
    bool ed_do_drag();
    void ed_set_blocking();
    // The anchor outlives edits: when it no longer names a box of the tree
    // (and a node of that box, or none), it becomes the selection's start
    // while a selection is active, else it is cleared.
    void ed_check_anchor();

    // ---- keys ----
    static int is_hotkey(HOTKEY* key);
    static bool is_menu_hotkey(HOTKEY* key);
    static bool is_default_hotkey(HOTKEY* key);
    bool do_user_hotkey(const EventRecord* event);
    bool do_macro_hotkey(const EventRecord* event);
    bool do_default_hotkey(const EventRecord* event);
    void ed_do_key(EventRecord* event);

    // ---- block copy, exchange and deletion ----
    static void ed_copy_info(CEq* from, CEq* to);
    static CEq* ed_copy_node(CEq* node);
    bool ed_block_copy(ed_block_copy_t* copy);
    static void ed_exchange_info(CEq* a, CEq* b);
    static CEq* ed_exchange_node(CEq* a, CEq* b);
    bool ed_block_exchange(ed_block_copy_t* copy);
    static void ed_dispose_block_copy(ed_block_copy_t* copy);
    bool ed_swap_node(CEq* oldNode, CEq* newNode);
    bool ed_block_delete();

    // ---- command entry points (bodies with the actions, EqEditEntries.cpp) ----
    // Navigation: the action runs on the stack; the typing merge ends on success.
    bool ETop();
    bool EBottom();
    bool EHome();
    bool EEnd();
    bool ELeft();
    bool ERight();
    bool EUp();
    bool EDown();
    bool ETab();
    bool EBackTab();
    bool ESelect_All();
    bool EView(short rate);
    // Copy: on the stack, the typing merge untouched.
    bool ECopy();
    bool ECopyAsTeX(bool minimal);
    bool ECopyAsLaTeX(int mode);
    bool ECopyAsMathML();
    bool ECopyAsAsciiMath();
    bool ECopyAsSpeechText();
    bool ECopyAsWolframAlpha();
    // Typing, with merging.
    bool EChar(unsigned char c);
    // A symbol of the symbol table (a row) typed as a character, in the run.
    bool ESymbolChar(unsigned short row);
    // A two-byte character (lead and trail byte), in the run.
    bool ETwoByte(int lead, int trail);
    // A two-byte character given by its whole 16-bit value, in the run.
    bool EWideChar(unsigned short code);
    // A typed Unicode character: ASCII as EChar; beyond it a symbol of the
    // symbol table, else the character of the 8-bit table, else a two-byte
    // character holding the 16-bit value (zero bytes included).  Controls
    // and code 0 type nothing (false); beyond 16 bits, ETypeMathLetter.
    bool ETypeUnicode(char32_t u);
    // A character beyond the 16-bit codes: a mathematical letter or digit is
    // typed as its letter with its face and alphabet; any other is refused.
    bool ETypeMathLetter(char32_t u);
    // Types each character of UTF-8 text (keys, an input method's commit);
    // true when one was typed.  `refusal` is set to the note naming the
    // characters beyond 16 bits that an equation cannot hold (an emoji) and
    // the sans-serif Greek letters typed as bold ones, or emptied.
    bool ETypeText(const std::string& utf8, std::string& refusal);
    bool EReturn();
    bool EDel();
    bool EBackDelete();
    // Other editing commands, each one undoable step.
    bool EBlockDelete();
    bool EPaste();
    bool ECut();
    bool ETemplate(short palette, short item);
    bool ESymbol(short palette, short item);
    bool EMacro(long index);
    bool EUser(long index);
    bool ENudge_Left();
    bool ENudge_Right();
    bool ENudge_Up();
    bool ENudge_Down();
    bool ENudge_Set(long x, long y);
    bool EFont_Name(HString& name);
    bool EFont_Face(short face, short set, bool plainFirst);
    bool EFont_Size(float size, bool add);
    bool EFence_Alignment(EQALIGN_FENCE align);
    bool EFence_Height(CEq* fence, short height);
    bool ERoot_Alignment(EQALIGN_TEMPLATE align);
    bool EScriptBox_Alignment(CEq* box, char code, short offset);
    bool ELargeOP_Alignment(EQALIGN_LARGEOP align);
    bool ELimit_Position();
    bool EChange_Variable_Integral();
    bool EChange_Frame_Type(BOX_STYLE style);
    bool EChange_Fence_Type(EQVARIABLE left, EQVARIABLE right);
    bool EChange_Horizontal_Fence(EQVARIABLE over, EQVARIABLE under, bool labelSlot);
    bool EChange_LargeOpSymbol(CEq* op, unsigned int row);
    bool EAlignment(unsigned int mask, EQALIGN_H h, EQALIGN_V v);
    bool EDefine_Size(HUnit* sizes);
    bool EDefine_Spacing(HUnit* spacing, char* gaps);
    bool EDefine_Style(STYLE_TABLE* styles);
    bool EDefine_StyleSet(HUnit* sizes, HUnit* spacing, STYLE_TABLE* styles, char* name);
    bool EEq_Size(EQSIZE size);
    bool EEq_Style(EQSTYLE style);
    bool EEq_Color(unsigned int color);
    bool EEq_BackColor(unsigned int color, CEq* node);
    bool EDefault_Style();
    bool EMatrix_Del(EQMATRIX_ROW_COL rowCol);
    bool EMatrix_Add(EQMATRIX_ROW_COL rowCol, unsigned char side);
    bool EMatrix_Change(CEq* oldMatrix, CEq* newMatrix);
    bool EBoxHeight(char mode);
    bool EBoxUnderline(CEq* box, BOX_UNDERLINE mode);
    bool ELineSpacing(Measurement* above, Measurement* below);

    // ---- the bridge to the actions library (defined with the entry points) ----
    // Makes the undo manager (constructor) and destroys it (destructor).
    void ed_create_action_mgr();
    void ed_destroy_action_mgr();
    // Makes a block-delete action for this editor and runs it.  True when the
    // selection was deleted; `action` is then the action to keep for undo
    // (null when none was made).  False: nothing changed, nothing allocated.
    bool ed_run_block_delete_action(CAction*& action);
    // Deletes an action that a builder made and no longer needs.
    static void ed_delete_action(CAction* action);

    // ---- alignment ----
    bool ed_set_block_align(unsigned int mask, EQALIGN_H h, EQALIGN_V v);
    bool ed_set_align(CEq* node, unsigned int mask, EQALIGN_H h, EQALIGN_V v);
    bool ed_set_normal_align(unsigned int mask, EQALIGN_H h, EQALIGN_V v);
    bool ed_set_fence_align(EQALIGN_FENCE a, EQALIGN_FENCE& old);
    bool ed_set_largeOp_align(EQALIGN_LARGEOP a, EQALIGN_LARGEOP& old);
    bool ed_set_template_align(EQALIGN_TEMPLATE a, EQALIGN_TEMPLATE& old);
    bool ed_get_align_h(CEq* node, unsigned char& found, EQALIGN_H& h);
    bool ed_get_align_v(CEq* node, unsigned char& found, EQALIGN_V& v);
    bool ed_get_block_align_h(unsigned char& found, EQALIGN_H& h);
    bool ed_get_block_align_v(unsigned char& found, EQALIGN_V& v);
    bool ed_get_normal_align_h(EQALIGN_H& h);
    bool ed_get_normal_align_v(EQALIGN_V& v);
    // Both alignments of the holder nearest the caret; false when none holds it.
    bool ed_get_normal_align(EQALIGN_H& h, EQALIGN_V& v);

    // ---- clipboard copy and paste linking ----
    bool ed_copy();
    bool ed_copyAsMathML();
    bool ed_copyAsLaTeX(int mode);
    bool ed_copyAsTeX(bool minimal);
    bool ed_copyAsAsciiMath();
    bool ed_copyAsSpeechText();
    bool ed_copyAsWolframAlpha();
    bool ed_not_make_picture_copy();
    bool ed_paste(const char* text, ed_block_t* block);
    bool ed_buffer_paste(CEq* root, ed_block_t* block);
    // The QNF text of the selection (a complete document); false when there is
    // none to write.
    bool ed_block_to_export(HString& out);
    // A scratch editor with this editor's settings, holding the QNF text; null
    // when the text does not load.
    CEqEdit* ed_make_scratch(const std::string& qnf);
    // An editor with this editor's settings and no equation.
    CEqEdit* ed_make_settings_copy();

    // ---- pictures and macros ----
    // The picture of a laid-out node with the QNF text in a comment; none when
    // it cannot be made.
    std::optional<std::string> ed_eqn_to_pict(CEq* node, const std::string* qnf);
    bool ed_make_macro(std::string& qnf, std::string& pict, short rate);
    bool do_add_macro(short rate);

    // ---- nudging ----
    void ed_nudge_offset_move(CEq* node, long dx, long dy);
    void ed_nudge_move(CEq* node, long x, long y);
    void ed_nudge_block_offset_move(long dx, long dy);
    void ed_nudge_block_move(long x, long y);
    void ed_nudge_up();
    void ed_nudge_down();
    void ed_nudge_left();
    void ed_nudge_right();
    bool ed_get_block_nudge_offset(HPoint& offset);
    static bool ed_equal_nudge_offset(CEq* node, HPoint offset);
    void ed_adjust_register_nudge(CEq* node, unsigned char add);
    void add_nudges_below(CEq* node);
    void remove_nudges_below(CEq* node);
    // One screen pixel in nudge units at this view rate.
    int32_t ed_nudge_step() const;

    // ---- style, font, size and colour ----
    void ed_block_set_size(EQSIZE size);
    void ed_block_set_style(EQSTYLE style);
    void ed_block_set_style_font_name(HString& name);
    void ed_block_set_style_font_size(float size, bool add);
    void ed_block_set_style_font_face(short face, short set);
    void ed_block_set_color(unsigned int color);
    void ed_block_set_default_style();
    void ed_set_size(CEq* node, EQSIZE size);
    void ed_set_style(CEq* node, EQSTYLE style);
    void ed_set_style_font_name(CEq* node, HString& name);
    void ed_set_style_font_size(CEq* node, float size, bool add);
    void ed_set_style_font_face(CEq* node, short face, short set);
    void ed_set_color(CEq* node, unsigned int color);
    bool ed_block_get_style_font_name(HString& name);
    bool ed_block_get_style_font_size(float& size);
    bool ed_block_get_style_font_face(short& face);
    bool ed_block_get_style(EQSTYLE& style);
    bool ed_block_get_size(EQSIZE& size);
    bool ed_block_get_color(unsigned int& color);
    CEq* ed_insert_eq(CEq* node);
    static CEq* set_box_block(CEq* slot, ed_block_copy_t* copy);

    // ---- palette items ----
    // Runs item `item` of palette `palette` (0-17 templates, 18-35 symbols);
    // 0 for numbers outside the palettes.  The record must be zeroed.
    static int Do(CEqEdit* editor, short palette, short item, do_info_t* info);
    static constexpr int kTemplatePalettes = 18;
    // Items of a palette (0 for a palette outside 0-35).
    static int ed_palette_item_count(int palette);
    // The handler's name ("Do_Fence_1"); null outside the palettes.
    static const char* ed_palette_item_name(int palette, int item);
    // The dialog items: each asks the dialog service and inserts, or hands the
    // change of the enclosing template to its command.
    int ed_dialog_fence(do_info_t* info);
    int ed_dialog_horizontal_fence(do_info_t* info);
    int ed_dialog_large_op(do_info_t* info, int shape);
    int ed_dialog_frame(do_info_t* info);
    int ed_dialog_matrix(do_info_t* info, int which);
    static int Do_Symbol(CEqEdit* editor, do_info_t* info, int row);
    static int Do_StyledChar(CEqEdit* editor, do_info_t* info, char c, EQSTYLE style);

    // ---- template builders ----
    unsigned char ed_make_temp_left_right(do_info_t*, EQVARIABLE left, EQVARIABLE right);
    unsigned char ed_make_temp_left(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_right(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_mid(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_upper_horizontal(do_info_t*, EQVARIABLE, int param);
    unsigned char ed_make_temp_lower_horizontal(do_info_t*, EQVARIABLE, int param);
    unsigned char ed_make_temp_over(do_info_t*, EQVARIABLE, int param);
    unsigned char ed_make_temp_under(do_info_t*, EQVARIABLE, int param);
    unsigned char ed_make_temp_vertical_fraction(do_info_t*, EQVARIABLE bar);
    unsigned char ed_make_temp_script_vertical_fraction(do_info_t*);
    unsigned char ed_make_temp_diagonal_fraction(do_info_t*);
    unsigned char ed_make_temp_script_diagonal_fraction(do_info_t*);
    unsigned char ed_make_temp_slash_fraction(do_info_t*);
    unsigned char ed_make_temp_sqrt(do_info_t*);
    unsigned char ed_make_temp_root_of(do_info_t*);
    unsigned char ed_make_temp_rsqrt(do_info_t*);
    unsigned char ed_make_temp_rroot_of(do_info_t*);
    unsigned char ed_make_temp_division(do_info_t*);
    unsigned char ed_make_temp_division_quotient(do_info_t*);
    unsigned char ed_make_temp_rdivision(do_info_t*);
    unsigned char ed_make_temp_rdivision_quotient(do_info_t*);
    unsigned char ed_make_temp_angle_division(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_superscript(do_info_t*);
    unsigned char ed_make_temp_subscript(do_info_t*);
    unsigned char ed_make_temp_subscript_superscript(do_info_t*);
    unsigned char ed_make_temp_lsuperscript(do_info_t*);
    unsigned char ed_make_temp_lsubscript(do_info_t*);
    unsigned char ed_make_temp_lsubscript_lsuperscript(do_info_t*);
    unsigned char ed_make_temp_over_script(do_info_t*);
    unsigned char ed_make_temp_under_script(do_info_t*);
    unsigned char ed_make_temp_under_over_script(do_info_t*);
    unsigned char ed_make_temp_slot_full(do_info_t*);
    unsigned char ed_make_temp_slot_symbol(do_info_t*);
    unsigned char ed_make_temp_op_super(do_info_t*);
    unsigned char ed_make_temp_op_sub(do_info_t*);
    unsigned char ed_make_temp_op_sub_super(do_info_t*);
    unsigned char ed_make_temp_op_over(do_info_t*);
    unsigned char ed_make_temp_op_under(do_info_t*);
    unsigned char ed_make_temp_op_under_over(do_info_t*);
    unsigned char ed_make_temp_buildrel(do_info_t*);
    unsigned char ed_make_temp_int_box(do_info_t*, unsigned char variable, EQINTEGRAL kind, int count);
    unsigned char ed_make_temp_int_under_box(do_info_t*, unsigned char variable, EQINTEGRAL kind, int count);
    unsigned char ed_make_temp_int_sub_box(do_info_t*, unsigned char variable, EQINTEGRAL kind, int count);
    unsigned char ed_make_temp_int_under_over_box(do_info_t*, unsigned char variable, EQINTEGRAL kind, int count);
    unsigned char ed_make_temp_int_sub_super_box(do_info_t*, unsigned char variable, EQINTEGRAL kind, int count);
    unsigned char ed_make_temp_op_box(do_info_t*, int row, int count);
    unsigned char ed_make_temp_op_under_box(do_info_t*, int row, int count);
    unsigned char ed_make_temp_op_under_over_box(do_info_t*, int row, int count);
    unsigned char ed_make_temp_op_sub_box(do_info_t*, int row, int count);
    unsigned char ed_make_temp_op_sub_super_box(do_info_t*, int row, int count);
    unsigned char ed_make_temp_overarrow(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_underarrow(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_centerarrow(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_longarrow_over(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_longarrow_under(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_longarrow_under_over(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_matrix(do_info_t*, int columns, int rows, EQALIGN_H h, EQALIGN_V v);
    unsigned char ed_make_temp_wide(do_info_t*, unsigned int row);
    unsigned char ed_make_temp_negate(do_info_t*, EQVARIABLE);
    unsigned char ed_make_temp_box(do_info_t*, BOX_STYLE style);
    unsigned char ed_make_temp_upper_accent(do_info_t*, ACCENT);
    unsigned char ed_make_temp_left_accent(do_info_t*, ACCENT);
    unsigned char ed_make_temp_right_accent(do_info_t*, ACCENT);
    // ---- single-node builders and accent makers ----
    unsigned char ed_make_upper_accent(do_info_t*, CEq* node, ACCENT);
    unsigned char ed_make_right_accent(do_info_t*, CEq* node, ACCENT);
    unsigned char ed_make_left_accent(do_info_t*, CEq* node, ACCENT);
    unsigned char ed_make_through(do_info_t*, CEq* node, ACCENT);
    unsigned char ed_make_temp_symbol(do_info_t*, unsigned short row);
    unsigned char ed_make_temp_english(do_info_t*, unsigned short code);
    unsigned char ed_make_temp_twobyte(do_info_t*, int lead, int trail);
    // The automatic style of a typed Latin character at a size level.
    static EQSTYLE ed_english_style(unsigned short code, EQSIZE size);
    unsigned char ed_make_temp_space(do_info_t*, char kind);
    unsigned char ed_make_temp_mathstruct(do_info_t*, MATH_STRUCT kind);
    unsigned char ed_make_temp_align(do_info_t*);

    // ---- helpers shared by the builders ----
    // Replaces an active selection before an insertion: empties an empty one,
    // otherwise deletes it (keeping a snapshot in `keep` when given and the
    // keep-selection preference is on).  False when the deletion failed.
    bool ed_replace_selection(do_info_t* info, ed_block_copy_t* keep);
    // Links a node at the caret and puts it in the box's child index.
    void ed_link_at_caret(CEq* node);
    // Lays the equation out (the layout engine).
    void ed_calc();
    // Puts `replacement` in the place of `node` among its siblings (or as the
    // root); `node` is left unlinked.
    void ed_replace_node(CEq* node, CEq* replacement);
    // Visits the selected top-level nodes in order: the unit node; a whole box
    // or multi-line box as one node (with `content`, its children, the lines'
    // children of a multi-line box); a range in one box; across lines, the
    // first line's tail, the lines between (with `content`, their children)
    // and the last line's head backwards.  Stops when `visit` returns false,
    // and then returns false.
    bool ed_walk_selection(bool content, const std::function<bool(CEq*)>& visit);

    // ---- class-wide state ----
    // Shift was held when the running two-key sequence started.
    static bool gShiftShortcutKey;
    // The Tab memories: the template and the start box of the last Tab move.
    static CEq* sTabTemplate;
    static CEq* sTabStartBox;
    // The tick of the last caret change, one for all editors.
    static uint32_t sLastCaretTick;
};
