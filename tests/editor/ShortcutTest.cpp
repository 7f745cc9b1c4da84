// The built-in shortcuts and two-key sequences, the hot-key classes and the
// editor's own key dispatch.
#include <gtest/gtest.h>

#include <string>

#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "editor/EditorServices.h"
#include "foundation/Keys.h"
#include "model/SymbolTable.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

constexpr uint16_t kCmd = kCmdKeyBit, kShift = kShiftKeyBit, kCaps = kAlphaLockBit;

// What the last insertion put before the caret.
CEq* inserted(CEqEdit& e) {
    CEq* n = e.m_CurrentNode;
    if (!n && e.m_CurrentBox) {
        for (CEq* p = e.m_CurrentBox; p; p = p->m_Parent)
            if (p->m_Type == EQ_TEMPLATE) return p;
    }
    return n;
}

} // namespace

TEST(Shortcuts, SequencesInsertTheirItems) {
    et::EditorFixture fx;
    struct Case {
        const char* name;
        unsigned char first;
        uint16_t firstMods;
        unsigned char second;
        uint16_t secondMods;
        int templateKind;   // -1: a symbol
        const char* symbol; // the symbol's control word
        int leftShape;      // for fences: the left shape
    } cases[] = {
        {"Cmd-T 9", 't', kCmd, '9', 0, EQTEMP_LEFT_RIGHT, nullptr, EQV_LPAREN},
        {"Cmd-Shift-T 9", 'T', kCmd | kShift, '9', 0, EQTEMP_LEFT_RIGHT, nullptr, EQV_LANGLE},
        {"Cmd-T d", 't', kCmd, 'd', 0, EQTEMP_DIVISION, nullptr, -1},
        {"Cmd-K , caps", 'k', kCmd, ',', kCaps, -1, "\\leqq", -1},
        {"Cmd-K , start shift", 'K', kCmd | kShift, ',', 0, -1, "\\leq", -1},
        {"Cmd-G J", 'g', kCmd, 'J', 0, -1, "\\vartheta", -1},
        {"Cmd-G V", 'g', kCmd, 'V', 0, -1, "\\varsigma", -1},
        {"Cmd-G c", 'g', kCmd, 'c', 0, -1, "\\chi", -1},
        {"Cmd-K 0", 'k', kCmd, '0', 0, -1, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = et::editor();
        EventRecord a = ed_key_event(0, c.first, c.firstMods);
        ASSERT_TRUE(e->do_default_hotkey(&a));
        EXPECT_NE(e->m_TwoKeyState, 0);
        EventRecord b = ed_key_event(0, c.second, c.secondMods);
        ASSERT_TRUE(e->do_default_hotkey(&b));
        EXPECT_EQ(e->m_TwoKeyState, 0);
        e->ed_after_move();
        CEq* n = inserted(*e);
        ASSERT_NE(n, nullptr);
        if (c.templateKind >= 0) {
            ASSERT_EQ(n->m_Type, EQ_TEMPLATE);
            EXPECT_EQ(int(n->m_SubType), c.templateKind);
            if (c.leftShape >= 0) {
                EXPECT_EQ(int(n->m_Child->m_Next->m_SubType), c.leftShape);
            }
        } else if (c.symbol) {
            ASSERT_EQ(n->m_Type, EQ_CHAR);
            EXPECT_EQ(int(n->m_Code), qn_model::eq_symbol_find(c.symbol));
        } else {
            EXPECT_EQ(n->m_Type, EQ_SPACE);
        }
    }
}

TEST(Shortcuts, AKeyOutsideTheTableEndsTheSequenceUnhandled) {
    et::EditorFixture fx;
    auto e = et::editor();
    EventRecord t = ed_key_event(17, 't', kCmd);
    ASSERT_TRUE(e->do_default_hotkey(&t));
    EventRecord esc = ed_key_event(53, 27, 0);
    EXPECT_FALSE(e->do_default_hotkey(&esc));
    EXPECT_EQ(e->m_TwoKeyState, 0);
    // Escape then reaches the key dispatch and is ignored.
    std::string before = et::content(*e);
    e->ed_do_key(&esc);
    EXPECT_EQ(et::content(*e), before);
    // Without Command nothing starts.
    EventRecord plain = ed_key_event(0, 'f', 0);
    EXPECT_FALSE(e->do_default_hotkey(&plain));
}

TEST(Shortcuts, CaretAndUnderscoreAfterShift) {
    et::EditorFixture fx;
    struct Case {
        const char* content;
        int caretAfter;
        bool makesTemplate;
    } cases[] = {{"\\B{\\C($)\\C(x)}", 1, false}, {"\\B{\\C(x)}", 0, true}, {"\\B{\\C(x)}", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        auto e = et::editor(c.content);
        et::caret(*e, e->m_Root, c.caretAfter);
        et::key(*e, 30, '^', kShift);
        bool templ = false;
        for (CEq* n = e->m_Root->m_Child; n; n = n->m_Next) templ |= n->m_Type == EQ_TEMPLATE;
        EXPECT_EQ(templ, c.makesTemplate);
    }
}

TEST(Shortcuts, HotKeyClasses) {
    et::EditorFixture fx;
    HOTKEY none{};
    EXPECT_EQ(CEqEdit::is_hotkey(nullptr), 0);
    HOTKEY tab{0, 48, '\t'};
    EXPECT_EQ(CEqEdit::is_hotkey(&tab), 1);
    HOTKEY cmdF{kCmd, 3, 'f'};
    EXPECT_EQ(CEqEdit::is_hotkey(&cmdF), 1);
    HOTKEY cmdShiftZ{kCmd | kShift, 6, 'Z'};
    EXPECT_EQ(CEqEdit::is_hotkey(&cmdShiftZ), 2);
    HOTKEY optX{kOptionKeyBit, 7, 'x'};
    EXPECT_EQ(CEqEdit::is_hotkey(&optX), 0);
    qn_editor::buttonHotKeys().Append(optX);
    EXPECT_EQ(CEqEdit::is_hotkey(&optX), 3);
    qn_editor::buttonHotKeys().Clear();
    qn_editor::menuCommandKeys() = {'S'};
    HOTKEY cmdS{kCmd, 1, 's'};
    EXPECT_EQ(CEqEdit::is_hotkey(&cmdS), 2);
    qn_editor::menuCommandKeys().clear();
    (void)none;
}

TEST(KeyDispatch, ShiftArrowsSelectAndPageKeysRespectTheRateLimit) {
    et::EditorFixture fx;
    auto e = et::editor("\\B{\\C(a)\\C(b)\\C(c)}");
    et::caret(*e, e->m_Root, -1);
    et::key(*e, 124, 0, kShift);
    et::key(*e, 124, 0, kShift);
    EXPECT_TRUE(e->m_Blocking);
    EXPECT_EQ(e->m_BlockStartNode, nullptr);
    EXPECT_EQ(e->m_BlockEndNode, e->m_Root->m_Child->m_Next);
    // Shift-Page Up at 3150 per cent: 3250 would pass 3200; nothing happens.
    auto f = et::editor("\\B{\\C(a)}");
    f->eq_set_view_rate(3150);
    et::caret(*f, f->m_Root, 0);
    bool obeyed = false;
    qn_editor::host().obeyCommand = [&](long) { return obeyed = true; };
    et::key(*f, 116, 0, kShift);
    qn_editor::host().obeyCommand = nullptr;
    EXPECT_FALSE(obeyed);
    EXPECT_EQ(f->m_CurrentIndex, 0);
}
