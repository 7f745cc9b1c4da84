// The undo and redo manager on its own, with scripted actions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "actions/ActionHooks.h"
#include "actions/ActionKinds.h"
#include "actions/CAction.h"
#include "actions/CActionMgr.h"

namespace {

// An action that logs its calls and whose UnDo/ReDo can be made to fail.
struct Log {
    std::vector<std::string> lines;
    // Counts actions constructed less actions destroyed, so a test can tell who freed what without
    // touching a pointer that may be gone.
    int alive = 0;
};

// It keeps a reference to the Log, which must therefore outlive each action. The fixture holds the
// log, while each manager is local to a test body and goes first.
class ScriptedAction : public CAction {
public:
    ScriptedAction(Log& log, std::string name, ACTION_TYPE type = ACTION_CHAR)
        : CAction(nullptr, type, 1), m_Log(log), m_Name(std::move(name)) {
        ++m_Log.alive;
    }
    ~ScriptedAction() override {
        --m_Log.alive;
        m_Log.lines.push_back("free " + m_Name);
    }
    unsigned char Do() override {
        m_State = ACTION_STATE_DONE;
        return 1;
    }
    // The call is logged before the failure check, so a failed attempt still shows in the log, but
    // the state stays as it was.
    unsigned char UnDo() override {
        m_Log.lines.push_back("undo " + m_Name);
        if (failUndo) return 0;
        m_State = ACTION_STATE_UNDONE;
        return 1;
    }
    unsigned char ReDo() override {
        m_Log.lines.push_back("redo " + m_Name);
        if (failRedo) return 0;
        m_State = ACTION_STATE_DONE;
        return 1;
    }
    bool failUndo = false;
    bool failRedo = false;

private:
    Log& m_Log;
    std::string m_Name;
};

// One pair for each call of the hook: the undo count, then the redo count.
struct Counts {
    std::vector<std::pair<unsigned, unsigned>> shown;
};

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook is global and captures this fixture, so TearDown has to clear it or a later
        // test would call into a destroyed object.
        qn_actions::hooks().setUndoRedoValue = [this](unsigned u, unsigned r) { counts.shown.emplace_back(u, r); };
    }
    void TearDown() override { qn_actions::hooks().setUndoRedoValue = nullptr; }

    // The action is done before it is handed over, since the manager refuses one that is not. The
    // caller owns the result until a manager takes it.
    ScriptedAction* Done(const std::string& name) {
        auto* a = new ScriptedAction(log, name);
        a->Do();
        return a;
    }

    Log log;
    Counts counts;
};

TEST(ActionKindTable, SixtyFiveKindsInOrderWithTheirUndoFlag) {
    int undoable = 0;
    for (ACTION_TYPE t = 1; t <= ACTION_KIND_COUNT; ++t) {
        // ASSERT, not EXPECT: the next lines dereference the entry.
        ASSERT_NE(ActionKind(t), nullptr);
        EXPECT_EQ(ActionKind(t)->type, t);
        undoable += ActionKind(t)->undoable;
    }
    EXPECT_EQ(ActionKind(0), nullptr);
    EXPECT_EQ(ActionKind(66), nullptr);
    // Ten caret moves, select-all, the view rate and seven copies are not
    // recorded.
    EXPECT_EQ(undoable, 65 - 19);
    EXPECT_STREQ(ActionKind(ACTION_PASTE)->className, "CAction_Paste");
    EXPECT_EQ(ActionKind(ACTION_CUT)->undoable, 1);
    EXPECT_EQ(ActionKind(ACTION_COPY)->undoable, 0);
}

TEST_F(ManagerTest, DepthIsClampedToOneTo999) {
    struct Case {
        unsigned wanted, depth;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {999, 999}, {1000, 999}, {70000, 999}};
    for (const Case& c : cases) {
        CActionMgr mgr;
        // An out-of-range depth is still a success: 0 is raised to 1, and 1000 and 70000 are
        // lowered to 999.
        EXPECT_TRUE(mgr.SetLimits(c.wanted));
        EXPECT_EQ(mgr.GetDepthLimit(), c.depth) << c.wanted;
    }
    CActionMgr fresh;
    EXPECT_EQ(fresh.GetDepthLimit(), CActionMgr::kDefaultDepth);
}

TEST_F(ManagerTest, FullStackDropsTheOldestAndKeepsOrder) {
    CActionMgr mgr;
    mgr.SetLimits(3);
    ScriptedAction* a[4];
    for (int i = 0; i < 4; ++i) {
        a[i] = Done("a" + std::to_string(i));
        ASSERT_TRUE(mgr.RegisterUndoAction(a[i]));
    }
    EXPECT_EQ(mgr.GetUndoCount(), 3u);
    EXPECT_EQ(log.alive, 3);
    EXPECT_EQ(log.lines, std::vector<std::string>{"free a0"});
    // Index 0 is the oldest step kept. With a depth of 3, the fourth registration freed a0, so the
    // pointer a[0] dangles here and must not be used.
    EXPECT_EQ(mgr.GetUndoAction(0), a[1]);
    EXPECT_EQ(mgr.GetUndoAction(1), a[2]);
    EXPECT_EQ(mgr.GetLastUndoAction(), a[3]);
}

TEST_F(ManagerTest, UndoAndRedoMoveOneStepAndShowTheCounts) {
    CActionMgr mgr;
    for (const char* n : {"a", "b", "c"}) mgr.RegisterUndoAction(Done(n));
    // Drops the pairs reported by the registrations, so the next one seen comes from Undo.
    counts.shown.clear();
    ASSERT_TRUE(mgr.Undo());
    EXPECT_EQ(counts.shown.back(), std::make_pair(2u, 1u));
    EXPECT_TRUE(mgr.GetRedoAction(0)->IsUndone());
    ASSERT_TRUE(mgr.Redo());
    EXPECT_EQ(counts.shown.back(), std::make_pair(3u, 0u));
    EXPECT_EQ(mgr.GetLastUndoAction()->GetState(), ACTION_STATE_DONE);

    // A new step empties the redo stack.
    mgr.Undo();
    mgr.Undo();
    EXPECT_EQ(mgr.GetRedoCount(), 2u);
    // The undos left a to undo and b and c to redo. This explicit call comes before the
    // registration; afterwards only a and d are alive.
    mgr.ResetRedoBuffer();
    mgr.RegisterUndoAction(Done("d"));
    EXPECT_EQ(mgr.GetRedoCount(), 0u);
    EXPECT_EQ(counts.shown.back(), std::make_pair(2u, 0u));
    EXPECT_EQ(log.alive, 2);
}

TEST_F(ManagerTest, NothingToUndoOrRedoChangesNothingAndSaysNothing) {
    CActionMgr mgr;
    EXPECT_FALSE(mgr.Undo());
    EXPECT_FALSE(mgr.Redo());
    EXPECT_TRUE(counts.shown.empty());
}

// A step that fails stays on the stack it was on, neither moved nor freed, so the same call can be
// tried again.
TEST_F(ManagerTest, FailedUndoKeepsTheStepAndReportsFalse) {
    CActionMgr mgr;
    auto* a = Done("a");
    mgr.RegisterUndoAction(a);
    a->failUndo = true;
    EXPECT_FALSE(mgr.Undo());
    EXPECT_EQ(mgr.GetUndoCount(), 1u);
    EXPECT_EQ(mgr.GetLastUndoAction(), a);
    EXPECT_EQ(log.alive, 1);
    a->failUndo = false;
    EXPECT_TRUE(mgr.Undo());
    auto* r = static_cast<ScriptedAction*>(mgr.GetRedoAction(0));
    r->failRedo = true;
    EXPECT_FALSE(mgr.Redo());
    EXPECT_EQ(mgr.GetRedoCount(), 1u);
    EXPECT_EQ(mgr.GetUndoCount(), 0u);
}

// Registering also switches the merge mode off, so it has to be set again for each use.
TEST_F(ManagerTest, RegistrationWhileMergingStoresTheAction) {
    CActionMgr mgr;
    mgr.SetTypingMerge(true);
    auto* a = Done("a");
    EXPECT_TRUE(mgr.RegisterUndoAction(a));
    EXPECT_EQ(mgr.GetLastUndoAction(), a);
    EXPECT_FALSE(mgr.GetTypingMerge());
}

TEST_F(ManagerTest, ActionsThatCannotBeKeptAreFreed) {
    CActionMgr mgr;
    // Not done: refused and freed.
    EXPECT_FALSE(mgr.RegisterUndoAction(new ScriptedAction(log, "new")));
    EXPECT_EQ(log.alive, 0);
    // No stacks (a failed limit change leaves depth 0): refused and freed.
    mgr.Destroy();
    EXPECT_EQ(mgr.GetDepthLimit(), 0u);
    EXPECT_FALSE(mgr.RegisterUndoAction(Done("late")));
    EXPECT_EQ(log.alive, 0);
    EXPECT_FALSE(mgr.Undo());
    // The manager has no stacks at this point, and a null action is refused with false in either
    // direction.
    EXPECT_FALSE(mgr.RegisterRedoAction(nullptr));
    EXPECT_FALSE(mgr.RegisterUndoAction(nullptr));
}

TEST_F(ManagerTest, RedoStackRefusesWhatIsNotUndone) {
    CActionMgr mgr;
    mgr.SetLimits(1);
    // This one can live on the stack because a refused redo registration does not free the action,
    // unlike a refused undo registration.
    ScriptedAction done(log, "d");
    done.Do();
    EXPECT_FALSE(mgr.RegisterRedoAction(&done));
    auto* u = Done("u");
    u->UnDo();
    EXPECT_TRUE(mgr.RegisterRedoAction(u));
    auto* v = Done("v");
    v->UnDo();
    // The limit of 1 holds for the redo stack too. The refusal leaves v with the test, which
    // deletes it.
    EXPECT_FALSE(mgr.RegisterRedoAction(v)); // full
    delete v;
}

TEST_F(ManagerTest, ClearAndDestroyFreeEverything) {
    CActionMgr mgr;
    for (const char* n : {"a", "b", "c"}) mgr.RegisterUndoAction(Done(n));
    // Puts c on the redo stack, so Clear has both stacks to free.
    mgr.Undo();
    mgr.SetTypingMerge(true);
    counts.shown.clear();
    mgr.Clear();
    EXPECT_EQ(log.alive, 0);
    EXPECT_FALSE(mgr.GetTypingMerge());
    // The whole list is compared, so Clear must report the zero counts exactly once.
    EXPECT_EQ(counts.shown, (std::vector<std::pair<unsigned, unsigned>>{{0, 0}}));
    EXPECT_EQ(mgr.GetDepthLimit(), CActionMgr::kDefaultDepth);
    mgr.RegisterUndoAction(Done("e"));
    counts.shown.clear();
    mgr.SetLimits(5); // drops what it held, says nothing
    EXPECT_EQ(log.alive, 0);
    EXPECT_TRUE(counts.shown.empty());
}

} // namespace
