// The application's loop keeps its pace (a pass every tick) while the user
// works, and left alone sleeps until an idler that keeps time is due: an idle
// editor wakes a few times a second, not sixty.
#include "tests/QtTestApp.h"

#include "platform/framework/LApplication.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LoopWake.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>


namespace {

// An idler that only follows what the user does.
struct Follower : LPeriodical {
    int passes = 0;
    void SpendTime(const EventRecord&) override { ++passes; }
};

// An idler with work of its own every half second.
struct HalfSecond : LPeriodical {
    int passes = 0;
    void SpendTime(const EventRecord&) override { ++passes; }
    std::optional<std::uint32_t> TicksUntilDue() const override { return kTicksPerSecond / 2; }
};

TEST(LoopPace, LeftAloneTheLoopSleepsUntilAnIdlerIsDueAndTheUserWakesIt) {
    qntest::QtApp();
    LoopWakeFilter().Install();
    LApplication app;
    Follower follower;
    follower.StartIdling();
    HalfSecond timed;
    QWidget target;
    int idlePasses = -1, idleTimed = -1, workingPasses = -1, idleMs = -1, wokenMs = -1;
    // The first second after the start is the user's: the pace is kept.
    QTimer::singleShot(1200, [&] {
        idlePasses = follower.passes;
        idleTimed = timed.passes;
        timed.StartIdling();
        // No idler keeps time: the loop looks once a second.
        idleMs = app.NextPassInMs();
    });
    QTimer::singleShot(2700, [&] {
        idlePasses = follower.passes - idlePasses;
        idleTimed = timed.passes;
        // A key wakes the loop at once.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(&target, &press);
        wokenMs = app.NextPassInMs();
        workingPasses = follower.passes;
    });
    QTimer::singleShot(3200, [&] {
        workingPasses = follower.passes - workingPasses;
        app.DoQuit();
    });
    app.Run();
    EXPECT_EQ(idleMs, 1000);
    // 1.5 s alone with an idler due every half second: a pass or so each half
    // second, not ninety.
    EXPECT_GE(idleTimed, 1);
    EXPECT_LE(idlePasses, 6);
    EXPECT_EQ(wokenMs, 0);
    // Half a second of the user's time: every tick, as far as the machine
    // keeps up, and well above the sleeping pace.
    EXPECT_GT(workingPasses, 6);
}

} // namespace
