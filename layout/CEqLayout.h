// The layout engine of an equation: measures and places every node of the
// tree, bottom-up.  A CEqLayout is a light view over one equation object,
// made whenever needed; it remembers only what it read from the equation's
// settings (the size levels, the boxes' font), so one is made anew after a
// setting changes.
//
// Use:
//   CEqLayout(eqn).eq_calc_all(eqn.m_Root);      // everything, e.g. after a load
//   CEqLayout lay(eqn);                           // after an edit:
//   lay.set_recalc_flag(changedNode);             //   mark the changed node
//   lay.eq_calc(eqn.m_Root);                      //   lay out what depends on it
// CEqn::eq_calc_all() of the model reaches eq_calc_all through the model's
// hook layoutAll, which qn_layout::install_layout_hooks() (LayoutHooks.h)
// points here; a program installs it once at its start.
// After the layout each node has its rectangle (m_Rect, in its parent's
// coordinates), ink frame (m_Frame, in its own) and baseline (m_Baseline);
// a stretchy shape also has its stroke or sign count in m_Code and the glyph
// choice read by shape_single_glyph() and shape_stretch_idx() (LayoutNode.h).
// Glyphs are measured through the metrics source of LayoutMetrics.h: the
// installed fonts, or a deterministic stand-in in tests.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "layout/LayoutMetrics.h"
#include "model/CEq.h"
#include "model/EqTypes.h"
#include "model/SpaceWidths.h"

class CEqn;

class CEqLayout {
public:
    explicit CEqLayout(CEqn& eqn);

    CEqn& eqn() { return m_Eqn; }

    // ---- driver ----
    void eq_calc_all(CEq* node);
    void eq_calc(CEq* node);
    void eq_calc_all_walk(CEq* node);
    void eq_calc_walk(CEq* node);
    void eq_fixed(CEq* node);
    void restore_slot(CEq* slot);
    void fix_frame(CEq* node);
    void fix_rect(CEq* node);
    // The ink frame of a row whose children before `from` kept their places.
    void fix_rect_row(CEq* box, CEq* from);
    // The ink frame of a row whose children all kept their places and
    // extents since its last layout (some may have been taken out); `last`
    // is its last child.
    void fix_rect_row_kept(CEq* box, CEq* last);
    void finish_rect(CEq* node, HRect f);
    void set_recalc_flag(CEq* node);
    // Nodes of a row were taken out or put back between `before` and
    // `after` (either null at an end of the row): the siblings whose own
    // geometry comes from a neighbour across that place are marked for
    // layout: the right scripts from `after` on and the left scripts from
    // `before` back (their base changed), and `after` when it is a character
    // (which takes its width from a strut before it) or a space (a negative
    // space has width only after a neighbour).
    static void mark_gap_neighbours(CEq* before, CEq* after);
    // Plain vertical bars pair up across their whole row, by where each
    // stands (a bar where an operand is due opens), so any node put into a
    // row, changed or taken out can change the class of the row's bars,
    // those before the change too.  mark_bar_pairs marks for layout the
    // row's plain bars from the restart noted in the row on and those before
    // it whose partner came or went, and moves the restart back to the first
    // of these.  A long row walks from the end of the last run it keeps
    // before the restart, where the run keeps the pairing's state and how
    // many of the bars open there find no partner; a bar after that knows
    // from its layout state (EQF_BAR_LONE) whether it had one.  Any other
    // row marks every bar from its first.  set_recalc_flag calls it for the
    // changed node's row; a caller that took nodes out calls it itself.
    static bool is_plain_bar(const CEq* n);
    static void mark_bar_pairs(CEq* row);
    static void eq_set_all_flag(CEq* node, unsigned int bits, unsigned char set);
    static void clear_added_flag(CEq* node);
    static void clear_calced_flag(CEq* node);
    static void clear_recalc_flag(CEq* node);

    // ---- default sizes and styles of slots ----
    void set_default(EQSIZE size, CEq* node);
    void set_default_style(EQSIZE size, CEq* node);
    void set_default_style_box(EQSIZE size, CEq* node);
    void set_default_style_multibox(EQSIZE size, CEq* node);
    // The slots of a template take the levels of their roles.
    void set_default_template(EQSIZE size, CEq* tmpl);

    // ---- automatic spacing ----
    long eq_fix_auto_space(CEq* node);
    // How many spacings after a node this thread's layouts have taken: the
    // steps of the walks along rows, which the tests count to see that the
    // layout of an edit stays near it.
    static uint64_t spacing_steps();
    long eq_fix_auto_space_pair(CEq* left, CEq* right);
    long eq_fix_english_english(CEq* l, CEq* r);
    long eq_fix_english_twobyte(CEq* l, CEq* r);
    long eq_fix_english_symbol(CEq* l, CEq* r);
    long eq_fix_english_template(CEq* l, CEq* r);
    long eq_fix_twobyte_english(CEq* l, CEq* r);
    long eq_fix_twobyte_twobyte(CEq* l, CEq* r);
    long eq_fix_twobyte_symbol(CEq* l, CEq* r);
    long eq_fix_twobyte_template(CEq* l, CEq* r);
    long eq_fix_symbol_english(CEq* l, CEq* r);
    long eq_fix_symbol_twobyte(CEq* l, CEq* r);
    long eq_fix_symbol_symbol(CEq* l, CEq* r);
    long eq_fix_symbol_template(CEq* l, CEq* r);
    long eq_fix_template_english(CEq* l, CEq* r);
    long eq_fix_template_twobyte(CEq* l, CEq* r);
    long eq_fix_template_symbol(CEq* l, CEq* r);
    long eq_fix_template_template(CEq* l, CEq* r);
    bool is_over_bar_or_arrow_inside(CEq* box, long& y);
    bool is_under_bar_or_arrow_inside(CEq* box, long& y);
    static bool isRightSideCurvedFence(CEq* node);

    // ---- per-template layouts ----
    void eq_fix_left_accent(CEq*);
    void eq_fix_upper_accent(CEq*);
    void eq_fix_right_accent(CEq*);
    void eq_fix_accent(CEq*);
    void eq_fix_longarrow_under_over_box(CEq*);
    void eq_fix_longarrow_under_box(CEq*);
    void eq_fix_longarrow_over_box(CEq*);
    void eq_fix_underarrow(CEq*);
    void eq_fix_overarrow(CEq*);
    void eq_fix_centerarrow(CEq*);
    void eq_fix_box(CEq*);
    void eq_fix_equation(CEq*);
    void eq_fix_left_right(CEq*);
    void eq_fix_left(CEq*);
    void eq_fix_right(CEq*);
    void eq_fix_mid(CEq*);
    void eq_fix_upper_horizontal(CEq*);
    void eq_fix_lower_horizontal(CEq*);
    void eq_fix_vertical_fraction(CEq*);
    void eq_fix_diagonal_fraction(CEq*);
    void eq_fix_slash_fraction(CEq*);
    void eq_fix_buildrel(CEq*);
    void eq_fix_division(CEq*);
    void eq_fix_division_quotient(CEq*);
    void eq_fix_rdivision(CEq*);
    void eq_fix_rdivision_quotient(CEq*);
    void eq_fix_angle_division(CEq*);
    void eq_fix_matrix(CEq*);
    void eq_fix_align(CEq*, EQALIGN_H);
    // The largest number of alignment marks a line holds.
    size_t eq_fix_align_left(CEq*);
    void eq_fix_align_center(CEq*);
    void eq_fix_align_right(CEq*);
    void eq_fix_align_At(CEq*, short ch, bool s);
    void eq_fix_multibox(CEq*);
    // Stacks again only the lines from `from` on, the lines before it kept
    // where the last stacking put them; false (nothing done) when the box's
    // last stacking cannot be built on.  `markedTo`, when not null, is the
    // last line changed since (last_changed_line): the lines after it are
    // taken as that stacking left them.
    bool eq_restack_multibox(CEq* box, CEq* from, CEq* markedTo, float p, float Bp, float g);
    void eq_fix_negate(CEq*);
    void eq_fix_subscript_superscript(CEq*);
    void eq_fix_subscript(CEq*);
    void eq_fix_superscript(CEq*);
    void eq_fix_lsubscript_lsuperscript(CEq*);
    void eq_fix_lsubscript(CEq*);
    void eq_fix_lsuperscript(CEq*);
    float fix_get_script_weight(short size, float entry);
    void eq_fix_under_over_script(CEq*);
    void eq_fix_under_script(CEq*);
    void eq_fix_over_script(CEq*);
    void eq_fix_op_sub_super(CEq*);
    void eq_fix_op_sub(CEq*);
    void eq_fix_op_super(CEq*);
    void eq_fix_op_under_over(CEq*);
    void eq_fix_op_under(CEq*);
    void eq_fix_op_over(CEq*);
    void eq_fix_op_box(CEq*);
    void eq_fix_op_sub_box(CEq*);
    void eq_fix_op_sub_super_box(CEq*);
    void eq_fix_op_under_box(CEq*);
    void eq_fix_op_under_over_box(CEq*);
    void eq_fix_int_box(CEq*);
    void eq_fix_int_sub_box(CEq*);
    void eq_fix_int_sub_super_box(CEq*);
    void eq_fix_int_under_box(CEq*);
    void eq_fix_int_under_over_box(CEq*);
    void eq_fix_sqrt(CEq*);
    void eq_fix_root_of(CEq*);
    void eq_fix_rsqrt(CEq*);
    void eq_fix_rroot_of(CEq*);
    void eq_fix_templ_box(CEq*);
    void eq_fix_templ_box_slot(CEq*);
    void eq_fix_under(CEq*);
    void eq_fix_over(CEq*);
    void eq_fix_wide(CEq*);

    // ---- leaf sizes ----
    static EQSIZE eq_size_script(EQSIZE level);
    static EQSIZE eq_size_symbol(EQSIZE level);
    int eq_size_line(CEq* node);
    void eq_size_box(CEq*);
    void eq_size_char(CEq*);
    void eq_size_english(CEq*);
    void eq_size_twobyte(CEq*);
    void eq_size_symbol(CEq*);
    void eq_size_accent(CEq*);
    void eq_size_large_symbol(CEq*);
    void eq_size_wide_symbol(CEq*, long width);
    void eq_size_integral(CEq*);
    void eq_size_space(CEq*);
    void eq_size_mathstruct(CEq*);
    void eq_size_mathstruct_ascent(CEq*);
    void eq_size_mathstruct_descent(CEq*);
    void eq_size_mathstruct_h(CEq*);
    void eq_size_hfill(CEq*);
    void eq_size_align(CEq*);
    void eq_size_tab(CEq*);
    void eq_size_vphantom(CEq*);
    void eq_size_hphantom(CEq*);

    // ---- automatic math style ----
    void eq_check_all_math_style(CEq* box);
    CEq* eq_check_math_style(CEq* box, CEq* node);
    CEq* check_math_style_walk(CEq* box, CEq* node);
    bool eq_is_function(CEq* node, long& pos, long& len);
    static bool isFirstCharUpperForWord(CEq* node);
    // A letter's automatic style as it was before the style check changed it.
    struct StyleNote {
        CEq* node;
        EQSTYLE style;
        int32_t funcIdx;
        uint32_t styleFlag; // the explicit-style bit (a capital under an over arrow gets it)
    };
    // While a list is given (null ends it), the style check of this thread
    // notes each letter in it before restyling it; a letter may be noted
    // more than once, its first note holding its earlier style.  Gives the
    // list given before.
    static std::vector<StyleNote>* note_styles(std::vector<StyleNote>* notes);
    static short eqn_get_part_symbol_tbl(unsigned long row);

    // ---- stretchy shapes ----
    bool ok_vertical_stretch(CEq* node, unsigned row, unsigned n);
    bool ok_horizental_stretch(CEq* node, unsigned row, unsigned n);
    bool ok_vertical_overlap2(CEq* node, unsigned top, unsigned ext, unsigned bot);
    bool ok_vertical_overlap3(CEq* node, unsigned top, unsigned mid, unsigned bot, unsigned ext);
    bool ok_horizental_overlap2(CEq* node, unsigned left, unsigned ext, unsigned right);
    bool ok_horizental_overlap3(CEq* node, unsigned left, unsigned mid, unsigned right, unsigned ext);
    unsigned get_vertical_stretch_idx(CEq* node, unsigned row, unsigned n);
    unsigned get_horizental_stretch_idx(CEq* node, unsigned row, unsigned n);

    void eq_size_vertical_fence(CEq* fence, CEq* content);
    void eq_size_vertical_line(CEq* fence, CEq* content, int entry);
    void eq_size_vertical_double_line(CEq* fence, CEq* content, int entry);
    void eq_size_vertical_triple_line(CEq* fence, CEq* content, int entry);
    void eq_size_vertical_angle(CEq* fence, CEq* content, int entry);
    float eq_get_fence_height(CEq* fenceTemplate);

    void eq_size_variable_lparen(CEq*, CEq*);
    void eq_size_variable_rparen(CEq*, CEq*);
    void eq_size_variable_lbracket(CEq*, CEq*);
    void eq_size_variable_rbracket(CEq*, CEq*);
    void eq_size_variable_lbrace(CEq*, CEq*);
    void eq_size_variable_rbrace(CEq*, CEq*);
    void eq_size_variable_lfloor(CEq*, CEq*);
    void eq_size_variable_rfloor(CEq*, CEq*);
    void eq_size_variable_lceil(CEq*, CEq*);
    void eq_size_variable_rceil(CEq*, CEq*);
    void eq_size_variable_lbbracket(CEq*, CEq*);
    void eq_size_variable_rbbracket(CEq*, CEq*);
    void eq_size_variable_lopenbracket(CEq*, CEq*);
    void eq_size_variable_ropenbracket(CEq*, CEq*);

    void eq_size_variable_integral(CEq* sign, CEq* content);
    void eq_size_variable_overbrace(CEq*, CEq*);
    void eq_size_variable_underbrace(CEq*, CEq*);
    void eq_size_variable_overbracket(CEq*, CEq*);
    void eq_size_variable_underbracket(CEq*, CEq*);
    void eq_size_variable_overparen(CEq*, CEq*);
    void eq_size_variable_underparen(CEq*, CEq*);
    void eq_size_variable_overtilde(CEq*, CEq*);
    void eq_size_variable_overhat(CEq*, CEq*);
    long eq_size_variable_rightarrow(CEq* arrow, unsigned length);
    long eq_size_variable_leftarrow(CEq* arrow, unsigned length);
    void eq_size_variable_leftrightarrow(CEq* arrow, unsigned length);

    // ---- fonts of nodes and measuring (through the metrics source) ----
    std::string font_name(CEq* node);
    // font_name into a string the caller keeps (its room is reused).
    void font_name_into(CEq* node, std::string& name);
    short font_face(CEq* node);
    float font_size(CEq* node);
    float font_view_size(CEq* node);
    void eq_get_font_info(CEq* node);
    void eq_get_char_info(CEq* node);
    void eq_get_twobyte_info(CEq* node);
    // The node's font record at its point size (rounded, not scaled by the
    // view rate), as the template layouts load it.
    void load_font_pts(CEq* node);
    bool isGreekAndItalic(CEq* node);
    // The italic correction of a Latin or symbol character in whole pixels
    // at its view size (0 for other nodes and upright glyphs).
    long italic_correction(CEq* node);
    // The distance from one sign of a multiple integral sign (kind 10) to the
    // next: the spacing of the font's own double integral where the font
    // data gives it, else the glyph's advance.
    long integral_step(CEq* node);
    bool isQNGreekCodedFont(CEq* node);
    float space_width(int kind, float size);
    // Ink middle of the minus sign of font slot 3 at a size in pixels (the
    // math axis above the baseline), y upwards.
    double minus_axis(float viewSize);
    qnlayout::GlyphMetricsRec measure_glyph(const std::string& font, short face, float size, unsigned code);

    // ---- shared helpers ----
    float view_rate() const { return static_cast<float>(*m_ViewRate); }
    // Points at the view rate (asked for every length a layout places).
    float px(float points) const { return *m_ViewRate * points / 100.0f; }
    // Point size of a size level: read from the settings once a layout.
    float level_pts(EQSIZE level) const {
        if (level <= 10 && (m_LevelsRead & (1u << level))) return m_LevelPts[level];
        return read_level_pts(level);
    }
    float full_size() const;
    float sp(int entry, float pts) const; // spacing entry in pixels against pts
    long rsp(int entry, float pts) const { return nearest(sp(entry, pts)); }
    float raw(int entry) const; // stored number of a spacing entry
    int step() const;           // one point in whole pixels
    std::string font_slot_name(int slot) const;
    // Byte of the gap table (0-131): asked for every pair of neighbours.
    int gap_byte(int index) const { return index >= 0 && index < EQ_GAP_ROWS * EQ_GAP_COLUMNS ? m_Gaps[index] : 0; }
    const EQSYMBOL& sym(unsigned row) const; // symbol-table row (an empty row when out of range)
    // Font slot and glyph of a symbol row as this equation draws it: the
    // integral and summation rows follow the equation's choice of glyph.
    EQSYMBOL sym_for(unsigned row) const;
    EQSYMBOL& sym_mut(unsigned row);
    unsigned sym_row(const char* name) const; // symbol-table row by name (EQ_SYMBOL_COUNT when unknown)

    // Rounded to the nearest pixel, halves away from zero, within +-2^30 (NaN
    // gives 0): sizes the document made absurd never turn into an undefined
    // conversion.  Every edit rounds dozens of lengths: the fraction left by
    // the truncation (exact in a double) decides, without a call to the
    // library's rounding.
    static long nearest(double x) {
        if (!(x > -1073741824.0)) return x < 0 ? -1073741824L : 0L;
        if (x > 1073741824.0) return 1073741824L;
        const long whole = static_cast<long>(x);
        const double fraction = x - static_cast<double>(whole);
        return fraction >= 0.5 ? whole + 1 : fraction <= -0.5 ? whole - 1 : whole;
    }

    // True while a full walk runs (every node is measured again).
    bool full_walk() const { return m_Full; }

    // The bases of a row's scripts, found once per walk of the row: a script's
    // base is the nearest neighbour that is not itself a script or an empty
    // mark (before a right script, after a left one), so the scripts of a
    // chain share one base and a walk back from each of them would make a
    // chain's layout quadratic.  The row walk tells each child as it comes
    // (enter before laying it out, passed after); a script laid out from
    // there reads its base through script_base.  The layout's note of the
    // script in hand is given back when the walk ends, so that a walk inside
    // a script's slot does not spoil its parent's.
    class RowScripts {
    public:
        RowScripts(CEqLayout& lay, CEq* first);
        ~RowScripts();
        RowScripts(const RowScripts&) = delete;
        RowScripts& operator=(const RowScripts&) = delete;
        void enter(CEq* c);
        void passed(const CEq* c);

    private:
        CEqLayout& m_Lay;
        CEq* m_First;
        const CEq* m_SavedScript;
        CEq* m_SavedBase;
        CEq* m_Before = nullptr; // the last base candidate passed
        bool m_BeforeKnown = false;
        CEq* m_After = nullptr; // the base of the left scripts in hand
        bool m_AfterKnown = false;
    };
    // The base of script template t (before it for a right script, after it
    // for a left one), or null when it has none.  `walked` tells whether the
    // row walk found it in this walk (it is then already laid out when t is
    // a left script and an earlier left script had the same base).
    CEq* script_base(CEq* t, bool left, bool& walked);
    // How many nodes this thread's layouts have asked about while finding the
    // bases of scripts; a measure of the work for the tests (a chain of n
    // scripts asks about each of its nodes a fixed number of times).
    static std::uint64_t script_base_looks();

private:
    float read_level_pts(EQSIZE level) const;
    // Forgets the box font and the spacing widths this layout kept.
    void forget_kept_fonts() {
        m_BoxFontSize = -1.0f;
        m_EmsSize = INT_MIN;
        m_NamedGlyph = nullptr;
    }

    CEqn& m_Eqn;
    // The equation's gap table, row after row, and its view rate.
    const int8_t* m_Gaps;
    const int16_t* m_ViewRate;
    bool m_Full = false;
    // The script the row walk is laying out and the base it found for it.
    const CEq* m_ScriptInHand = nullptr;
    CEq* m_ScriptBase = nullptr;
    // The point sizes of the size levels this layout has read (bit i of
    // m_LevelsRead for level i).
    mutable float m_LevelPts[11];
    mutable uint16_t m_LevelsRead = 0;
    // The font record of the boxes measured last, at view size m_BoxFontSize
    // (none yet: below every size).
    float m_BoxFontSize = -1.0f;
    qnlayout::FontMetricsRec m_BoxFont{};
    // The text font's widths of "M", "n" and a blank that the spacing last
    // asked for, at the whole view size m_EmsSize (none yet: below every
    // size), kept as the box font is.  Both are forgotten when fonts made
    // usable since change what the tables name.
    int m_EmsSize = INT_MIN;
    qn_model::SpaceEms m_Ems{};
    // The character whose font name this layout left last in the thread's
    // kept glyph name, as eq_get_char_info or italic_correction named it in
    // the layout pass under way (eq_calc, eq_calc_all: no node is freed or
    // restyled while it runs); none outside a pass.
    const CEq* m_NamedGlyph = nullptr;
    int m_NamingPasses = 0;
    // One layout pass, for the font name kept above.
    struct NamingPass {
        CEqLayout& lay;
        explicit NamingPass(CEqLayout& l) : lay(l) {
            ++lay.m_NamingPasses;
            lay.m_NamedGlyph = nullptr;
        }
        ~NamingPass() {
            --lay.m_NamingPasses;
            lay.m_NamedGlyph = nullptr;
        }
        NamingPass(const NamingPass&) = delete;
        NamingPass& operator=(const NamingPass&) = delete;
    };
    // The font name of `n` has just been written to the thread's kept name.
    void note_named(const CEq* n) { m_NamedGlyph = m_NamingPasses > 0 ? n : nullptr; }
};

inline bool CEqLayout::is_plain_bar(const CEq* n) {
    return n && n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH && n->m_Code == '|' &&
           !(n->m_Flags & EQF_RELATION);
}
