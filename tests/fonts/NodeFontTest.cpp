// Font names of nodes: the sfnt test and the conversions between family plus
// face and full names, over the generated fonts; and the empty metrics layer.
#if __has_include("model/ModelHooks.h")
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "layout/FontMetrics.h"
#include "layout/NodeFont.h"
#include "model/ModelHooks.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/FontTypes.h"

namespace {

// The names under test are Pascal strings: a length byte, then the characters, with no closing
// zero.
std::string pstr(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The length must fit one byte, so s may have at most 255 characters, and p needs room for one
// more than s has.
void setp(unsigned char* p, const std::string& s) {
    p[0] = static_cast<unsigned char>(s.size());
    std::memcpy(p + 1, s.data(), s.size());
}

TEST(NodeFont, SimplifyCutsStyleWordsAndAddsFaceBits) {
    // The face passed in and the words cut from the name are combined: bit 1 is bold and bit 2
    // italic, so "Italic" with face 1 gives 1 | 2 = 3. A name with no style word gives false, yet
    // its family and face are still written.
    struct Case {
        const char* in;
        short face;
        bool cut;
        const char* family;
        short outFace;
    };
    const Case cases[] = {
        {"ZUZuvodurEzo Bold Italic", 0, true, "ZUZuvodurEzo", 3}, {"ZUZuvodurEzo Italic", 1, true, "ZUZuvodurEzo", 3},
        {"Minion Pro Regular", 0, true, "Minion Pro", 0},         {"Helvetica Bd", 0, true, "Helvetica", 1},
        {"Times New Roman", 2, false, "Times New Roman", 2},
    };
    for (const Case& c : cases) {
        unsigned char in[256], out[256];
        setp(in, c.in);
        // No row expects -1, so a face left unwritten shows up as a mismatch.
        short face = -1;
        EXPECT_EQ(Simplify_OTF_FullName_Into_FamilyAndFace(in, c.face, out, &face), c.cut) << c.in;
        EXPECT_EQ(pstr(out), c.family) << c.in;
        EXPECT_EQ(face, c.outFace) << c.in;
    }
    // Too short or missing: false and nothing written.
    unsigned char in[16], out[16] = {0};
    // The 7 has to survive both refused calls, the short name and the null one.
    setp(in, "Ab");
    short face = 7;
    EXPECT_FALSE(Simplify_OTF_FullName_Into_FamilyAndFace(in, 0, out, &face));
    EXPECT_EQ(face, 7);
    EXPECT_FALSE(Simplify_OTF_FullName_Into_FamilyAndFace(nullptr, 0, out, &face));
    // In place.
    setp(in, "QNa Bold");
    // The same buffer is source and result, so the family must come out right even while it
    // overwrites the name being read.
    EXPECT_TRUE(Simplify_OTF_FullName_Into_FamilyAndFace(in, 0, in, &face));
    EXPECT_EQ(pstr(in), "QNa");
}

TEST(NodeFont, ExpandFindsTheInstalledFullName) {
    // The face goes in as a style and must come back as 0, because the full name now carries it.
    // The expected full name is looked at only in rows that succeed.
    struct Case {
        const char* family;
        short face;
        bool ok;
        const char* full;
    };
    const Case cases[] = {
        {"ZUZuvodurEzo", 2, true, "ZUZuvodurEzo Italic"},
        {"ZUZuvodurEzo", 1, true, "ZUZuvodurEzo Bold"},
        {"ZUZuvodurEzo", 3, true, "ZUZuvodurEzo Bold Italic"},
        {"ZUZuvodurEzo Bold", 2, true, "ZUZuvodurEzo Bold Italic"}, // the name is simplified first
        {"QNCenturyOldGreek", 2, true, "QNCenturyOldGreek Italic"},
        {"ZUZuvodurEzo", 0x81, false, ""}, // bit 0x80 never matches
        {"NoSuchFamilyAtAll", 2, false, ""},
    };
    // In the row "ZUZuvodurEzo Bold" with face 2, the cut word adds 1, and 1 | 2 = 3 finds the
    // bold italic.
    for (const Case& c : cases) {
        unsigned char name[256], full[256] = {0};
        setp(name, c.family);
        short face = c.face;
        EXPECT_EQ(Expand_OTF_FamilyAndStyle_Into_Fullname(name, &face, full), c.ok) << c.family << " " << c.face;
        if (c.ok) {
            EXPECT_EQ(pstr(full), c.full);
            EXPECT_EQ(face, 0);
        }
    }
}

// Before the application font list is made, a name is expanded from the
// catalogue's names; the answer must be the one the made list gives, for
// every family the catalogue names in every style (those whose faces are not
// sfnt fonts too), and for names no font has.
TEST(NodeFont, ExpandAnswersAlikeBeforeAndAfterTheFontListIsMade) {
    struct Answer {
        bool ok;
        std::string full;
        short face;
        bool operator==(const Answer&) const = default;
    };
    std::vector<std::pair<std::string, short>> asked = {{"ZUZuvodurEzo", 2}, {"ZUZuvodurEzo Bold", 2},
                                                        {"QNCenturyOldGreek", 0}, {"NoSuchFamilyAtAll", 2},
                                                        {"ZUZuvodurEzo", 0x81}};
    // Makes the list now, so that the first round of answers is taken from it.
    qn_layout::application_font_list();
    for (const std::string& full : qn::fonts::FontCatalogue::instance().fullNames()) {
        unsigned char in[256], family[256];
        setp(in, full);
        short face = 0;
        Simplify_OTF_FullName_Into_FamilyAndFace(in, 0, family, &face);
        // Faces 0 to 3 are plain, bold, italic and both. A family with several full names is asked
        // about once for each of them; the repeats do no harm, since the two rounds are compared
        // index by index.
        for (short f = 0; f < 4; ++f) asked.emplace_back(pstr(family), f);
    }
    // Five questions are fixed and each full name adds four, so passing 20 takes at least four
    // names (5 + 16 = 21). An empty catalogue thus cannot pass unnoticed.
    ASSERT_GT(asked.size(), 20u);
    auto answers = [&] {
        std::vector<Answer> got;
        for (const auto& [family, face] : asked) {
            // The zeroed buffer makes a refused name read as an empty string rather than as
            // leftover bytes.
            unsigned char name[256], full[256] = {0};
            setp(name, family);
            // The call writes the face back, so it gets a copy; the second round must ask exactly
            // what the first did.
            short f = face;
            const bool ok = Expand_OTF_FamilyAndStyle_Into_Fullname(name, &f, full);
            got.push_back({ok, pstr(full), f});
        }
        return got;
    };
    const std::vector<Answer> fromList = answers();
    // Nothing between here and the second round may call application_font_list(): that would make
    // the list again, and both rounds would be answered from it.
    qn_layout::rebuild_application_font_list();
    const std::vector<Answer> fromNames = answers();
    ASSERT_EQ(fromNames.size(), fromList.size());
    for (std::size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(fromNames[i], fromList[i]) << asked[i].first << " " << asked[i].second << ": " << fromNames[i].full
                                             << " against " << fromList[i].full;
}

TEST(NodeFont, ProductFontsAreSfntAndHooksAnswerFromTheRealFonts) {
    uint32_t format = 0;
    EXPECT_TRUE(isOpenTypeFont(std::string("ZUZuvodurEzo"), 0, &format));
    EXPECT_EQ(format, qn::fonts::kFormatOpenTypeCFF);
    EXPECT_FALSE(isOpenTypeFont(std::string(), 0));
    EXPECT_FALSE(isOpenTypeFont(std::string("NoSuchFamilyAtAll"), 0));
    // The hooks are shared by the whole process, so they are copied here and put back at the end.
    // The checks in between are EXPECTs, which do not leave the test early and skip that.
    const qn_model::ModelHooks saved = qn_model::hooks();
    qn_layout::install_node_font_hooks();
    auto& h = qn_model::hooks();
    EXPECT_TRUE(h.fontInstalled("ZURizadide2"));
    EXPECT_FALSE(h.fontInstalled("NoSuchFamilyAtAll"));
    std::string name = "ZUZuvodurEzo";
    int16_t face = 2;
    // Name and face are both read and rewritten. The pair goes from the family with 2 to the
    // italic full name with 0, and simplifying that must lead back to where it began.
    EXPECT_TRUE(h.expandOTFName(name, face));
    EXPECT_EQ(name, "ZUZuvodurEzo Italic");
    EXPECT_EQ(face, 0);
    EXPECT_TRUE(h.simplifyOTFName(name, face));
    EXPECT_EQ(name, "ZUZuvodurEzo");
    EXPECT_EQ(face, 2);
    h = saved;
}

// Null is passed to both info calls, so they have to answer without a record to read or fill.
TEST(NodeFont, MetricsLayerAnswersZero) {
    EXPECT_EQ(VM.VMGetFontInfo(nullptr), 0);
    EXPECT_EQ(VM.VMGetCharInfo(nullptr), 0);
    EXPECT_EQ(VM.VMCharWidth('x'), 0);
}

} // namespace
#endif
