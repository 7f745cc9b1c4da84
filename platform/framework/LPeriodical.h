#pragma once
// Periodicals: objects given time by the event loop.  Idlers run when the
// loop has no event to hand out; repeaters run on every pass, event or not.
// The application's loop runs a pass every tick (1/60 s) while the user
// works; left alone, it sleeps until an idler that keeps time of its own is
// due (see TicksUntilDue) or the user does something.
#include "platform/framework/Events.h"

#include <optional>

class LPeriodical {
public:
    LPeriodical() = default;
    virtual ~LPeriodical();
    LPeriodical(const LPeriodical&) = delete;
    LPeriodical& operator=(const LPeriodical&) = delete;

    virtual void SpendTime(const EventRecord& event) = 0;
    // An idler that has work of its own at a time (a caret's blink, a save
    // after a while) says in how many ticks; one that only follows what the
    // user does says none, and gets time while the user works and whenever
    // the loop wakes.
    virtual std::optional<std::uint32_t> TicksUntilDue() const { return std::nullopt; }

    // An idler gets time at most once per `intervalTicks` (0: every idle pass).
    void StartIdling(std::uint32_t intervalTicks = 0);
    void StopIdling();
    bool IsIdling() const;
    void StartRepeating();
    void StopRepeating();
    bool IsRepeating() const;

    // Gives time to every idler / repeater.  A periodical may start or stop
    // periodicals, itself included, or delete itself from SpendTime.
    static void DevoteTimeToIdlers(const EventRecord& event);
    static void DevoteTimeToRepeaters(const EventRecord& event);
    // The ticks until the first idler that keeps time is due (its interval
    // counted); none when no idler keeps time.
    static std::optional<std::uint32_t> TicksUntilNextTimedIdler(std::uint32_t now);
    static bool AnyRepeaters();

private:
    std::uint32_t mInterval = 0;
    std::uint32_t mLastTime = 0;
};
