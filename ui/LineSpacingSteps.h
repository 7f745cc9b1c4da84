#pragma once
// The main toolbar's line-spacing stepper: the step of each unit, the
// limits of the document's line spacing and of a line's own spacing above
// and below (line spacing 1 and 2 of a line of a multi-line box), and the
// button's label.
#include "foundation/HUnit.h"

#include <string>
#include <vector>

namespace qn_palette {

// The document's line spacing is entry 55 of its spacing table.
inline constexpr int kLineSpacingEntry = 55;

struct LineSpacingStep {
    double step, fine;
    double lowest, highest;         // the document's line spacing
    double lineLowest, lineHighest; // a line's own spacing above or below
};
// The step for a unit kind (1 per cent ... 6 picas; others as points).
LineSpacingStep LineSpacingStepOf(int unit);
// One step up or down (fine while Control is held), kept within the limits.
HUnit StepLineSpacing(const HUnit& value, bool up, bool fine);

// One step of a line's own spacing.  Going down below 0 is kept only where
// there is a line on that side (`negativeAllowed`: a line before it for the
// spacing above, a line after it for the spacing below); otherwise the value
// stops at 0 and `beep` asks for a beep.
struct LineStepResult {
    HUnit value;
    bool beep = false;
};
LineStepResult StepLineOwnSpacing(const HUnit& value, bool up, bool fine, bool negativeAllowed);

// The label: the value with at most `digits` decimals and its own unit
// string ("120%", "12pt"), whatever the unit.
std::string LineSpacingLabel(const HUnit& value, unsigned digits = 3);
// The label after a step of a line's own spacing: the document's line
// spacing, and when either of the line's spacings is not 0 a blank and a
// sign for each ('+' more, '-' less, '=' none): "120% +=".
std::string LineSpacingLabel(const HUnit& document, const HUnit& above, const HUnit& below);
// The longest labels the stepper can give in each unit (its highest values,
// with the signs of a line's own spacings): the button is made wide enough
// for all of them.
std::vector<std::string> LongestLineSpacingLabels();

} // namespace qn_palette
