/*
 * Turns QNF text, or an equation built in memory, into a picture. Either way the equation is laid
 * out at a clamped view rate and goes to draw_whole(), which sets the display flags, hands it to a
 * view sized and scrolled to fit, draws it and copies the view's image out. prepare_engine() has
 * to run before, since it puts the fonts and layout hooks in place. An equation that cannot be
 * laid out or drawn gives null. The PNG and comparison functions work on finished pictures.
 */
#include "drawing/EquationRenderer.h"

#include "drawing/CEqViewDraw.h"
#include "drawing/DrawHelpers.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutHooks.h"
#include "layout/NodeFont.h"
#include "model/ModelHooks.h"
#include "platform/fonts/FontCatalogue.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

using namespace qn::graphics;

namespace qndraw {

const std::vector<std::string>& display_flag_names() {
    static const std::vector<std::string> names{"control",
                                                "empty-box",
                                                "master-baseline",
                                                "baselines",
                                                "bounds",
                                                "frames",
                                                "master-centre-line",
                                                "centre-line",
                                                "bold-large-symbols",
                                                "max-width-line",
                                                "equation-baseline",
                                                "nudged-parts",
                                                "nest-level"};
    return names;
}

void set_display_flag(CEqn& e, int bit, bool on) {
    // The order must match display_flag_names(), because a bit is named there and applied here:
    // bit 4, value 16, is "bounds" and sets m_ShowBounds. An index outside the list is ignored.
    uint8_t* flags[] = {&e.m_ShowControl,          &e.m_ShowEmptyBox,   &e.m_ShowMasterBaseline,
                        &e.m_ShowBaseline,         &e.m_ShowBounds,     &e.m_ShowFrames,
                        &e.m_ShowMasterCenterLine, &e.m_ShowCenterLine, &e.m_ShowBoldLargeSymbol,
                        &e.m_ShowMaxWidthLine,     &e.m_ShowBase,       &e.m_ShowNudgedParts,
                        &e.m_ShowNestLevel};
    if (bit >= 0 && bit < int(sizeof(flags) / sizeof(flags[0]))) *flags[bit] = on ? 1 : 0;
}

namespace {
std::atomic<unsigned> g_prepareCalls{0};
} // namespace

unsigned prepare_engine_calls() { return g_prepareCalls.load(); }

void prepare_engine() {
    // Counted outside call_once, so repeated calls show up although the set-up below is not
    // repeated.
    ++g_prepareCalls;
    static std::once_flag once;
    std::call_once(once, [] {
        qn::fonts::FontCatalogue::instance().registerProductFonts();
        qn_layout::install_node_font_hooks();
        qn_layout::install_layout_hooks();
        // The integral circle of the model measures through this, with the
        // layout's face and view size of its node.
        qn_model::hooks().measureGlyph = [](const std::string& font, int16_t face, float size, int code) {
            HCharInfo c = qndraw::measure(font, face, size, unsigned(code));
            return qn_model::GlyphMetrics{float(c.width), float(c.bounds.left), float(c.bounds.right)};
        };
    });
}

std::unique_ptr<CEqn> load_equation(std::string_view qnf, int rate, std::string* error) {
    auto e = std::make_unique<CEqn>();
    CEq* root = e->eq_load(qnf, 0);
    if (!root) {
        if (error) *error = CEqn::LastLoadRefusal().empty() ? "the QNF text does not load" : CEqn::LastLoadRefusal();
        return nullptr;
    }
    e->eq_load_style_copy();
    e->SetContent(root, 0);
    // Clamped before the narrowing, so that any int fits the 16-bit field: 5 becomes 10 and 50000
    // becomes 3200.
    e->m_ViewRate = int16_t(std::clamp(rate, 10, 3200));
    e->m_DrawnViewRate = e->m_ViewRate;
    // The layout refuses a tree that breaks its invariants by throwing, and the
    // memory functions throw when memory runs out: either way this text
    // cannot be drawn, which the caller hears as an error.
    try {
        CEqLayout(*e).eq_calc_all(e->m_Root);
    } catch (...) {
        if (error) *error = "the equation cannot be laid out";
        return nullptr;
    }
    return e;
}

namespace {

// Draws a laid-out equation whole.
std::unique_ptr<Surface> draw_whole(std::unique_ptr<CEqn> e, const RenderOptions& opt, std::string* error) {
    // Each flag is set or cleared, so the display settings the equation arrived with do not count.
    for (int i = 0; i < int(display_flag_names().size()); ++i) set_display_flag(*e, i, (opt.display >> i) & 1);
    // The root's box and every nudged part's box, wherever it was moved.
    HRect r, ink;
    e->eq_get_all_frame(r, ink);
    // An equation 100 wide with a margin of 4 gives 100 + 8 + 1 = 109 pixels.
    int w = std::abs(r.right - r.left) + 2 * opt.margin + 1, h = std::abs(r.bottom - r.top) + 2 * opt.margin + 1;
    if (w > 16384 || h > 16384) {
        if (error) *error = "the equation is too large to draw";
        return nullptr;
    }
    CEqViewDraw view;
    view.setGreyMode(opt.grey);
    // Ownership goes to the view here, so `e` is empty from now on.
    view.setEquation(e.release());
    view.eq_set_work_rect(unsigned(w), unsigned(h));
    // Scrolling by the box's corner less the margin puts that corner at pixel (margin, margin),
    // even when a nudged part has moved it below zero: -12 with a margin of 4 scrolls to -16, and
    // -12 + 16 = 4.
    view.m_ScrollX = view.m_DrawnScrollX = r.left - opt.margin;
    view.m_ScrollY = view.m_DrawnScrollY = r.top - opt.margin;
    try {
        view.eq_draw_equation(1);
    } catch (...) {
        if (error) *error = "the equation cannot be drawn";
        return nullptr;
    }
    if (!view.image()) {
        if (error) *error = "no memory for the picture";
        return nullptr;
    }
    // The view ends with this function, so the picture is copied to a surface that outlives it.
    auto out = Surface::create(view.image()->bounds());
    if (!out) return nullptr;
    out->copyFrom(*view.image(), view.image()->bounds(), 0, 0);
    return out;
}

} // namespace

std::unique_ptr<Surface> render_qnf(std::string_view qnf, const RenderOptions& opt, std::string* error) {
    std::unique_ptr<CEqn> e = load_equation(qnf, opt.rate, error);
    if (!e) return nullptr;
    return draw_whole(std::move(e), opt, error);
}

std::unique_ptr<Surface> render_equation(std::unique_ptr<CEqn> e, const RenderOptions& opt, std::string* error) {
    if (!e || !e->m_Root) {
        if (error) *error = "no equation";
        return nullptr;
    }
    e->m_ViewRate = int16_t(std::clamp(opt.rate, 10, 3200));
    e->m_DrawnViewRate = e->m_ViewRate;
    try {
        // The tree may carry flags from an earlier layout or drawing; all its nodes are marked as
        // needing layout and lose their done flags before the layout runs.
        CEqLayout::eq_set_all_flag(e->m_Root, EQF_NEEDS_LAYOUT, 1);
        CEqLayout::eq_set_all_flag(e->m_Root, EQF_CALCED | EQF_DRAWN, 0);
        CEqLayout(*e).eq_calc_all(e->m_Root);
    } catch (...) {
        if (error) *error = "the equation cannot be laid out";
        return nullptr;
    }
    return draw_whole(std::move(e), opt, error);
}

bool write_png(const Surface& s, const std::string& path) {
    cairo_surface_flush(s.cairoSurface());
    return cairo_surface_write_to_png(s.cairoSurface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<Surface> read_png(const std::string& path) {
    cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns an error surface rather than null, so the status is asked, and the
    // surface is destroyed on that path too.
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return nullptr;
    }
    int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    auto s = Surface::create({0, 0, w, h});
    if (s) {
        cairo_t* c = cairo_create(s->cairoSurface());
        // SOURCE copies the pixels with their alpha; the default OVER would blend them with
        // whatever the new surface holds.
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(c, img, 0, 0);
        cairo_paint(c);
        cairo_destroy(c);
        cairo_surface_flush(s->cairoSurface());
    }
    cairo_surface_destroy(img);
    return s;
}

double picture_difference(const Surface& a, const Surface& b, int tolerance) {
    if (a.width() != b.width() || a.height() != b.height()) return 1.0;
    long differing = 0, total = long(a.width()) * a.height();
    if (total == 0) return 0.0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Positions count from each surface's own corner, so two pictures with different
            // origins still line up.
            Pixel p = a.pixel(a.bounds().left + x, a.bounds().top + y),
                  q = b.pixel(b.bounds().left + x, b.bounds().top + y);
            // The three low bytes are compared and the top byte is left out. One channel over the
            // limit is enough, and the break counts the pixel once. With a tolerance of 48, 200
            // against 152 passes and 200 against 151 differs.
            for (int sh = 0; sh < 24; sh += 8)
                if (std::abs(int((p >> sh) & 255) - int((q >> sh) & 255)) > tolerance) {
                    ++differing;
                    break;
                }
        }
    return double(differing) / double(total);
}

} // namespace qndraw
