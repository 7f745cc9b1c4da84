/*
 * Routes each node to the virtual operation that paints it and starts the drawing passes over the
 * equation's tree. Plain node types are chosen by a switch, while stretchy shapes go through a
 * table indexed by their subtype. The painting and the walk over the tree belong to the derived
 * view. Two further methods write the record kept in each node: a flag telling whether its pixels
 * may be reused, and the frame and nudge it was last recorded with.
 */
#include "drawing/CEqDraw.h"

CEqDraw::CEqDraw() = default;

CEqDraw::~CEqDraw() {
    if (m_Eqn) {
        CEqn* e = m_Eqn;
        // The member is cleared before the delete, so code reached from the equation's destructor
        // that looks at m_Eqn finds null and not a half-destroyed object.
        m_Eqn = nullptr;
        delete e;
    }
}

// ---- the shape table ----

namespace {
// The painter of each stretchy-shape kind; the rows past the last kind draw
// the unknown-shape marker.
struct ShapeRow {
    // Not consulted when a painter is looked up, since shape_action goes by row position alone. It
    // exists so that the order of the rows can be checked at compile time.
    uint32_t kind;
    CEqDraw::ShapeFn paint;
};
// A new kind needs its row at the position equal to its value, because the value is the index.
// Several kinds may share a painter, as the vertical, horizontal and transparent lines do; the
// painter receives only the node, so any difference between them has to be read from there.
constexpr ShapeRow kShapeTable[] = {
    {EQV_SQRT, &CEqDraw::eq_draw_variable_sqrt},
    {EQV_INTEGRAL, &CEqDraw::eq_draw_variable_integral},
    {EQV_OINTEGRAL, &CEqDraw::eq_draw_variable_ointegral},
    {EQV_LPAREN, &CEqDraw::eq_draw_variable_lparen},
    {EQV_RPAREN, &CEqDraw::eq_draw_variable_rparen},
    {EQV_LBRACKET, &CEqDraw::eq_draw_variable_lbracket},
    {EQV_RBRACKET, &CEqDraw::eq_draw_variable_rbracket},
    {EQV_LBRACE, &CEqDraw::eq_draw_variable_lbrace},
    {EQV_RBRACE, &CEqDraw::eq_draw_variable_rbrace},
    {EQV_LANGLE, &CEqDraw::eq_draw_variable_langle},
    {EQV_RANGLE, &CEqDraw::eq_draw_variable_rangle},
    {EQV_LFLOOR, &CEqDraw::eq_draw_variable_lfloor},
    {EQV_RFLOOR, &CEqDraw::eq_draw_variable_rfloor},
    {EQV_LCEIL, &CEqDraw::eq_draw_variable_lceil},
    {EQV_RCEIL, &CEqDraw::eq_draw_variable_rceil},
    {EQV_OVERBRACE, &CEqDraw::eq_draw_variable_overbrace},
    {EQV_UNDERBRACE, &CEqDraw::eq_draw_variable_underbrace},
    {EQV_OVERBRACKET, &CEqDraw::eq_draw_variable_overbracket},
    {EQV_UNDERBRACKET, &CEqDraw::eq_draw_variable_underbracket},
    {EQV_OVERPAREN, &CEqDraw::eq_draw_variable_overparen},
    {EQV_UNDERPAREN, &CEqDraw::eq_draw_variable_underparen},
    {EQV_SLASH, &CEqDraw::eq_draw_variable_slash},
    {EQV_VLINE, &CEqDraw::eq_draw_variable_line},
    {EQV_HLINE, &CEqDraw::eq_draw_variable_line},
    {EQV_VDOUBLE_LINE, &CEqDraw::eq_draw_variable_vertical_double_line},
    {EQV_HDOUBLE_LINE, &CEqDraw::eq_draw_variable_horizontal_double_line},
    {EQV_UPARROW, &CEqDraw::eq_draw_variable_uparrow},
    {EQV_DOWNARROW, &CEqDraw::eq_draw_variable_downarrow},
    {EQV_UPDOWNARROW, &CEqDraw::eq_draw_variable_updownarrow},
    {EQV_LEFTARROW, &CEqDraw::eq_draw_variable_leftarrow},
    {EQV_RIGHTARROW, &CEqDraw::eq_draw_variable_rightarrow},
    {EQV_LEFTRIGHTARROW, &CEqDraw::eq_draw_variable_leftrightarrow},
    {EQV_DIVISION, &CEqDraw::eq_draw_variable_division},
    {EQV_LBBRACKET, &CEqDraw::eq_draw_variable_lbbracket},
    {EQV_RBBRACKET, &CEqDraw::eq_draw_variable_rbbracket},
    {EQV_RDIVISION, &CEqDraw::eq_draw_variable_rdivision},
    {EQV_BACKSLASH, &CEqDraw::eq_draw_variable_backslash},
    {EQV_CROSS, &CEqDraw::eq_draw_variable_cross},
    {EQV_BOX, &CEqDraw::eq_draw_variable_frame},
    {EQV_LOPENBRACKET, &CEqDraw::eq_draw_variable_lopenbracket},
    {EQV_ROPENBRACKET, &CEqDraw::eq_draw_variable_ropenbracket},
    {EQV_OVERTILDE, &CEqDraw::eq_draw_variable_overtilde},
    {EQV_OVERHAT, &CEqDraw::eq_draw_variable_overhat},
    {EQV_OINT_ARROWL, &CEqDraw::eq_draw_variable_oint_arrowR},
    {EQV_OINT_ARROWR, &CEqDraw::eq_draw_variable_oint_arrowL},
    {EQV_SRIGHT_LLEFT_ARROWS, &CEqDraw::eq_draw_variable_sright_lleft_arrows},
    {EQV_LRIGHT_SLEFT_ARROWS, &CEqDraw::eq_draw_variable_lright_sleft_arrows},
    {EQV_LRIGHT_LLEFT_ARROWS, &CEqDraw::eq_draw_variable_lright_lleft_arrows},
    {EQV_SRIGHT_LLEFT_HARPOONS, &CEqDraw::eq_draw_variable_sright_lleft_harpoons},
    {EQV_LRIGHT_SLEFT_HARPOONS, &CEqDraw::eq_draw_variable_lright_sleft_harpoons},
    {EQV_LRIGHT_LLEFT_HARPOONS, &CEqDraw::eq_draw_variable_lright_lleft_harpoons},
    {EQV_LEFT_HARPOON_UP, &CEqDraw::eq_draw_variable_left_harpoon_up},
    {EQV_LEFT_HARPOON_DOWN, &CEqDraw::eq_draw_variable_left_harpoon_down},
    {EQV_RIGHT_HARPOON_UP, &CEqDraw::eq_draw_variable_right_harpoon_up},
    {EQV_RIGHT_HARPOON_DOWN, &CEqDraw::eq_draw_variable_right_harpoon_down},
    {EQV_ANGLE_DIVISION, &CEqDraw::eq_draw_variable_angle_division},
    {EQV_ANGLE_DIVISION_VARIABLE, &CEqDraw::eq_draw_variable_angle_division},
    {EQV_VTRIPLE_LINE, &CEqDraw::eq_draw_variable_vertical_triple_line},
    {EQV_HTRIPLE_LINE, &CEqDraw::eq_draw_variable_horizontal_triple_line},
    {EQV_HTRANSPARENT_LINE, &CEqDraw::eq_draw_variable_line},
    {EQV_LUP_RDOWN_LINE, &CEqDraw::eq_draw_variable_horizontal_double_line},
    {EQV_LDOWN_RUP_LINE, &CEqDraw::eq_draw_variable_horizontal_double_line},
    {EQV_RSQRT, &CEqDraw::eq_draw_variable_rsqrt},
    {EQV_ULCORNER, &CEqDraw::eq_draw_variable_ulcorner},
    {EQV_URCORNER, &CEqDraw::eq_draw_variable_urcorner},
    {EQV_LLCORNER, &CEqDraw::eq_draw_variable_llcorner},
    {EQV_LRCORNER, &CEqDraw::eq_draw_variable_lrcorner},
    {EQV_ULLCORNER, &CEqDraw::eq_draw_variable_ullcorner},
    {EQV_ULRCORNER, &CEqDraw::eq_draw_variable_ulrcorner},
    {EQV_UNDERBBRACKET, &CEqDraw::eq_draw_variable_underbbracket},
    {EQV_OVERBBRACKET, &CEqDraw::eq_draw_variable_overbbracket},
    {EQV_UNDEROPENBRACKET, &CEqDraw::eq_draw_variable_underopenbracket},
    {EQV_OVEROPENBRACKET, &CEqDraw::eq_draw_variable_overopenbracket},
    {EQV_UNDERANGLE, &CEqDraw::eq_draw_variable_underangle},
    {EQV_OVERANGLE, &CEqDraw::eq_draw_variable_overangle},
    {EQV_UNDERTRIANGLE, &CEqDraw::eq_draw_variable_undertriangle},
    {EQV_OVERTRIANGLE, &CEqDraw::eq_draw_variable_overtriangle},
    {EQV_UNDERARC, &CEqDraw::eq_draw_variable_underarc},
    {EQV_OVERARC, &CEqDraw::eq_draw_variable_overarc},
    {EQV_OVAL, &CEqDraw::eq_draw_variable_oval},
    {EQV_RECT, &CEqDraw::eq_draw_variable_rect},
    {EQV_DOTTED_LINE, &CEqDraw::eq_draw_variable_dotted_line},
    {EQV_SQUAREDOTTED_LINE, &CEqDraw::eq_draw_variable_squaredotted_line},
    {EQV_RUP_ARROW, &CEqDraw::eq_draw_variable_rup_arrow},
    {EQV_RDOWN_ARROW, &CEqDraw::eq_draw_variable_rdown_arrow},
    {EQV_LUP_ARROW, &CEqDraw::eq_draw_variable_lup_arrow},
    {EQV_LDOWN_ARROW, &CEqDraw::eq_draw_variable_ldown_arrow},
    {EQV_LRUP_ARROW, &CEqDraw::eq_draw_variable_lrup_arrow},
    {EQV_LRDOWN_ARROW, &CEqDraw::eq_draw_variable_lrdown_arrow},
    {EQV_UNDER_BRACKETLINE, &CEqDraw::eq_draw_variable_under_bracketline},
    {EQV_OVER_BRACKETLINE, &CEqDraw::eq_draw_variable_over_bracketline},
    {EQV_CENTER_BRACKETLINE, &CEqDraw::eq_draw_variable_center_bracketline},
    {EQV_CENTER_BRACKETLINE_CENTER, &CEqDraw::eq_draw_variable_center_bracketline_center},
    {EQV_WAVELINE, &CEqDraw::eq_draw_variable_waveline},
    {EQV_DIAMONDLINE, &CEqDraw::eq_draw_variable_diamondline},
    {EQV_UNKNOWN, &CEqDraw::eq_draw_variable_unknown},
    {EQV_COUNT + 0, &CEqDraw::eq_draw_variable_unknown},
    {EQV_COUNT + 1, &CEqDraw::eq_draw_variable_unknown},
};
// A row missing or out of place would make every later kind draw with its neighbour's painter, so
// the build stops here instead.
static_assert(kind_rows_in_order(kShapeTable, CEqDraw::kShapeRows), "one painter per shape kind, in kind order");
} // namespace

CEqDraw::ShapeFn CEqDraw::shape_action(uint32_t kind) {
    // A kind read from a document may lie outside the table: it gets the
    // visible unknown-shape marker instead of an index past the end.
    return kShapeTable[kind < kShapeRows ? kind : uint32_t(EQV_UNKNOWN)].paint;
}

// ---- dispatch and bookkeeping ----

void CEqDraw::eq_draw_object(CEq* n) {
    if (!n) return;
    switch (n->m_Type) {
    case EQ_BOX: eq_draw_box(n); break;
    case EQ_CHAR:
        // A character with any other subtype draws nothing.
        switch (n->m_SubType) {
        case EQCHAR_ENGLISH: eq_draw_english(n); break;
        case EQCHAR_TWOBYTE: eq_draw_twobyte(n); break;
        case EQCHAR_SYMBOL: eq_draw_symbol(n); break;
        default: break;
        }
        break;
    case EQ_ACCENT: eq_draw_accent(n); break;
    // The table holds pointers to virtual members, so calling through this reaches the derived
    // view's override even though the rows name CEqDraw. The subtype needs no range check here
    // because shape_action maps values outside the table to the unknown-shape row.
    case EQ_VARIABLE: (this->*shape_action(n->m_SubType))(n); break;
    case EQ_LARGE_SYMBOL: eq_draw_large_symbol(n); break;
    case EQ_WIDE_SYMBOL: eq_draw_wide_symbol(n); break;
    case EQ_INTEGRAL: eq_draw_int(n); break;
    case EQ_MATHSTRUCT:
    case EQ_MATHSTRUCT_ASCENT:
    case EQ_MATHSTRUCT_DESCENT: eq_draw_mathstruct(n); break;
    case EQ_VPHANTOM: eq_draw_vphantom(n); break;
    case EQ_HPHANTOM: eq_draw_hphantom(n); break;
    case EQ_ALIGN: eq_draw_align(n); break;
    case EQ_TAB: eq_draw_tab(n); break;
    case EQ_SPACE:
    case EQ_HFILL: eq_draw_space(n); break;
    case EQ_MATHSTRUCT_H: eq_draw_mathstruct_h(n); break;
    // Types without a case paint nothing of their own; templates are one example.
    default: break;
    }
}

// Decides from the node's type, and for an integral also from its parent, whether its pixels may
// be reused later. keep starts true and the tests below can only turn it off.
void CEqDraw::eq_draw_set_flag(CEq* n) {
    if (!n) return;
    bool keep = true;
    // Both ends of the range count, so types 11 and 20 lose the flag. The bounds are plain
    // numbers: renumbering the node types would silently change which ones are covered.
    if (n->m_Type == EQ_VARIABLE || (n->m_Type >= 11 && n->m_Type <= 20)) keep = false;
    // The parent is tested for null before its type is read, so an integral without a parent is
    // not caught by this rule.
    if (n->m_Type == EQ_INTEGRAL && n->m_Parent && n->m_Parent->m_Type == EQ_TEMPLATE &&
        (n->m_Parent->m_SubType == EQTEMP_INT_SUB_BOX || n->m_Parent->m_SubType == EQTEMP_INT_SUB_SUPER_BOX))
        keep = false;
    // The bit is written either way, so a flag left from an earlier drawing cannot survive: flags
    // of 0x801 become 0x001 when keep is false. The other bits stay as they were.
    if (keep)
        n->m_Flags |= kEqDrawnFlag;
    else
        n->m_Flags &= ~kEqDrawnFlag;
}

// Copies the node's present frame and nudge into its drawn record, overwriting the former one.
// Code that still needs the former frame must read m_Rect2 before this runs. The nudge is stored
// as it stands, without scaling to the view rate.
void CEqDraw::eq_draw_set_frame2(CEq* n) {
    if (!n) return;
    // Accents hang on a character in a chain of their own, so they are recorded together with it.
    if (n->m_Type == EQ_CHAR) {
        int guard = 0;
        // The guard ends the walk after 4096 accents, so a chain that loops back on itself cannot
        // hang the drawing; accents past that number keep their old record.
        for (CEq* a = n->GetAccentInfo().m_First; a && guard < 4096; a = a->m_NextAccent, ++guard) {
            a->m_Rect2 = a->m_Rect;
            a->m_DrawOffsetX = a->m_NudgeX;
            a->m_DrawOffsetY = a->m_NudgeY;
        }
    }
    n->m_Rect2 = n->m_Rect;
    n->m_DrawOffsetX = n->m_NudgeX;
    n->m_DrawOffsetY = n->m_NudgeY;
}

// Draws with the normal pass, which gets the previous origin as well as the new one so that it can
// relate the two pictures. Without an equation or a root nothing happens, and the background is
// not touched either.
void CEqDraw::eq_draw(HRect origin, HRect last_origin) {
    if (!m_Eqn || !m_Eqn->m_Root) return;
    // The pass takes its clip by reference, so a local copy keeps the clip fixed even if the
    // equation's work rectangle changes meanwhile.
    HRect clip = m_Eqn->m_WorkRect;
    eq_apply_background();
    eq_draw_normal_pass(m_Eqn->m_Root, origin, last_origin, clip);
    // Nudged parts come last, so they are painted over what the normal pass has drawn; an empty
    // list skips the second pass.
    if (m_Eqn->m_NudgeList.Count() > 0) eq_draw_nudge_pass(origin, last_origin);
}

// Takes no previous origin, as the full pass does not depend on an earlier picture. Unlike
// eq_draw, it starts no separate nudge pass.
void CEqDraw::eq_draw_all(HRect origin) {
    if (!m_Eqn || !m_Eqn->m_Root) return;
    HRect clip = m_Eqn->m_WorkRect;
    eq_apply_background();
    eq_draw_all_pass(m_Eqn->m_Root, origin, clip);
}
