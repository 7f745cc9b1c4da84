// The commander chain: commands and status travel from the target upwards,
// the target follows deleted commanders, broadcasters survive listeners that
// leave while being told, periodicals may stop themselves.
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LPeriodical.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Takes one command, its own, and the letter x, and passes the rest to LCommander. The counters
// therefore show which link of the chain took a command.
class Recorder : public LCommander {
public:
    Recorder(LCommander* super, CommandT mine) : LCommander(super), mMine(mine) {}
    bool ObeyCommand(CommandT c, void* p) override {
        if (c == mMine) {
            ++obeyed;
            return true;
        }
        // The base class carries the command to the super commander. Without this call, 200 sent
        // to the view would never reach the window.
        return LCommander::ObeyCommand(c, p);
    }
    void FindCommandStatus(CommandT c, bool& en, bool& um, std::uint16_t& mark, unsigned char* name) override {
        if (c == mMine) {
            en = true;
            um = true;
            mark = kCheckMark;
            return;
        }
        LCommander::FindCommandStatus(c, en, um, mark, name);
    }
    bool HandleKeyPress(const KeyEvent& k) override {
        if (k.character == U'x') {
            ++keys;
            return true;
        }
        return LCommander::HandleKeyPress(k);
    }
    int obeyed = 0;
    int keys = 0;
    int beTarget = 0, dontBeTarget = 0;

protected:
    void BeTarget() override { ++beTarget; }
    void DontBeTarget() override { ++dontBeTarget; }

private:
    CommandT mMine;
};

TEST(Commander, CommandsAndStatusTravelUpFromTheTarget) {
    // Declared from the top down, so destruction runs from the view upwards and each commander
    // goes before its super.
    Recorder app(nullptr, 100);
    Recorder window(&app, 200);
    Recorder view(&window, 300);
    ASSERT_TRUE(LCommander::SwitchTarget(&view));

    struct Case {
        CommandT command;
        bool handled;
        int appCount, windowCount, viewCount;
    };
    // The counts are running totals. After 300 the view has 1, then 200 adds 1 to the window while
    // the view keeps its 1, and 999 changes nothing because nobody takes it.
    const Case cases[] = {{300, true, 0, 0, 1}, {200, true, 0, 1, 1}, {100, true, 1, 1, 1}, {999, false, 1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LCommander::GetTarget()->ProcessCommand(c.command), c.handled) << c.command;
        EXPECT_EQ(app.obeyed, c.appCount);
        EXPECT_EQ(window.obeyed, c.windowCount);
        EXPECT_EQ(view.obeyed, c.viewCount);
    }

    bool enabled = true, usesMark = true;
    std::uint16_t mark = 7;
    Str255 name{};
    view.ProcessCommandStatus(100, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(mark, kCheckMark);
    // The call for 100 left both flags true, so the false values that follow show that they are
    // cleared for a command nobody knows.
    view.ProcessCommandStatus(999, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(usesMark);

    KeyEvent k;
    k.character = U'x';
    EXPECT_TRUE(view.ProcessKeyPress(k));
    EXPECT_EQ(view.keys, 1);
    k.character = U'y';
    EXPECT_FALSE(view.ProcessKeyPress(k));
    // The target is shared by the whole program, so it is cleared before the local commanders go
    // out of scope.
    LCommander::SwitchTarget(nullptr);
}

TEST(Commander, TargetSwitchTellsOnlyTheCommandersThatChangeDuty) {
    Recorder app(nullptr, 1);
    Recorder a(&app, 2), b(&app, 3);
    LCommander::SwitchTarget(&a);
    EXPECT_TRUE(app.IsOnDuty());
    // Zeroed after the first switch, so that only the move from a to b is counted.
    app.dontBeTarget = a.dontBeTarget = 0;
    LCommander::SwitchTarget(&b);
    EXPECT_EQ(a.dontBeTarget, 1);
    EXPECT_EQ(app.dontBeTarget, 0); // still on duty through b
    EXPECT_EQ(b.beTarget, 1);
    EXPECT_FALSE(a.IsOnDuty());
    LCommander::SwitchTarget(nullptr);
}

TEST(Commander, DeletingTheTargetMovesTargetToItsSuper) {
    Recorder app(nullptr, 1);
    auto window = std::make_unique<Recorder>(&app, 2);
    auto view = std::make_unique<Recorder>(window.get(), 3);
    LCommander::SwitchTarget(view.get());
    window.reset(); // its sub commander is cut loose, the target moves up past both
    EXPECT_EQ(LCommander::GetTarget(), &app);
    // The view outlives its super and is destroyed at the end of the test, when a link still
    // pointing to the window would dangle.
    EXPECT_EQ(view->GetSuperCommander(), nullptr);
    EXPECT_TRUE(app.GetSubCommanders().empty());
    LCommander::SwitchTarget(nullptr);
}

class Counter : public LListener {
public:
    void ListenToMessage(MessageT m, void*) override {
        // The message is recorded before the hook runs, so it counts even when the hook deletes
        // the broadcaster.
        heard.push_back(m);
        if (onHear) onHear();
    }
    std::vector<MessageT> heard;
    std::function<void()> onHear;
};

TEST(Broadcaster, ListenersMayLeaveOrDeleteTheBroadcasterWhileTold) {
    auto b = std::make_unique<LBroadcaster>();
    Counter first, second, third;
    b->AddListener(&first);
    b->AddListener(&second);
    b->AddListener(&third);
    // The listener removed is the next in line: it must not hear message 5, and the third must not
    // be skipped because the list got shorter.
    first.onHear = [&] { b->RemoveListener(&second); };
    b->BroadcastMessage(5);
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty());
    EXPECT_EQ(third.heard.size(), 1u);

    {
        // Silences the third listener for this block only. The first listener's hook is still set,
        // so message 6 also removes the second listener again, although it is already gone.
        StListenerOff off(&third);
        b->BroadcastMessage(6);
    }
    EXPECT_EQ(third.heard.size(), 1u);
    EXPECT_TRUE(third.IsListening());

    first.onHear = [&] { b.reset(); };
    b->BroadcastMessage(7); // the broadcaster dies inside; nothing after it runs
    // The count is still the one from message 5: the third listener was off for 6, and the
    // broadcaster was gone before 7 could reach it.
    EXPECT_EQ(third.heard.size(), 1u);
    EXPECT_FALSE(b);
}

class Ticker : public LPeriodical {
public:
    void SpendTime(const EventRecord&) override {
        ++count;
        // A stopAfter of 0 means no limit. Both stops are called whichever queue the ticker is in,
        // so the idler also stops repeating without ever having started.
        if (stopAfter && count >= stopAfter) {
            StopIdling();
            StopRepeating();
        }
        if (other) {
            delete other;
            // Cleared so that a later tick does not delete the same object twice.
            other = nullptr;
        }
    }
    int count = 0;
    int stopAfter = 0;
    Ticker* other = nullptr;
};

TEST(Periodical, IdlersAndRepeatersRunUntilTheyStop) {
    EventRecord e;
    Ticker idler, repeater;
    idler.stopAfter = 2;
    idler.StartIdling();
    repeater.StartRepeating();
    for (int i = 0; i < 4; ++i) {
        LPeriodical::DevoteTimeToIdlers(e);
        LPeriodical::DevoteTimeToRepeaters(e);
    }
    // The idler stops itself in the second of four passes and is not called in the last two, while
    // the repeater, with no limit, gets all four.
    EXPECT_EQ(idler.count, 2);
    EXPECT_FALSE(idler.IsIdling());
    EXPECT_EQ(repeater.count, 4);

    // A periodical that deletes another one waiting in the same pass.
    auto* victim = new Ticker;
    Ticker killer;
    killer.other = victim;
    killer.StartIdling();
    // Nothing calls StopIdling for the victim, so its destruction alone has to take it out of the
    // queue that is being walked.
    victim->StartIdling();
    LPeriodical::DevoteTimeToIdlers(e);
    EXPECT_EQ(killer.count, 1);
    killer.StopIdling();
    repeater.StopRepeating();
}

} // namespace
