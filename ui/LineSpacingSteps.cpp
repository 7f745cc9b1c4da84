#include "ui/LineSpacingSteps.h"

#include "foundation/TextConvert.h"

#include <algorithm>

namespace qn_palette {

LineSpacingStep LineSpacingStepOf(int unit) {
    switch (unit) {
    case 1: return {10, 1, 0, 1000};            // per cent
    case 2: return {1, 0.1, 0, 120};            // points
    case 3: return {1, 0.1, 0, 150};            // Q
    case 4: return {1, 0.1, 0, 50};             // millimetres
    case 5: return {0.1, 0.01, 0, 2};           // inches
    case 6: return {1.0 / 12, 1.0 / 120, 0, 5}; // picas
    default: return {1, 0.1, 0, 120};
    }
}

HUnit StepLineSpacing(const HUnit& value, bool up, bool fine) {
    const LineSpacingStep s = LineSpacingStepOf(value.unit());
    double v = double(value.value()) + (up ? 1 : -1) * (fine ? s.fine : s.step);
    v = std::clamp(v, s.lowest, s.highest);
    return HUnit(value.unit(), float(v));
}

std::string LineSpacingLabel(const HUnit& value, unsigned digits) {
    char unit[3] = {0, 0, 0};
    value.get_unit_string(unit);
    return float2str(value.value(), digits) + unit;
}

} // namespace qn_palette
