// Running a palette item: CEqEdit::Do looks the item up in the palette
// tables and carries out its operation, which ends in one builder, a few
// builders with preset content, an accent rule or a dialog.
#include <map>
#include <string>

#include "editor/CEqEdit.h"
#include "editor/EditorPalettes.h"
#include "editor/EditorServices.h"
#include "editor/EditorTree.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "foundation/StringLists.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"
#include "model/SymbolTable.h"

using qn_editor::ItemOp;
using qn_editor::PaletteItem;

namespace {

// Rows of symbols that the items put into templates.
int row_of(const char* name) {
    // The cache lives as long as the program and keeps failed lookups too, so a name that was not
    // found once is not searched for again. The name must not be null, because it is turned into a
    // std::string for the lookup.
    static std::map<std::string, int> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    int row = qn_model::eq_symbol_find(name);
    cache[name] = row;
    return row;
}

bool shift_down() { return is_pressed(kVKShift) || is_pressed(kVKRightShift); }

// A preset character made for a slot.
CEq* preset_char(CEqEdit& e, EQCHAR kind, unsigned short code, EQSTYLE style, EQSIZE size) {
    // The caller holds the new node until it goes into a slot or is disposed of, so a path that
    // does not place it has to free it.
    CEq* n = eq_create_node_char(kind, code);
    if (!n) return nullptr;
    n->m_Color = e.m_CurrentColor;
    n->m_Style = style;
    n->m_Size = size;
    return n;
}

// Puts a chain as the whole content of a slot.
void fill_slot(CEq* slot, CEq* chain) {
    // With either pointer null the slot keeps what it has, which lets callers pass the result of a
    // child lookup without testing it first.
    if (!slot || !chain) return;
    eq_set_leaf(slot, chain);
    CEqn::eq_reset_array(slot);
}

// The font name of the styles bound to a font.
const char* styled_font(EQSTYLE style) {
    switch (style) {
    case EQSTYLE_BLACKBOARD: return "VUd Oravur";
    case EQSTYLE_CALLIGRAPHIC: return "DUv Ovavur";
    case EQSTYLE_FRAKTUR: return "ZIz Ovavozo";
    case EQSTYLE_SANSSERIF: return "Geneva";
    case EQSTYLE_MONOSPACE: return "Courier New";
    default: return "";
    }
}

// A host that supplies no font query counts as having the font, so no caution appears there.
bool font_installed(const std::string& name) {
    auto& h = qn_editor::host();
    return h.fontInstalled ? h.fontInstalled(name) : true;
}

} // namespace

// The missing-font caution: message 43 of list 201 with the font's name.
static void warn_missing_font(const char* font) {
    std::string format = qn::stringListText(201, 43);
    if (format.empty()) format = "The font \"%s\" is not installed.";
    // The list text is filled as data, never handed to printf as a format.
    std::string text = qn::fillStringListFormat(format, {font});
    // A Pascal string keeps its length in one byte, so 255 characters is the most it can hold: a
    // text of 300 is cut to 255. The buffer of 256 is that length byte plus the longest text.
    if (text.size() > 255) text.resize(255);
    unsigned char pascal[256];
    pascal[0] = static_cast<unsigned char>(text.size());
    for (size_t i = 0; i < text.size(); ++i) pascal[i + 1] = static_cast<unsigned char>(text[i]);
    CautionAlertToUser(pascal, 129);
}

// The row is narrowed to unsigned short, so a negative "not found" row must be stopped by the
// caller: -1 would arrive as 65535. The Symbol case in Do makes that test.
int CEqEdit::Do_Symbol(CEqEdit* e, do_info_t* info, int row) {
    if (!e) return 0;
    return e->ed_make_temp_symbol(info, static_cast<unsigned short>(row)) ? 1 : 0;
}

// A missing font brings a caution but does not stop the item; the character is inserted all the
// same. The cast through unsigned char keeps codes above 127 from turning into large values by
// sign extension.
int CEqEdit::Do_StyledChar(CEqEdit* e, do_info_t* info, char c, EQSTYLE style) {
    if (!e) return 0;
    const char* font = styled_font(style);
    if (*font && !font_installed(font)) warn_missing_font(font);
    if (!e->ed_make_temp_english(info, static_cast<unsigned char>(c))) return 0;
    // The builder takes a character and no style, so the style is put on the finished node, found
    // through the record the builder filled in.
    if (CEq* n = info->node[0]) {
        n->m_Style = style;
        n->m_Flags |= EQF_STYLE;
    }
    return 1;
}

// The selection test of the accent and strike-through items: false when the
// item is refused (with its sound or message).
static bool accent_selection_ok(CEqEdit& e, bool accents) {
    // No selection is fine as it stands: the callers then work on the current node.
    if (!e.m_Blocking) return true;
    if (e.m_BlockStartBox != e.m_BlockEndBox || !e.m_BlockStartBox || !e.m_BlockStartBox->m_Child) {
        SysBeep();
        return false;
    }
    // The indexes are compared just below, so they are brought up to date from the boundary nodes
    // first.
    e.ed_set_current_index();
    int a = e.m_BlockStartIndex;
    int b = e.m_BlockEndIndex;
    // Boundaries one apart mean that exactly one node is selected: 2 and 3 pass in either order, 2
    // and 4 hold two nodes and are refused, and so are 2 and 2, which hold none.
    if (a - b != 1 && b - a != 1) {
        if (accents)
            NoteAlertToUser(201, 84);
        else
            SysBeep();
        return false;
    }
    // A selection made backwards, say from 3 to 2, is turned round so that the end node is the
    // selected one. The indexes are worked out again because they belong to the swapped nodes.
    if (a > b) {
        std::swap(e.m_BlockStartNode, e.m_BlockEndNode);
        e.ed_set_current_index();
    }
    // The accent code looks at the current node and not at the selection, so the caret is moved
    // onto the selected node.
    e.m_CurrentBox = e.m_BlockStartBox;
    e.m_CurrentNode = e.m_BlockEndNode;
    return true;
}

// The item's a gives the position (0 left, 1 right, anything else upper), b the accent and c
// whether the last refusal is silent. A template gets an accent template built for it, a character
// gets the accent attached to itself.
static int do_accent(CEqEdit& e, do_info_t* info, const PaletteItem& it) {
    if (!accent_selection_ok(e, true)) return 0;
    CEq* n = e.m_CurrentNode;
    if (!n) {
        NoteAlertToUser(201, 83);
        return 0;
    }
    // The accent works on the node itself: no selection is left to replace.
    e.m_Blocking = 0;
    ACCENT a = ACCENT(it.b);
    if (n->m_Type == EQ_TEMPLATE) {
        switch (it.a) {
        case 0: return e.ed_make_temp_left_accent(info, a) ? 1 : 0;
        case 1: return e.ed_make_temp_right_accent(info, a) ? 1 : 0;
        default: return e.ed_make_temp_upper_accent(info, a) ? 1 : 0;
        }
    }
    if (n->m_Type == EQ_CHAR) {
        switch (it.a) {
        case 0: return e.ed_make_left_accent(info, n, a) ? 1 : 0;
        case 1: return e.ed_make_right_accent(info, n, a) ? 1 : 0;
        default: return e.ed_make_upper_accent(info, n, a) ? 1 : 0;
        }
    }
    // Reached when the node is neither a template nor a character. Items with c set to 1 stay
    // quiet here; the refusals further up still sound.
    if (!it.c) SysBeep();
    return 0;
}

static int do_remove_accent(CEqEdit& e, do_info_t* info) {
    CEq* n = e.m_CurrentNode;
    // Asked before accent_selection_ok, which moves the caret: a selected template is refused at
    // once, while a template at the caret without a selection goes on to the test of its subtype.
    if (e.m_Blocking && n && n->m_Type == EQ_TEMPLATE) {
        SysBeep();
        return 0;
    }
    if (!accent_selection_ok(e, true)) return 0;
    n = e.m_CurrentNode;
    if (!n) {
        NoteAlertToUser(201, 83);
        return 0;
    }
    e.m_Blocking = 0;
    if (n->m_Type == EQ_TEMPLATE) {
        // Here the accent is the template itself, so removing it goes through the ordinary
        // backward delete. Other templates carry no such accent and are refused with a beep.
        if (n->m_SubType == EQTEMP_LEFT_ACCENT || n->m_SubType == EQTEMP_UPPER_ACCENT ||
            n->m_SubType == EQTEMP_RIGHT_ACCENT)
            return e.EBackDelete() ? 1 : 0;
        SysBeep();
        return 0;
    }
    if (n->m_Type == EQ_CHAR) {
        const ACCENT_INFO& ai = n->GetAccentInfo();
        if (!ai.m_First) return 0;
        // The five positions and the head of the accent chain are written into the record before
        // ClearAccentInfo, since afterwards the character no longer leads to them. The order is
        // left, right, upper, lower, through, then the chain head; code reading this kind of
        // record depends on it.
        info->kind = DO_INFO_ACCENT_REMOVED;
        info->target = n;
        info->node[0] = ai.m_Left;
        info->node[1] = ai.m_Right;
        info->node[2] = ai.m_Upper;
        info->node[3] = ai.m_Lower;
        info->node[4] = ai.m_Through;
        info->node[5] = ai.m_First;
        n->ClearAccentInfo();
        return 1;
    }
    SysBeep();
    return 0;
}

// Strike-throughs apply to characters alone. Passing false makes a selection of the wrong length
// beep, where the accent items show a message.
static int do_through(CEqEdit& e, do_info_t* info, ACCENT a) {
    if (!accent_selection_ok(e, false)) return 0;
    CEq* n = e.m_CurrentNode;
    if (!n || n->m_Type != EQ_CHAR) {
        SysBeep();
        return 0;
    }
    e.m_Blocking = 0;
    return e.ed_make_through(info, n, a) ? 1 : 0;
}

// Builds a superscript and fills it: which 0 puts in 2, 1 puts in 3, and 2 puts in a minus
// followed by 1. If the superscript cannot be made, nothing else is tried.
static int do_script_preset(CEqEdit& e, do_info_t* info, int which) {
    if (!e.ed_make_temp_superscript(info)) return 0;
    // The size is stepped down before the preset characters are made, because they take their size
    // from m_CurrentSize.
    e.m_CurrentSize = CEqn::eq_size_script(e.m_CurrentSize);
    CEq* first = nullptr;
    if (which == 2) {
        CEq* minus = preset_char(e, EQCHAR_SYMBOL, 373, EQSTYLE_OPERATOR, e.m_CurrentSize);
        CEq* one = preset_char(e, EQCHAR_ENGLISH, '1', EQSTYLE_NUMBER, e.m_CurrentSize);
        // Both characters or neither: if one could not be made, the other is freed and the script
        // stays without preset content.
        if (minus && one) {
            eq_set_append(minus, one);
            first = minus;
        } else {
            eq_dispose_all(minus);
            eq_dispose_all(one);
        }
    } else {
        first = preset_char(e, EQCHAR_ENGLISH, which == 0 ? '2' : '3', EQSTYLE_NUMBER, e.m_CurrentSize);
    }
    CEq* tpl = info->node[0];
    if (first && !e.m_Blocking) fill_slot(e.m_CurrentBox, first);
    if (first && e.m_Blocking) {
        // The adopted selection sits in the slot; the digit replaces it.
        CEq* slot = e.m_CurrentBox;
        if (slot && slot->m_Type == EQ_BOX) {
            CEq* old = slot->m_Child;
            // The slot lets go of its list before the nodes are freed, so it does not point at
            // freed nodes. Inside the loop the next node is read before the links are cleared, or
            // the rest of the list would be lost.
            slot->m_Child = nullptr;
            while (old) {
                CEq* next = old->m_Next;
                old->m_Parent = old->m_Next = old->m_Prev = nullptr;
                eq_dispose_all(old);
                old = next;
            }
            fill_slot(slot, first);
            // The old end of the selection may be among the nodes just freed, so it is pointed at
            // the new content.
            e.m_BlockEndNode = first;
        } else {
            // There is no box to take the characters, so they are freed here.
            eq_dispose_all(first);
        }
        return 1;
    }
    // The caret goes after the script, in the box that holds it now: the
    // insertion may have replaced the box the caret stood in (a selection
    // of whole lines goes with its multi-line box).
    if (tpl && tpl->m_Parent) {
        e.m_CurrentBox = tpl->m_Parent;
        e.m_CurrentNode = tpl;
    }
    return 1;
}

// Relies on the root builder leaving the caret in the slot whose next sibling is the index slot.
// If no such box follows, the result is still 1, because the root is already in the equation and
// has to count as done.
static int do_sqrt_preset(CEqEdit& e, do_info_t* info, int digit, bool scriptSize) {
    if (!e.ed_make_temp_root_of(info)) return 0;
    CEq* index = e.m_CurrentBox ? e.m_CurrentBox->m_Next : nullptr;
    if (!index || index->m_Type != EQ_BOX) return 1;
    // The palette uses both ways: the item for 3 passes a script size taken from the current size,
    // the item for 4 keeps the size that the index slot already has.
    EQSIZE size = scriptSize ? CEqn::eq_size_script(e.m_CurrentSize) : index->m_Size;
    if (CEq* d = preset_char(e, EQCHAR_ENGLISH, static_cast<unsigned short>(digit), EQSTYLE_NUMBER, size))
        fill_slot(index, d);
    return 1;
}

// Makes a matrix with dots in it: which 0 is three columns by one row, 1 is one column by three
// rows, 2 is three by three. The matrix's children are its columns and a column's children are its
// cells from the top, which is how the slots are found below.
static int do_matrix_preset(CEqEdit& e, do_info_t* info, int which) {
    int cols = which == 1 ? 1 : 3;
    int rows = which == 0 ? 1 : 3;
    if (!e.ed_make_temp_matrix(info, cols, rows, EQALIGN_CENTER, 0)) return 0;
    CEq* m = info->node[0];
    if (!m) return 1;
    auto dots = [&](const char* name, EQSTYLE style) {
        CEq* n = preset_char(e, EQCHAR_SYMBOL, static_cast<unsigned short>(row_of(name)), style, e.m_CurrentSize);
        return n;
    };
    if (which == 0) {
        // Goes into the middle of the three columns, whose first child is its single cell.
        if (CEq* n = dots("\\cdots", EQSTYLE_NUMBER)) {
            n->m_CharInfo = e.m_CurrentFont;
            fill_slot(qn_editor::ed_child_at(m, 1)->m_Child, n);
        }
    } else if (which == 1) {
        if (CEq* n = dots("\\vdots", EQSTYLE_MATH)) fill_slot(qn_editor::ed_child_at(m->m_Child, 1), n);
    } else {
        // All five symbols are made before one is placed, so the grid is filled completely or left
        // empty, and a partial set is freed. The corners stay empty: vertical dots go to the left
        // and right of the middle row, horizontal dots to the top and bottom of the middle column,
        // and diagonal dots to the centre.
        CEq* v1 = dots("\\vdots", EQSTYLE_MATH);
        CEq* v2 = dots("\\vdots", EQSTYLE_MATH);
        CEq* c1 = dots("\\cdots", EQSTYLE_MATH);
        CEq* c2 = dots("\\cdots", EQSTYLE_MATH);
        CEq* dd = dots("\\ddots", EQSTYLE_MATH);
        if (v1 && v2 && c1 && c2 && dd) {
            CEq* col0 = qn_editor::ed_child_at(m, 0);
            CEq* col1 = qn_editor::ed_child_at(m, 1);
            CEq* col2 = qn_editor::ed_child_at(m, 2);
            fill_slot(qn_editor::ed_child_at(col0, 1), v1);
            fill_slot(qn_editor::ed_child_at(col2, 1), v2);
            fill_slot(qn_editor::ed_child_at(col1, 0), c1);
            fill_slot(qn_editor::ed_child_at(col1, 2), c2);
            fill_slot(qn_editor::ed_child_at(col1, 1), dd);
        } else {
            for (CEq* n : {v1, v2, c1, c2, dd}) eq_dispose_all(n);
        }
    }
    return 1;
}

// Zero-width space, hyphen, zero-width space: one item, one undoable step.
static int do_space_dash(CEqEdit& e, do_info_t* info) {
    // The builders fill a record apiece, so each part gets its own and the results are merged into
    // the caller's afterwards.
    do_info_t first, second;
    if (!e.ed_make_temp_space(&first, 0)) return 0;
    // If the hyphen cannot be made, the space already inserted is still reported, so the caller
    // knows of the change.
    if (!e.ed_make_temp_english(&second, 0x2D)) {
        *info = first;
        return 1;
    }
    do_info_t third;
    *info = first;
    // The first space fills the main record; the hyphen goes into extra[0] and the closing space
    // into extra[1], which is how one record covers three nodes.
    info->extra[0] = second.node[0];
    if (e.ed_make_temp_space(&third, 0)) info->extra[1] = third.node[0];
    return 1;
}

static int do_struck(CEqEdit& e, do_info_t* info, const PaletteItem& it) {
    // Looked up first, so an unknown symbol ends the item before anything is inserted.
    int row = row_of(it.sym);
    if (row < 0 || !e.ed_make_temp_symbol(info, static_cast<unsigned short>(row))) return 0;
    // The stroke belongs to the same step as the symbol: undoing the item takes
    // the symbol away with its stroke.  When the stroke cannot be made the
    // symbol stays, inserted and recorded.
    do_info_t stroke;
    e.ed_make_through(&stroke, info->node[0], ACCENT(it.b));
    return 1;
}

// Runs one item and returns 0 when nothing was done. A palette number outside the tables yields an
// empty list, so the test on the item covers that case as well; the negative test comes first
// because the cast to size_t would turn -1 into a huge index.
int CEqEdit::Do(CEqEdit* e, short palette, short item, do_info_t* info) {
    if (!e || !info) return 0;
    const auto& items = qn_editor::palette_items(palette);
    if (item < 0 || size_t(item) >= items.size()) return 0;
    const PaletteItem& it = items[size_t(item)];
    // Many cases take a as an EQVARIABLE, so it is cast once here; cases that read it as a number,
    // letter or other enum go back to it.a.
    EQVARIABLE a = EQVARIABLE(it.a);
    switch (it.op) {
    case ItemOp::Empty: return 0;
    case ItemOp::LeftRight: return e->ed_make_temp_left_right(info, a, EQVARIABLE(it.b));
    case ItemOp::Left: return e->ed_make_temp_left(info, a);
    case ItemOp::Right: return e->ed_make_temp_right(info, a);
    case ItemOp::Mid: return e->ed_make_temp_mid(info, a);
    case ItemOp::UpperH: return e->ed_make_temp_upper_horizontal(info, a, it.b);
    case ItemOp::LowerH: return e->ed_make_temp_lower_horizontal(info, a, it.b);
    case ItemOp::Over: return e->ed_make_temp_over(info, a, it.b);
    case ItemOp::Under: return e->ed_make_temp_under(info, a, it.b);
    case ItemOp::VFrac: return e->ed_make_temp_vertical_fraction(info, a);
    case ItemOp::SVFrac: return e->ed_make_temp_script_vertical_fraction(info);
    case ItemOp::DFrac: return e->ed_make_temp_diagonal_fraction(info);
    case ItemOp::SDFrac: return e->ed_make_temp_script_diagonal_fraction(info);
    case ItemOp::Slash: return e->ed_make_temp_slash_fraction(info);
    case ItemOp::Sqrt: return e->ed_make_temp_sqrt(info);
    case ItemOp::RootOf: return e->ed_make_temp_root_of(info);
    case ItemOp::RSqrt: return e->ed_make_temp_rsqrt(info);
    case ItemOp::RRootOf: return e->ed_make_temp_rroot_of(info);
    case ItemOp::Division: return e->ed_make_temp_division(info);
    case ItemOp::DivisionQ: return e->ed_make_temp_division_quotient(info);
    case ItemOp::RDivision: return e->ed_make_temp_rdivision(info);
    case ItemOp::RDivisionQ: return e->ed_make_temp_rdivision_quotient(info);
    case ItemOp::AngleDiv: return e->ed_make_temp_angle_division(info, a);
    case ItemOp::Super: return e->ed_make_temp_superscript(info);
    case ItemOp::Sub: return e->ed_make_temp_subscript(info);
    case ItemOp::SubSuper: return e->ed_make_temp_subscript_superscript(info);
    case ItemOp::LSuper: return e->ed_make_temp_lsuperscript(info);
    case ItemOp::LSub: return e->ed_make_temp_lsubscript(info);
    case ItemOp::LSubLSuper: return e->ed_make_temp_lsubscript_lsuperscript(info);
    case ItemOp::OverScript: return e->ed_make_temp_over_script(info);
    case ItemOp::UnderScript: return e->ed_make_temp_under_script(info);
    case ItemOp::UnderOverScript: return e->ed_make_temp_under_over_script(info);
    case ItemOp::SlotFull: return e->ed_make_temp_slot_full(info);
    case ItemOp::SlotSymbol: return e->ed_make_temp_slot_symbol(info);
    case ItemOp::OpSuper: return e->ed_make_temp_op_super(info);
    case ItemOp::OpSub: return e->ed_make_temp_op_sub(info);
    case ItemOp::OpSubSuper: return e->ed_make_temp_op_sub_super(info);
    case ItemOp::OpOver: return e->ed_make_temp_op_over(info);
    case ItemOp::OpUnder: return e->ed_make_temp_op_under(info);
    case ItemOp::OpUnderOver: return e->ed_make_temp_op_under_over(info);
    case ItemOp::BuildRel: return e->ed_make_temp_buildrel(info);
    case ItemOp::Integral: {
        // Shift is read while the item runs, so it must still be held at that moment to reach the
        // builder as 1.
        unsigned char v = shift_down() ? 1 : 0;
        EQINTEGRAL k = EQINTEGRAL(it.b);
        // The shape order differs from LargeOp below: here 2 is the subscript form and 3 the
        // under-and-over form, there 2 is under-and-over and 3 the subscript. The two switches
        // cannot be merged without changing the tables.
        switch (it.a) {
        case 0: return e->ed_make_temp_int_box(info, v, k, it.c);
        case 1: return e->ed_make_temp_int_under_box(info, v, k, it.c);
        case 2: return e->ed_make_temp_int_sub_box(info, v, k, it.c);
        case 3: return e->ed_make_temp_int_under_over_box(info, v, k, it.c);
        default: return e->ed_make_temp_int_sub_super_box(info, v, k, it.c);
        }
    }
    case ItemOp::LargeOp:
        switch (it.a) {
        case 0: return e->ed_make_temp_op_box(info, it.b, 1);
        case 1: return e->ed_make_temp_op_under_box(info, it.b, 1);
        case 2: return e->ed_make_temp_op_under_over_box(info, it.b, 1);
        case 3: return e->ed_make_temp_op_sub_box(info, it.b, 1);
        default: return e->ed_make_temp_op_sub_super_box(info, it.b, 1);
        }
    case ItemOp::OverArrow: return e->ed_make_temp_overarrow(info, a);
    case ItemOp::UnderArrow: return e->ed_make_temp_underarrow(info, a);
    case ItemOp::CenterArrow: return e->ed_make_temp_centerarrow(info, a);
    case ItemOp::LongOver: return e->ed_make_temp_longarrow_over(info, a);
    case ItemOp::LongUnder: return e->ed_make_temp_longarrow_under(info, a);
    case ItemOp::LongUnderOver: return e->ed_make_temp_longarrow_under_over(info, a);
    case ItemOp::Matrix: return e->ed_make_temp_matrix(info, it.a, it.b, EQALIGN_CENTER, 0);
    case ItemOp::Wide: return e->ed_make_temp_wide(info, unsigned(it.a));
    case ItemOp::Negate: return e->ed_make_temp_negate(info, a);
    case ItemOp::Box: return e->ed_make_temp_box(info, BOX_STYLE(it.a));
    case ItemOp::Space: return e->ed_make_temp_space(info, char(it.a));
    case ItemOp::English: return e->ed_make_temp_english(info, static_cast<unsigned short>(it.a));
    case ItemOp::MathStruct: return e->ed_make_temp_mathstruct(info, MATH_STRUCT(it.a));
    case ItemOp::Align: {
        if (!e->ed_make_temp_align(info)) return 0;
        // Both alignment items use the same builder; a non-zero a then changes the subtype of the
        // new mark.
        if (it.a && info->node[0]) info->node[0]->m_SubType = EQALIGNMARK_BACKSLASH_AMP;
        return 1;
    }
    case ItemOp::Symbol: {
        int row = row_of(it.sym);
        return row < 0 ? 0 : Do_Symbol(e, info, row);
    }
    case ItemOp::StyledChar: return Do_StyledChar(e, info, char(it.a), EQSTYLE(it.b));
    case ItemOp::Struck: return do_struck(*e, info, it);
    case ItemOp::Accent: return do_accent(*e, info, it);
    case ItemOp::RemoveAccent: return do_remove_accent(*e, info);
    case ItemOp::Through: return do_through(*e, info, ACCENT(it.b));
    case ItemOp::ScriptPreset: return do_script_preset(*e, info, it.a);
    case ItemOp::SqrtPreset: return do_sqrt_preset(*e, info, it.a, it.b != 0);
    case ItemOp::MatrixPreset: return do_matrix_preset(*e, info, it.a);
    case ItemOp::SpaceDash: return do_space_dash(*e, info);
    case ItemOp::Preferences:
        // The spacing tab.
        if (qn_editor::host().openPreferences) qn_editor::host().openPreferences(4);
        // Opening the preferences changes nothing in the equation, so the item reports 0.
        return 0;
    case ItemOp::FenceDialog: return e->ed_dialog_fence(info);
    case ItemOp::HorizontalFenceDialog: return e->ed_dialog_horizontal_fence(info);
    case ItemOp::LargeOpDialog: return e->ed_dialog_large_op(info, it.a);
    case ItemOp::FrameDialog: return e->ed_dialog_frame(info);
    case ItemOp::MatrixDialog: return e->ed_dialog_matrix(info, it.a);
    }
    return 0;
}

// Empty items are counted too, since an item's number is its place in the list. An unknown palette
// has 0 items.
int CEqEdit::ed_palette_item_count(int palette) { return int(qn_editor::palette_items(palette).size()); }

// The text belongs to the static palette tables, so the caller must not free it; an unknown
// palette or item gives null.
const char* CEqEdit::ed_palette_item_name(int palette, int item) {
    const auto& items = qn_editor::palette_items(palette);
    if (item < 0 || size_t(item) >= items.size()) return nullptr;
    return items[size_t(item)].name.c_str();
}
