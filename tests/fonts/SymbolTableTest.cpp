// The engine's symbol tables as the build generates them: rows, identifiers,
// the first-letter index, the summation, integral and large-operator tables,
// and the check that the product fonts are installed.
#if __has_include("model/CEqn.h")
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/SymbolTable.h"
#include "tests/fonts/FontTestSupport.h"

namespace {

class SymbolTable : public ::testing::Test {
protected:
    void SetUp() override {
        CEqn::Initial_SymbolTbl_Hash();
        std::memcpy(m_saved, CEqn::m_DefaultEqFontTbl, sizeof m_saved);
        std::memcpy(CEqn::m_DefaultEqFontTbl, CEqn::m_FactoryEqFontTbl, sizeof m_saved);
    }
    void TearDown() override {
        std::memcpy(CEqn::m_DefaultEqFontTbl, m_saved, sizeof m_saved);
        qn_model::hooks().fontInstalled = nullptr;
        qn_model::missingFontHooks() = qn_model::MissingFontHooks();
    }
    static std::string slot(int i) { return qn_model::font_cell_name(CEqn::m_DefaultEqFontTbl[i]); }
    // Whether the missing fonts are asked about and whether the first
    // equation's check ran, put back after a test that asks (TearDown drops
    // its hooks).
    struct AskingRestored {
        uint8_t check = qn_model::prefs().checkMissingFonts;
        bool flag = CEqn::m_Only_One_Flag;
        ~AskingRestored() {
            qn_model::prefs().checkMissingFonts = check;
            CEqn::m_Only_One_Flag = flag;
        }
    };
    uint8_t m_saved[EQ_FONT_SLOTS][EQ_FONT_CELL];
};

TEST_F(SymbolTable, MatchesTheDataFileAndIdentifiersAreInverse) {
    const auto& rows = fonttest::symbolRows();
    ASSERT_EQ(rows.size(), size_t(EQ_SYMBOL_COUNT));
    for (const auto& r : rows) {
        const EQSYMBOL& s = CEqn::m_EqSymbolTbl[r.row];
        EXPECT_EQ(s.id, uint32_t(r.id));
        EXPECT_STREQ(s.name, r.name.c_str());
        EXPECT_EQ(s.font, r.slot);
        EXPECT_EQ(s.glyph, r.code);
        EXPECT_EQ(s.cls, r.cls);
        EXPECT_EQ(CEqn::m_EqSymbolIndexTbl[s.id], r.row);
        EXPECT_EQ(CEqn::eq_symbol_row(s.id), r.row);
        EXPECT_EQ(CEqn::eq_symbol_id(uint32_t(r.row)), r.id);
    }
    EXPECT_EQ(CEqn::eq_symbol_row(716), -1);
    EXPECT_EQ(CEqn::eq_symbol_id(716), -1);
}

TEST_F(SymbolTable, RowsTheLayoutAndDrawingRelyOn) {
    struct Row {
        unsigned row, id;
        const char* name;
        uint16_t slot, cls, glyph;
    };
    const Row rows[] = {
        {0, 0, "\\Alpha", 4, 9, 65},          {63, 57, "\\alpha", 4, 9, 97}, {148, 130, "\\cdots", 10, 0, 103},
        {286, 227, "\\infty", 10, 0, 51},     {288, 228, "\\int", 9, 0, 35}, {328, 257, "\\leq", 8, 4, 35},
        {494, 373, "\\partial", 10, 0, 50},   {504, 379, "\\pm", 6, 3, 33},  {515, 389, "\\prod", 9, 0, 37},
        {533, 401, "\\rightarrow", 5, 4, 34}, {609, 450, "\\sum", 9, 0, 33}, {624, 464, "\\times", 6, 3, 35}};
    for (const Row& r : rows) {
        const EQSYMBOL& s = CEqn::m_EqSymbolTbl[r.row];
        EXPECT_EQ(s.id, r.id) << r.name;
        EXPECT_STREQ(s.name, r.name);
        EXPECT_EQ(s.font, r.slot) << r.name;
        EXPECT_EQ(s.cls, r.cls) << r.name;
        EXPECT_EQ(s.glyph, r.glyph) << r.name;
    }
    // Greek letters in alphabet order, variants next to their letter.
    for (auto [name, code] : {std::pair{"\\Beta", 66},
                              {"\\Gamma", 67},
                              {"\\Delta", 68},
                              {"\\beta", 98},
                              {"\\gamma", 99},
                              {"\\epsilon", 101},
                              {"\\varepsilon", 102}}) {
        int row = qn_model::eq_symbol_find(name);
        ASSERT_GE(row, 0) << name;
        EXPECT_EQ(CEqn::m_EqSymbolTbl[row].glyph, code) << name;
        EXPECT_EQ(CEqn::m_EqSymbolTbl[row].font, 4) << name;
    }
    int counts[10] = {};
    for (unsigned i = 0; i < EQ_SYMBOL_COUNT; ++i) ++counts[CEqn::m_EqSymbolTbl[i].cls];
    EXPECT_EQ(counts[9], 57);
    EXPECT_EQ(counts[4], 312);
    EXPECT_EQ(counts[3], 72);
    EXPECT_EQ(counts[0], 275);
}

TEST_F(SymbolTable, FirstLetterIndex) {
    EXPECT_EQ(CEqn::m_EqSymbolTblOffset[uint8_t('A')], 0);
    EXPECT_EQ(CEqn::m_EqSymbolTblOffset[uint8_t('B')], 1);
    EXPECT_EQ(CEqn::m_EqSymbolTblOffset[uint8_t('c')], 156);
    EXPECT_EQ(CEqn::m_EqSymbolTblOffset[uint8_t('q')], -1);
    // later groups of the out-of-order names win
    EXPECT_EQ(CEqn::m_EqSymbolTblOffset[uint8_t('l')], 592);
    EXPECT_EQ(CEqn::m_EqSymbolTblOffset[uint8_t('m')], 591);
    EXPECT_EQ(CEqn::m_EqSymbolTblOffset[uint8_t('s')], 593);
    // Look-ups find names inside and outside their indexed group.
    for (const char* name :
         {"\\alpha", "\\cap", "\\circ", "\\medcirc", "\\leq", "\\largesquare", "\\zzeuroc", "\\Alpha"})
        EXPECT_STREQ(CEqn::m_EqSymbolTbl[qn_model::eq_symbol_find(name)].name, name);
    EXPECT_EQ(qn_model::eq_symbol_find("\\nosuchsymbol"), -1);
    EXPECT_EQ(qn_model::eq_symbol_find(""), -1);
}

TEST_F(SymbolTable, SumIntegralAndLargeOperatorTables) {
    const uint16_t sum[6][2] = {{9, 33}, {9, 47}, {9, 124}, {9, 123}, {4, 82}, {2, 83}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CEqn::m_SumSymbolTbl[i].id, 450u);
        EXPECT_EQ(CEqn::m_SumSymbolTbl[i].font, sum[i][0]);
        EXPECT_EQ(CEqn::m_SumSymbolTbl[i].glyph, sum[i][1]);
    }
    const uint16_t in[9][3] = {{228, 9, 35},  {228, 9, 119},  {228, 9, 121},  {346, 9, 36},  {346, 9, 120},
                               {346, 9, 122}, {529, 12, 101}, {529, 12, 106}, {529, 12, 111}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(CEqn::m_IntSymbolTbl[i].id, in[i][0]);
        EXPECT_EQ(CEqn::m_IntSymbolTbl[i].font, in[i][1]);
        EXPECT_EQ(CEqn::m_IntSymbolTbl[i].glyph, in[i][2]);
        EXPECT_EQ(CEqn::m_IntSymbolTbl[i].cls, 0);
    }
    const char* ops[15] = {"\\int",      "\\oint",    "\\sum",      "\\prod",      "\\coprod",
                           "\\bigcap",   "\\bigcup",  "\\bigsqcup", "\\bigwedge",  "\\bigvee",
                           "\\biguplus", "\\bigodot", "\\bigoplus", "\\bigotimes", "\\times"};
    const uint32_t rows[15] = {288, 458, 609, 515, 171, 96, 98, 103, 109, 108, 107, 100, 101, 102, 624};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(CEqn::m_LargeOpSymbolTbl[i], rows[i]);
        EXPECT_STREQ(CEqn::m_EqSymbolTbl[rows[i]].name, ops[i]);
    }
    EXPECT_EQ(qn_model::font_cell_name(CEqn::m_FactoryEqFontTbl[9]), "ZURizadide2");
    EXPECT_EQ(qn_model::font_cell_name(CEqn::m_FactoryEqFontTbl[12]), "ZUZovuvoroV");
    EXPECT_EQ(qn_model::font_cell_name(g_AlternateQNFontTbl[0]), "QNVariable");
    EXPECT_EQ(qn_model::font_cell_name(g_AlternateQNFontTbl[15]), "QNa Variable2 SS Bold");
    // The Greek code map translates only the Greek font's letters.
    EXPECT_EQ(g_GreekCodeMapTbl[67], 'G');
    EXPECT_EQ(g_GreekCodeMapTbl[200], 200);
    EXPECT_EQ(g_GreekCodeMapTbl[33], 33);
}

TEST_F(SymbolTable, CheckFontsUsesAlternatesAndListsMissingOnce) {
    std::set<std::string> installed = {"ZUZuvodurEzo", "QNCenturyOldGreek", "VIRuzer", "QNBinary", "QNNegate",
                                       "QNRelation",   "QNVariable",        "QNEtc",   "QNExtra",  "ZUZovuvoroV"};
    qn_model::hooks().fontInstalled = [&](const std::string& n) { return installed.count(n) > 0; };
    std::string alerted;
    qn_model::missingFontHooks().missingFontsAlert = [&](const std::string& l) { alerted = l; };
    // Row 9's "ZURizadide2" is missing but its alternate "QNVariable" is there.
    EXPECT_EQ(CEqn::check_quillnote_fonts(), 1);
    EXPECT_EQ(slot(9), "QNVariable");
    EXPECT_TRUE(alerted.empty());
    // A name missing in several rows is listed once.
    installed.erase("ZUZovuvoroV");
    installed.erase("QNEtc");
    EXPECT_EQ(CEqn::check_quillnote_fonts(), 0);
    EXPECT_EQ(alerted, "QNEtc, ZUZovuvoroV");
    // The installer may put the fonts in place.
    qn_model::missingFontHooks().installMissingFonts = [](const std::string&) { return true; };
    alerted.clear();
    EXPECT_EQ(CEqn::check_quillnote_fonts(), 1);
    EXPECT_TRUE(alerted.empty());
}

TEST_F(SymbolTable, CheckFontsCutsALongList) {
    qn_model::hooks().fontInstalled = [](const std::string&) { return false; };
    for (int i = 3; i < EQ_FONT_SLOTS; ++i) {
        std::string n = "Missing Font Number " + std::to_string(i);
        CEqn::m_DefaultEqFontTbl[i][0] = uint8_t(n.size());
        std::memcpy(&CEqn::m_DefaultEqFontTbl[i][1], n.data(), n.size());
    }
    std::string alerted;
    qn_model::missingFontHooks().missingFontsAlert = [&](const std::string& l) { alerted = l; };
    EXPECT_EQ(CEqn::check_quillnote_fonts(), 0);
    EXPECT_EQ(alerted.size(), 122u);
    EXPECT_EQ(alerted.substr(119), "...");
}

// The first equation finds a font missing; the user is asked only once the
// one-time set-up is done and its lock let go: the alert's event loop draws
// windows, and drawing makes equations of its own (on this thread or another).
TEST_F(SymbolTable, TheFirstEquationAsksAboutFontsWithNoLockHeld) {
    AskingRestored restore;
    qn_model::prefs().checkMissingFonts = 1;
    qn_model::hooks().fontInstalled = [](const std::string& n) { return n != "QNEtc"; };

    struct Case {
        const char* what;
        bool later; // the application hands the question to its event loop
    };
    for (const Case c : {Case{"asked at once", false}, Case{"asked later", true}}) {
        SCOPED_TRACE(c.what);
        CEqn::m_Only_One_Flag = false;
        std::vector<std::string> asked;
        bool setUpDone = false, otherThreadMadeOne = false;
        std::thread other;
        qn_model::missingFontHooks().installMissingFonts = [&](const std::string& list) {
            asked.push_back(list);
            setUpDone = CEqn::m_Only_One_Flag;
            // A batch worker making an equation meanwhile.  The wait only
            // guards against a lock that is never let go.
            auto made = std::make_shared<std::promise<void>>();
            std::future<void> done = made->get_future();
            other = std::thread([made] {
                CEqn e;
                made->set_value();
            });
            otherThreadMadeOne = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            // A window drawn on this thread while the alert is up (only once
            // the lock is known to be free: a held one would never come back).
            if (otherThreadMadeOne) CEqn drawnOnThisThread;
            return true;
        };
        std::vector<std::function<void()>> queued;
        if (c.later) qn_model::missingFontHooks().askLater = [&](std::function<void()> ask) { queued.push_back(ask); };
        {
            CEqn first;
            EXPECT_EQ(asked.size(), c.later ? 0u : 1u);
        }
        for (auto& ask : queued) ask();
        if (other.joinable()) other.join();
        EXPECT_EQ(asked, std::vector<std::string>{"QNEtc"});
        EXPECT_TRUE(setUpDone);
        EXPECT_TRUE(otherThreadMadeOne);
        // Later equations ask nothing.
        CEqn second;
        EXPECT_EQ(asked.size(), 1u);
        qn_model::missingFontHooks() = qn_model::MissingFontHooks();
    }
}

// What must wait for the answer to the missing-fonts question (a document's
// note about absent fonts) runs once the question is answered and its answer
// carried out, in the order it came; with no question pending it runs at once.
TEST_F(SymbolTable, WhatWaitsForTheMissingFontsAnswerRunsAfterIt) {
    AskingRestored restore;
    qn_model::prefs().checkMissingFonts = 1;
    bool installed = false;
    qn_model::hooks().fontInstalled = [&](const std::string& n) { return installed || n != "QNEtc"; };
    struct Case {
        const char* what;
        bool madeUsable; // the answer makes the fonts usable (else the user goes on without them)
    };
    for (const Case c : {Case{"made usable", true}, Case{"gone on without", false}}) {
        SCOPED_TRACE(c.what);
        CEqn::m_Only_One_Flag = false;
        installed = false;
        std::vector<std::string> events;
        auto& f = qn_model::missingFontHooks();
        f.installMissingFonts = [&](const std::string&) {
            events.push_back("answered");
            installed = c.madeUsable;
            return c.madeUsable;
        };
        f.missingFontsAlert = [&](const std::string&) { events.push_back("caution"); };
        std::vector<std::function<void()>> queued;
        f.askLater = [&](std::function<void()> ask) { queued.push_back(std::move(ask)); };
        EXPECT_FALSE(CEqn::missing_fonts_question_pending());
        { CEqn first; }
        EXPECT_TRUE(CEqn::missing_fonts_question_pending());
        CEqn::after_missing_fonts_question([&] {
            events.push_back(std::string("note, fonts ") + (installed ? "in" : "absent"));
            // Asked while the waiting ones run: no question is pending any more.
            CEqn::after_missing_fonts_question([&] { events.push_back("at once"); });
        });
        CEqn::after_missing_fonts_question([&] { events.push_back("second"); });
        EXPECT_TRUE(events.empty());
        ASSERT_EQ(queued.size(), 1u);
        queued[0]();
        EXPECT_FALSE(CEqn::missing_fonts_question_pending());
        const std::vector<std::string> want =
            c.madeUsable ? std::vector<std::string>{"answered", "note, fonts in", "at once", "second"}
                         : std::vector<std::string>{"answered", "caution", "note, fonts absent", "at once", "second"};
        EXPECT_EQ(events, want);
        events.clear();
        CEqn::after_missing_fonts_question([&] { events.push_back("later"); });
        EXPECT_EQ(events, std::vector<std::string>{"later"});
    }
}

TEST_F(SymbolTable, FactoryFontsAreTheGeneratedFonts) {
    // With the real font catalogue every product font of the factory table is installed.
    qn_model::hooks().fontInstalled = [](const std::string& n) {
        return qn::fonts::FontCatalogue::instance().isInstalled(n);
    };
    EXPECT_EQ(CEqn::check_quillnote_fonts(), 1);
    for (int i = 3; i < EQ_FONT_SLOTS; ++i) EXPECT_EQ(slot(i), qn_model::font_cell_name(CEqn::m_FactoryEqFontTbl[i]));
}

} // namespace
#endif
