#pragma once
// The main toolbar's line-spacing stepper: the step of each unit, the
// limits of the document's line spacing and of a line's own spacing above
// and below (line spacing 1 and 2 of a line of a multi-line box), and the
// button's label.
#include "foundation/HUnit.h"

#include <functional>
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
// The blank and the two signs alone (" +="), or nothing when both are 0.
std::string LineSpacingSigns(const HUnit& above, const HUnit& below);

// The longest labels the stepper can give are one of the document's longest
// values in a unit (its highest, and the most digits below it) followed by
// one of the pairs of signs; the button is made wide enough for all of them.
std::vector<std::string> LongestLineSpacingValues();
std::vector<std::string> LineSpacingSignPairs();
// The widest of those labels by `width` (a text's width on the button): a
// label is as wide as its value and its signs together (the blank before
// them is the signs'), so the widest value and the widest pair of signs are
// measured apart: twenty texts, not the ninety-six labels they make.
std::string WidestLineSpacingLabel(const std::function<int(const std::string&)>& width);

} // namespace qn_palette
