#pragma once
// The converter's last error and its warnings, as the tests read them.
#include "MathMLConvert/core/CMlWarning.h"
#include "foundation/CMlError.h"

namespace mltest {
inline CMlError& error() { return *CMlSingleton<CMlError>::GetInstance(); }
inline CMlWarning& warnings() { return *CMlSingleton<CMlWarning>::GetInstance(); }
} // namespace mltest
