#pragma once
// The main toolbar's line-spacing stepper: the step of each unit, the
// limits of the document's line spacing, and the button's label.
#include "foundation/HUnit.h"

#include <string>

namespace qn_palette {

// The document's line spacing is entry 55 of its spacing table.
inline constexpr int kLineSpacingEntry = 55;

struct LineSpacingStep {
    double step, fine;
    double lowest, highest; // the document's line spacing
};
// The step for a unit kind (1 per cent ... 6 picas; others as points).
LineSpacingStep LineSpacingStepOf(int unit);
// One step up or down (fine while Control is held), kept within the limits.
HUnit StepLineSpacing(const HUnit& value, bool up, bool fine);
// The label: the value with at most `digits` decimals and its own unit
// string ("120%", "12pt"), whatever the unit.
std::string LineSpacingLabel(const HUnit& value, unsigned digits = 3);

} // namespace qn_palette
