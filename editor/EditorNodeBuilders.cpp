// The single-node builders (alignment mark, strut, space, Latin character,
// symbol, two-byte character) and the accent makers.  A single node always
// replaces a selection and leaves the caret right after it.
#include <cctype>

#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "layout/CEqLayout.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

// Steps 3 to 10 of the single-node builders.
static unsigned char insert_node(CEqEdit& e, do_info_t* info, CEq* node, int kind, uint32_t mask) {
    // A factory that made nothing stops the insertion before the selection or caret is touched.
    if (!node) return 0;
    // A unit cannot give way to a node: the node goes where the click that
    // took the unit pointed, with the attributes of the caret there.
    e.ed_end_unit_selection();
    node->m_Size = e.m_CurrentSize;
    node->m_CharInfo = e.m_CurrentFont;
    // Only the bits in mask come from the caret; the rest stay as the factory set them. With mask
    // 0x0F, node flags 0xA3 and caret flags 0x5C, the result is 0xAC.
    node->m_Flags = (node->m_Flags & ~mask) | (e.m_CurrentFlags & mask);
    node->m_Color = e.m_CurrentColor;
    // Until ed_link_at_caret runs, the node belongs to this function, so both failure exits must
    // dispose of it or it would leak.
    if (!e.ed_replace_selection(info, nullptr)) {
        eq_dispose_all(node);
        return 0;
    }
    if (!e.m_CurrentBox) {
        eq_dispose_all(node);
        return 0;
    }
    // The record gets the kind and node only after the last check that can fail, so it does not
    // point to a disposed node.
    info->kind = kind;
    info->node[0] = node;
    // The node is linked while the caret still marks the insertion place; only then does the caret
    // move onto the node, which puts it right after it.
    e.ed_link_at_caret(node);
    e.m_CurrentNode = node;
    CEqLayout(e).set_recalc_flag(node);
    return 1;
}

// The macro may return from the builder and expands to several statements, so it belongs at the
// top of a function body and not under an unbraced if. It clears old pointers first, so an early
// return does not leave values from an earlier use. The caller supplies the last semicolon.
#define QN_START(info)                                                                                                 \
    if (!(info)) return 0;                                                                                             \
    (info)->deleteAction = nullptr;                                                                                    \
    (info)->node[0] = nullptr

unsigned char CEqEdit::ed_make_temp_align(do_info_t* info) {
    QN_START(info);
    return insert_node(*this, info, eq_make_align(), DO_INFO_NODE, kEdAttributeMask);
}

unsigned char CEqEdit::ed_make_temp_mathstruct(do_info_t* info, MATH_STRUCT kind) {
    QN_START(info);
    // Kinds 0 to 2 have a factory of their own; 3 to 5 share the horizontal one, which receives
    // the kind.
    if (kind > 5) return 0;
    CEq* n = kind == 0   ? eq_make_mathstruct()
             : kind == 1 ? eq_make_mathstruct_ascent()
             : kind == 2 ? eq_make_mathstruct_descent()
                         : eq_make_mathstruct_horizontal(kind);
    return insert_node(*this, info, n, DO_INFO_NODE, kEdAttributeMask);
}

unsigned char CEqEdit::ed_make_temp_space(do_info_t* info, char kind) {
    QN_START(info);
    return insert_node(*this, info, eq_make_space(kind), DO_INFO_NODE, kEdAttributeMask);
}

unsigned char CEqEdit::ed_make_temp_symbol(do_info_t* info, unsigned short row) {
    QN_START(info);
    // Valid rows run from 0 to EQ_SYMBOL_COUNT - 1; a larger one is refused before a node is made.
    if (row >= EQ_SYMBOL_COUNT) return 0;
    return insert_node(*this, info, eq_create_node_char(EQCHAR_SYMBOL, row), DO_INFO_NODE, kEdAttributeMask);
}

unsigned char CEqEdit::ed_make_temp_twobyte(do_info_t* info, int lead, int trail) {
    QN_START(info);
    // Lead 0xB0 and trail 0xA1 give 0xB0A1. Masking the trail keeps a sign-extended negative byte
    // from overwriting the lead.
    unsigned short code = static_cast<unsigned short>((lead << 8) | (trail & 0xFF));
    CEq* n = eq_create_node_char(EQCHAR_TWOBYTE, code);
    if (n) n->m_Style = EQSTYLE_TEXT;
    return insert_node(*this, info, n, DO_INFO_LETTER, kEdCharAttributeMask);
}

// The automatic style of a typed Latin character at a size level.
EQSTYLE CEqEdit::ed_english_style(unsigned short code, EQSIZE size) {
    // These codes take the text style whatever the preferences and the size say.
    switch (code) {
    case 0x2D:
    case 0xD0:
    case 0xD1:
    case 0x12D:
    case 0x1D0:
    case 0x1D1: return EQSTYLE_TEXT;
    default: break;
    }
    uint16_t rules = qn_model::prefs().autoApplyStyle;
    // Size 0 and sizes above 3 always allow automatic styles; sizes 1, 2 and 3 each need their own
    // bit. With rules 0x0E, a letter becomes a variable at size 1 but falls back to math at size
    // 2, because 0x10 is not set.
    bool allowed = size == 0 || size > 3 || (size == 1 && (rules & 0x08)) || (size == 2 && (rules & 0x10)) ||
                   (size == 3 && (rules & 0x20));
    if ((rules & 0x04) && code <= 0xFF && code >= '0' && code <= '9') return allowed ? EQSTYLE_NUMBER : EQSTYLE_MATH;
    // isalpha is defined only for unsigned char values and EOF, so codes above 0xFF must be kept
    // away from it. Between 0x80 and 0xFF the answer depends on the C locale.
    bool letter = code <= 0x7F ? std::isalpha(int(code)) != 0 : (code <= 0xFF && std::isalpha(int(code)) != 0);
    if ((rules & 0x02) && letter) return allowed ? EQSTYLE_VARIABLE : EQSTYLE_MATH;
    // Reached whatever the rule bits are, so < and > are operators at every size.
    if (code == 0x3C || code == 0x3E) return EQSTYLE_OPERATOR;
    return EQSTYLE_MATH;
}

unsigned char CEqEdit::ed_make_temp_english(do_info_t* info, unsigned short code) {
    QN_START(info);
    CEq* n = eq_create_node_char(EQCHAR_ENGLISH, code);
    if (n) n->m_Style = ed_english_style(code, m_CurrentSize);
    return insert_node(*this, info, n, DO_INFO_LETTER, kEdCharAttributeMask);
}

#undef QN_START

// ---- accent makers ----

static unsigned char attach(CEqEdit& e, do_info_t* info, CEq* node, CEq* acc) {
    // A failed factory returns before the record is written.
    if (!acc) return 0;
    // The accent follows the node that carries it, not the caret as in insert_node. The selection
    // and caret are not changed here.
    acc->m_Color = node->m_Color;
    acc->m_Size = node->m_Size;
    info->kind = DO_INFO_ACCENT_ADDED;
    info->target = node;
    info->node[0] = acc;
    CEqLayout(e).set_recalc_flag(acc);
    return 1;
}

// The record is tested before the factory runs, so a call without one does not make an accent. The
// other three makers keep the same order.
unsigned char CEqEdit::ed_make_upper_accent(do_info_t* info, CEq* node, ACCENT a) {
    if (!info) return 0;
    return attach(*this, info, node, eq_make_upper_accent(node, a));
}

unsigned char CEqEdit::ed_make_right_accent(do_info_t* info, CEq* node, ACCENT a) {
    if (!info) return 0;
    return attach(*this, info, node, eq_make_right_accent(node, a));
}

unsigned char CEqEdit::ed_make_left_accent(do_info_t* info, CEq* node, ACCENT a) {
    if (!info) return 0;
    return attach(*this, info, node, eq_make_left_accent(node, a));
}

unsigned char CEqEdit::ed_make_through(do_info_t* info, CEq* node, ACCENT a) {
    if (!info) return 0;
    return attach(*this, info, node, eq_make_through_accent(node, a));
}
