// Fuzz target: QNF text laid out and drawn, in full and incrementally, with
// every display flag on, at a small view rate (pictures stay small).
#include <cstddef>
#include <cstdint>
#include <string>

#include "drawing/CEqViewDraw.h"
#include "drawing/EquationRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = (qndraw::prepare_engine(), true);
    (void)prepared;
    if (size > 64 * 1024) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto eqn = qndraw::load_equation(text, 50, nullptr);
    if (!eqn) return 0;
    for (int i = 0; i < int(qndraw::display_flag_names().size()); ++i) qndraw::set_display_flag(*eqn, i, true);
    CEqViewDraw view;
    view.setEquation(eqn.release());
    view.eq_set_work_rect(200, 120);
    view.eq_draw_equation(1);
    view.eq_offset_scroll(30, 10);
    view.eq_draw_equation(0);
    return 0;
}
