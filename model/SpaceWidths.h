#pragma once
// Widths of the kinds of space, shared by the equation object and the layout.
#include <algorithm>

#include "foundation/EquationKinds.h"

namespace qn_model {

// The ink widths of "M" and "n" and the advance of a blank in the text font
// of the font table, at the size being measured.
struct SpaceEms {
    float em = 0;
    float en = 0;
    float space = 0;
};

// Width in pixels of the space of kind `kind` at `size` pixels and view rate
// `r` (percent).  `ems` is called only for the kinds measured in the text font.
template <class EmsFn>
float space_width_of_kind(int kind, float size, float r, EmsFn&& ems) {
    switch (kind) {
    case EQSPACE_1PT: return std::max(r / 100.0f, 1.0f);
    case EQSPACE_EM_6: return ems().em / 6;
    case EQSPACE_EM_3: return ems().em / 3;
    case EQSPACE_EM_2: return ems().em / 2;
    case EQSPACE_EM: return ems().em;
    case EQSPACE_EM_8: return ems().em / 8;
    case EQSPACE_EM_4: return ems().em / 4;
    case EQSPACE_EM_16: return ems().em / 16;
    case EQSPACE_CHARACTER: return ems().space;
    case EQSPACE_FULL_8: return size / 8;
    case EQSPACE_FULL_6: return size / 6;
    case EQSPACE_FULL_4: return size / 4;
    case EQSPACE_FULL_3: return size / 3;
    case EQSPACE_FULL_2: return size / 2;
    case EQSPACE_FULL: return size;
    case EQSPACE_FULL_16: return size / 16;
    case EQSPACE_2PT: return std::max(2 * r / 100.0f, 2.0f);
    case EQSPACE_3PT: return std::max(3 * r / 100.0f, 3.0f);
    case EQSPACE_4PT: return std::max(4 * r / 100.0f, 4.0f);
    case EQSPACE_1Q: return r * 0.708661f / 100;
    case EQSPACE_2Q: return r * 1.417322f / 100;
    case EQSPACE_3Q: return r * 2.125983f / 100;
    case EQSPACE_4Q: return r * 2.834644f / 100;
    case EQSPACE_5Q: return r * 3.543305f / 100;
    case EQSPACE_HALF_PT: return std::max(0.5f * r / 100.0f, 1.0f);
    case EQSPACE_HALF_Q: return r * 0.3543305f / 100;
    case EQSPACE_EN: return ems().en;
    case EQSPACE_EN_2: return ems().en / 2;
    case EQSPACE_NEG_HALF_PT: return -0.5f * r / 100;
    case EQSPACE_NEG_1PT: return -r / 100;
    case EQSPACE_NEG_1_5PT: return -1.5f * r / 100;
    case EQSPACE_NEG_2PT: return -2 * r / 100;
    case EQSPACE_NEG_3PT: return -3 * r / 100;
    case EQSPACE_NEG_4PT: return -4 * r / 100;
    case EQSPACE_NEG_HALF_Q: return -0.3543305f * r / 100;
    case EQSPACE_NEG_1Q: return -0.708661f * r / 100;
    case EQSPACE_NEG_1_5Q: return -1.0629915f * r / 100;
    case EQSPACE_NEG_2Q: return -1.417322f * r / 100;
    default: return 0.0f;
    }
}

} // namespace qn_model
