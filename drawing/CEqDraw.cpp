#include "drawing/CEqDraw.h"

CEqDraw::CEqDraw() = default;

CEqDraw::~CEqDraw() {
    if (m_Eqn) {
        CEqn* e = m_Eqn;
        m_Eqn = nullptr;
        delete e;
    }
}

// ---- the shape table ----

namespace {
#define QN_FREE_PAINTER(name) \
    [[maybe_unused]] void __draw_variable_##name(CEqDraw* d, CEq* n) { d->eq_draw_variable_##name(n); }
QN_SHAPE_PAINTERS(QN_FREE_PAINTER)
#undef QN_FREE_PAINTER
void __draw_variable_box(CEqDraw* d, CEq* n) { d->eq_draw_variable_frame(n); }
} // namespace

const CEqDraw::ShapeFn CEqDraw::eq_draw_variable_action[kShapeRows] = {
    __draw_variable_sqrt,                      // 0
    __draw_variable_integral,                  // 1
    __draw_variable_ointegral,                 // 2
    __draw_variable_lparen,                    // 3
    __draw_variable_rparen,                    // 4
    __draw_variable_lbracket,                  // 5
    __draw_variable_rbracket,                  // 6
    __draw_variable_lbrace,                    // 7
    __draw_variable_rbrace,                    // 8
    __draw_variable_langle,                    // 9
    __draw_variable_rangle,                    // 10
    __draw_variable_lfloor,                    // 11
    __draw_variable_rfloor,                    // 12
    __draw_variable_lceil,                     // 13
    __draw_variable_rceil,                     // 14
    __draw_variable_overbrace,                 // 15
    __draw_variable_underbrace,                // 16
    __draw_variable_overbracket,               // 17
    __draw_variable_underbracket,              // 18
    __draw_variable_overparen,                 // 19
    __draw_variable_underparen,                // 20
    __draw_variable_slash,                     // 21
    __draw_variable_line,                      // 22
    __draw_variable_line,                      // 23
    __draw_variable_vertical_double_line,      // 24
    __draw_variable_horizontal_double_line,    // 25
    __draw_variable_uparrow,                   // 26
    __draw_variable_downarrow,                 // 27
    __draw_variable_updownarrow,               // 28
    __draw_variable_leftarrow,                 // 29
    __draw_variable_rightarrow,                // 30
    __draw_variable_leftrightarrow,            // 31
    __draw_variable_division,                  // 32
    __draw_variable_lbbracket,                 // 33
    __draw_variable_rbbracket,                 // 34
    __draw_variable_rdivision,                 // 35
    __draw_variable_backslash,                 // 36
    __draw_variable_cross,                     // 37
    __draw_variable_box,                       // 38
    __draw_variable_lopenbracket,              // 39
    __draw_variable_ropenbracket,              // 40
    __draw_variable_overtilde,                 // 41
    __draw_variable_overhat,                   // 42
    __draw_variable_oint_arrowR,               // 43
    __draw_variable_oint_arrowL,               // 44
    __draw_variable_sright_lleft_arrows,       // 45
    __draw_variable_lright_sleft_arrows,       // 46
    __draw_variable_lright_lleft_arrows,       // 47
    __draw_variable_sright_lleft_harpoons,     // 48
    __draw_variable_lright_sleft_harpoons,     // 49
    __draw_variable_lright_lleft_harpoons,     // 50
    __draw_variable_left_harpoon_up,           // 51
    __draw_variable_left_harpoon_down,         // 52
    __draw_variable_right_harpoon_up,          // 53
    __draw_variable_right_harpoon_down,        // 54
    __draw_variable_angle_division,            // 55
    __draw_variable_angle_division,            // 56
    __draw_variable_vertical_triple_line,      // 57
    __draw_variable_horizontal_triple_line,    // 58
    __draw_variable_line,                      // 59
    __draw_variable_horizontal_double_line,    // 60
    __draw_variable_horizontal_double_line,    // 61
    __draw_variable_rsqrt,                     // 62
    __draw_variable_ulcorner,                  // 63
    __draw_variable_urcorner,                  // 64
    __draw_variable_llcorner,                  // 65
    __draw_variable_lrcorner,                  // 66
    __draw_variable_ullcorner,                 // 67
    __draw_variable_ulrcorner,                 // 68
    __draw_variable_underbbracket,             // 69
    __draw_variable_overbbracket,              // 70
    __draw_variable_underopenbracket,          // 71
    __draw_variable_overopenbracket,           // 72
    __draw_variable_underangle,                // 73
    __draw_variable_overangle,                 // 74
    __draw_variable_undertriangle,             // 75
    __draw_variable_overtriangle,              // 76
    __draw_variable_underarc,                  // 77
    __draw_variable_overarc,                   // 78
    __draw_variable_oval,                      // 79
    __draw_variable_rect,                      // 80
    __draw_variable_dotted_line,               // 81
    __draw_variable_squaredotted_line,         // 82
    __draw_variable_rup_arrow,                 // 83
    __draw_variable_rdown_arrow,               // 84
    __draw_variable_lup_arrow,                 // 85
    __draw_variable_ldown_arrow,               // 86
    __draw_variable_lrup_arrow,                // 87
    __draw_variable_lrdown_arrow,              // 88
    __draw_variable_under_bracketline,         // 89
    __draw_variable_over_bracketline,          // 90
    __draw_variable_center_bracketline,        // 91
    __draw_variable_center_bracketline_center, // 92
    __draw_variable_waveline,                  // 93
    __draw_variable_diamondline,               // 94
    __draw_variable_unknown,                   // 95
    __draw_variable_unknown,                   // 96
    __draw_variable_unknown,                   // 97
};

CEqDraw::ShapeFn CEqDraw::shape_action(uint32_t kind) {
    // A kind read from a document may lie outside the table: it gets the
    // visible unknown-shape marker instead of an index past the end.
    return kind < kShapeRows ? eq_draw_variable_action[kind] : __draw_variable_unknown;
}

// ---- dispatch and bookkeeping ----

void CEqDraw::eq_draw_object(CEq* n) {
    if (!n) return;
    switch (n->m_Type) {
    case EQ_BOX: eq_draw_box(n); break;
    case EQ_CHAR:
        switch (n->m_SubType) {
        case EQCHAR_ENGLISH: eq_draw_english(n); break;
        case EQCHAR_TWOBYTE: eq_draw_twobyte(n); break;
        case EQCHAR_SYMBOL: eq_draw_symbol(n); break;
        default: break;
        }
        break;
    case EQ_ACCENT: eq_draw_accent(n); break;
    case EQ_VARIABLE: shape_action(n->m_SubType)(this, n); break;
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
    default: break;
    }
}

void CEqDraw::eq_draw_set_flag(CEq* n) {
    if (!n) return;
    bool keep = true;
    if (n->m_Type == EQ_VARIABLE || (n->m_Type >= 11 && n->m_Type <= 20)) keep = false;
    if (n->m_Type == EQ_INTEGRAL && n->m_Parent && n->m_Parent->m_Type == EQ_TEMPLATE &&
        (n->m_Parent->m_SubType == EQTEMP_INT_SUB_BOX || n->m_Parent->m_SubType == EQTEMP_INT_SUB_SUPER_BOX))
        keep = false;
    if (keep)
        n->m_Flags |= kEqDrawnFlag;
    else
        n->m_Flags &= ~kEqDrawnFlag;
}

void CEqDraw::eq_draw_set_frame2(CEq* n) {
    if (!n) return;
    if (n->m_Type == EQ_CHAR) {
        int guard = 0;
        for (CEq* a = n->m_AccentInfo.m_First; a && guard < 4096; a = a->m_NextAccent, ++guard) {
            a->m_Rect2 = a->m_Rect;
            a->m_DrawOffsetX = a->m_NudgeX;
            a->m_DrawOffsetY = a->m_NudgeY;
        }
    }
    n->m_Rect2 = n->m_Rect;
    n->m_DrawOffsetX = n->m_NudgeX;
    n->m_DrawOffsetY = n->m_NudgeY;
}

void CEqDraw::eq_draw(HRect origin, HRect last_origin) {
    if (!m_Eqn || !m_Eqn->m_Root) return;
    HRect clip = m_Eqn->m_WorkRect;
    eq_apply_background();
    __eq_draw_normal(m_Eqn->m_Root, origin, last_origin, clip);
    if (m_Eqn->m_NudgeList.Count() > 0) __eq_draw_nudge(origin, last_origin);
}

void CEqDraw::eq_draw_all(HRect origin) {
    if (!m_Eqn || !m_Eqn->m_Root) return;
    HRect clip = m_Eqn->m_WorkRect;
    eq_apply_background();
    __eq_draw_all(m_Eqn->m_Root, origin, clip);
}
