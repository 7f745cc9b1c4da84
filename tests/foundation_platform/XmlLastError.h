#pragma once
// The XML readers' last error, as the tests read it.
#include "foundation/CMlError.h"

namespace xmltest {
inline CMlError& lastError() { return *CMlSingleton<CMlError>::GetInstance(); }
} // namespace xmltest
