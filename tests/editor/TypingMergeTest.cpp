// Runs of typing undo as one step; other commands end the run.
#include <gtest/gtest.h>

#if __has_include("editor/EqEditEntries.cpp")
#include <functional>
#include <string>

#include "actions/CActionMgr.h"
#include "editor/CEqEdit.h"
#include "tests/editor/EditorTestSupport.h"

// Each row plays its commands on a fresh editor, checks the undo count, then undoes everything and
// compares with an untouched editor, so a merged step must also restore the whole run.
TEST(TypingMerge, Table) {
    et::EditorFixture fx;
    struct Case {
        const char* name;
        std::function<void(CEqEdit&)> run;
        // Undo steps expected once run has finished, before anything is undone.
        unsigned steps;
    } cases[] = {
        {"abc",
         [](CEqEdit& e) {
             for (char c : std::string("abc")) e.EChar(c);
         },
         1},
        {"ab, left, c",
         [](CEqEdit& e) {
             e.EChar('a');
             e.EChar('b');
             // The caret move adds no step but closes the run: "ab" is one step, "c" the second.
             e.ELeft();
             e.EChar('c');
         },
         2},
        {"ab, copy, c",
         [](CEqEdit& e) {
             e.EChar('a');
             e.EChar('b');
             // Copying changes nothing in the equation, so "c" still joins "ab".
             e.ECopy();
             e.EChar('c');
         },
         1},
        {"a, failed view rate, b",
         [](CEqEdit& e) {
             e.EChar('a');
             // A refused rate must leave the run open.
             EXPECT_FALSE(e.EView(50));
             e.EChar('b');
         },
         1},
        {"return, return",
         [](CEqEdit& e) {
             e.EReturn();
             e.EReturn();
         },
         1},
        {"return, x",
         [](CEqEdit& e) {
             // Return and a character do not merge with each other, though two Returns do.
             e.EReturn();
             e.EChar('x');
         },
         2},
        {"abc, three backspaces",
         [](CEqEdit& e) {
             for (char c : std::string("abc")) e.EChar(c);
             // Deletions merge among themselves but not with typing: one step for "abc", one for
             // the three backspaces.
             e.EBackDelete();
             e.EBackDelete();
             e.EBackDelete();
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = et::editor();
        c.run(*e);
        EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), c.steps);
        // Undo returns false once nothing is left, which ends the loop.
        while (e->m_ActionMgr->Undo()) {}
        EXPECT_EQ(et::content(*e), et::content(*et::editor()));
    }
}

TEST(TypingMerge, ResultsTellWhetherTheEquationChanged) {
    et::EditorFixture fx;
    auto e = et::editor();
    EXPECT_TRUE(e->EChar('a'));
    // A merged character changes the equation too.
    EXPECT_TRUE(e->EChar('b'));
    EXPECT_TRUE(e->EReturn());
    EXPECT_TRUE(e->EBackDelete());
    // Nothing after the caret: nothing to delete.
    EXPECT_FALSE(e->EDel());
}
#endif
