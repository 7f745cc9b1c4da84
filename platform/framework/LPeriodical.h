#pragma once
// Periodicals: objects given time by the event loop.  Idlers run when the
// loop has no event to hand out; repeaters run on every pass, event or not.
// The application's loop runs a pass every tick (1/60 s).
#include "platform/framework/Events.h"

class LPeriodical {
public:
    LPeriodical() = default;
    virtual ~LPeriodical();
    LPeriodical(const LPeriodical&) = delete;
    LPeriodical& operator=(const LPeriodical&) = delete;

    virtual void SpendTime(const EventRecord& event) = 0;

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

private:
    std::uint32_t mInterval = 0;
    std::uint32_t mLastTime = 0;
};
