#include "export/EquationPicture.h"

#include "drawing/CEqViewDraw.h"
#include "drawing/EquationRenderer.h"
#include "foundation/HString.h"
#include "model/CEqn.h"

#include <algorithm>

namespace qn::exporter {

std::string export_qnf_text(CEqn& equation) { return equation.eq_save_all_text(); }

RecordedEquation record_equation(std::string_view qnf, int rate, bool grey, std::string* error) {
    RecordedEquation out;
    std::unique_ptr<CEqn> e = qndraw::load_equation(qnf, rate, error);
    if (!e) return out;
    out.showBaseGuide = e->m_ShowBase != 0;
    for (int i = 0; i < int(qndraw::display_flag_names().size()); ++i) qndraw::set_display_flag(*e, i, false);
    qn::graphics::SavedPort saved;
    qn::graphics::GrafPort port;
    // The whole picture, nudged parts included, with room for ink that
    // overhangs its boxes; drawn coordinates are layout coordinates less the
    // frame's top-left corner.
    HRect F, I;
    e->eq_get_all_frame(F, I);
    const int32_t room = std::max(8, rate / 4);
    const HRect frame{std::min(F.left, I.left) - room, std::min(F.top, I.top) - room, std::max(F.right, I.right) + room,
                      std::max(F.bottom, I.bottom) + room};
    e->m_WorkRect = {0, 0, frame.right - frame.left, frame.bottom - frame.top};
    out.offset = {frame.left, frame.top};
    port.openPicture({0, 0, frame.right - frame.left, frame.bottom - frame.top});
    CEqViewDraw view;
    view.setGreyMode(grey);
    view.setEquation(e.get());
    view.setTargetPort(&port);
    view.m_ScrollX = view.m_DrawnScrollX = frame.left;
    view.m_ScrollY = view.m_DrawnScrollY = frame.top;
    bool drawn = true;
    try {
        view.eq_draw_equation(1);
    } catch (...) {
        drawn = false;
    }
    view.m_Eqn = nullptr; // the equation stays ours
    out.picture = port.closePicture();
    if (!drawn) {
        if (error) *error = "the equation cannot be drawn";
        out.picture.reset();
        return out;
    }
    out.equation = std::move(e);
    return out;
}

std::unique_ptr<qn::graphics::Surface> draw_equation(std::string_view qnf, int rate, int margin, std::string* error,
                                                     ExportFailure* failure) {
    // One full pass straight into the picture's own pixels: the screen's
    // working, previous and shown bitmaps (and their copies) are not needed
    // for a picture drawn once.  The pass paints exactly what the screen's
    // full pass paints.
    std::unique_ptr<CEqn> e = qndraw::load_equation(qnf, rate, error);
    if (!e) return nullptr;
    for (int i = 0; i < int(qndraw::display_flag_names().size()); ++i) qndraw::set_display_flag(*e, i, false);
    // The root's box and every nudged part's box, wherever it was moved.
    HRect r, ink;
    e->eq_get_all_frame(r, ink);
    const int w = std::abs(r.right - r.left) + 2 * margin + 1, h = std::abs(r.bottom - r.top) + 2 * margin + 1;
    if (w > kLargestPicture || h > kLargestPicture) {
        if (error)
            *error = "the picture would be " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels; a picture has at most " + std::to_string(kLargestPicture) + " pixels a side";
        if (failure) *failure = ExportFailure::TooLargeForPixels;
        return nullptr;
    }
    auto surface = qn::graphics::Surface::create({0, 0, w, h});
    if (!surface) {
        if (error) *error = "no memory for the picture";
        if (failure) *failure = ExportFailure::NoMemory;
        return nullptr;
    }
    qn::graphics::SavedPort saved;
    qn::graphics::GrafPort port(surface.get());
    e->m_WorkRect = {0, 0, w, h};
    CEqViewDraw view;
    view.setEquation(e.get());
    view.setTargetPort(&port);
    view.m_ScrollX = view.m_DrawnScrollX = r.left - margin;
    view.m_ScrollY = view.m_DrawnScrollY = r.top - margin;
    bool drawn = true;
    try {
        qn::graphics::RGBColor back = qn::graphics::kWhite;
        if (e->m_EqBkColor != 0) view.lookup_colour(e->m_EqBkColor, back);
        port.backColor = back;
        port.eraseRect(surface->bounds());
        view.eq_draw_equation(1);
    } catch (...) {
        drawn = false;
    }
    view.m_Eqn = nullptr; // the equation stays ours
    if (!drawn) {
        if (error) *error = "the equation cannot be drawn";
        return nullptr;
    }
    return surface;
}

} // namespace qn::exporter
