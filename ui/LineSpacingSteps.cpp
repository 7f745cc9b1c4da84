/*
 * Computes the steps, limits and label texts of line spacing for a stepper control. Both step
 * functions take their numbers from LineSpacingStepOf by the value's unit and return a new value
 * in that unit. The last functions build the longest labels from the same table, so a change to a
 * limit carries over to the measured width.
 */
#include "ui/LineSpacingSteps.h"

#include "foundation/TextConvert.h"

#include <algorithm>

namespace qn_palette {

LineSpacingStep LineSpacingStepOf(int unit) {
    switch (unit) {
    case kUnitPercent: return {10, 1, 0, 1000, -100, 200};
    case kUnitPoint: return {1, 0.1, 0, 120, -30, 60};
    case kUnitQ: return {1, 0.1, 0, 150, -35, 75};
    case kUnitMillimetre: return {1, 0.1, 0, 50, -10, 25};
    case kUnitInch: return {0.1, 0.01, 0, 2, -0.5, 1};
    case kUnitPica: return {1.0 / 12, 1.0 / 120, 0, 5, -2, 5};
    default: return {1, 0.1, 0, 120, 0, 60};
    }
}

// 120 per cent goes up to 130, or to 121 when fine; 995 would give 1005 and is held at 1000.
HUnit StepLineSpacing(const HUnit& value, bool up, bool fine) {
    const LineSpacingStep s = LineSpacingStepOf(value.unit());
    double v = double(value.value()) + (up ? 1 : -1) * (fine ? s.fine : s.step);
    v = std::clamp(v, s.lowest, s.highest);
    return HUnit(value.unit(), float(v));
}

LineStepResult StepLineOwnSpacing(const HUnit& value, bool up, bool fine, bool negativeAllowed) {
    const LineSpacingStep s = LineSpacingStepOf(value.unit());
    const double step = fine ? s.fine : s.step;
    double v = double(value.value());
    LineStepResult r;
    // Going up stops at the highest value without a beep.
    if (up) {
        v = std::min(v + step, s.lineHighest);
    } else {
        v -= step;
        const bool knownUnit = value.unit() >= kUnitPercent && value.unit() <= kUnitPica;
        // Outside the six known units the floor is 0 whatever negativeAllowed says, and no beep is
        // given.
        if (!knownUnit) {
            v = std::max(v, 0.0);
        } else {
            v = std::max(v, s.lineLowest);
            // From 5 per cent one step down gives -5: kept if negatives are allowed, else 0 with a
            // beep. Landing exactly on 0 does not beep.
            if (v < 0 && !negativeAllowed) {
                v = 0;
                r.beep = true;
            }
        }
    }
    r.value = HUnit(value.unit(), float(v));
    return r;
}

std::string LineSpacingLabel(const HUnit& value, unsigned digits) {
    // Room for two characters and the closing zero.
    char unit[3] = {0, 0, 0};
    value.get_unit_string(unit);
    return float2str(value.value(), digits) + unit;
}

std::string LineSpacingSigns(const HUnit& above, const HUnit& below) {
    if (above.value() == 0 && below.value() == 0) return {};
    auto sign = [](float v) { return v > 0 ? '+' : v < 0 ? '-' : '='; };
    return {' ', sign(above.value()), sign(below.value())};
}

std::string LineSpacingLabel(const HUnit& document, const HUnit& above, const HUnit& below) {
    return LineSpacingLabel(document) + LineSpacingSigns(above, below);
}

std::vector<std::string> LongestLineSpacingValues() {
    std::vector<std::string> values;
    // Relies on the unit constants being consecutive. Per cent gives 1000 and 999.999.
    for (char unit = kUnitPercent; unit <= kUnitPica; ++unit) {
        // The highest value, and the most digits below it (three decimals).
        const LineSpacingStep s = LineSpacingStepOf(unit);
        for (double v : {s.highest, s.highest - 0.001}) values.push_back(LineSpacingLabel(HUnit(unit, float(v))));
    }
    return values;
}

std::vector<std::string> LineSpacingSignPairs() {
    std::vector<std::string> pairs;
    for (float above : {-1.0f, 0.0f, 1.0f})
        for (float below : {-1.0f, 0.0f, 1.0f})
            if (above != 0 || below != 0)
                pairs.push_back(LineSpacingSigns(HUnit(kUnitPoint, above), HUnit(kUnitPoint, below)));
    return pairs;
}

std::string WidestLineSpacingLabel(const std::function<int(const std::string&)>& width) {
    auto widest = [&](const std::vector<std::string>& texts) {
        std::string best;
        // Starting at -1 lets even a text of width 0 be chosen; on a tie the earlier text stays.
        int bestWidth = -1;
        for (const std::string& t : texts)
            if (const int w = width(t); w > bestWidth) {
                best = t;
                bestWidth = w;
            }
        return best;
    };
    return widest(LongestLineSpacingValues()) + widest(LineSpacingSignPairs());
}

} // namespace qn_palette
