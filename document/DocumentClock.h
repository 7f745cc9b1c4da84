#pragma once
// The clocks the document reads: ticks (1/60 s) for recovery timing and
// names, local time for file names and creator lines.  Tests fix them.
#include <cstdint>
#include <ctime>
#include <functional>

namespace doc_clock {

using TickSource = std::function<uint32_t()>;
using TimeSource = std::function<std::tm()>;

uint32_t ticks();
std::tm localTime();
// Replace a clock (an empty function puts the system's back).
void setTicks(TickSource source);
void setLocalTime(TimeSource source);

} // namespace doc_clock
