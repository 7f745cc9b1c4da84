#pragma once
// CEqDraw: the drawing interface between the equation engine and whatever
// shows an equation.  It holds the equation it draws (and owns it), the
// scroll position, and one virtual operation per kind of drawn item: the
// passes over the tree, the caret and selection, characters, symbols, boxes,
// marks, glyph assembly and one painter per stretchy-shape kind.  Its own
// part turns one node into the call of the right operation, keeps the
// per-node record of what was drawn, and starts a drawing pass.
#include <cstdint>

#include "foundation/HRect.h"
#include "model/CEq.h"
#include "model/CEqn.h"

class HFontInfo;
namespace qn::graphics {
class Region;
} // namespace qn::graphics

class CEqDraw {
public:
    CEqDraw();
    virtual ~CEqDraw();
    CEqDraw(const CEqDraw&) = delete;
    CEqDraw& operator=(const CEqDraw&) = delete;

    CEqn* m_Eqn = nullptr; // owned
    int32_t m_ScrollX = 0, m_ScrollY = 0;
    int32_t m_DrawnScrollX = 0, m_DrawnScrollY = 0;

    // ---- non-virtual part ----
    void eq_draw_object(CEq* node);
    void eq_draw_set_flag(CEq* node);
    void eq_draw_set_frame2(CEq* node);
    void eq_draw(HRect origin, HRect last_origin);
    void eq_draw_all(HRect origin);

    // The shape table: one row per stretchy-shape kind.
    using ShapeFn = void (CEqDraw::*)(CEq*);
    static constexpr unsigned kShapeRows = EQV_DRAW_ROWS;
    // The row for a shape kind; kinds outside the table get the unknown-shape row.
    static ShapeFn shape_action(uint32_t kind);

    // ---- the view's operations ----
    virtual void eq_set_work_rect(unsigned int w, unsigned int h) = 0;
    virtual long eq_need_memory_offscreen_bitmap(HRect r) = 0;
    virtual bool eq_make_offscreen_bitmap() = 0;
    virtual void eq_erase_rect(CEq* root, HRect origin, HRect last_origin) = 0;
    virtual void eq_get_live_rgn(CEq* node, HRect origin, HRect last_origin, qn::graphics::Region& rgn) = 0;
    virtual void eq_draw_block() = 0;
    // Inverts the caret line, and with `underline` the current box's
    // underline ("Show Cursor"); drawn again the same way it is erased.
    virtual void eq_draw_caret(HRect& box, HRect& inner, long offset, bool underline) = 0;
    virtual void eq_adjust_scroll() = 0;
    virtual void eq_offset_scroll(long dx, long dy) = 0;
    virtual void eq_draw_equation(unsigned char active) = 0;
    virtual void eq_draw_all_pass(CEq* node, HRect origin, const HRect& clip) = 0;
    virtual CEq* eq_draw_normal_pass(CEq* node, HRect origin, HRect last_origin, const HRect& clip) = 0;
    virtual void eq_draw_nudge_pass(HRect origin, HRect last_origin) = 0;
    virtual void eq_draw_char(HFontInfo& font, long x, long y, short count, const char* text) = 0;
    virtual void eq_draw_std_char(HRect rect, short font, short face, short size, char c) = 0;
    virtual void eq_draw_vertical_overlap2(CEq* node, int top, int ext, int bottom) = 0;
    virtual void eq_draw_vertical_overlap3(CEq* node, int top, int mid, int bottom, int ext) = 0;
    virtual void eq_draw_horizental_overlap2(CEq* node, int left, int ext, int right) = 0;
    virtual void eq_draw_horizental_overlap3(CEq* node, int left, int mid, int right, int ext) = 0;
    virtual void eq_draw_english(CEq*) = 0;
    virtual void eq_draw_twobyte(CEq*) = 0;
    virtual void eq_draw_symbol(CEq*) = 0;
    virtual void eq_draw_box(CEq*) = 0;
    virtual void eq_draw_multibox(CEq*) = 0;
    virtual void eq_draw_large_symbol(CEq*) = 0;
    virtual void eq_draw_oval(CEq*) = 0;
    virtual void eq_draw_int(CEq*) = 0;
    virtual void eq_draw_accent(CEq*) = 0;
    virtual void eq_draw_align(CEq*) = 0;
    virtual void eq_draw_tab(CEq*) = 0;
    virtual void eq_draw_mathstruct(CEq*) = 0;
    virtual void eq_draw_mathstruct_h(CEq*) = 0;
    virtual void eq_draw_vphantom(CEq*) = 0;
    virtual void eq_draw_hphantom(CEq*) = 0;
    virtual void eq_draw_space(CEq*) = 0;
    virtual void eq_draw_wide_symbol(CEq*) = 0;
    // Sets the port's background colour from the equation's background
    // colour (in grey when drawing in grey), before a pass.
    virtual void eq_apply_background() = 0;

#define QN_SHAPE_PAINTERS(X)                                                                                           \
    X(sqrt)                                                                                                            \
    X(integral) X(ointegral) X(lparen) X(rparen) X(lbracket) X(rbracket) X(lbrace) X(rbrace) X(langle) X(rangle)       \
        X(lfloor) X(rfloor) X(lceil) X(rceil) X(overbrace) X(underbrace) X(overbracket) X(underbracket) X(overparen)   \
            X(underparen) X(leftarrow) X(rightarrow) X(leftrightarrow) X(uparrow) X(downarrow) X(updownarrow) X(slash) \
                X(line) X(vertical_double_line) X(vertical_triple_line) X(horizontal_double_line) X(division)          \
                    X(lbbracket) X(rbbracket) X(rdivision) X(backslash) X(cross) X(frame) X(lopenbracket)              \
                        X(ropenbracket) X(overtilde) X(overhat) X(oint_arrowR) X(oint_arrowL) X(left_harpoon_up)       \
                            X(left_harpoon_down) X(right_harpoon_up) X(right_harpoon_down) X(sright_lleft_arrows)      \
                                X(lright_sleft_arrows) X(lright_lleft_arrows) X(sright_lleft_harpoons)                 \
                                    X(lright_sleft_harpoons) X(lright_lleft_harpoons) X(angle_division)                \
                                        X(horizontal_triple_line) X(rsqrt) X(ulcorner) X(urcorner) X(llcorner)         \
                                            X(lrcorner) X(ullcorner) X(ulrcorner) X(rect) X(oval) X(underbbracket)     \
                                                X(overbbracket) X(underopenbracket) X(overopenbracket) X(underangle)   \
                                                    X(overangle) X(undertriangle) X(overtriangle) X(underarc)          \
                                                        X(overarc) X(dotted_line) X(squaredotted_line) X(rup_arrow)    \
                                                            X(rdown_arrow) X(lup_arrow) X(ldown_arrow) X(lrup_arrow)   \
                                                                X(lrdown_arrow) X(under_bracketline)                   \
                                                                    X(over_bracketline) X(center_bracketline)          \
                                                                        X(center_bracketline_center) X(waveline)       \
                                                                            X(diamondline) X(unknown)

#define QN_DECLARE_PAINTER(name) virtual void eq_draw_variable_##name(CEq*) = 0;
    QN_SHAPE_PAINTERS(QN_DECLARE_PAINTER)
#undef QN_DECLARE_PAINTER
};

// Drawn flag of a node's flag word: its pixels may be reused.
inline constexpr uint32_t kEqDrawnFlag = 0x800;
