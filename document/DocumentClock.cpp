/*
 * Answers a clock reading from the replacement function when one is set, otherwise from the
 * system; a replacement holds for the whole process.
 */
#include "document/DocumentClock.h"

#include <chrono>

namespace doc_clock {

namespace {
TickSource& tickSource() {
    static TickSource s;
    return s;
}
TimeSource& timeSource() {
    static TimeSource s;
    return s;
}
} // namespace

uint32_t ticks() {
    if (tickSource()) return tickSource()();
    using namespace std::chrono;
    // Multiplying before dividing keeps part seconds: 1500 ms gives 90 ticks, not 60. The cast
    // wraps at 2^32.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000);
}

std::tm localTime() {
    if (timeSource()) return timeSource()();
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

void setTicks(TickSource source) { tickSource() = std::move(source); }
void setLocalTime(TimeSource source) { timeSource() = std::move(source); }

} // namespace doc_clock
