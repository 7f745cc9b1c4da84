/*
 * Converts lengths between units by way of points and moves them to and from the 6-byte record.
 * to_point multiplies the amount by its unit's factor and convert_unit divides by the target's, so
 * both switches must use the same factors. The amount is held as raw bytes, so it is read and
 * written by memcpy.
 */
#include "foundation/HUnit.h"

#include <cstring>

// The Q and millimetre factors are applied in double precision.
namespace {
constexpr double kPointsPerQd = 0.708661;
constexpr double kPointsPerMillimetreD = 2.83465;
} // namespace

float HUnit::to_point(float base) const {
    switch (m_Unit) {
    case kUnitPercent: return base * value() / 100.0f;
    case kUnitPoint: return value();
    case kUnitQ: return static_cast<float>(value() * kPointsPerQd);
    case kUnitMillimetre: return static_cast<float>(value() * kPointsPerMillimetreD);
    case kUnitInch: return value() * 72.0f;
    case kUnitPica: return value() * 12.0f;
    default: return 0.0f;
    }
}

void HUnit::convert_unit(char kind, float base) {
    auto target = static_cast<std::int8_t>(kind);
    // An equal kind returns early, which leaves the stored bytes exactly as they were, without
    // rounding.
    if (target == m_Unit) return;
    // The percent case divides by base, so the replacement must come before both to_point and the
    // switch.
    if (base <= 0.0f) base = 12.0f;
    // to_point reads the old unit and amount, so it runs before either is overwritten: 50 percent
    // of base 12 gives 6 points, which becomes 0.5 picas.
    float p = to_point(base);
    float value;
    switch (target) {
    case kUnitPercent: value = p / base * 100.0f; break;
    case kUnitPoint: value = p; break;
    case kUnitQ: value = static_cast<float>(p / kPointsPerQd); break;
    case kUnitMillimetre: value = static_cast<float>(p / kPointsPerMillimetreD); break;
    case kUnitInch: value = p / 72.0f; break;
    case kUnitPica: value = p / 12.0f; break;
    default:
        value = p;
        // The stored kind must change too, or the points would be labelled with a kind that
        // to_point reads as 0.
        target = kUnitPoint;
        break;
    }
    set_value(value);
    m_Unit = target;
}

void HUnit::get_unit_string(char* out) const {
    if (!out) return;
    const char* text;
    switch (m_Unit) {
    case kUnitPercent: text = "%"; break;
    case kUnitPoint: text = "pt"; break;
    case kUnitQ: text = "q"; break;
    case kUnitMillimetre: text = "mm"; break;
    case kUnitInch: text = "in"; break;
    case kUnitPica: text = "pc"; break;
    default: text = " "; break;
    }
    std::strcpy(out, text);
}

float HUnit::value() const {
    float v;
    std::memcpy(&v, m_Value, sizeof v);
    return v;
}

void HUnit::set_value(float v) { std::memcpy(m_Value, &v, sizeof v); }

Measurement HUnit::to_measurement() const {
    // The value bytes are copied in their present order; nothing is swapped here.
    Measurement m{m_Unit, m_Reserved, {}};
    std::memcpy(m.value, m_Value, sizeof m.value);
    return m;
}

HUnit HUnit::from_measurement(const Measurement& m) {
    HUnit u;
    u.m_Unit = m.unit;
    u.m_Reserved = m.reserved;
    std::memcpy(u.m_Value, m.value, sizeof u.m_Value);
    return u;
}

float measurement_value(const Measurement& m) {
    float v;
    std::memcpy(&v, m.value, sizeof v);
    return v;
}

void set_measurement_value(Measurement& m, float value) { std::memcpy(m.value, &value, sizeof value); }
