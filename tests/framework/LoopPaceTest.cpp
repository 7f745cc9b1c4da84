// The application's loop keeps its pace (a pass every tick) while the user
// works, and left alone sleeps until an idler that keeps time is due: an idle
// editor wakes a few times a second, not sixty.  Each phase ends on what the
// loop does, not at a set time, so a busy machine only makes it longer.
#include "tests/QtTestApp.h"

#include "platform/framework/LApplication.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LoopWake.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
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

constexpr int kSleepingMs = 1000; // the pace of a loop left alone with no timed idler
constexpr int kTickMs = 1000 / int(kTicksPerSecond);
constexpr qint64 kGuardMs = 60000; // a phase that never ends fails the test here

TEST(LoopPace, LeftAloneTheLoopSleepsUntilAnIdlerIsDueAndTheUserWakesIt) {
    qntest::QtApp();
    LoopWakeFilter().Install();
    LApplication app;
    Follower follower;
    follower.StartIdling();
    HalfSecond timed;
    QWidget target;
    QElapsedTimer clock;
    QTimer watch;
    watch.setInterval(5);
    std::function<void()> phase;
    auto next = [&](std::function<void()> p) {
        phase = std::move(p);
        clock.restart();
    };
    bool timedOut = false;
    qint64 userMs = -1, aloneMs = -1, workedMs = -1;
    int alonePasses = -1, aloneTimed = -1, wokenMs = -1, workingPasses = -1, sleptAgainMs = -1;
    int passesAtStart = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (clock.elapsed() > kGuardMs) {
            timedOut = true;
            app.DoQuit();
            return;
        }
        // A phase may hand over to the next one: it runs as a copy.
        if (const std::function<void()> current = phase) current();
    });
    std::function<void()> phaseWorking;
    std::function<void()> phaseTimed;
    // 1. The first second after the start is the user's: the pace is kept;
    // then, no idler keeping time, the loop looks once a second.
    const auto phaseUser = [&] {
        if (app.NextPassInMs() != kSleepingMs) return;
        userMs = clock.elapsed();
        passesAtStart = follower.passes;
        timed.StartIdling();
        next(phaseTimed);
    };
    // 2. With an idler due every half second, left alone: a pass or so each
    // half second, until the idler has run twice.
    phaseTimed = [&] {
        if (timed.passes < 2) return;
        aloneMs = clock.elapsed();
        alonePasses = follower.passes - passesAtStart;
        aloneTimed = timed.passes;
        // 3. A key wakes the loop at once, and it keeps the user's pace until
        // it is left alone again.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(&target, &press);
        wokenMs = app.NextPassInMs();
        passesAtStart = follower.passes;
        next(phaseWorking);
    };
    phaseWorking = [&] {
        if (app.NextPassInMs() == kTickMs || app.NextPassInMs() == 0) return;
        workedMs = clock.elapsed();
        workingPasses = follower.passes - passesAtStart;
        sleptAgainMs = app.NextPassInMs();
        phase = nullptr;
        app.DoQuit();
    };
    // The clock starts with the loop's first pass.
    QTimer::singleShot(0, [&] {
        next(phaseUser);
        watch.start();
    });
    app.Run();
    ASSERT_FALSE(timedOut) << "a phase did not end: user " << userMs << " ms, alone " << aloneMs << " ms";
    // The user's second was kept before the loop slept (a busy machine only
    // makes it longer).
    EXPECT_GE(userMs, 900);
    // Alone with an idler due every half second: the idler ran twice, and the
    // loop passed about as often, not sixty times a second.
    EXPECT_GE(aloneTimed, 2);
    EXPECT_LE(alonePasses, 3 + 4 * aloneMs / 1000) << aloneMs << " ms";
    EXPECT_EQ(wokenMs, 0);
    // The user's pace after the key: a pass every tick for about a second,
    // then the loop sleeps again (until the half-second idler is due).
    EXPECT_GE(workedMs, 900);
    EXPECT_GT(workingPasses, 6);
    EXPECT_GT(sleptAgainMs, kTickMs);
}

} // namespace
