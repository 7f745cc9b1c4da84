// The round trip of QNF text (loaded as a new equation, written again) that a
// thread makes with one equation renewed for each text writes what an
// equation made for the text alone writes, whatever texts came before and
// whatever changed in between.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/QnfRoundTrip.h"
#include "tests/TestPaths.h"

namespace {

// The fixture keeps the process-wide state that the tests change (preferences, hooks, the static
// default tables of CEqn and the user colours) and puts it back after each test, so a step that
// alters a default cannot reach another test. A new default changed by a step needs its own save
// and restore here.
class QnfRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        savedPrefs = qn_model::prefs();
        savedHooks = qn_model::hooks();
        qn_model::prefs().showNewerFormatAlert = qn_model::prefs().showOlderFormatAlert = 0;
        // A fixed clock lets two writes made at different moments be compared byte for byte,
        // should the written text carry the time.
        qn_model::hooks().localTime = [](int& mo, int& d, int& y, int& h, int& mi, int& s) {
            mo = 12, d = 12, y = 2026, h = 17, mi = 30, s = 5;
        };
        // The saved members are real arrays, so sizeof gives the whole table; their dimensions
        // must stay those of the static tables, or the copies here and in TearDown would run past
        // an end or miss rows.
        std::memcpy(savedGaps, CEqn::m_DefaultEqRelationTbl, sizeof savedGaps);
        std::memcpy(savedFonts, CEqn::m_DefaultEqFontTbl, sizeof savedFonts);
        savedSum = CEqn::m_DefaultSumSymbolIdx;
        savedUserColours.CopyFrom(CEqn::UserDefinedColorTable());
    }
    void TearDown() override {
        qn_model::prefs() = savedPrefs;
        qn_model::hooks() = savedHooks;
        std::memcpy(CEqn::m_DefaultEqRelationTbl, savedGaps, sizeof savedGaps);
        std::memcpy(CEqn::m_DefaultEqFontTbl, savedFonts, sizeof savedFonts);
        CEqn::m_DefaultSumSymbolIdx = savedSum;
        CEqn::UserDefinedColorTable().CopyFrom(savedUserColours);
    }
    qn_model::ModelPrefs savedPrefs;
    qn_model::ModelHooks savedHooks;
    int8_t savedGaps[EQ_GAP_ROWS][EQ_GAP_COLUMNS];
    uint8_t savedFonts[EQ_FONT_SLOTS][EQ_FONT_CELL];
    uint16_t savedSum = 0;
    CColorTable savedUserColours;
};

// What an equation made for the text alone writes; empty when it does not load.
std::string alone(const std::string& text) {
    // A local equation on each call carries nothing over from an earlier text, which makes its
    // output the reference. The styles are copied after the load and before the content is set and
    // written.
    CEqn eq;
    CEq* root = eq.eq_load(text, 0);
    if (!root) return {};
    eq.eq_load_style_copy();
    eq.SetContent(root, 0);
    return eq.eq_save_all_text();
}

// The text is taken by value because resave_qnf rewrites its argument. A failure becomes an empty
// string, the same answer alone() gives, so the two compare equal for a text that does not load.
std::string round_trip(std::string text) { return qn_model::resave_qnf(text) ? text : std::string(); }

std::string file(const std::string& name) {
    // Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives
    // an empty string, which the caller has to check.
    std::ifstream in(qntest::TestDataDir() + "/model/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A converter's short head, its settings between the given lines.
std::string converted(const std::string& settings, const std::string& content,
                      const std::string& version = "7, 2, 1") {
    // Each settings line must bring its own closing \r, since the next fixed line follows
    // directly.
    return "\\INFORMATION\r{\r\\CREATOR(Quillnote QNF converter Mac v9.33)\r\\VERSION(" + version +
           ")\r\\WINLOC(100,100,600,800)\r}\r\\SETTING\r{\r\\SSNAME(Default Setting)\r"
           "\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\r" +
           settings + "\\BKCLR(0)\r\\SUM(2)\r\\INT(1)\r\\SHOWBASE(0)\r}\r\\CONTENT\r{\r" + content + "\r}\r";
}

TEST_F(QnfRoundTrip, EachTextIsWrittenAsAnEquationMadeForItAloneWritesIt) {
    const std::string plain = converted("", "\\B{\\C(2)\\C(x)}");
    const std::string plainOther = converted("", "\\B{\\C(y)\\C(+)\\C(1)}");
    const std::string red = converted("\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\r", "\\B{\\C[,,,,,4,,,2,](r)\\C(+)}");
    const std::string sum = converted("\\SUM(4)\r", "\\B{\\C(s)}");
    const std::string fonts = converted("\\QNFONTS(1,Courier)\r\\QNFONTS(3,Monaco)\r", "\\B{\\C(f)}");
    const std::string old = converted("", "\\B{\\C(o)}", "2, 0, 0");
    // The \B brace is never closed: the final brace meant for \CONTENT closes \B instead, and
    // \CONTENT stays open.
    const std::string malformed = converted("", "\\B{\\C(m)");
    const std::string kinds = file("all_kinds.qnf"), worked = file("worked_example.qnf");
    ASSERT_FALSE(kinds.empty());
    ASSERT_FALSE(worked.empty());

    // Changes between two texts of what a new equation or a load reads.
    auto nothing = [] {};
    // This adds to the current value, so the second pass sees yet another gap rather than the
    // first pass's again.
    auto gap = [] { CEqn::m_DefaultEqRelationTbl[1][2] = int8_t(CEqn::m_DefaultEqRelationTbl[1][2] + 1); };
    // Eight bytes are copied: the length byte 7 and the seven letters, without the terminating
    // null.
    auto font = [] { std::memcpy(CEqn::m_DefaultEqFontTbl[2], "\x07Palatin", 8); };
    // The remainder keeps the index within 0 to 3, so 3 goes back to 0.
    auto sumRow = [] { CEqn::m_DefaultSumSymbolIdx = uint16_t((CEqn::m_DefaultSumSymbolIdx + 1) % 4); };
    auto userColour = [] {
        CColorTable& user = CEqn::UserDefinedColorTable();
        COLOR_UNIT c{};
        // A nonzero result means there is no first user colour to start from, so a factory colour
        // is taken.
        if (user.getByIndex(0, &c) != 0) c = CColorTable::kFactoryColors[0];
        c.components[0] = uint16_t(c.components[0] + 1);
        color_set_name(c, "Ink", 3);
        CColorTable mine;
        mine.appendWithFixedUID(c);
        user.CopyFrom(mine);
    };
    auto generation = [n = uint64_t{40}]() mutable {
        const uint64_t g = ++n;
        // The number is captured by value, so the hook answers the same until another one replaces
        // it.
        qn_model::hooks().fontsGeneration = [g] { return g; };
    };
    struct Step {
        const char* what;
        std::function<void()> before;
        // A reference, not a copy: the loop recognises the malformed text by its address.
        const std::string& text;
    };
    // The order matters, as each text is tried against whatever the ones before it left behind.
    // Plain heads return after each special text to show that no colour, font or version lingers.
    const Step steps[] = {
        {"a converter's text", nothing, plain},
        {"the same head again", nothing, plainOther},
        {"a colour of its own", nothing, red},
        {"the plain head after the colour", nothing, plain},
        {"another summation sign", nothing, sum},
        {"the plain head after it", nothing, plainOther},
        {"fonts of its own", nothing, fonts},
        {"an old version", nothing, old},
        {"the plain head after the old version", nothing, plain},
        {"a whole document", nothing, kinds},
        {"another whole document", nothing, worked},
        {"a malformed text", nothing, malformed},
        {"the plain head after the malformed text", nothing, plain},
        {"another default gap", gap, plain},
        {"the old version with it", nothing, old},
        {"another default font", font, plain},
        {"the old version with the font", nothing, old},
        {"another default summation sign", sumRow, plainOther},
        {"another first user colour", userColour, plain},
        {"the colour text with it", nothing, red},
        {"the fonts' generation moved on", generation, plain},
        {"and again", generation, plainOther},
        {"the plain head once more", nothing, plain},
    };
    // The second pass starts with the defaults as the first one left them, so the early steps also
    // run under changed tables.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Step& s : steps) {
            s.before();
            // The reference is made after the change, so both ways of writing read the same
            // defaults.
            const std::string expected = alone(s.text);
            // Without this, two empty results would agree and hide a text that unexpectedly failed
            // to load.
            EXPECT_EQ(expected.empty(), &s.text == &malformed) << s.what;
            EXPECT_EQ(round_trip(s.text), expected) << "pass " << pass << ": " << s.what;
            // The round trip changes nothing a new equation reads.
            EXPECT_EQ(alone(s.text), expected) << "pass " << pass << ": " << s.what;
        }
    }
}

// A text that does not load is left as it was.
TEST_F(QnfRoundTrip, ATextThatDoesNotLoadIsLeftAsItWas) {
    for (std::string text : {std::string("\\INFORMATION{"), std::string("short"), std::string()}) {
        const std::string before = text;
        EXPECT_FALSE(qn_model::resave_qnf(text));
        EXPECT_EQ(text, before);
    }
}

} // namespace
