// Style sets: saved, read back, applied and undone as one step; the
// style-set dialog answered by a script.
#include "tests/QtTestApp.h"

#include "actions/CActionMgr.h"
#include "app/CStyleSet.h"
#include "app/CStyleSetDlg.h"
#include "app/CStyleSetManager.h"
#include "app/StyleSetTarget.h"
#include "app/StyleSetText.h"
#include "app/UserDataFolder.h"
#include "layout/LayoutMetrics.h"
#include "model/ModelHooks.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LListBox.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/URegistrar.h"
#include "tests/app/TestDocument.h"
#include "ui/PaneClasses.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

using qntest::TestDocument;

// Settings unlike the factory's in every part a style set carries.
EqStyleSettings Unusual() {
    EqStyleSettings s = EqStyleSettings::FromFactory();
    s.sizes[0] = HUnit(2, 14.5f);
    s.spacing[3] = HUnit(1, 37.0f);
    s.styles[20].m_Face = 2;
    s.gaps[1][2] = 3;
    pstr_set(s.fonts[4], "Courier");
    s.sumIdx = 1;
    s.intIdx = 4;
    s.noUCVarForWord = 1;
    s.leftArrow.m_Width += 7;
    s.rightArrowTbl[1].y += 11;
    return s;
}

class StyleSets : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        URegistrar::RegisterClasses(PaneClasses());
        InstallQtAlertService();
        CEqn::ResetDefaultsToFactory();
        dir = fs::temp_directory_path() / ("qn-stylesets-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        savedUserData = g_qnUserDataPath;
        g_qnUserDataPath = dir;
    }
    void TearDown() override {
        g_qnUserDataPath = savedUserData;
        CEqn::ResetDefaultsToFactory();
        fs::remove_all(dir);
    }
    // Saves `settings` as the style set `name` through a document that has them.
    void SaveAs(const EqStyleSettings& settings, const std::string& name) {
        TestDocument d;
        settings.PutInto(*d.ed);
        ASSERT_TRUE(CStyleSet(&d, nullptr).saveStyleSetOfDocument(name)) << name;
    }
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope{&fake};
    fs::path dir, savedUserData;
};

TEST_F(StyleSets, SavedReadBackAppliedAndUndoneAsOneStep) {
    const std::string name = "Größe: 50% a\\b";
    SaveAs(Unusual(), name);
    CStyleSetManager m;
    ASSERT_TRUE(m.Initialize());
    ASSERT_EQ(m.getCount(), 1);
    StyleSetEntry e;
    ASSERT_TRUE(m.getStyleSetInfoAt(0, e));
    EXPECT_EQ(e.name, name); // the display name comes back from inside the file
    EXPECT_EQ(e.file.filename().string(), "Größe%3A 50%25 a%5Cb.qns");

    TestDocument d;
    const EqStyleSettings before = d.Settings();
    EXPECT_FALSE(m.setStyleSetWithName("größe: 50% a\\b")); // names are case-sensitive here
    ASSERT_TRUE(m.setStyleSetWithName(name));
    EXPECT_TRUE(SameStyleSettings(d.Settings(), Unusual()));
    EXPECT_EQ(d.Mgr().GetUndoCount(), 1u); // fonts, signs and arrows in the same step
    EXPECT_EQ(d.changes, 1);
    // Applying it again changes nothing and adds no step.
    EXPECT_FALSE(m.setStyleSetWithName(name));
    EXPECT_EQ(d.Mgr().GetUndoCount(), 1u);

    ASSERT_TRUE(d.Mgr().Undo());
    EXPECT_TRUE(SameStyleSettings(d.Settings(), before));
    EXPECT_EQ(pstr_get(d.ed->m_EqFontTbl[4]), pstr_get(before.fonts[4]));
    EXPECT_EQ(d.ed->m_LeftArrowGlyph.m_Points, d.ed->m_LeftArrowGlyphTbl);
    ASSERT_TRUE(d.Mgr().Redo());
    EXPECT_TRUE(SameStyleSettings(d.Settings(), Unusual()));

    // Factory and default settings go through the same kind of step.
    ASSERT_TRUE(m.setFactoryStyleSet());
    EXPECT_TRUE(SameStyleSettings(d.Settings(), EqStyleSettings::FromFactory()));
    EXPECT_EQ(d.Mgr().GetUndoCount(), 2u);
}

// Style-set files are read whenever the pop-up is marked (each window made or
// brought to the front): a damaged one is read quietly, never with the
// damaged-equation alert, which would name no file and come back each time.
TEST_F(StyleSets, ADamagedStyleSetTextIsReadWithoutAnAlert) {
    auto& hooks = qn_model::hooks();
    const auto saved = hooks.malformedTextAlert;
    int alerts = 0;
    hooks.malformedTextAlert = [&alerts] { ++alerts; };
    const char* const texts[] = {
        "\\INFORMATION{}\\SETTING{\\sz(0,2,99)\\sp(0,1,",
        "\\SETTING{\\sz(0,2,12)",
        "}}}{{{\\SETTING",
    };
    for (const char* text : texts) {
        ParseStyleSetText(text);
        EXPECT_EQ(alerts, 0) << text;
    }
    hooks.malformedTextAlert = saved;
}

TEST_F(StyleSets, EveryParseStartsFromTheDefaultArrows) {
    SaveAs(Unusual(), "arrows");
    std::optional<std::string> text = ReadStyleSetFile(StyleSetFileFor(StyleSetFolder(), "arrows"));
    ASSERT_TRUE(text);
    auto withArrows = CStyleSetManager::ParseStyleSet(*text);
    ASSERT_TRUE(withArrows);
    EXPECT_EQ(withArrows->leftArrow.m_Width, Unusual().leftArrow.m_Width);
    // The same text without its arrow lines: the arrows of the previous
    // parse must not leak into this one.
    std::string without;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\r', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (line.rfind("\\ARROW", 0) != 0 && line.rfind("\\al(", 0) != 0 && line.rfind("\\ar(", 0) != 0)
            without += line + "\r";
        start = end + 1;
    }
    ASSERT_LT(without.size(), text->size());
    auto plain = CStyleSetManager::ParseStyleSet(without);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->leftArrow.m_Width, CEqn::m_DefaultLeftArrowGlyph.m_Width);
    EXPECT_EQ(plain->rightArrowTbl[1].y, CEqn::m_DefaultRightArrowGlyphTbl[1].y);
}

TEST_F(StyleSets, AllStylesAndEveryPartAreCompared) {
    const EqStyleSettings f = EqStyleSettings::FromFactory();
    EqStyleSettings s = f;
    s.styles[35].m_Face ^= 1; // the last style counts too
    EXPECT_FALSE(SameStyleTables(f, s));
    s = f;
    s.spacing[0].set_value(f.spacing[0].value() + 0.0004f); // within 1/1000: equal
    EXPECT_TRUE(SameStyleTables(f, s));
    s.spacing[0].set_value(f.spacing[0].value() + 0.002f);
    EXPECT_FALSE(SameStyleTables(f, s));
    s = f;
    pstr_set(s.fonts[2], "TIMES");
    pstr_set(const_cast<EqStyleSettings&>(f).fonts[2], "Tïmes");
    EXPECT_TRUE(SameFontTable(f, s)); // fonts: neither case nor diacritics
    s = f;
    s.rightArrow.m_Height += 1;
    EXPECT_FALSE(SameStyleSettings(f, s));
}

TEST_F(StyleSets, NamesThatCannotBeFilesAreRefusedAndFilesAreRecognised) {
    TestDocument d;
    CStyleSet set(&d, nullptr);
    for (const std::string& bad : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("a\0b", 3), std::string(64, 'x')})
        EXPECT_FALSE(set.saveStyleSetOfDocument(bad)) << bad;
    fs::path folder = StyleSetFolder();
    EXPECT_TRUE(fs::is_empty(folder));
    // Recognised by the suffix in any letter case; other files are not.
    for (const char* n : {"one.QNS", "two.qns", "three.qnx", "four"}) std::ofstream(folder / n) << "x";
    std::vector<StyleSetEntry> list;
    ASSERT_TRUE(ScanStyleSets(folder, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "one");
    EXPECT_EQ(list[1].name, "two");
    // A damaged style set applies nothing.
    CStyleSetManager m;
    ASSERT_TRUE(m.loadStyleSetList());
    EXPECT_FALSE(m.setStyleSetWithName("one"));
    EXPECT_EQ(d.Mgr().GetUndoCount(), 0u);
}

TEST_F(StyleSets, MakeDefaultChangesTheDefaultsThroughAnUndoableStep) {
    SaveAs(Unusual(), "house");
    TestDocument d;
    CStyleSet set(&d, nullptr);
    std::optional<std::string> text = ReadStyleSetFile(StyleSetFileFor(StyleSetFolder(), "house"));
    ASSERT_TRUE(text);
    ASSERT_TRUE(set.makeDefault(*text));
    EXPECT_TRUE(SameStyleSettings(EqStyleSettings::FromDefaults(), Unusual()));
    EXPECT_EQ(d.Mgr().GetUndoCount(), 1u);
    EXPECT_TRUE(SameStyleSettings(d.Settings(), Unusual()));
}

// ---- the dialog ----

LListBox* List(LDialogBox& d) { return d.FindPaneByIDT<LListBox>(kPaneStyleSetList); }

TEST_F(StyleSets, DialogApplyThenCancelPutsEverythingBack) {
    SaveAs(Unusual(), "house");
    TestDocument d;
    const EqStyleSettings before = d.Settings();
    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& dlg) {
        EXPECT_FALSE(dlg.FindPaneByID(msg_ApplyStyleSet)->IsEnabled()); // nothing selected yet
        List(dlg)->SetValue(0);
        EXPECT_TRUE(dlg.FindPaneByID(msg_ApplyStyleSet)->IsEnabled());
        return msg_ApplyStyleSet;
    });
    script.PushDialogMessage(msg_Cancel);
    CStyleSet set(&d, nullptr);
    set.doStyleSetDlg();
    EXPECT_EQ(script.shortfall, 0);
    EXPECT_TRUE(set.Applied());
    EXPECT_TRUE(SameStyleSettings(d.Settings(), before)); // arrows too
    EXPECT_EQ(d.Mgr().GetUndoCount(), 2u);                // apply and restore
}

TEST_F(StyleSets, DialogHandlesManySetsAndOkAppliesTheSelectedOne) {
    for (int i = 0; i < 130; ++i) SaveAs(EqStyleSettings::FromFactory(), "set " + std::to_string(1000 + i));
    EqStyleSettings last = Unusual();
    SaveAs(last, "zz last");
    TestDocument d;
    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& dlg) {
        EXPECT_EQ(List(dlg)->CountRows(), 132); // and the factory settings' row
        List(dlg)->SetValue(130);
        return msg_OK;
    });
    CStyleSet(&d, nullptr).doStyleSetDlg();
    EXPECT_EQ(script.shortfall, 0);
    EXPECT_TRUE(SameStyleSettings(d.Settings(), last));
}

TEST_F(StyleSets, TheFactoryRowFollowsTheUsersStyleSetsAndAppliesTheFactorySettings) {
    SaveAs(Unusual(), "house");
    TestDocument d;
    ApplyStyleSettings(d, Unusual());
    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& dlg) {
        EXPECT_EQ(List(dlg)->CountRows(), 2);
        List(dlg)->SetValue(1);
        struct {
            MessageT button;
            bool enabled;
        } expected[] = {{msg_ApplyStyleSet, true},       {msg_MakeDefaultStyleSet, true}, {kPaneStyleSetOK, true},
                        {msg_SaveCurrentStyleSet, true}, {msg_OverwriteStyleSet, false},  {msg_RenameStyleSet, false},
                        {msg_DeleteStyleSet, false}};
        for (const auto& b : expected) EXPECT_EQ(dlg.FindPaneByID(b.button)->IsEnabled(), b.enabled) << b.button;
        // A file's row has every button.
        List(dlg)->SetValue(0);
        EXPECT_TRUE(dlg.FindPaneByID(msg_DeleteStyleSet)->IsEnabled());
        List(dlg)->SetValue(1);
        return msg_OK;
    });
    CStyleSet(&d, nullptr).doStyleSetDlg();
    EXPECT_EQ(script.shortfall, 0);
    EXPECT_TRUE(SameStyleSettings(d.Settings(), EqStyleSettings::FromFactory()));
}

TEST_F(StyleSets, DialogSavesRenamesAndDeletes) {
    SaveAs(Unusual(), "Alpha");
    SaveAs(Unusual(), "Beta");
    TestDocument d;
    ScriptedAnswers script;
    // Save under a name taken in other letter case: refused with message 32.
    script.PushDialogMessage(msg_SaveCurrentStyleSet);
    script.PushDialogStep([](LDialogBox& dlg) {
        dlg.FindPaneByIDT<LEditText>(kPaneStyleSetName)->SetDescriptor("ALPHA");
        return msg_OK;
    });
    script.PushAlertAnswer(1);
    script.PushDialogStep([](LDialogBox& dlg) {
        dlg.FindPaneByIDT<LEditText>(kPaneStyleSetName)->SetDescriptor("Gamma");
        return msg_OK;
    });
    // Rename Alpha (row 0) to a name with a slash: refused; then to "Delta".
    script.PushDialogStep([](LDialogBox& dlg) {
        EXPECT_EQ(List(dlg)->CountRows(), 4);
        List(dlg)->SetValue(0);
        return msg_RenameStyleSet;
    });
    script.PushDialogStep([](LDialogBox& dlg) {
        EXPECT_EQ(dlg.FindPaneByIDT<LEditText>(kPaneStyleSetName)->GetDescriptor(), "Alpha");
        dlg.FindPaneByIDT<LEditText>(kPaneStyleSetName)->SetDescriptor("a/b");
        return msg_OK;
    });
    script.PushAlertAnswer(1);
    script.PushDialogStep([](LDialogBox& dlg) {
        dlg.FindPaneByIDT<LEditText>(kPaneStyleSetName)->SetDescriptor("Delta");
        return msg_OK;
    });
    // Delete Beta (row 0 now: Beta, Delta, Gamma), answering Delete.
    script.PushDialogStep([](LDialogBox& dlg) {
        List(dlg)->SetValue(0);
        return msg_DeleteStyleSet;
    });
    script.PushAlertAnswer(1);
    script.PushDialogStep([](LDialogBox& dlg) {
        EXPECT_FALSE(dlg.FindPaneByID(msg_DeleteStyleSet)->IsEnabled());
        return msg_Cancel;
    });
    CStyleSet(&d, nullptr).doStyleSetDlg();
    EXPECT_EQ(script.shortfall, 0);
    ASSERT_EQ(script.alerts.size(), 3u);
    std::vector<StyleSetEntry> list;
    ASSERT_TRUE(ScanStyleSets(StyleSetFolder(), list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Delta");
    EXPECT_EQ(list[1].name, "Gamma");
    EXPECT_EQ(d.Mgr().GetUndoCount(), 0u);
}

TEST_F(StyleSets, AFailedRenameIsReportedAndKeepsTheStyleSet) {
    SaveAs(Unusual(), "Alpha");
    std::vector<StyleSetEntry> list;
    ASSERT_TRUE(ScanStyleSets(StyleSetFolder(), list));
    ASSERT_EQ(list.size(), 1u);
    // Something that is not a style set already holds the new file name.
    fs::create_directory(StyleSetFileFor(StyleSetFolder(), "Omega"));
    TestDocument d;
    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& dlg) {
        dlg.FindPaneByIDT<LEditText>(kPaneStyleSetName)->SetDescriptor("Omega");
        return msg_OK;
    });
    script.PushAlertAnswer(1);
    CStyleSet(&d, nullptr).renameSelected(list[0]);
    EXPECT_EQ(script.shortfall, 0);
    ASSERT_EQ(script.alerts.size(), 1u);
    EXPECT_TRUE(fs::exists(list[0].file));
    EXPECT_TRUE(fs::is_directory(StyleSetFileFor(StyleSetFolder(), "Omega")));
}

} // namespace

TEST(StyleSetNames, LengthIsCountedInTheCharactersAFieldShows) {
    auto times = [](const std::string& piece, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += piece;
        return s;
    };
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {
        {std::string(63, 'x'), true},
        {std::string(64, 'x'), false},
        {times("\xC3\xA9", 63), true}, // é: two bytes, one character
        {times("\xC3\xA9", 64), false},
        {times("\xF0\x9D\x91\xA5", 31) + "x", true}, // a letter beyond the 16-bit plane counts twice
        {times("\xF0\x9D\x91\xA5", 32), false},
        {times("\xFF", 63), true}, // bytes that are not UTF-8 count one each
        {times("\xFF", 64), false},
    };
    for (const Case& c : cases) EXPECT_EQ(!RefuseStyleSetName(c.name), c.accepted) << c.name.size();
}

TEST(StyleSetNames, TheNameInATextComesBackAfterARename) {
    const std::string text = "\\SETTING\r{\r\\SSNAME(old)\r\\SIZE(0,2,12)\r}\r";
    for (const std::string& name :
         {std::string("Physik (neu)"), std::string("a\\b"), std::string("\xC3\xA9t\xC3\xA9")}) {
        const std::string renamed = WithStyleSetName(text, name);
        EXPECT_EQ(StyleSetNameInText(renamed), name);
    }
    // A name command without its end carries no name.
    EXPECT_FALSE(StyleSetNameInText("\\SETTING\r{\r\\SSNAME(open"));
}
