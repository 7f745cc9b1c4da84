/*
 * Keeps two lists of raw pointers, idlers and repeaters, which objects enter and leave through the
 * Start and Stop calls. The destructor takes an object off both, and that is what lets the Devote
 * functions, which walk a copy, tell a deleted object from a living one by looking in the live
 * list. Intervals are measured in TickCount's ticks from the last run.
 */
#include "platform/framework/LPeriodical.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<LPeriodical*>& idlers() {
    static std::vector<LPeriodical*> list;
    return list;
}

std::vector<LPeriodical*>& repeaters() {
    static std::vector<LPeriodical*> list;
    return list;
}

bool contains(const std::vector<LPeriodical*>& v, const LPeriodical* p) {
    return std::find(v.begin(), v.end(), p) != v.end();
}

void removeFrom(std::vector<LPeriodical*>& v, const LPeriodical* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

} // namespace

LPeriodical::~LPeriodical() {
    removeFrom(idlers(), this);
    removeFrom(repeaters(), this);
}

void LPeriodical::StartIdling(std::uint32_t intervalTicks) {
    // Starting again sets a new interval and counts it from now, without a second entry in the
    // list.
    mInterval = intervalTicks;
    mLastTime = TickCount();
    if (!contains(idlers(), this)) idlers().push_back(this);
}

void LPeriodical::StopIdling() { removeFrom(idlers(), this); }
bool LPeriodical::IsIdling() const { return contains(idlers(), this); }

void LPeriodical::StartRepeating() {
    if (!contains(repeaters(), this)) repeaters().push_back(this);
}

void LPeriodical::StopRepeating() { removeFrom(repeaters(), this); }
bool LPeriodical::IsRepeating() const { return contains(repeaters(), this); }

void LPeriodical::DevoteTimeToIdlers(const EventRecord& event) {
    // Work on a copy and check that each is still listed before it runs: a
    // periodical may remove or delete others (or itself) while running.
    std::vector<LPeriodical*> snapshot = idlers();
    std::uint32_t now = TickCount();
    for (LPeriodical* p : snapshot) {
        if (!contains(idlers(), p)) continue;
        // The unsigned difference holds across a wrap of the counter: from 0xFFFFFFF0 to 0x10 is
        // 32 ticks.
        if (p->mInterval && now - p->mLastTime < p->mInterval) continue;
        // Set before SpendTime, since p may be deleted by the time that call returns.
        p->mLastTime = now;
        p->SpendTime(event);
    }
}

std::optional<std::uint32_t> LPeriodical::TicksUntilNextTimedIdler(std::uint32_t now) {
    std::optional<std::uint32_t> first;
    for (const LPeriodical* p : idlers()) {
        std::optional<std::uint32_t> due = p->TicksUntilDue();
        if (!due) continue;
        const std::uint32_t since = now - p->mLastTime;
        // DevoteTimeToIdlers would skip it until its interval is over: due in 5, interval 30, last
        // run 10 ticks ago gives 20.
        if (p->mInterval && since < p->mInterval) due = std::max(*due, p->mInterval - since);
        if (!first || *due < *first) first = due;
    }
    return first;
}

bool LPeriodical::AnyRepeaters() { return !repeaters().empty(); }

void LPeriodical::DevoteTimeToRepeaters(const EventRecord& event) {
    std::vector<LPeriodical*> snapshot = repeaters();
    for (LPeriodical* p : snapshot)
        if (contains(repeaters(), p)) p->SpendTime(event);
}
