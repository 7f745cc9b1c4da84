#pragma once
// Widths of the kinds of space, shared by the equation object and the layout.
#include <algorithm>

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
    case 1: return std::max(r / 100.0f, 1.0f);
    case 2: return ems().em / 6;
    case 3: return ems().em / 3;
    case 4: return ems().em / 2;
    case 6: return ems().em;
    case 7: return ems().em / 8;
    case 8: return ems().em / 4;
    case 25: return ems().em / 16;
    case 5: return ems().space;
    case 9: return size / 8;
    case 10: return size / 6;
    case 11: return size / 4;
    case 12: return size / 3;
    case 13: return size / 2;
    case 14: return size;
    case 26: return size / 16;
    case 15: return std::max(2 * r / 100.0f, 2.0f);
    case 16: return std::max(3 * r / 100.0f, 3.0f);
    case 17: return std::max(4 * r / 100.0f, 4.0f);
    case 18: return r * 0.708661f / 100;
    case 19: return r * 1.417322f / 100;
    case 20: return r * 2.125983f / 100;
    case 21: return r * 2.834644f / 100;
    case 22: return r * 3.543305f / 100;
    case 23: return std::max(0.5f * r / 100.0f, 1.0f);
    case 24: return r * 0.3543305f / 100;
    case 28: return ems().en;
    case 29: return ems().en / 2;
    case 30: return -0.5f * r / 100;
    case 31: return -r / 100;
    case 32: return -1.5f * r / 100;
    case 33: return -2 * r / 100;
    case 34: return -3 * r / 100;
    case 35: return -4 * r / 100;
    case 36: return -0.3543305f * r / 100;
    case 37: return -0.708661f * r / 100;
    case 38: return -1.0629915f * r / 100;
    case 39: return -1.417322f * r / 100;
    default: return 0.0f;
  }
}

}  // namespace qn_model
