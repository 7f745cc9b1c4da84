#pragma once
// The colour that a filling operation of a recorded picture lays down, for
// the writers that turn pictures into vector formats (EPS, SVG): the pen's
// or the given pattern under the transfer mode, a patterned fill as the mix
// of foreground and background in the pattern's share of set bits.
#include "platform/graphics/GrafPort.h"

namespace qn::exporter {

// True when the mode inverts what is below (the caret and selection modes),
// which a vector format cannot express.
bool inverting_mode(int mode);

// The colour of a fill in `mode` with `pattern`; false when it lays down
// nothing (an inverting mode, or an empty pattern in the or and bic modes).
bool picture_ink(const qn::graphics::PicOp& op, const qn::graphics::Pattern& pattern, int mode,
                 qn::graphics::RGBColor& out);

} // namespace qn::exporter
