#pragma once
// CEqViewDraw: the drawing interface implemented over the drawing port.  It
// draws a laid-out equation into an off-screen bitmap of its work area (the
// full pass, or the incremental pass that keeps and copies the pixels of
// unchanged nodes) and copies it to its image, the picture a window shows or
// an export saves.  The caret and the selection highlight are drawn into the
// image in inverting modes, so that drawing them twice removes them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/CEqDraw.h"
#include "platform/graphics/GrafPort.h"
#include "platform/graphics/Region.h"

class CDrawingEnv;

// What the view knows of the editor's caret and selection.  The editor fills
// it; the view only reads it.
struct EqViewSelection {
    bool active = false;        // a selection is shown
    CEq* currentNode = nullptr; // node before the caret (unit selection: the selected node)
    CEq* currentBox = nullptr;
    CEq* startBox = nullptr;
    CEq* endBox = nullptr;
    CEq* startNode = nullptr;
    CEq* endNode = nullptr;
    long startBoxIndex = 0, endBoxIndex = 0;
    long startNodeIndex = 0, endNodeIndex = 0;
    // The area now inverted on the image.  Never absent: empty when nothing is highlighted.
    qn::graphics::Region region;
};

class CEqViewDraw : public CEqDraw {
public:
    CEqViewDraw();
    ~CEqViewDraw() override;

    // Takes over an equation (laid out by its owner).
    void setEquation(CEqn* eqn);
    CEqn* equation() const { return m_Eqn; }

    // The picture of the work area after the last eq_draw_equation.
    const qn::graphics::Surface* image() const { return m_Image.get(); }
    qn::graphics::Surface* image() { return m_Image.get(); }
    // The bytes of pixels the view's bitmaps hold.
    size_t bitmapBytes() const;
    // Every drawing is a full pass while this is on (off: incremental when possible).
    void setForceFullPass(bool on) { m_ForceFull = on; }
    bool directDrawing() const { return m_DirectDraw; }
    void setDirectDrawing(bool on) { m_DirectDraw = on; }
    // Colours are drawn as grey levels while this is on.
    void setGreyMode(bool on) { m_GreyMode = on; }
    bool greyMode() const { return m_GreyMode; }
    EqViewSelection& selection() { return m_Selection; }

    // A port to draw into instead of the bitmaps (a recording port for
    // pictures and tests); null goes back to the bitmaps.
    void setTargetPort(qn::graphics::GrafPort* port) {
        m_Target = port;
        m_Port = port ? port : &m_NullPort;
    }
    qn::graphics::GrafPort& port() { return *m_Port; }
    // What of the image changed since the window last showed it, as one
    // rectangle: what the last drawing copied to it (all of it after a full
    // pass) and what the caret and the selection marked since.
    qn::graphics::PixelRect ImageChangedBounds() const;
    // The area of the image the last caret drawing inverted (empty when it
    // drew nothing): a blink repaints this and no more.
    const qn::graphics::PixelRect& CaretBounds() const { return m_CaretBounds; }

    // ---- CEqDraw ----
    void eq_set_work_rect(unsigned int w, unsigned int h) override;
    long eq_need_memory_offscreen_bitmap(HRect r) override;
    bool eq_make_offscreen_bitmap() override;
    void eq_erase_rect(CEq* root, HRect origin, HRect last_origin) override;
    void eq_get_live_rgn(CEq* node, HRect origin, HRect last_origin, qn::graphics::Region& rgn) override;
    void eq_draw_block() override;
    void eq_draw_caret(HRect& box, HRect& inner, long offset, bool underline) override;
    void eq_adjust_scroll() override;
    void eq_offset_scroll(long dx, long dy) override;
    void eq_draw_equation(unsigned char active) override;
    void eq_draw_all_pass(CEq* node, HRect origin, const HRect& clip) override;
    CEq* eq_draw_normal_pass(CEq* node, HRect origin, HRect last_origin, const HRect& clip) override;
    void eq_draw_nudge_pass(HRect origin, HRect last_origin) override;
    void eq_draw_char(HFontInfo& font, long x, long y, short count, const char* text) override;
    void eq_draw_std_char(HRect rect, short font, short face, short size, char c) override;
    void eq_draw_vertical_overlap2(CEq* node, int top, int ext, int bottom) override;
    void eq_draw_vertical_overlap3(CEq* node, int top, int mid, int bottom, int ext) override;
    void eq_draw_horizental_overlap2(CEq* node, int left, int ext, int right) override;
    void eq_draw_horizental_overlap3(CEq* node, int left, int mid, int right, int ext) override;
    void eq_draw_english(CEq*) override;
    void eq_draw_twobyte(CEq*) override;
    void eq_draw_symbol(CEq*) override;
    void eq_draw_box(CEq*) override;
    void eq_draw_multibox(CEq*) override;
    void eq_draw_large_symbol(CEq*) override;
    void eq_draw_oval(CEq*) override;
    void eq_draw_int(CEq*) override;
    void eq_draw_accent(CEq*) override;
    void eq_draw_align(CEq*) override;
    void eq_draw_tab(CEq*) override;
    void eq_draw_mathstruct(CEq*) override;
    void eq_draw_mathstruct_h(CEq*) override;
    void eq_draw_vphantom(CEq*) override;
    void eq_draw_hphantom(CEq*) override;
    void eq_draw_space(CEq*) override;
    void eq_draw_wide_symbol(CEq*) override;
    void eq_apply_background() override;
#define QN_OVERRIDE_PAINTER(name) void eq_draw_variable_##name(CEq*) override;
    QN_SHAPE_PAINTERS(QN_OVERRIDE_PAINTER)
#undef QN_OVERRIDE_PAINTER

    // ---- the view's own ----
    void eq_draw_box_background(CEq* node);
    void eq_draw_variable_frame_background(CEq* box, CEq* frame);
    void InvertRgn(const qn::graphics::Region& r);
    void FrameRgn(const qn::graphics::Region& r, const qn::graphics::Pattern& pat, int mode);

    // ---- helpers the drawers share ----
    float view_rate() const { return m_Eqn ? float(m_Eqn->m_ViewRate) : 100.0f; }
    float view_pt() const { return m_Eqn ? m_Eqn->eq_get_view_size(1.0f) : 1.0f; }
    float level_pts(EQSIZE level) const;
    float spacing_view(int entry, float base) const;
    float spacing_raw(int entry) const;
    std::string slot_font(unsigned slot) const;
    std::string node_font_name(CEq* n);
    short node_font_face(CEq* n);
    float node_font_view_size(CEq* n);
    void measure_node(CEq* n);
    // The colour of an identifier, grey-converted in grey mode; false when unknown or of strength 0.
    bool lookup_colour(uint32_t uid, qn::graphics::RGBColor& out) const;
    // Guides of one node.
    // With masterOnly, only the master baseline and centre line (drawn over the content).
    void draw_bound(qn::graphics::PixelRect box, const HRect& inner, int baseline, CEq* node, bool masterOnly = false);
    // The bold marker: a grey rounded rectangle under a bold shape or operator
    // when the equation shows them, painted in the pen mode given (the
    // stretchy shapes invert, the operators and integrals add).
    void bold_marker(CEq* n, short face, int penMode = qn::graphics::kPatXor);
    // Line-width picture comment.
    void SetPenRatio(double ratio);

    // The symbol-table rows the drawers resolve by name.
    static int symbol_row(const char* name);
    // The glyph (font slot and code) of a symbol row as this equation draws
    // it: the sum and integral rows follow the equation's own sum and integral
    // choices, every other row the symbol table.  False for a row outside the table.
    bool equation_glyph(int row, unsigned& slot, unsigned& code) const;
    // Whether a node's font is one of the product's Greek-coded fonts.
    bool node_is_qn_greek(CEq* n);
    // Apply a record's font to the port.
    void apply_font(const HFontInfo& f);

private:
    friend class CDrawingEnv;
    void drawPasses(CEq* root, HRect origin, HRect lastOrigin, bool incremental);
    void copyToImage();
    // Copies the given areas of the working bitmap onto another bitmap of its size.
    void copyAreas(qn::graphics::Surface& to, const qn::graphics::Region& areas);
    // Keeps the list of areas drawn over on the image short (a caret blinking
    // for hours between two passes): past a few, their bounding box stands for them.
    void boundImageMarks();
    // The pixel an erase in colour `c` leaves on the working bitmap.
    qn::graphics::Pixel erasePixel(const qn::graphics::RGBColor& c);

    // Makes the previous bitmap as a copy of the working one; false when it cannot be made.
    bool makePrevious();

    // The working and the previous bitmap, and the image the window shows.
    // No previous bitmap stands for one equal to the working bitmap (every
    // pass ends with the two equal): it is made when a pass first needs the
    // picture before it, so a view drawn once holds two bitmaps, not three.
    std::unique_ptr<qn::graphics::Surface> m_Working;
    std::unique_ptr<qn::graphics::Surface> m_Previous;
    std::unique_ptr<qn::graphics::Surface> m_Image;
    // Whether the working bitmap holds the last pass's picture (false until
    // the first pass on new bitmaps).
    bool m_WorkingDrawn = false;
    qn::graphics::GrafPort m_WorkPort, m_ImagePort, m_NullPort;
    qn::graphics::GrafPort* m_Port;
    qn::graphics::GrafPort* m_Target = nullptr;
    bool m_DirectDraw = true;
    bool m_ForceFull = false;
    // True during an incremental pass: the working bitmap holds the previous
    // picture wherever the pass has not erased or drawn.
    bool m_WorkingHoldsPrevious = false;
    // While an incremental pass runs: the areas of the working bitmap it has
    // changed (only they are copied to the previous bitmap and the image).
    std::vector<qn::graphics::PixelRect>* m_Changed = nullptr;
    // The areas of the image drawn over since the last pass (caret, selection).
    std::vector<qn::graphics::PixelRect> m_ImageMarks;
    // The bounds of what the last pass copied to the image.
    qn::graphics::PixelRect m_PassChanged;
    qn::graphics::PixelRect m_CaretBounds;
    qn::graphics::RGBColor m_ProbedColour{};
    qn::graphics::Pixel m_ProbedPixel = 0;
    bool m_Probed = false;
    bool m_GreyMode = false;
    EqViewSelection m_Selection;
};

// Pixel offset of a nudge at a view rate.
int32_t eq_nudge_px(int32_t nudge, int rate);
// Round half away from zero.
inline long eq_round(double x) { return x < 0 ? -long(-x + 0.5) : long(x + 0.5); }
// A drawing coordinate, truncated toward zero.  Coordinates keep 32 bits:
// the exports lay equations out at 3200 %, where a 16-bit coordinate would
// wrap past 1,024 points.
inline int eq_c16(double x) {
    if (!(x > -2147483648.0)) return INT32_MIN; // also NaN
    if (x >= 2147483647.0) return INT32_MAX;
    return int(x);
}
