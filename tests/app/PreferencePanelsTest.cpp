// The preferences dialog's document panels (spacing, gap rules, styles,
// sizes, arrows and kinds of space): OK, Apply, Cancel, Factory, Set as
// default and Use defaults as tables of (panel, field, value) -> stored setting.
#include "tests/QtTestApp.h"

#include "actions/CActionMgr.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPreferenceDialog.h"
#include "app/PrefPanels.h"
#include "layout/LayoutMetrics.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LView.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "tests/app/PrefDialogFixture.h"
#include "tests/app/TestDocument.h"
#include "tests/TextFits.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <functional>
#include <regex>

namespace fs = std::filesystem;
using qntest::TestDocument;

namespace {

// One edit: a control of a panel set to a value (or a text), and what the
// document (or the application) holds for it after OK.
struct Edit {
    const char* panel;
    PaneIDT pane;
    std::int32_t value; // for controls
    const char* text;   // for fields (null: a control)
    std::function<bool(const EqStyleSettings&)> stored;
};

bool unitIs(const HUnit& u, char unit, float value) { return u.unit() == unit && std::fabs(u.value() - value) < 1e-3f; }

const std::vector<Edit>& Edits() {
    static const std::vector<Edit> edits = {
        {"spacing", 2000, kUnitPoint, nullptr,
         [](const EqStyleSettings& s) { return s.spacing[0].unit() == kUnitPoint; }},
        {"spacing", 1000, 0, "7", [](const EqStyleSettings& s) { return unitIs(s.spacing[0], kUnitPoint, 7); }},
        {"spacing", 1011, 0, "12.5",
         [](const EqStyleSettings& s) { return std::fabs(s.spacing[5].value() - 12.5f) < 1e-3f; }},
        {"spacing", kPaneFractionBarGap, 0, nullptr,
         [](const EqStyleSettings& s) { return s.spacing[kEntryFractionBarGap].value() == 0.0f; }},
        {"spacing", kPaneTabStops, 1, nullptr,
         [](const EqStyleSettings& s) { return s.spacing[kEntryTabStops].value() == 1.0f; }},
        {"gap rules", kPaneGapRow, 2, nullptr, nullptr},
        {"gap rules", kPaneGapColumn, 3, nullptr, nullptr},
        {"gap rules", kPaneGapKind, 4, nullptr, [](const EqStyleSettings& s) { return s.gaps[1][2] == 7; }},
        {"gap rules", kPaneGapExtra1, 10, nullptr, [](const EqStyleSettings& s) { return s.gaps[11][0] == 28; }},
        {"gap rules", kPaneGapBit3, 1, nullptr, [](const EqStyleSettings& s) { return (s.gaps[11][10] & 8) != 0; }},
        {"styles", kPaneFirstStyleBold, 1, nullptr,
         [](const EqStyleSettings& s) { return (s.styles[0].m_Face & 1) != 0; }},
        {"styles", kPaneFirstStyleItalic + 2, 1, nullptr,
         [](const EqStyleSettings& s) { return (s.styles[2].m_Face & 2) != 0; }},
        {"styles", kPaneCapitalWords, 1, nullptr, [](const EqStyleSettings& s) { return s.noUCVarForWord == 1; }},
        {"sizes", 4006, 0, "40", [](const EqStyleSettings& s) { return unitIs(s.sizes[1], kUnitPercent, 40); }},
        {"sizes", 4005, 0, "13", [](const EqStyleSettings& s) { return unitIs(s.sizes[0], kUnitPoint, 13); }},
        {"arrows", kPaneSumShape, 2, nullptr, [](const EqStyleSettings& s) { return s.sumIdx == 2; }},
        {"arrows", kPaneIntegralShape, 5, nullptr, [](const EqStyleSettings& s) { return s.intIdx == 5; }},
        {"arrows", kPaneVectorAccent, 0, nullptr, [](const EqStyleSettings& s) { return s.useGlyphVector == 0; }},
        {"kinds of space", kPaneSpaceKind, 4, nullptr,
         [](const EqStyleSettings&) { return CEqPref::sKindOfSpace == 7; }},
        {"kinds of space", kPaneSpaceKindShift, 21, nullptr,
         [](const EqStyleSettings&) { return CEqPref::sKindOfSpace_Shift == 0; }},
    };
    return edits;
}

void Perform(LDialogBox& d, const Edit& e) {
    if (e.text)
        d.FindPaneByIDT<LEditText>(e.pane)->SetDescriptor(e.text);
    else
        d.FindPaneByIDT<LControl>(e.pane)->SetValue(e.value);
}

class PrefPanels : public qntest::PrefDialogFixture {
protected:
    PrefPanels() : PrefDialogFixture("qn-prefpanels") {}
    // Runs the dialog: each step acts on it and returns the message that ends the step.
    void Run(std::vector<ScriptedAnswers::DialogStep> steps) {
        ScriptedAnswers script;
        for (auto& s : steps) script.PushDialogStep(std::move(s));
        app->ProcessCommand(cmd_Preferences);
        EXPECT_EQ(script.shortfall, 0);
    }
    // Presses a button of the dialog, as the user would.
    static MessageT Press(LDialogBox& d, MessageT button) {
        if (button != msg_Nothing) d.FindPaneByIDT<LControl>(PaneIDT(button))->SimulateHotSpotClick();
        return msg_Nothing;
    }
    static MessageT EditAll(LDialogBox& d, MessageT end) {
        for (const Edit& e : Edits()) Perform(d, e);
        return Press(d, end);
    }
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope{&fake};
};

TEST_F(PrefPanels, OkStoresEveryFieldAsOneUndoableStep) {
    Run({[](LDialogBox& d) { return EditAll(d, msg_OK); }});
    const EqStyleSettings s = doc->Settings();
    for (const Edit& e : Edits())
        if (e.stored) {
            EXPECT_TRUE(e.stored(s)) << e.panel << " " << e.pane;
        }
    EXPECT_EQ(doc->Mgr().GetUndoCount(), 1u);
    ASSERT_TRUE(doc->Mgr().Undo());
    EXPECT_TRUE(SameStyleSettings(doc->Settings(), opening));
}

TEST_F(PrefPanels, OkWithoutChangesRecordsNothing) {
    Run({[](LDialogBox& d) { return Press(d, msg_OK); }});
    EXPECT_EQ(doc->Mgr().GetUndoCount(), 0u);
    EXPECT_TRUE(SameStyleSettings(doc->Settings(), opening));
}

TEST_F(PrefPanels, ApplyThenCancelPutsTheOpeningBack) {
    Run({[](LDialogBox& d) { return EditAll(d, msg_Apply); },
         [&](LDialogBox& d) {
             // Apply reached the document and the dialog stayed open.
             for (const Edit& e : Edits())
                 if (e.stored) {
                     EXPECT_TRUE(e.stored(doc->Settings())) << e.panel << " " << e.pane;
                 }
             return Press(d, msg_Cancel);
         }});
    EXPECT_TRUE(SameStyleSettings(doc->Settings(), opening));
    EXPECT_EQ(doc->Mgr().GetUndoCount(), 2u); // apply and restore
    EXPECT_EQ(CEqPref::sKindOfSpace, 5);      // application settings back too
    EXPECT_EQ(CEqPref::sKindOfSpace_Shift, 6);
}

TEST_F(PrefPanels, CancelChangesNothing) {
    Run({[](LDialogBox& d) { return EditAll(d, msg_Cancel); }});
    EXPECT_TRUE(SameStyleSettings(doc->Settings(), opening));
    EXPECT_EQ(doc->Mgr().GetUndoCount(), 0u);
    EXPECT_EQ(CEqPref::sKindOfSpace, 5);
}

TEST_F(PrefPanels, FactoryThenOkGivesTheFactorySettings) {
    EqStyleSettings odd = opening;
    odd.spacing[0] = HUnit(kUnitPoint, 33);
    odd.sizes[2] = HUnit(kUnitPercent, 61);
    odd.sumIdx = 1;
    odd.leftArrow.m_Height += 4;
    odd.PutInto(*doc->ed);
    CEqPref::sKindOfSpace = 9;
    Run({[](LDialogBox& d) {
        Press(d, msg_FactorySetting);
        return Press(d, msg_OK);
    }});
    EXPECT_TRUE(SameStyleSettings(doc->Settings(), EqStyleSettings::FromFactory()));
    EXPECT_EQ(CEqPref::sKindOfSpace, 5);
}

TEST_F(PrefPanels, SetAsDefaultChangesTheDefaultsThroughAnUndoableStep) {
    Run({[](LDialogBox& d) {
             EditAll(d, msg_Nothing);
             d.FindPaneByIDT<LControl>(msg_SetAsDefault)->SimulateHotSpotClick();
             return msg_Nothing;
         },
         [&](LDialogBox& d) {
             EXPECT_EQ(doc->Mgr().GetUndoCount(), 1u); // the document took them as one step
             return Press(d, msg_Cancel);
         }});
    const EqStyleSettings defaults = EqStyleSettings::FromDefaults();
    for (const Edit& e : Edits())
        if (e.stored && std::string(e.panel) != "kinds of space") {
            EXPECT_TRUE(e.stored(defaults)) << e.pane;
        }
    // Cancel gives the document back its settings but keeps the defaults.
    EXPECT_TRUE(SameStyleSettings(doc->Settings(), opening));
}

TEST_F(PrefPanels, UseDefaultsLoadsTheDefaultsForNewDocuments) {
    EqStyleSettings d = EqStyleSettings::FromFactory();
    d.spacing[4] = HUnit(kUnitPoint, 2.5f);
    d.sizes[1] = HUnit(kUnitPercent, 55);
    d.intIdx = 6;
    d.rightArrow.m_Width += 3;
    d.MakeDefaults();
    Run({[](LDialogBox& dlg) {
        dlg.FindPaneByIDT<LControl>(msg_UseDefault)->SimulateHotSpotClick();
        return Press(dlg, msg_OK);
    }});
    EXPECT_TRUE(SameStyleSettings(doc->Settings(), EqStyleSettings::FromDefaults()));
}

TEST_F(PrefPanels, UnitChangesKeepTheLengthAtEveryLevel) {
    Run({[](LDialogBox& d) {
        auto field = [&](PaneIDT id) { return d.FindPaneByIDT<LEditText>(id); };
        // Spacing: 3 pt in per cent of a 12 pt full size.
        d.FindPaneByIDT<LControl>(1000 + kUnitPopupOffset)->SetValue(kUnitPoint);
        field(1000)->SetDescriptor("3");
        d.FindPaneByIDT<LControl>(1000 + kUnitPopupOffset)->SetValue(kUnitPercent);
        EXPECT_EQ(field(1000)->GetDescriptor(), "25");
        // Level 1 at 50 % becomes 6 pt, and back.
        field(4006)->SetDescriptor("50");
        d.FindPaneByIDT<LControl>(4001)->SetValue(kUnitPoint);
        EXPECT_EQ(field(4006)->GetDescriptor(), "6");
        d.FindPaneByIDT<LControl>(4001)->SetValue(kUnitPercent);
        EXPECT_EQ(field(4006)->GetDescriptor(), "50");
        // Level 10 converts its number like the others.
        field(4022)->SetDescriptor("50");
        d.FindPaneByIDT<LControl>(4021)->SetValue(kUnitPercent);
        d.FindPaneByIDT<LControl>(4021)->SetValue(kUnitPoint);
        EXPECT_EQ(field(4022)->GetDescriptor(), "6");
        // The full size refuses per cent and keeps its unit; picas read "1p0".
        d.FindPaneByIDT<LControl>(4000)->SetValue(kUnitPercent);
        EXPECT_EQ(d.FindPaneByIDT<LControl>(4000)->GetValue(), kUnitPoint);
        d.FindPaneByIDT<LControl>(4000)->SetValue(kUnitPica);
        EXPECT_EQ(field(4005)->GetDescriptor(), "1p0");
        return Press(d, msg_OK);
    }});
    EXPECT_EQ(CEqPref::sPreferredFontSizeUnit, kUnitPica);
    const EqStyleSettings s = doc->Settings();
    EXPECT_TRUE(unitIs(s.sizes[0], kUnitPica, 1));
    EXPECT_TRUE(unitIs(s.sizes[10], kUnitPoint, 6));
    EXPECT_TRUE(unitIs(s.spacing[0], kUnitPercent, 25));
}

TEST_F(PrefPanels, GapRowsBeyondTheTableAndMissingFontsChangeNothing) {
    EqStyleSettings odd = opening;
    pstr_set(odd.styles[1].m_FontName, "No Such Font QN");
    odd.PutInto(*doc->ed);
    Run({[](LDialogBox& d) {
        // The row item past the cells would address the switches after them.
        d.FindPaneByIDT<LControl>(kPaneGapRow)->SetValue(12);
        d.FindPaneByIDT<LControl>(kPaneGapKind)->SetValue(3);
        // A cleared field takes the factory value.
        d.FindPaneByIDT<LEditText>(1170)->SetDescriptor("");
        return Press(d, msg_OK);
    }});
    const EqStyleSettings s = doc->Settings();
    EXPECT_EQ(std::memcmp(s.gaps, odd.gaps, sizeof s.gaps), 0);
    EXPECT_EQ(pstr_get(s.styles[1].m_FontName), "No Such Font QN");
    EXPECT_TRUE(
        unitIs(s.spacing[87], CEqn::m_FactoryEqDefineSpaceTbl[87].unit(), CEqn::m_FactoryEqDefineSpaceTbl[87].value()));
}

// Every row, level and switch of the panels is named for what it sets, the
// kinds of space sit with the general options beside the compact QNF box,
// and a style's font that is not installed is named in its row, with the
// font that stands in for it when one does.
TEST_F(PrefPanels, RowsAndSwitchesAreNamedAndAMissingFontIsNamed) {
    EqStyleSettings odd = opening;
    pstr_set(odd.styles[1].m_FontName, "No Such Font QN");
    // A name a stand-in serves says which font draws it.
    pstr_set(odd.styles[2].m_FontName, "Times New Roman");
    const std::string standIn = qn::fonts::FontCatalogue::instance().aliasTarget("Times New Roman");
    ASSERT_FALSE(standIn.empty()) << "no stand-in serves Times New Roman here";
    odd.PutInto(*doc->ed);
    Run({[&standIn](LDialogBox& d) {
        std::vector<std::string> texts;
        std::function<void(LPane*)> walk = [&](LPane* p) {
            texts.push_back(p->GetDescriptor());
            if (auto* v = dynamic_cast<LView*>(p))
                for (LPane* sub : v->GetSubPanes()) walk(sub);
        };
        walk(&d);
        const std::regex placeholder("(Style|Level|Size switch|Gap switch|Space) [0-9]+:?");
        for (const std::string& t : texts) EXPECT_FALSE(std::regex_match(t, placeholder)) << t;
        for (const char* name : {"Function:", "Upper Greek:", "Operator:", "User 3:", "Integral:",
                                 "Automatic spacing at:", "Subscript size", "No space between a digit and a comma",
                                 "Write QNF in its compact form"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
        auto* font = d.FindPaneByIDT<LStdPopupMenu>(kPaneFirstStyleFont + 1);
        EXPECT_EQ(font->GetItemText(font->GetValue()), "No Such Font QN (not installed)");
        auto* served = d.FindPaneByIDT<LStdPopupMenu>(kPaneFirstStyleFont + 2);
        EXPECT_EQ(served->GetItemText(served->GetValue()), "Times New Roman (drawn with " + standIn + ")");
        // The gap rules' switches that nothing reads are kept (their bits go back as they were
        // read) but not shown.
        for (PaneIDT id : {kPaneGapBit1, kPaneSizeBit0}) {
            LPane* unused = d.FindPaneByID(id);
            EXPECT_TRUE(unused && unused->GetWidget()->isHidden()) << id;
        }
        for (PaneIDT id : {kPaneSpaceKind, kPaneSpaceKindShift, kPaneSpaceKindCtrl, kPaneCompactQnf})
            EXPECT_EQ(d.FindPaneByID(id)->GetSuperView(), d.FindPaneByID(kPaneAutoRecovery)->GetSuperView()) << id;
        return Press(d, msg_OK);
    }});
    EXPECT_EQ(pstr_get(doc->Settings().styles[1].m_FontName), "No Such Font QN");
}

// Every label, check box, button and pop-up menu of every panel shows its
// whole text, also the style rows naming a font that is not installed and
// one a stand-in serves.
TEST_F(PrefPanels, EveryTextOfEveryPanelShowsWhole) {
    EqStyleSettings odd = opening;
    pstr_set(odd.styles[1].m_FontName, "No Such Font QN");
    pstr_set(odd.styles[2].m_FontName, "Times New Roman");
    odd.PutInto(*doc->ed);
    Run({[](LDialogBox& d) {
        for (const std::string& cut : qntest::WindowCutTexts(d)) ADD_FAILURE() << cut;
        return Press(d, msg_Cancel);
    }});
}

TEST_F(PrefPanels, ArrowButtonsStopAtTheirLimits) {
    EqStyleSettings odd = opening;
    odd.leftArrow.m_Ratio = 1;
    odd.rightArrow.m_Ratio = 1;
    odd.PutInto(*doc->ed);
    InstallQtAlertService();
    Run({[](LDialogBox& d) {
        d.FindPaneByIDT<LControl>(kPaneFirstArrowButton + 8)->SimulateHotSpotClick(); // divisor 1: refused
        EXPECT_EQ(d.FindPaneByID(kPaneArrowDivisor)->GetDescriptor(), "1/1");
        d.FindPaneByIDT<LControl>(kPaneFirstArrowButton + 9)->SimulateHotSpotClick();
        d.FindPaneByIDT<LControl>(kPaneFirstArrowButton + 3)->SimulateHotSpotClick(); // barb right
        return Press(d, msg_OK);
    }});
    const EqStyleSettings s = doc->Settings();
    EXPECT_EQ(s.leftArrow.m_Ratio, 2);
    EXPECT_EQ(s.rightArrow.m_Ratio, 2);
    EXPECT_EQ(std::min(s.rightArrowTbl[0].x, s.rightArrowTbl[1].x), 0);
}

TEST(SpaceKindMenu, ItemsAndKinds) {
    EXPECT_EQ(GetSpaceKindFromMenuIndex(4), 7);
    EXPECT_EQ(GetSpaceKindFromMenuIndex(2), kSpaceCharacterKind); // a separator
    EXPECT_EQ(GetSpaceKindFromMenuIndex(99), kSpaceCharacterKind);
    EXPECT_EQ(GetMenuIndexFromSpaceKind(27), 1);
    for (short item = 1; item <= kSpaceKindMenuItems; ++item)
        if (!IsSpaceKindSeparator(item)) {
            EXPECT_EQ(GetMenuIndexFromSpaceKind(GetSpaceKindFromMenuIndex(item)), item);
        }
    EXPECT_EQ(UnitFieldText(1.5f, kUnitPica), "1p6");
    float v = 0;
    ASSERT_TRUE(ParseUnitField("1p6", kUnitPica, v));
    EXPECT_FLOAT_EQ(v, 1.5f);
    EXPECT_FALSE(ParseUnitField("  ", kUnitPoint, v));
}

} // namespace
