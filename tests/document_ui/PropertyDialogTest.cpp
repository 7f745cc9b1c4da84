// The window's property dialogs answered by a script: what each shows, what
// Apply, OK and Cancel record on the undo stack, and the defaults they keep.
#include "actions/ActionGroup.h"
#include "actions/CActionMgr.h"
#include "app/CEqPref.h"
#include "app/HUnitEditText.h"
#include "app/Settings.h"
#include "document/CommandNumbers.h"
#include "document/FencePreview.h"
#include "document/FenceShapePictures.h"
#include "document/FenceTypeDialogs.h"
#include "document/FrameHelpers.h"
#include "document/MatrixDialog.h"
#include "document/PropertyDialogRuns.h"
#include "document/PropertyDialogs.h"
#include "editor/EditorServices.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/SpacingEntries.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "platform/resources/ResourceFile.h"
#include "tests/document_ui/DocumentUiSupport.h"
#include "ui/PaletteDialogService.h"
#include "ui/PaneClasses.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using Step = ScriptedAnswers::DialogStep;

// A step that only answers with a message.
Step press(MessageT m) {
    return [m](LDialogBox&) { return m; };
}
// A step that turns a radio button on, then answers.
Step choose(PaneIDT radio, MessageT m) {
    return [radio, m](LDialogBox& d) {
        d.FindPaneByIDT<LStdRadioButton>(radio)->SetValue(1);
        return m;
    };
}
// A step that types a text into a field, then answers.
Step type(PaneIDT field, std::string text, MessageT m) {
    return [field, text, m](LDialogBox& d) {
        d.FindPaneByID(field)->SetDescriptor(text);
        return m;
    };
}
Step pick(PaneIDT popup, int item, MessageT m) {
    return [popup, item, m](LDialogBox& d) {
        d.FindPaneByIDT<LStdPopupMenu>(popup)->SetValue(item);
        return m;
    };
}

class PropertyDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        w = dut::makeWindow();
        // The unit fields of the dialogs are the application's.
        URegistrar::RegisterClasses(PaneClasses());
        e = w->GetEditor();
        SetAlignmentDefaultsFile(&prefs);
    }
    void TearDown() override {
        SetAlignmentDefaultsFile(nullptr);
        w->DoClose();
        qntest::ProcessEvents();
    }
    void load(const std::string& body) {
        const std::string qnf = dut::qnfOf(body);
        ASSERT_TRUE(w->GetView()->LoadQnf(qnf)) << body;
    }
    // Runs a command with the dialog answered by the steps; all steps must be used.
    void run(CommandT command, std::vector<Step> steps) {
        ScriptedAnswers script;
        for (Step& s : steps) script.PushDialogStep(std::move(s));
        w->ProcessCommand(command);
        EXPECT_EQ(script.shortfall, 0) << command;
    }
    // Puts the caret after the first node of a box.
    void caretIn(CEq* box) {
        ASSERT_NE(box, nullptr);
        e->m_CurrentBox = box;
        e->m_CurrentNode = box->m_Child;
        e->ed_after_move();
    }
    unsigned undoCount() const { return e->m_ActionMgr->GetUndoCount(); }
    // The first node of the equation's (first) line.
    CEq* first() const {
        CEq* line = e->m_Root && e->m_Root->m_Type == EQ_MULTIBOX ? e->m_Root->m_Child : e->m_Root;
        return line ? line->m_Child : nullptr;
    }

    CEqFrameWnd* w = nullptr;
    CEqEdit* e = nullptr;
    qn::res::ResourceFile prefs;
};

// ---------------------------------------------------------------- fence alignment

TEST_F(PropertyDialogs, FenceApplyThenCancelRestoresAsTwoSteps) {
    load("\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}");
    CEq* fence = first();
    caretIn(fence->m_Child);
    const auto start = fence->m_TempAlign;
    const unsigned before = undoCount();
    run(cmd_FenceAlignDialog, {choose(1002, msg_Apply), press(msg_Cancel)});
    EXPECT_EQ(fence->m_TempAlign, start);
    EXPECT_EQ(undoCount(), before + 2);
    // The first step undone gives the applied alignment back.
    e->m_ActionMgr->Undo();
    EXPECT_EQ(fence->m_TempAlign, 2u);
    e->m_ActionMgr->Undo();
    EXPECT_EQ(fence->m_TempAlign, start);
}

TEST_F(PropertyDialogs, CancelWithoutApplyRecordsNothing) {
    // `inside`: the caret goes into the first slot of that node of the root box.
    struct Case {
        const char* body;
        CommandT command;
        PaneIDT control;
        int inside;
    } cases[] = {
        {"\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}", cmd_FenceAlignDialog, 1002, 1},
        {"\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}}", cmd_RootAlignDialog, 1001, 1},
        {"\\B{\\C(x)\\T(16){\\B{\\C(i)}}}", cmd_ScriptAlignDialog, 1004, 2},
        {"\\B{\\C(ab)}", cmd_BoxHeightDialog, 1002, 0},
        {"\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}", cmd_FenceHeightDialog, 0, 1},
        {"\\B{\\C(ab)}", cmd_LineSpacing, 0, 0},
    };
    for (const Case& c : cases) {
        load(c.body);
        if (c.inside) caretIn((c.inside == 1 ? first() : first()->m_Next)->m_Child);
        e->m_ActionMgr->Clear();
        const std::string before = dut::content(*w);
        Step change = c.control ? choose(c.control, msg_Cancel) : type(1000, "7", msg_Cancel);
        if (c.command == cmd_FenceHeightDialog) change = pick(1001, 8, msg_Cancel);
        run(c.command, {change});
        EXPECT_EQ(undoCount(), 0u) << c.command;
        EXPECT_EQ(dut::content(*w), before) << c.command;
        EXPECT_FALSE(w->IsModified()) << c.command;
    }
}

TEST_F(PropertyDialogs, FenceDefaultsWriteTheirResourceOnce) {
    load("\\B{\\T(0,0){\\B{\\C(y)}\\V(22)\\V(22)}}");
    caretIn(first()->m_Child);
    const auto saved = CEqPref::sFenceAlignDefaultVLine;
    run(cmd_FenceAlignDialog, {choose(1004, msg_SetAsDefault), press(msg_SetAsDefault), press(msg_Cancel)});
    EXPECT_EQ(CEqPref::sFenceAlignDefaultVLine, 4);
    const qn::res::Resource* r = prefs.find(qn_fourcc("fncV"), 5335);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->data, std::vector<unsigned char>{4});
    EXPECT_EQ(r->name, "VLine fence default alignment");
    EXPECT_EQ(prefs.find(qn_fourcc("fnce"), 5335), nullptr);
    // The same value again writes nothing; another value replaces it under the other name.
    EXPECT_FALSE(WriteAlignmentDefault(prefs, AlignmentDefault::FenceVerticalLine, 4));
    EXPECT_TRUE(WriteAlignmentDefault(prefs, AlignmentDefault::FenceVerticalLine, 5));
    EXPECT_EQ(prefs.find(qn_fourcc("fncV"), 5335)->name, "fence default alignment VLine");
    CEqPref::sFenceAlignDefaultVLine = saved;
}

// Set as Default reaches the engine at once: the next new template takes it
// without any other command in between.
TEST_F(PropertyDialogs, SetAsDefaultReachesTheEngineAtOnce) {
    struct Case {
        const char* body;
        int inside;
        CommandT command;
        Step step;
        const char* key;
        std::int64_t value;
        std::function<std::int64_t()> engine;
    };
    const Case cases[] = {
        {"\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}}", 1, cmd_RootAlignDialog, choose(1001, msg_SetAsDefault),
         qn_settings::kRootAlignDefault, 1, [] { return qn_model::prefs().rootAlignDefault; }},
        {"\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}", 1, cmd_FenceAlignDialog, choose(1002, msg_SetAsDefault),
         qn_settings::kFenceAlignDefault, 2, [] { return qn_model::prefs().fenceAlignDefault; }},
        {"\\B{\\C(ab)}", 0, cmd_BoxHeightDialog, choose(1000, msg_SetAsDefault), qn_settings::kMinBoxHeight,
         kBoxHeightBoth, [] { return qn_model::prefs().minBoxHeight; }},
        {"\\B{\\C(ab)}", 0, cmd_FontSizeUnitDialog, pick(1001, kUnitPica, msg_PropApplyAlt), qn_settings::kFontSizeUnit,
         kUnitPica, [] { return qn_editor::prefs().preferredFontSizeUnit; }},
    };
    for (const Case& c : cases) {
        const std::int64_t saved = qn_settings::Get(c.key);
        load(c.body);
        if (c.inside) caretIn(first()->m_Child);
        run(c.command, {c.step, press(msg_Cancel)});
        EXPECT_EQ(qn_settings::Get(c.key), c.value) << c.key;
        EXPECT_EQ(c.engine(), c.value) << c.key;
        qn_settings::Set(c.key, saved);
    }
    // Centred as the default of roots and fractions: the next Ctrl+F makes a centred fraction.
    const std::int64_t saved = qn_settings::Get(qn_settings::kRootAlignDefault);
    load("\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}}");
    caretIn(first()->m_Child);
    run(cmd_RootAlignDialog, {choose(1001, msg_SetAsDefault), press(msg_Cancel)});
    QWidget* view = dut::viewWidget(*w);
    QTest::keyClick(view, 'f', Qt::ControlModifier);
    const std::string qnf = dut::content(*w);
    EXPECT_NE(qnf.find("\\T(6,1)"), std::string::npos) << qnf;
    qn_settings::Set(qn_settings::kRootAlignDefault, saved);
}

// ---------------------------------------------------------------- script boxes, box height

TEST_F(PropertyDialogs, ScriptFactorySettingsBySubscriptKind) {
    struct Case {
        const char* body;
        short shift;
    } cases[] = {{"\\B{\\C(x)\\T(16){\\B{\\C(i)}}}", 20}, {"\\B{\\C(x)\\T(17){\\B{\\C(2)}}}", 0}};
    for (const Case& c : cases) {
        load(c.body);
        caretIn(first()->m_Next->m_Child);
        int code = -1;
        short shift = -1;
        run(cmd_ScriptAlignDialog, {choose(1003, msg_FactorySetting), [&](LDialogBox& d) {
                                        auto& s = dynamic_cast<CEqScriptBoxAlign&>(d);
                                        code = s.Get_Value();
                                        shift = s.Get_ShiftValue();
                                        return msg_OK;
                                    }});
        EXPECT_EQ(code, 0) << c.body;
        EXPECT_EQ(shift, c.shift) << c.body;
    }
}

TEST_F(PropertyDialogs, BoxHeightOkIsOneStepAndUndoes) {
    load("\\B{\\C(ab)}");
    e->m_ActionMgr->Clear();
    const int start = BoxHeightMode(e->m_CurrentBox);
    ASSERT_NE(start, kBoxHeightBoth);
    run(cmd_BoxHeightDialog, {choose(1000, msg_OK)});
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(BoxHeightMode(e->m_CurrentBox), kBoxHeightBoth);
    EXPECT_TRUE(w->IsModified());
    e->m_ActionMgr->Undo();
    EXPECT_EQ(BoxHeightMode(e->m_CurrentBox), start);
}

// ---------------------------------------------------------------- fence height and line spacing: one step each

TEST_F(PropertyDialogs, FenceHeightAndItsStepSizeAreOneStep) {
    load("\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}");
    CEq* fence = first();
    caretIn(fence->m_Child);
    e->m_ActionMgr->Clear();
    const HUnit startStep = e->m_EqDefineSpaceTbl[kFenceAdjustStep];
    run(cmd_FenceHeightDialog, {[](LDialogBox& d) {
            d.FindPaneByIDT<LStdCheckBox>(1006)->SetValue(1);
            d.FindPaneByIDT<LStdPopupMenu>(1003)->SetValue(kUnitPoint);
            d.FindPaneByID(1002)->SetDescriptor("3");
            d.FindPaneByIDT<LStdPopupMenu>(1001)->SetValue(kFenceLevelZeroItem - 2);
            return msg_OK;
        }});
    EXPECT_EQ(fence->m_TempParam, 2);
    EXPECT_EQ(e->m_EqDefineSpaceTbl[kFenceAdjustStep], HUnit(kUnitPoint, 3.0f));
    ASSERT_EQ(undoCount(), 1u);
    e->m_ActionMgr->Undo();
    EXPECT_EQ(fence->m_TempParam, 0);
    EXPECT_EQ(e->m_EqDefineSpaceTbl[kFenceAdjustStep], startStep);
    e->m_ActionMgr->Redo();
    EXPECT_EQ(fence->m_TempParam, 2);
    EXPECT_EQ(e->m_EqDefineSpaceTbl[kFenceAdjustStep], HUnit(kUnitPoint, 3.0f));
}

TEST_F(PropertyDialogs, NegativeLineSpacingOnlyBetweenLines) {
    // Two lines: the caret ends in the second.
    load("\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}");
    CEq* lines = e->m_Root->m_Type == EQ_MULTIBOX ? e->m_Root : e->m_Root->m_Child;
    ASSERT_EQ(lines->m_Type, EQ_MULTIBOX);
    caretIn(lines->m_Child->m_Next);
    CEq* line = e->m_CurrentBox;
    ASSERT_TRUE(line->m_Prev) << "the caret is not in the second line";
    run(cmd_LineSpacing, {[](LDialogBox& d) {
            d.FindPaneByIDT<LStdPopupMenu>(1001)->SetValue(kUnitPoint);
            d.FindPaneByIDT<LStdPopupMenu>(1003)->SetValue(kUnitPoint);
            d.FindPaneByID(1000)->SetDescriptor("-5");
            d.FindPaneByID(1002)->SetDescriptor("-5");
            return msg_OK;
        }});
    // Above the second line: -5; below the last line there is none: 0.
    EXPECT_EQ(line->LineSpaceAbove(), HUnit(kUnitPoint, -5.0f));
    EXPECT_EQ(line->LineSpaceBelow(), HUnit(kUnitPoint, 0.0f));
}

TEST_F(PropertyDialogs, LineSpacingWithTheLineGapIsOneStep) {
    load("\\B{\\C(ab)}");
    e->m_ActionMgr->Clear();
    const HUnit startGap = e->m_EqDefineSpaceTbl[kLineGap];
    CEq* box = e->m_CurrentBox;
    const HUnit startAbove = box->LineSpaceAbove();
    run(cmd_LineSpacing, {[](LDialogBox& d) {
            d.FindPaneByIDT<LStdPopupMenu>(1001)->SetValue(kUnitPoint);
            d.FindPaneByID(1000)->SetDescriptor("2");
            d.FindPaneByIDT<LStdPopupMenu>(1005)->SetValue(kUnitPoint);
            d.FindPaneByID(1004)->SetDescriptor("9");
            return msg_OK;
        }});
    EXPECT_EQ(e->m_EqDefineSpaceTbl[kLineGap], HUnit(kUnitPoint, 9.0f));
    ASSERT_EQ(undoCount(), 1u);
    e->m_ActionMgr->Undo();
    EXPECT_EQ(e->m_EqDefineSpaceTbl[kLineGap], startGap);
    EXPECT_EQ(box->LineSpaceAbove(), startAbove);
}

// ---------------------------------------------------------------- font size and its unit

TEST_F(PropertyDialogs, FontSizeUnitsConvertAndPerCentIsRefused) {
    load("\\B{\\C(ab)}");
    ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
    std::string afterMillimetres, afterPercent;
    run(cmd_OtherSize, {[](LDialogBox& d) {
                            d.FindPaneByID(1000)->SetDescriptor("12");
                            d.FindPaneByIDT<LStdPopupMenu>(1001)->SetValue(kUnitPoint);
                            return MessageT(1001);
                        },
                        pick(1001, kUnitMillimetre, 1001),
                        [&](LDialogBox& d) {
                            afterMillimetres = d.FindPaneByID(1000)->GetDescriptor();
                            d.FindPaneByIDT<LStdPopupMenu>(1001)->SetValue(kUnitPercent);
                            return MessageT(1001);
                        },
                        [&](LDialogBox& d) {
                            afterPercent = std::to_string(d.FindPaneByIDT<LStdPopupMenu>(1001)->GetValue());
                            d.FindPaneByID(1000)->SetDescriptor("5");
                            return msg_OK;
                        }});
    EXPECT_EQ(afterMillimetres, "4.2333");
    EXPECT_EQ(afterPercent, std::to_string(kUnitMillimetre));
    // 5 mm is 14.17 points.
    float size = 0;
    e->ed_block_get_style_font_size(size);
    EXPECT_NEAR(size, 14.17f, 0.01f);
}

TEST_F(PropertyDialogs, PreferredUnitStaysAfterCancel) {
    const auto saved = CEqPref::sPreferredFontSizeUnit;
    const auto unit = e->m_FontSizeUnit;
    run(cmd_FontSizeUnitDialog, {pick(1001, kUnitPica, msg_PropApplyAlt), press(msg_Cancel)});
    EXPECT_EQ(CEqPref::sPreferredFontSizeUnit, kUnitPica);
    EXPECT_EQ(e->m_FontSizeUnit, unit);
    run(cmd_FontSizeUnitDialog, {pick(1001, kUnitMillimetre, msg_OK)});
    EXPECT_EQ(e->m_FontSizeUnit, kUnitMillimetre);
    CEqPref::sPreferredFontSizeUnit = saved;
    e->m_FontSizeUnit = unit;
}

// ---------------------------------------------------------------- the dialog classes

TEST_F(PropertyDialogs, DialogValuesForOddCodes) {
    ScriptedAnswers script;
    {
        StDialogHandler h(kBoxHeightLayout, nullptr);
        auto& d = dynamic_cast<CEqDlgBoxHeight&>(*h.GetDialog());
        d.Set_Value(7);
        EXPECT_EQ(d.FindPaneByID(1003)->GetValue(), 1);
        EXPECT_EQ(d.Get_Value(), 0);
    }
    {
        StDialogHandler h(kFenceAlignLayout, nullptr);
        auto& d = dynamic_cast<CEqDlgFence&>(*h.GetDialog());
        d.Set_Value(9, true);
        EXPECT_EQ(d.Get_Value(), 0);
        d.Set_Value(9, false);
        EXPECT_EQ(d.Get_Value(), 3);
        d.Set_Value(2, false);
        EXPECT_EQ(d.FindPaneByID(1011)->GetValue(), 1);
        EXPECT_TRUE(d.FindPaneByID(1011)->IsEnabled());
        EXPECT_EQ(d.FindPaneByID(1012)->GetValue(), 0);
        EXPECT_FALSE(d.FindPaneByID(1012)->IsEnabled());
    }
    {
        // The large-operator layout has no third code.
        StDialogHandler h(kLargeOpAlignLayout, nullptr);
        auto& d = dynamic_cast<CEqDlgSqrt&>(*h.GetDialog());
        d.Set_Value(2);
        EXPECT_EQ(d.FindPaneByID(1000)->GetValue(), 1);
        EXPECT_EQ(d.Get_Value(), 0);
    }
    {
        StDialogHandler h(kScriptAlignLayout, nullptr);
        auto& d = dynamic_cast<CEqScriptBoxAlign&>(*h.GetDialog());
        d.Set_Value(2, 5, -30);
        EXPECT_EQ(d.FindPaneByID(1100)->GetValue(), 3);
        EXPECT_EQ(d.Get_Value(), 5);
        EXPECT_EQ(d.Get_ShiftValue(), -30);
    }
}

TEST_F(PropertyDialogs, FenceHeightDialogShowsTheChange) {
    ScriptedAnswers script;
    StDialogHandler h(kFenceHeightLayout, nullptr);
    auto& d = dynamic_cast<CEqAdjustFenceHeight&>(*h.GetDialog());
    struct Case {
        short level;
        float step;
        int item;
        const char* half;
        const char* change;
    } cases[] = {
        {0, 2, 11, "0", "0 pt"}, {3, 2, 8, "3", "+6 pt"}, {-2, 2, 13, "-2", "-4 pt"}, {1, 0.5f, 10, "0.25", "+.5 pt"}};
    for (const Case& c : cases) {
        const HUnit step(kUnitPoint, c.step);
        d.Set_Values(c.level, &step, 0);
        d.ShowAdjustedValue();
        EXPECT_EQ(d.FindPaneByID(1001)->GetValue(), c.item) << c.level;
        EXPECT_EQ(d.FindPaneByID(1004)->GetDescriptor(), c.half) << c.level;
        EXPECT_EQ(d.FindPaneByID(1007)->GetDescriptor(), c.change) << c.level;
        EXPECT_EQ(d.Get_Value(), c.level);
    }
    // Points to millimetres: 2.83465 points are 1 mm.
    const HUnit step(kUnitPoint, 2.83465f);
    d.Set_Values(0, &step, 0);
    d.FindPaneByIDT<LStdPopupMenu>(1003)->SetValue(kUnitMillimetre);
    EXPECT_EQ(d.FindPaneByID(1002)->GetDescriptor(), "1");
}

// ---------------------------------------------------------------- unit field and action groups

TEST(UnitNumbers, ReadAndWritten) {
    qntest::QtApp();
    HUnitEditText field(SPaneInfo{0, 0, 0, 60, 20, true, true, nullptr}, 1, "", 12);
    struct Read {
        const char* text;
        float value;
    } reads[] = {{"1p6", 1.5f}, {"1p", 1.0f}, {"3.25", 3.25f}, {"2p6", 2.5f}};
    for (const Read& r : reads) {
        field.SetDescriptor(r.text);
        float v = -1;
        EXPECT_TRUE(field.GetValueFromText(v)) << r.text;
        EXPECT_FLOAT_EQ(v, r.value) << r.text;
    }
    // An empty field is no number: the value held stays, and the plain reading is 0.
    field.SetDescriptor("");
    float v = -1;
    EXPECT_FALSE(field.GetValueFromText(v));
    EXPECT_FLOAT_EQ(v, -1.0f);
    EXPECT_FLOAT_EQ(field.GetValueFromText(), 0.0f);
    struct Write {
        float value;
        char unit;
        const char* text;
    } writes[] = {
        {1.5f, kUnitPica, "1p6"}, {1.3f, kUnitPica, "1.3"}, {0.25f, kUnitPoint, "0.25"}, {-0.5f, kUnitPoint, "-0.5"}};
    for (const Write& w : writes) {
        field.SetTextFromValue(w.value, 4, w.unit);
        EXPECT_EQ(field.GetDescriptor(), w.text) << w.value;
    }
}

TEST_F(PropertyDialogs, UnitFieldRefusesWhatCannotBeTyped) {
    ScriptedAnswers script;
    StDialogHandler h(kScriptAlignLayout, nullptr);
    auto* f = h.GetDialog()->FindPaneByIDT<HUnitEditText>(1010);
    auto* unit = h.GetDialog()->FindPaneByIDT<LStdPopupMenu>(1011);
    unit->SetValue(kUnitPercent);
    EXPECT_TRUE(f->AcceptsTypedText("-"));
    EXPECT_TRUE(f->AcceptsTypedText("-100"));
    EXPECT_FALSE(f->AcceptsTypedText("-101"));
    EXPECT_FALSE(f->AcceptsTypedText("1-"));
    EXPECT_FALSE(f->AcceptsTypedText("1.5"));
    // 13 points measure 108 per cent of 12 points: over the limit.
    unit->SetValue(kUnitPoint);
    EXPECT_TRUE(f->AcceptsTypedText("12"));
    EXPECT_FALSE(f->AcceptsTypedText("13"));
    EXPECT_FALSE(f->AcceptsTypedText("1p6"));
    unit->SetValue(kUnitPica);
    EXPECT_TRUE(f->AcceptsTypedText("0p6"));
}

TEST_F(PropertyDialogs, GroupOutlivesASmallUndoDepth) {
    load("\\B{\\C(ab)}");
    e->m_ActionMgr->SetLimits(1);
    CEq* box = e->m_CurrentBox;
    const int start = BoxHeightMode(box);
    {
        StActionGroup group(*e, ACTION_BOX_HEIGHT);
        e->EBoxHeight(kBoxHeightDescent);
        e->EBoxHeight(kBoxHeightBoth);
        EXPECT_TRUE(group.Commit());
    }
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(BoxHeightMode(box), kBoxHeightBoth);
    e->m_ActionMgr->Undo();
    EXPECT_EQ(BoxHeightMode(box), start);
    e->m_ActionMgr->Redo();
    EXPECT_EQ(BoxHeightMode(box), kBoxHeightBoth);
    // A group with nothing in it records nothing.
    e->m_ActionMgr->Clear();
    StActionGroup empty(*e, ACTION_BOX_HEIGHT);
    EXPECT_FALSE(empty.Commit());
    EXPECT_EQ(undoCount(), 0u);
}

// ---------------------------------------------------------------- matrix

TEST(MatrixPreview, GeometryAndLines) {
    struct Case {
        int rows, columns, width, height, gap, left, top;
    } cases[] = {{4, 4, 55, 55, 7, 4, 4}, {31, 31, 3, 3, 5, 3, 3}, {1, 4, 55, 82, 7, 4, 84}};
    for (const Case& c : cases) {
        MatrixSettings s;
        s.SetGapRect(c.rows, c.columns);
        EXPECT_EQ(s.cellWidth, c.width) << c.rows << "x" << c.columns;
        EXPECT_EQ(s.cellHeight, c.height) << c.rows << "x" << c.columns;
        EXPECT_EQ(s.columnGap, c.gap) << c.rows << "x" << c.columns;
        EXPECT_EQ(s.gridLeft, c.left) << c.rows << "x" << c.columns;
        EXPECT_EQ(s.gridTop, c.top) << c.rows << "x" << c.columns;
    }
    // 4 by 4: a click in the gap below row 1 over column 2 adds a line across column 2; again removes it.
    MatrixSettings s;
    s.SetGapRect(4, 4);
    const int y = (s.rowLines[1].top + s.rowLines[1].bottom) / 2;
    const int x = s.gridLeft + 2 * (s.cellWidth + s.columnGap) + s.cellWidth / 2;
    ASSERT_TRUE(s.Click(x, y));
    EXPECT_EQ(s.rowLines[1].kind, 1);
    EXPECT_EQ(s.rowLines[1].from, 2);
    EXPECT_EQ(s.rowLines[1].to, 2);
    ASSERT_TRUE(s.Click(x, y));
    EXPECT_EQ(s.rowLines[1].kind, 0);
    // Below the last row (inside the square) nothing changes.
    EXPECT_FALSE(s.Click(x, s.rowLines[3].top + 1));
    // Shrinking cuts a line to the columns left, or drops it.
    s.rowLines[0] = {1, 2, 4};
    s.rowLines[1] = {1, 4, 4};
    s.SetGapRect(4, 5);
    s.SetGapRect(4, 3);
    EXPECT_EQ(s.rowLines[0].kind, 1);
    EXPECT_EQ(s.rowLines[0].to, 2);
    EXPECT_EQ(s.rowLines[1].kind, 0);
}

TEST_F(PropertyDialogs, MatrixChangeIsOneStepAndKeepsTheCells) {
    load("\\B{}");
    ASSERT_TRUE(e->ETemplate(13, 0)); // two columns, one row
    e->EChar('7');
    e->m_ActionMgr->Clear();
    const std::string start = dut::content(*w);
    run(cmd_MatrixDialog, {[](LDialogBox& d) {
                               auto& m = dynamic_cast<CEqDlgMatrix&>(d);
                               EXPECT_EQ(m.Settings().rows, 1);
                               EXPECT_EQ(m.Settings().columns, 2);
                               d.FindPaneByID(1003)->SetDescriptor("3");
                               return MessageT(1003);
                           },
                           press(msg_OK)});
    ASSERT_EQ(undoCount(), 1u);
    const std::string after = dut::content(*w);
    EXPECT_NE(after.find("\\C(7)"), std::string::npos) << after;
    e->m_ActionMgr->Undo();
    EXPECT_NE(after, start);
    EXPECT_EQ(dut::content(*w), start);
    // Cancel changes nothing and records nothing.
    e->m_ActionMgr->Clear();
    const std::string before = dut::content(*w);
    run(cmd_MatrixDialog, {press(msg_Cancel)});
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_EQ(dut::content(*w), before);
}

TEST_F(PropertyDialogs, MatrixRebuiltUnchanged) {
    ScriptedAnswers script;
    StDialogHandler h(kMatrixDialogLayout, nullptr);
    auto& d = dynamic_cast<CEqDlgMatrix&>(*h.GetDialog());
    CEq* m = d.Make_Matrix(); // the 4 by 4 defaults
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMatrixInfo()->m_Rows, 4);
    EXPECT_EQ(m->GetMatrixInfo()->m_AlignH, 1u);
    d.Settings().rowLines[0] = {1, 1, 2, 3};
    d.Settings().columnLines[2] = {1, 0, 3, 0};
    d.Settings().alignH = 4;
    d.Settings().equalWidth = 1;
    CEq* m2 = d.Make_Matrix();
    ASSERT_NE(m2, nullptr);
    StDialogHandler h2(kMatrixDialogLayout, nullptr);
    auto& d2 = dynamic_cast<CEqDlgMatrix&>(*h2.GetDialog());
    d2.SetValues(m2);
    EXPECT_EQ(d2.Settings().alignH, 4u);
    EXPECT_EQ(d2.Settings().equalWidth, 1);
    EXPECT_EQ(d2.Settings().rowLines[0].kind, 1);
    EXPECT_EQ(d2.Settings().rowLines[0].from, 1);
    EXPECT_EQ(d2.Settings().rowLines[0].to, 2);
    EXPECT_EQ(d2.Settings().rowLines[0].style, 3);
    EXPECT_EQ(d2.Settings().columnLines[2].to, 3);
    // A node that is no matrix leaves the dialog as it was.
    d2.SetValues(nullptr);
    EXPECT_EQ(d2.Settings().alignH, 4u);
    eq_delete_all(m);
    eq_delete_all(m2);
}

// The dialog opened on a matrix and confirmed as it stands gives the matrix
// back as it was: its rules keep their shape (double, dashed ...) and colour.
TEST_F(PropertyDialogs, MatrixConfirmedUnchangedKeepsItsRules) {
    const char* const cases[] = {
        "\\B{\\T(47,2,2,0,1){\\HL(25,0,0,1)\\VL(24,0,0,1)\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}"
        "\\R(0,1){\\B{\\C(c)}\\B{\\C(d)}}}}",
        "\\B{\\T(47,2,2,0,1){\\HL(81,0,0,1,1)\\VL(22,0,1,1,1)\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}"
        "\\R(0,1){\\B{\\C(c)}\\B{\\C(d)}}}}",
        "\\B{\\T(47,2,2,0,1){\\HL(23,0,0,1)\\VL(22,0,1,1)\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}"
        "\\R(0,1){\\B{\\C(c)}\\B{\\C(d)}}}}",
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        load(body);
        caretIn(first()->m_Child->m_Child);
        const std::string before = dut::content(*w);
        run(cmd_MatrixDialog, {press(msg_OK)});
        EXPECT_EQ(dut::content(*w), before);
    }
}

TEST_F(PropertyDialogs, MatrixLinesReachNoFurtherThanTheLastCell) {
    // Records as a loaded line may leave them (not cut to the counts): the
    // line ends at the last column or row crossed, never one past it.
    struct Case {
        std::int16_t from, to;
        std::int16_t wantFrom, wantTo;
    };
    const Case cases[] = {{0, 4, 0, 3}, {0, kMatrixMaxCount, 0, 3}, {3, 1, 1, 3}, {1, 2, 1, 2}, {0, 3, 0, 3}};
    for (const Case& c : cases) {
        ScriptedAnswers script;
        StDialogHandler h(kMatrixDialogLayout, nullptr);
        auto& d = dynamic_cast<CEqDlgMatrix&>(*h.GetDialog());
        d.Settings().rowLines[0] = {1, c.from, c.to, 0};
        CEq* m = d.Make_Matrix(); // 4 by 4
        ASSERT_NE(m, nullptr);
        const MATRIX_LINE& line = m->GetMatrixInfo()->m_RowLine[0];
        EXPECT_EQ(line.m_From, c.wantFrom) << c.from << ".." << c.to;
        EXPECT_EQ(line.m_To, c.wantTo) << c.from << ".." << c.to;
        eq_delete_all(m);
    }
}

// ---------------------------------------------------------------- fence shapes

TEST_F(PropertyDialogs, FenceShapesOfALeftFence) {
    load("\\B{\\T(1,3){\\B{\\C(x)}\\V(22)}}");
    caretIn(first()->m_Child);
    e->m_ActionMgr->Clear();
    const std::string before = dut::content(*w);
    run(cmd_FenceTypeDialog, {[](LDialogBox& d) {
            EXPECT_EQ(d.FindPaneByID(1000 + 11)->GetValue(), 1);
            EXPECT_EQ(d.FindPaneByID(1500 + kNoShapeItem)->GetValue(), 1);
            EXPECT_FALSE(d.FindPaneByID(1500)->IsEnabled());
            EXPECT_EQ(d.FindPaneByID(2011)->GetValue(), 0);
            EXPECT_EQ(d.FindPaneByID(2010)->GetValue(), 1);
            EXPECT_FALSE(d.FindPaneByID(2010)->IsEnabled());
            // Matching pairs: the right side comes back, a left bracket brings its partner.
            d.FindPaneByIDT<LStdCheckBox>(2011)->SetValue(1);
            EXPECT_TRUE(d.FindPaneByID(1500)->IsEnabled());
            d.FindPaneByIDT<LStdRadioButton>(1001)->SetValue(1);
            EXPECT_EQ(d.FindPaneByID(1515)->GetValue(), 1);
            return msg_OK;
        }});
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_NE(dut::content(*w), before);
    e->m_ActionMgr->Undo();
    EXPECT_EQ(dut::content(*w), before);
}

// The palettes' fence dialogs start from the fence around the caret, the
// fence right before the caret or the fence selected whole: the change box
// is on only inside a fence, so that a choice made beside a fence or over a
// selected one makes a new fence; the shapes shown are the fence's own.
// Format > Fence Shapes changes a fence selected whole.
TEST_F(PropertyDialogs, FenceDialogsStartFromTheFenceAroundBesideOrSelected) {
    enum Where { Inside, After, Selected };
    struct Case {
        const char* what;
        const char* body;
        Where where;
        bool vertical;
        PaneIDT shownOn; // the button of the fence's shape
        int changeBox;
    } cases[] = {
        {"[x], caret inside", "\\B{\\T(0,3){\\B{\\C(x)}\\V(5)\\V(6)}}", Inside, true, 1001, 1},
        {"[x], caret after it", "\\B{\\T(0,3){\\B{\\C(x)}\\V(5)\\V(6)}}", After, true, 1001, 0},
        {"[x] selected", "\\B{\\T(0,3){\\B{\\C(x)}\\V(5)\\V(6)}}", Selected, true, 1001, 0},
        {"over brace, caret inside", "\\B{\\T(46){\\B{\\C(x)}\\V(15)}}", Inside, false, 1020, 1},
        {"over brace, caret after it", "\\B{\\T(46){\\B{\\C(x)}\\V(15)}}", After, false, 1020, 0},
        {"over brace selected", "\\B{\\T(46){\\B{\\C(x)}\\V(15)}}", Selected, false, 1020, 0},
    };
    PaletteDialogService service;
    for (const Case& c : cases) {
        load(c.body);
        CEq* fence = first();
        if (c.where == Inside) {
            caretIn(fence->m_Child);
        } else {
            e->m_CurrentBox = fence->m_Parent;
            e->m_CurrentNode = fence;
            e->ed_after_move();
            if (c.where == Selected) {
                ASSERT_TRUE(e->ed_do_dbl_click()) << c.what;
            }
        }
        ScriptedAnswers script;
        script.PushDialogStep([&](LDialogBox& d) {
            EXPECT_EQ(d.FindPaneByID(2010)->GetValue(), c.changeBox) << c.what;
            EXPECT_TRUE(d.FindPaneByID(2010)->IsEnabled()) << c.what;
            EXPECT_EQ(d.FindPaneByID(c.shownOn)->GetValue(), 1) << c.what;
            return msg_Cancel;
        });
        if (c.vertical)
            service.fenceType(*e);
        else
            service.horizontalFence(*e);
        EXPECT_EQ(script.shortfall, 0) << c.what;
    }
    // Format > Fence Shapes with [x] selected: parentheses for it.
    load(cases[0].body);
    e->m_CurrentBox = first()->m_Parent;
    e->m_CurrentNode = first();
    e->ed_after_move();
    ASSERT_TRUE(e->ed_do_dbl_click());
    e->m_ActionMgr->Clear();
    EXPECT_TRUE(dut::enabled(*w, cmd_FenceTypeDialog));
    run(cmd_FenceTypeDialog, {[](LDialogBox& d) {
            EXPECT_EQ(d.FindPaneByID(2010)->GetValue(), 1);
            d.FindPaneByIDT<LStdRadioButton>(1000)->SetValue(1);
            d.FindPaneByIDT<LStdRadioButton>(1514)->SetValue(1);
            return msg_OK;
        }});
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_NE(dut::content(*w).find("\\V(3)\\V(4)"), std::string::npos) << dut::content(*w);
}

TEST_F(PropertyDialogs, FenceWithoutShapesIsRefused) {
    load("\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}");
    caretIn(first()->m_Child);
    e->m_ActionMgr->Clear();
    QtAlertService alerts; // alerts reach the script
    qn::AlertService* previous = qn::setAlertService(&alerts);
    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& d) {
        d.FindPaneByIDT<LStdRadioButton>(1000 + kNoShapeItem)->SetValue(1);
        d.FindPaneByIDT<LStdRadioButton>(1500 + kNoShapeItem)->SetValue(1);
        return msg_OK;
    });
    script.PushDialogMessage(msg_Cancel);
    w->ProcessCommand(cmd_FenceTypeDialog);
    qn::setAlertService(previous);
    EXPECT_EQ(script.alerts.size(), 1u);
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_EQ(CEqChangeHorizontalFence::Get_Index_from_FenceType(15), 20);
    EXPECT_EQ(CEqChangeHorizontalFence::Get_Index_from_FenceType(0), -1);
    EXPECT_EQ(CEqChangeFenceType::PartnerOf(1), 15);
}

// The previews follow the choice: each side's picture shows the chosen
// shape (its picture number and what it draws), matching pairs bring the
// partner's picture, and the horizontal dialog shows only the chosen side's
// picture and frame.
TEST_F(PropertyDialogs, FencePreviewsShowTheChoice) {
    struct Row {
        PaneIDT chosen;    // the button turned on (0: the dialog as it opens)
        int first, second; // pictures of panes 2000 and 2001
        int shownSide;     // horizontal dialog: 0 the over side (2000, 2002) shown, 1 the under side
    };
    struct Case {
        const char* body;
        std::vector<Row> rows;
    } cases[] = {
        // A pair of braces; matching pairs on.
        {"\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}",
         {{0, 3102, 3116, -1},
          {1001, 3101, 3115, -1},   // a left bracket brings the right bracket
          {1511, 3101, 3111, -1},   // a right choice leaves the left
          {1028, 3128, 3111, -1},   // no left shape: the letter alone, the right kept
          {1000, 3100, 3114, -1}}}, // parentheses again
        // An over brace.
        {"\\B{\\T(46){\\B{\\C(x)}\\V(15)}}",
         {{0, 3220, kBlankFencePicture, 0},
          {1502, kBlankFencePicture, 3202, 1},
          {1019, 3219, kBlankFencePicture, 0},
          {1535, kBlankFencePicture, 3235, 1}}},
        // A lower template with a label, under brace.
        {"\\B{\\T(4){\\B{\\C(x)}\\B{\\C(y)}\\V(16)}}", {{0, kBlankFencePicture, 3202, 1}}},
    };
    auto shape = [](LDialogBox& d, PaneIDT id) {
        std::int32_t s = -2;
        auto* p = dynamic_cast<CFencePreview*>(d.FindPaneByID(id));
        return p && p->GetShownShape(s) ? s : -2;
    };
    // What a preview shows (in one pixel format, as the pictures it is compared with).
    auto drawn = [](LDialogBox& d, PaneIDT id) {
        auto* label = qobject_cast<QLabel*>(d.FindPaneByID(id)->GetWidget());
        const QImage shown = label ? label->pixmap().toImage() : QImage();
        return shown.isNull() ? shown : shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        load(c.body);
        caretIn(first()->m_Child);
        run(cmd_FenceTypeDialog, {[&](LDialogBox& d) {
                for (const Row& r : c.rows) {
                    SCOPED_TRACE(r.chosen);
                    if (r.chosen) d.FindPaneByIDT<LStdRadioButton>(r.chosen)->SetValue(1);
                    auto* one = d.FindPaneByIDT<LPicture>(kFirstFencePicture);
                    auto* two = d.FindPaneByIDT<LPicture>(kSecondFencePicture);
                    EXPECT_EQ(one->GetPictureID(), r.first);
                    EXPECT_EQ(two->GetPictureID(), r.second);
                    if (r.shownSide < 0) {
                        // Each side draws its shape beside the letter.
                        const std::int32_t left = CEqChangeFenceType::ShapeOfItem(r.first - kVerticalFencePictures);
                        const std::int32_t right = CEqChangeFenceType::ShapeOfItem(r.second - kVerticalFencePictures);
                        EXPECT_EQ(shape(d, kFirstFencePicture), left);
                        EXPECT_EQ(shape(d, kSecondFencePicture), right);
                        EXPECT_EQ(drawn(d, kFirstFencePicture), VerticalFencePreview(left, false));
                        EXPECT_EQ(drawn(d, kSecondFencePicture), VerticalFencePreview(right, true));
                        continue;
                    }
                    const bool over = r.shownSide == 0;
                    const PaneIDT shown = over ? kFirstFencePicture : kSecondFencePicture;
                    const int item = (over ? r.first : r.second) - kHorizontalFencePictures;
                    EXPECT_EQ(shape(d, shown), CEqChangeHorizontalFence::ShapeOfItem(item));
                    EXPECT_EQ(drawn(d, shown),
                              HorizontalFencePreview(CEqChangeHorizontalFence::ShapeOfItem(item), over));
                    EXPECT_TRUE(drawn(d, over ? kSecondFencePicture : kFirstFencePicture).isNull());
                    EXPECT_EQ(one->GetWidget()->isHidden(), !over);
                    EXPECT_EQ(two->GetWidget()->isHidden(), over);
                    EXPECT_EQ(d.FindPaneByID(kOverFenceFrame)->GetWidget()->isHidden(), !over);
                    EXPECT_EQ(d.FindPaneByID(kUnderFenceFrame)->GetWidget()->isHidden(), over);
                }
                return msg_Cancel;
            }});
    }
    // Every shape's preview is a picture of its own, on either side.
    for (int k = 0; k < kNoShapeItem; ++k) {
        EXPECT_FALSE(VerticalFencePreview(CEqChangeFenceType::ShapeOfItem(k), false).isNull()) << k;
        EXPECT_NE(VerticalFencePreview(CEqChangeFenceType::ShapeOfItem(k), false),
                  VerticalFencePreview(CEqChangeFenceType::ShapeOfItem(k), true))
            << k;
    }
}

// The picture a grid button shows.
QImage buttonPicture(LDialogBox& d, PaneIDT id) {
    auto* b = qobject_cast<QAbstractButton*>(d.FindPaneByID(id)->GetWidget());
    if (!b || b->icon().isNull()) return {};
    return b->icon().pixmap(b->iconSize()).toImage();
}

TEST_F(PropertyDialogs, FenceButtonsShowDrawnShapes) {
    struct Layout {
        ResIDT layout;
        int items;
    };
    for (const Layout l :
         {Layout{kFenceTypeLayout, kFenceTypeItems}, Layout{kHorizontalFenceLayout, kHorizontalFenceItems}}) {
        StDialogHandler h(l.layout, nullptr);
        ASSERT_NE(h.GetDialog(), nullptr) << l.layout;
        std::vector<QImage> seen;
        for (int k = 0; k < l.items; ++k)
            for (PaneIDT first : {PaneIDT(1000), PaneIDT(1500)}) {
                const QImage picture = buttonPicture(*h.GetDialog(), first + k);
                ASSERT_FALSE(picture.isNull()) << l.layout << " " << first + k;
                if (first == 1000) seen.push_back(picture);
            }
        // Each shape has a picture of its own.
        for (std::size_t i = 0; i < seen.size(); ++i)
            for (std::size_t j = i + 1; j < seen.size(); ++j)
                EXPECT_NE(seen[i], seen[j]) << l.layout << ": items " << i << " and " << j;
    }
    // Over and under pictures of one shape differ in where the letter stands.
    EXPECT_NE(HorizontalFencePicture(16, true), HorizontalFencePicture(16, false));
}

// The application's alert on a damaged equation text.
constexpr short kDamagedTextStrings = 201, kDamagedTextItem = 30, kCautionAlert = 129;

// Every dialog that shows pictures of equations, opened through its command
// with the pictures drawn afresh (as after a change of the installed fonts):
// no alert comes while they are drawn, and the dialog shows them.
TEST_F(PropertyDialogs, PicturesOfTheDialogsDrawWithoutAnAlert) {
    struct Case {
        const char* body;
        int inside; // the caret goes into the first slot of that node of the root box
        CommandT command;
        ResIDT layout;
        PaneIDT picture; // a button that shows a picture, or 0
    } cases[] = {
        {"\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}", 0, cmd_FenceTypeDialog, kFenceTypeLayout, 1000},
        {"\\B{\\T(46){\\B{\\C(x)}\\V(15)}}", 0, cmd_FenceTypeDialog, kHorizontalFenceLayout, 1500},
        {"\\B{\\T(3){\\B{\\C(x)}\\B{\\C(y)}\\V(15)}}", 0, cmd_FenceTypeDialog, kHorizontalFenceLayout, 1035},
        {"\\B{\\T(47,2,2,0,0){\\R(0,0){\\B{\\C(a)}\\B{}}\\R(0,0){\\B{}\\B{}}}}", 0, cmd_MatrixDialog,
         kMatrixDialogLayout, 0},
    };
    auto& hooks = qn_model::hooks();
    const auto fontsGeneration = hooks.fontsGeneration;
    const auto malformedTextAlert = hooks.malformedTextAlert;
    // The reader's alert on a damaged text, as the application shows it.
    int damaged = 0;
    hooks.malformedTextAlert = [&damaged] {
        ++damaged;
        CautionAlertToUser(kDamagedTextStrings, kDamagedTextItem, kCautionAlert);
    };
    std::uint64_t change = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        load(c.body);
        CEq* node = first();
        for (int i = 0; i < c.inside; ++i) node = node->m_Next;
        CEq* slot = node->m_Child;
        if (slot && slot->m_Type == EQ_ROWBOX) slot = slot->m_Child;
        caretIn(slot);
        damaged = 0; // the test's own text is not the dialog's
        // A font change: every picture kept so far is drawn again.
        ++change;
        hooks.fontsGeneration = [fontsGeneration, change] {
            return (fontsGeneration ? fontsGeneration() : 0) ^ (change << 56);
        };
        QtAlertService alerts; // alerts reach the script
        qn::AlertService* previous = qn::setAlertService(&alerts);
        ScriptedAnswers script;
        bool shown = false;
        script.PushDialogStep([&](LDialogBox& d) {
            shown = d.GetPaneID() == c.layout;
            if (c.picture) {
                EXPECT_FALSE(buttonPicture(d, c.picture).isNull());
            }
            return msg_Cancel;
        });
        w->ProcessCommand(c.command);
        qntest::ProcessEvents();
        qn::setAlertService(previous);
        EXPECT_TRUE(shown);
        EXPECT_EQ(script.shortfall, 0);
        EXPECT_TRUE(script.alerts.empty())
            << script.alerts.size()
            << " alerts, the first: " << (script.alerts.empty() ? "" : script.alerts.front().params[0]);
        EXPECT_EQ(damaged, 0);
    }
    hooks.fontsGeneration = fontsGeneration;
    hooks.malformedTextAlert = malformedTextAlert;
}

// A step that presses the height button; the nested height dialog takes the next step.
Step pressHeight(MessageT then) {
    return [then](LDialogBox& d) {
        d.FindPaneByIDT<LStdButton>(kFenceStepButton)->SimulateHotSpotClick();
        return then;
    };
}

TEST_F(PropertyDialogs, FenceHeightButtonChoosesTheStep) {
    struct Case {
        const char* body;
        ResIDT nested;
    };
    for (const Case c : {Case{"\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}", kFenceHeightLayout},
                         Case{"\\B{\\T(46){\\B{\\C(x)}\\V(15)}}", kHorizontalFenceHeightLayout}}) {
        load(c.body);
        CEq* fence = first();
        caretIn(fence->m_Child);
        e->m_ActionMgr->Clear();
        std::string title;
        // Cancel in the height dialog keeps the step.
        run(cmd_FenceTypeDialog, {pressHeight(msg_Cancel), press(msg_Cancel)});
        EXPECT_EQ(fence->m_TempParam, 0) << c.body;
        EXPECT_EQ(undoCount(), 0u);
        // OK there takes the level; OK in the fence dialog gives it to the fence.
        run(cmd_FenceTypeDialog, {[&](LDialogBox& d) {
                                      d.FindPaneByIDT<LStdButton>(kFenceStepButton)->SimulateHotSpotClick();
                                      title = d.FindPaneByID(kFenceStepButton)->GetDescriptor();
                                      return msg_OK;
                                  },
                                  [&](LDialogBox& d) {
                                      EXPECT_EQ(d.GetPaneID(), c.nested) << c.body;
                                      if (LPane* apply = d.FindPaneByID(5000)) {
                                          EXPECT_FALSE(apply->IsEnabled());
                                      }
                                      d.FindPaneByIDT<LStdPopupMenu>(1001)->SetValue(kFenceLevelZeroItem - 2);
                                      return msg_OK;
                                  }});
        EXPECT_EQ(title, "Height… (+2)") << c.body;
        EXPECT_EQ(fence->m_TempParam, 2) << c.body;
        ASSERT_GE(undoCount(), 1u);
        // The dialog opened again shows the step in the button's title, once.
        run(cmd_FenceTypeDialog, {[&](LDialogBox& d) {
                title = d.FindPaneByID(kFenceStepButton)->GetDescriptor();
                return msg_Cancel;
            }});
        EXPECT_EQ(title, "Height… (+2)") << c.body;
    }
}

// A mouse event of the left button on the preview's widget, in its coordinates.
void mouseOn(QWidget* w, QEvent::Type type, int h, int v) {
    const QPointF at(h, v);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(PropertyDialogs, MatrixPreviewDragStretchesALine) {
    StDialogHandler h(kMatrixDialogLayout, nullptr);
    auto* d = dynamic_cast<CEqDlgMatrix*>(h.GetDialog());
    ASSERT_NE(d, nullptr);
    d->Set_Row_Column(4, 4);
    auto* preview = d->FindPaneByIDT<CEqPictureMatrix>(qn_fourcc("EDPM"));
    ASSERT_NE(preview, nullptr);
    QWidget* w = preview->GetWidget();
    MatrixSettings& s = d->Settings();
    const auto columnMiddle = [&](int c) { return s.gridLeft + c * (s.cellWidth + s.columnGap) + s.cellWidth / 2; };
    const auto rowMiddle = [&](int r) { return s.gridTop + r * (s.cellHeight + s.rowGap) + s.cellHeight / 2; };
    const int gapY = (s.rowLines[1].top + s.rowLines[1].bottom) / 2;

    // Pressed in the gap below row 1 over column 2, dragged to the last column: columns 2 to 3.
    mouseOn(w, QEvent::MouseButtonPress, columnMiddle(2), gapY);
    EXPECT_EQ(s.rowLines[1].kind, 1);
    EXPECT_EQ(s.rowLines[1].to, 2);
    mouseOn(w, QEvent::MouseMove, columnMiddle(3), gapY + 30);
    EXPECT_EQ(s.rowLines[1].to, 3);
    // Back over column 0, then released over column 3.
    mouseOn(w, QEvent::MouseMove, columnMiddle(0), gapY);
    EXPECT_EQ(s.rowLines[1].to, 0);
    mouseOn(w, QEvent::MouseMove, columnMiddle(3), gapY);
    mouseOn(w, QEvent::MouseButtonRelease, columnMiddle(3), gapY);
    EXPECT_EQ(s.rowLines[1].from, 2);
    EXPECT_EQ(s.rowLines[1].to, 3);
    // After the release the mouse no longer moves the line.
    mouseOn(w, QEvent::MouseMove, columnMiddle(0), gapY);
    EXPECT_EQ(s.rowLines[1].to, 3);

    // A column line dragged from row 0 down to row 2: rows 0 to 2; the built matrix keeps the range.
    const int gapX = (s.columnLines[0].left + s.columnLines[0].right) / 2;
    mouseOn(w, QEvent::MouseButtonPress, gapX, rowMiddle(0));
    mouseOn(w, QEvent::MouseMove, gapX + 40, rowMiddle(2));
    mouseOn(w, QEvent::MouseButtonRelease, gapX + 40, rowMiddle(2));
    EXPECT_EQ(s.columnLines[0].kind, 1);
    EXPECT_EQ(s.columnLines[0].from, 0);
    EXPECT_EQ(s.columnLines[0].to, 2);

    // A press that removes a line starts no drag.
    mouseOn(w, QEvent::MouseButtonPress, columnMiddle(2), gapY);
    EXPECT_EQ(s.rowLines[1].kind, 0);
    mouseOn(w, QEvent::MouseMove, columnMiddle(3), gapY);
    mouseOn(w, QEvent::MouseButtonRelease, columnMiddle(3), gapY);
    EXPECT_EQ(s.rowLines[1].kind, 0);
    EXPECT_EQ(s.rowLines[1].to, 0);

    // Under the mouse, outside the grid: the first and last cells.
    EXPECT_EQ(s.ColumnUnder(0, true), 0);
    EXPECT_EQ(s.ColumnUnder(249, true), 3);
    EXPECT_EQ(s.RowUnder(0, false), 0);
    EXPECT_EQ(s.RowUnder(249, false), 3);
}

} // namespace
