/*
 * Each hook builds a temporary CEqLayout on the equation passed, so no layout outlives its call.
 */
#include "layout/LayoutHooks.h"

#include "layout/CEqLayout.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"

namespace qn_layout {

void install_layout_hooks() {
    auto& h = qn_model::hooks();
    h.layoutAll = [](CEqn& e) { CEqLayout(e).eq_calc_all(e.m_Root); };
    // Also 0 while the node's EQF_OTF_FULLNAME is set, as font_name_into last left it.
    h.nodeFontFace = [](CEqn* e, CEq* n) -> int16_t { return e ? CEqLayout(*e).font_face(n) : 0; };
    h.nodeFontViewSize = [](CEqn* e, CEq* n) -> float { return e ? CEqLayout(*e).font_view_size(n) : 0.0f; };
}

} // namespace qn_layout
