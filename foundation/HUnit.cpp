#include "foundation/HUnit.h"

#include <cstring>

// The Q and millimetre factors are applied in double precision.
namespace {
constexpr double kPointsPerQd = 0.708661;
constexpr double kPointsPerMillimetreD = 2.83465;
} // namespace

float HUnit::to_point(float base) const
{
  switch (m_Unit) {
  case kUnitPercent: return base * m_Value / 100.0f;
  case kUnitPoint: return m_Value;
  case kUnitQ: return static_cast<float>(m_Value * kPointsPerQd);
  case kUnitMillimetre: return static_cast<float>(m_Value * kPointsPerMillimetreD);
  case kUnitInch: return m_Value * 72.0f;
  case kUnitPica: return m_Value * 12.0f;
  default: return 0.0f;
  }
}

void HUnit::convert_unit(char kind, float base)
{
  auto target = static_cast<std::int8_t>(kind);
  if (target == m_Unit)
    return;
  if (base <= 0.0f)
    base = 12.0f;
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
    target = kUnitPoint;
    break;
  }
  m_Value = value;
  m_Unit = target;
}

void HUnit::get_unit_string(char* out) const
{
  if (!out)
    return;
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
