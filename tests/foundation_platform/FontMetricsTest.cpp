#include "foundation/HCharInfo.h"
#include "foundation/HFontInfo.h"
#include "platform/files/DataPaths.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/ScaledFont.h"
#include "platform/graphics/Port.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using qn::fonts::FontCatalogue;

namespace {

short familyOf(const char* name) { return FontCatalogue::instance().findFamily(name); }

// The advance width of one byte at 1000 points: the font's design width when
// its em is 1000 units (the Adobe metrics that the stand-ins copy).
int width1000(const char* family, char c, short face = 0) {
    HCharInfo info;
    info.get_char_info(familyOf(family), face, 1000, c);
    return info.width;
}

} // namespace

TEST(FontCatalogue, CommonNamesResolveToMetricCompatibleFonts) {
    auto& cat = FontCatalogue::instance();
    struct Case {
        const char* name;
        const char* target;
    } cases[] = {
        {"Times", "Nimbus Roman"},     {"Times New Roman", "Liberation Serif"}, {"Symbol", "Standard Symbols PS"},
        {"Courier", "Nimbus Mono PS"}, {"Courier New", "Liberation Mono"},      {"Helvetica", "Nimbus Sans"},
        {"Geneva", "DejaVu Sans"},     {"Monaco", "DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cat.aliasTarget(c.name), c.target) << c.name;
        short n = cat.findFamily(c.name);
        ASSERT_GT(n, 1) << c.name;
        // An alias keeps its own name, so a document's font name survives.
        EXPECT_EQ(cat.familyName(n), c.name);
        EXPECT_EQ(cat.findFamily("  " + std::string(c.name) + " "), n);
    }
    // Names are found whatever their case; unknown names are not.
    EXPECT_EQ(cat.familyName(cat.findFamily("liberation serif")), "Liberation Serif");
    EXPECT_EQ(cat.findFamily("No Such Font At All"), qn::fonts::kInvalidFamily);
    EXPECT_EQ(cat.findFamily(""), qn::fonts::kInvalidFamily);
    // A full font name is a family of its own whose plain face is that font.
    short boldItalic = cat.findFamily("Liberation Serif Bold Italic");
    ASSERT_GT(boldItalic, 1);
    auto choice = cat.chooseFace(boldItalic, 0);
    ASSERT_TRUE(choice.face);
    EXPECT_GE(choice.face->weight, 180);
    EXPECT_GT(choice.face->slant, 0);
}

TEST(FontCatalogue, FacesOfAFamily) {
    auto& cat = FontCatalogue::instance();
    short serif = cat.findFamily("Liberation Serif");
    struct Case {
        uint16_t bits;
        const char* style;
    } cases[] = {{0, "Regular"}, {1, "Bold"}, {2, "Italic"}, {3, "Bold Italic"}};
    for (const Case& c : cases) {
        auto choice = cat.chooseFace(serif, c.bits);
        ASSERT_TRUE(choice.face);
        EXPECT_EQ(choice.face->style, c.style);
        EXPECT_FALSE(choice.syntheticBold || choice.syntheticItalic);
    }
    EXPECT_EQ(cat.fontFormat(serif), qn::fonts::kFormatTrueType);
    auto sfnt = cat.fullNames(true);
    EXPECT_TRUE(std::binary_search(sfnt.begin(), sfnt.end(), "Liberation Serif Bold Italic"));
    auto families = cat.familyNames();
    EXPECT_TRUE(std::binary_search(families.begin(), families.end(), "DejaVu Sans"));
    EXPECT_EQ(cat.fontFormat(cat.findFamily("Nimbus Roman")), qn::fonts::kFormatOpenTypeCFF);
    // A family without an italic face gets its upright face, slanted by the renderer.
    auto symbol = cat.chooseFace(cat.findFamily("Symbol"), 2);
    ASSERT_TRUE(symbol.face);
    EXPECT_TRUE(symbol.syntheticItalic);
}

// Every face the catalogue lists carries what fontconfig's pattern of that
// font says, each value asked for on its own: the file and index, the first
// family, full and style names, the style under each family name (the
// face's own where that one has none), weight, slant, width and format.  The
// catalogue reads each pattern in one walk; this reads it value by value.
TEST(FontCatalogue, EveryFaceCarriesTheNamesFontconfigGivesIt) {
    auto& cat = FontCatalogue::instance();
    auto text = [](FcPattern* p, const char* object, int n = 0) {
        FcChar8* s = nullptr;
        return FcPatternGetString(p, object, n, &s) == FcResultMatch && s ? std::string(reinterpret_cast<char*>(s))
                                                                          : std::string();
    };
    auto number = [](FcPattern* p, const char* object, int fallback) {
        int i = 0;
        if (FcPatternGetInteger(p, object, 0, &i) == FcResultMatch) return i;
        double d = 0;
        return FcPatternGetDouble(p, object, 0, &d) == FcResultMatch ? int(std::lround(d)) : fallback;
    };
    std::vector<FcPattern*> listed;
    for (FcSetName which : {FcSetApplication, FcSetSystem}) {
        FcFontSet* set = FcConfigGetFonts(nullptr, which);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            FcBool variable = FcFalse, outline = FcTrue;
            if (FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) continue;
            if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
            if (text(p, FC_FILE).empty() || text(p, FC_FAMILY).empty()) continue;
            listed.push_back(p);
        }
    }
    const auto faces = cat.faces();
    ASSERT_EQ(faces.size(), listed.size());
    ASSERT_GT(faces.size(), 20u);
    size_t withSecondFamily = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        FcPattern* p = listed[i];
        const qn::fonts::FaceInfo& f = *faces[i];
        SCOPED_TRACE(f.file + " #" + std::to_string(f.index));
        EXPECT_EQ(f.file, text(p, FC_FILE));
        EXPECT_EQ(f.index, number(p, FC_INDEX, 0) & 0xFFFF);
        EXPECT_EQ(f.family, text(p, FC_FAMILY));
        EXPECT_EQ(f.fullName, text(p, FC_FULLNAME));
        EXPECT_EQ(f.style, text(p, FC_STYLE));
        std::vector<std::pair<std::string, std::string>> styles;
        for (int n = 0; !text(p, FC_FAMILY, n).empty(); ++n) {
            const std::string style = text(p, FC_STYLE, n);
            styles.emplace_back(text(p, FC_FAMILY, n), style.empty() ? text(p, FC_STYLE) : style);
        }
        EXPECT_EQ(f.familyStyles, styles);
        withSecondFamily += styles.size() > 1;
        EXPECT_EQ(f.weight, number(p, FC_WEIGHT, FC_WEIGHT_REGULAR));
        EXPECT_EQ(f.slant, number(p, FC_SLANT, FC_SLANT_ROMAN));
        EXPECT_EQ(f.width, number(p, FC_WIDTH, FC_WIDTH_NORMAL));
        const std::string format = text(p, FC_FONTFORMAT);
        if (format == "TrueType") {
            EXPECT_EQ(f.format, qn::fonts::kFormatTrueType);
        }
        if (format == "Type 1") {
            EXPECT_EQ(f.format, qn::fonts::kFormatType1);
        }
        // Every full name the font gives finds a face of that name.
        for (int n = 0; !text(p, FC_FULLNAME, n).empty(); ++n) {
            const std::string full = text(p, FC_FULLNAME, n);
            EXPECT_TRUE(cat.isInstalled(full)) << full;
        }
    }
    // Faces listed under more than one family name are among them (DejaVu's condensed faces).
    EXPECT_GT(withSecondFamily, 0u);
}

// The full names led by a text are those of the whole sorted list whose
// first three characters are the lead's (a shorter lead: that name alone),
// in the list's order, and they stand together in it from where the lead
// would be put: for the leads of every full name (one to four characters)
// and for leads no name has.
TEST(FontCatalogue, TheFullNamesLedByATextAreTheSortedListsRunOfThem) {
    auto& cat = FontCatalogue::instance();
    const std::vector<std::string> all = cat.fullNames();
    ASSERT_GT(all.size(), 20u);
    EXPECT_EQ(*cat.sortedFullNames(), all);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    std::vector<std::string> leads = {"", "Q", "Zz", "zzzz", "\xc3\xa9t\xc3\xa9", "Liberation Serif Bold Italic"};
    for (const std::string& name : all)
        for (size_t n = 1; n <= 4 && n <= name.size(); ++n) leads.push_back(name.substr(0, n));
    std::sort(leads.begin(), leads.end());
    leads.erase(std::unique(leads.begin(), leads.end()), leads.end());
    size_t withTwo = 0;
    for (const std::string& lead : leads) {
        std::vector<std::string> expected;
        for (const std::string& name : all)
            if (name.compare(0, 3, lead, 0, 3) == 0) expected.push_back(name);
        EXPECT_EQ(cat.fullNamesLedBy(lead), expected) << lead;
        const auto from = std::lower_bound(all.begin(), all.end(), lead.substr(0, 3));
        ASSERT_LE(expected.size(), size_t(all.end() - from)) << lead;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), from)) << lead;
        withTwo += expected.size() > 1;
    }
    EXPECT_GT(withTwo, 5u);
}

TEST(FontCatalogue, FamilyFacesForTheFontMenu) {
    auto& cat = FontCatalogue::instance();
    // Four standard faces, plain, bold, italic, bold italic, by their full names.
    const auto liberation = cat.familyFaces("liberation serif");
    ASSERT_EQ(liberation.size(), 4u);
    const struct {
        const char* style;
        const char* full;
        uint16_t bits;
    } expected[] = {{"Regular", "Liberation Serif", 0},
                    {"Bold", "Liberation Serif Bold", qn::fonts::kFaceBold},
                    {"Italic", "Liberation Serif Italic", qn::fonts::kFaceItalic},
                    {"Bold Italic", "Liberation Serif Bold Italic", qn::fonts::kFaceBold | qn::fonts::kFaceItalic}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(liberation[i].style, expected[i].style);
        EXPECT_EQ(liberation[i].fullName, expected[i].full);
        EXPECT_EQ(liberation[i].bits, expected[i].bits);
        EXPECT_TRUE(liberation[i].standard);
    }
    // A face beside the four (a lighter weight, the condensed ones) is not standard,
    // and a face listed under its second family name takes its style there.
    const auto sans = cat.familyFaces("DejaVu Sans");
    auto light = std::find_if(sans.begin(), sans.end(), [](const auto& f) { return f.style == "ExtraLight"; });
    ASSERT_NE(light, sans.end());
    EXPECT_FALSE(light->standard);
    EXPECT_EQ(light->fullName, "DejaVu Sans ExtraLight");
    const auto condensed = cat.familyFaces("DejaVu Sans Condensed");
    ASSERT_GE(condensed.size(), 4u);
    EXPECT_EQ(condensed[1].style, "Bold");
    EXPECT_EQ(condensed[1].fullName, "DejaVu Sans Condensed Bold");
    EXPECT_TRUE(condensed[1].standard);
    // Only installed families: not aliases, not full names.
    EXPECT_TRUE(cat.familyFaces("Times").empty());
    EXPECT_TRUE(cat.familyFaces("Liberation Serif Bold").empty());
}

TEST(FontCatalogue, RegisteredFolderMakesItsFontsFindable) {
    auto& cat = FontCatalogue::instance();
    EXPECT_EQ(cat.findFamily("QN Fixture Sans"), qn::fonts::kInvalidFamily);
    // An answer remembered before the change does not outlive it.
    EXPECT_FALSE(cat.isInstalled("QN Fixture Sans"));
    short before = cat.findFamily("DejaVu Sans");
    HCharInfo probe;
    probe.get_char_info(before, 0, 100, 'M'); // something cached before the change
    EXPECT_FALSE(cat.registerFontFolder("/no/such/folder"));
    ASSERT_TRUE(cat.registerFontFolder(std::filesystem::path(qntest::TestDataDir()) / "fonts"));
    short fixture = cat.findFamily("QN Fixture Sans");
    ASSERT_GT(fixture, 1);
    EXPECT_TRUE(cat.isInstalled("QN Fixture Sans"));
    // Numbers handed out before stay the same.
    EXPECT_EQ(cat.findFamily("DejaVu Sans"), before);
    // The fixture is a copy of DejaVu Sans: same metrics, opened from the new folder.
    auto choice = cat.chooseFace(fixture, 0);
    ASSERT_TRUE(choice.face);
    EXPECT_NE(choice.face->file.find("QNFixtureSans"), std::string::npos);
    HCharInfo info;
    info.get_char_info(fixture, 0, 100, 'M');
    EXPECT_EQ(info.width, probe.width);
}

// The data directories may name the product's font folder by two paths (the
// installed "bin/../share" and the folder itself).  Run in a fresh process
// whose first data directory is such a second path, before anything made the
// catalogue: the folder's faces must each be given to fontconfig once (every
// face listed twice before), and the engine's later registration of the
// product fonts must find them there and start no second build of the table.
TEST(FontCatalogue, AProductFolderNamedTwiceIsRegisteredOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto fonts = qn::findDataFolder("fonts");
    ASSERT_TRUE(fonts);
    const std::filesystem::path folder = std::filesystem::canonical(*fonts);
    // Exits with 1 when fontconfig lists no product face, 2 when it lists one
    // twice, 4 when the later registration built the table again.
    auto registerAndCount = [&folder] {
        ::setenv("QN_DATA_DIR", (folder / "..").c_str(), 1);
        auto& cat = FontCatalogue::instance();
        std::map<std::string, int> listed; // a face (file and index) and how often fontconfig lists it
        if (FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication))
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                int index = 0;
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                if (file) ++listed[reinterpret_cast<const char*>(file) + std::string("#") + std::to_string(index)];
            }
        int twice = 0;
        for (const auto& entry : listed) twice += entry.second > 1;
        const auto generation = cat.generation();
        cat.registerProductFonts();
        std::exit((listed.empty() ? 1 : 0) | (twice ? 2 : 0) | (cat.generation() != generation ? 4 : 0));
    };
    EXPECT_EXIT(registerAndCount(), ::testing::ExitedWithCode(0), "");
}

// The faces' digest (what pictures kept between runs are keyed on) stays
// while nothing changes and differs when a font comes in or a listed font
// file is replaced (a new file renamed over it, as installers do).  In a
// fresh process with a folder of its own, so that the other tests see the
// catalogue as it was.
TEST(FontCatalogue, TheFacesDigestFollowsTheFontsAndTheirFiles) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("qn-digest-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "fonts");
    fs::create_directories(root / "empty");
    fs::create_directories(root / "empty too");
    const fs::path fixture = fs::path(qntest::TestDataDir()) / "fonts" / "QNFixtureSans.ttf";
    const fs::path font = root / "fonts" / "QNFixtureSans.ttf";
    fs::copy_file(fixture, font);
    // The folder's times set well back, so that a change now shows whatever
    // the clock's grain.
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root / "fonts").c_str(), old, 0), 0);
    // Exits with a bit set for each expectation that failed.
    auto digests = [&] {
        auto& cat = FontCatalogue::instance();
        const uint64_t first = cat.facesDigest();
        int failed = cat.facesDigest() != first ? 1 : 0;  // asked again, nothing changed
        if (!cat.registerFontFolder(root / "fonts")) std::exit(64);
        const uint64_t withFont = cat.facesDigest();
        failed |= withFont == first ? 2 : 0;  // a font came in
        // Another build of the table, nothing changed.
        if (!cat.registerFontFolder(root / "empty")) std::exit(64);
        failed |= cat.facesDigest() != withFont ? 8 : 0;
        // The font replaced by a new file of the same name.
        fs::copy_file(fixture, root / "fonts" / "replacement.tmp");
        fs::rename(root / "fonts" / "replacement.tmp", font);
        if (!cat.registerFontFolder(root / "empty too")) std::exit(64);
        failed |= cat.facesDigest() == withFont ? 4 : 0;
        std::exit(failed);
    };
    EXPECT_EXIT(digests(), ::testing::ExitedWithCode(0), "");
    fs::remove_all(root);
}

// The system and application fonts are what fontconfig picks for
// sans-serif, worked out when first asked for after each build of the table:
// by their numbers, and for a family the catalogue does not know.
TEST(FontCatalogue, TheDefaultFontsAreFontconfigsSansSerifAfterEachBuild) {
    auto sansSerif = [] {
        std::string family;
        if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"))) {
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result;
            if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
                FcChar8* name = nullptr;
                if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
                    family = reinterpret_cast<const char*>(name);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
        return family;
    };
    auto& cat = FontCatalogue::instance();
    const std::string expected = sansSerif();
    ASSERT_FALSE(expected.empty());
    for (int build = 0; build < 2; ++build) {
        if (build == 1) {
            ASSERT_TRUE(cat.registerFontFolder(std::filesystem::path(qntest::TestDataDir()) / "fonts"));
        }
        const auto unknown = cat.chooseFace(qn::fonts::FamilyNumber(30000), 0);
        ASSERT_TRUE(unknown.face) << build;
        EXPECT_EQ(unknown.face->family, expected) << build;
        EXPECT_EQ(cat.familyName(qn::fonts::kApplicationFamily), expected) << build;
        EXPECT_EQ(cat.familyName(qn::fonts::kSystemFamily), expected) << build;
        EXPECT_EQ(cat.chooseFace(qn::fonts::kApplicationFamily, 0).face->family, expected) << build;
    }
}

TEST(FontMetrics, LineAndGlyphMetricsArePlausibleAndStable) {
    HCharInfo a;
    a.get_char_info(familyOf("DejaVu Sans"), 0, 12, 'x');
    // DejaVu Sans: ascender 1901, descender 483, em 2048 units.
    EXPECT_EQ(a.ascent, 11);
    EXPECT_EQ(a.descent, 3);
    EXPECT_GT(a.width, 4);
    EXPECT_LT(a.width, 10);
    EXPECT_EQ(a.bounds.top, 0); // "x" sits on the baseline
    EXPECT_GT(a.bounds.bottom, 4);
    EXPECT_LE(a.bounds.left, a.lsb);
    HCharInfo again;
    again.get_char_info(familyOf("DejaVu Sans"), 0, 12, 'x');
    EXPECT_EQ(again.width, a.width);
    EXPECT_EQ(again.bounds.right, a.bounds.right);

    // The stand-ins carry the metrics of the fonts they stand for.
    struct Case {
        const char* family;
        char c;
        int width;
    } cases[] = {
        {"Times", 'A', 722},           {"Times", 'M', 889},       {"Times New Roman", 'A', 722},
        {"Times New Roman", 'a', 444}, {"Helvetica", 'A', 667},   {"Helvetica", 'M', 833},
        {"Courier", 'i', 600},         {"Courier New", 'M', 600}, {"Symbol", 'a', 631}, // Symbol's "a" is alpha
    };
    for (const Case& c : cases) EXPECT_EQ(width1000(c.family, c.c), c.width) << c.family << " " << c.c;
    EXPECT_EQ(width1000("Times", 'A', 1), 722); // bold A
    EXPECT_EQ(width1000("Times", 'A', 2), 611); // italic A
    // "g" reaches below the baseline and "d" above the x-height.
    HCharInfo g;
    g.get_char_info(familyOf("Times"), 0, 1000, 'g');
    EXPECT_LT(g.bounds.top, -200);
    EXPECT_GT(g.descent, 200);
}

TEST(FontMetrics, HighBytesAreZeroExtendedAndMeasuredAsMacRoman) {
    HCharInfo info;
    info.get_char_info(familyOf("Times New Roman"), 0, 1000, char(0xC4));
    EXPECT_EQ(info.code, 0xC4); // not 65,476
    EXPECT_EQ(info.width, 500); // Mac Roman 0xC4 is the florin, 500 units wide in Times
    unsigned char name[] = "\x0fTimes New Roman";
    HCharInfo byName;
    byName.get_char_info(name, 0, 1000, char(0xD0)); // en dash, through the one-byte form: no substitution
    EXPECT_EQ(byName.code, 0xD0);
    EXPECT_EQ(byName.width, 500);
    EXPECT_EQ(byName.name, "Times New Roman");
}

TEST(FontMetrics, DashesTakeTheWidthOfTheirLetter) {
    HCharInfo n, minus;
    n.get_char_info(familyOf("Times"), 0, 100, 'n');
    minus.get_char_info(familyOf("Times"), 0, 100, '-');
    struct Case {
        uint16_t code;
        const char* font;
        bool substituted;
    } cases[] = {{464, "Times", true}, {208, "Times", false}};
    for (const Case& c : cases) {
        HCharInfo dash;
        dash.set_font(familyOf(c.font), 0, 100);
        dash.code = c.code;
        dash.get_char_info();
        EXPECT_EQ(dash.code, c.code);
        if (c.substituted) {
            EXPECT_EQ(dash.width, n.bounds.right - n.bounds.left);
            EXPECT_EQ(dash.bounds.left, n.bounds.left);
            EXPECT_EQ(dash.bounds.right, n.bounds.right);
            EXPECT_EQ(dash.bounds.top, minus.bounds.top);
            EXPECT_EQ(dash.bounds.bottom, minus.bounds.bottom);
        } else {
            EXPECT_EQ(dash.width, 50); // the en dash itself, 500 units
        }
    }
}

TEST(FontMetrics, MeasuringLeavesThePortFontAlone) {
    qn::graphics::TextFont& tf = qn::graphics::currentPort()->textFont;
    qn::graphics::TextFont before{familyOf("DejaVu Serif"), 2, 17, qn::graphics::kSrcCopy};
    tf = before;
    HCharInfo info;
    info.get_char_info(familyOf("Courier"), 1, 30, 'w');
    info.get_char_info();
    HFontInfo font;
    font.name = "Liberation Sans";
    font.size = 9;
    font.get_font_info();
    EXPECT_EQ(tf, before);
    font.set_font();
    EXPECT_EQ(tf.family, familyOf("Liberation Sans"));
    EXPECT_EQ(tf.size, 9);
    EXPECT_EQ(tf.mode, qn::graphics::kSrcOr);
    HFontInfo current;
    current.get_current_style();
    EXPECT_EQ(current.name, "Liberation Sans");
    EXPECT_EQ(current.size, 9);
    tf = {};
}

TEST(FontMetrics, FontRecordCopiesAndComparisons) {
    HFontInfo a;
    a.name = "times new roman";
    a.face = 2;
    a.size = 0;
    a.ascent = 7;
    HFontInfo b;
    b.size = 14;
    b = a;
    EXPECT_EQ(b.size, 14); // a size of 0 does not replace
    EXPECT_EQ(b.name, "Times New Roman");
    EXPECT_EQ(b.ascent, 7);
    HFontInfo missing;
    missing.name = "Font Nobody Has";
    b = missing;
    EXPECT_EQ(b.name, "Font Nobody Has"); // kept, not lost
    EXPECT_EQ(missing.get_font_num(), -1);
    EXPECT_FALSE(missing.is_OpenType_font());

    HFontInfo x, y;
    x.face = y.face = 1;
    x.size = y.size = 12;
    y.name = "Geneva";
    EXPECT_TRUE(x == y); // an empty name equals any name
    x.name = "Monaco";
    EXPECT_FALSE(x == y);

    // set_font with size 0 keeps the previous size.
    HFontInfo f;
    f.set_font(familyOf("Liberation Sans"), 0, 11.5f);
    f.set_font(familyOf("Liberation Sans"), 1, 0);
    EXPECT_EQ(f.size, 11.5f);
    EXPECT_EQ(qn::graphics::currentPort()->textFont.size, 11);

    HFontInfo bold;
    bold.name = "Liberation Serif Bold Italic";
    EXPECT_TRUE(bold.is_OpenType_font());
    EXPECT_FALSE(bold.is_Type1PS_font());
    EXPECT_EQ(bold.get_font_face_from_OpenType_name(), 3);

    HCharInfo c;
    c.code = 65;
    c.width = 9;
    c = a;
    EXPECT_EQ(c.code, 65);
    EXPECT_EQ(c.width, 9);
    EXPECT_EQ(c.name, "Times New Roman");
    qn::graphics::currentPort()->textFont = {};
}

TEST(FontMetrics, ScaledMeasuringAndOutlines) {
    HCharInfo plain, scaled;
    plain.get_char_info(familyOf("Liberation Sans"), 0, 100, 'H');
    ASSERT_TRUE(scaled.get_std_info(Point{1, 2}, Point{1, 1}, familyOf("Liberation Sans"), 0, 100, 'H'));
    EXPECT_NEAR(scaled.width, plain.width * 2, 1);
    EXPECT_NEAR(scaled.bounds.bottom, plain.bounds.bottom, 1);

    auto& font = qn::fonts::scaledFont(familyOf("Liberation Sans"), 0, 100);
    auto outline = font.outline(font.glyphForByte('H'));
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.front().kind, qn::fonts::OutlineSegment::MoveTo);
    EXPECT_EQ(outline.back().kind, qn::fonts::OutlineSegment::Close);
    for (const auto& s : outline) {
        if (s.kind == qn::fonts::OutlineSegment::Close) continue;
        EXPECT_GE(s.x1, plain.bounds.left - 1);
        EXPECT_LE(s.y1, plain.bounds.bottom + 1);
    }
}

TEST(FontCatalogue, ProductFontsAreRegisteredAtStart) {
    if (!qn::findDataFile("fonts/ZUZuvodurEzo-Regular.otf")) GTEST_SKIP() << "the product fonts are not built";
    auto& cat = FontCatalogue::instance();
    short family = cat.findFamily("ZUZuvodurEzo");
    ASSERT_GT(family, 1);
    EXPECT_TRUE(cat.isInstalled("ZUZuvodurEzo"));
    auto italic = cat.chooseFace(family, 2);
    ASSERT_TRUE(italic.face);
    EXPECT_GT(italic.face->slant, 0);
    EXPECT_FALSE(italic.syntheticItalic);
    // The style table names faces by their full names.
    short fullName = cat.findFamily("ZUZuvodurEzo Italic");
    ASSERT_GT(fullName, 1);
    EXPECT_EQ(cat.chooseFace(fullName, 0).face->file, italic.face->file);
    // The product's extra-weight bit picks the heaviest face.
    auto extra = cat.chooseFace(family, 0x81);
    ASSERT_TRUE(extra.face);
    EXPECT_EQ(extra.face->style, "ExtraBold");
    EXPECT_EQ(cat.chooseFace(family, 1).face->style, "Bold");
    HCharInfo x;
    x.get_char_info(family, 0, 12, 'x');
    EXPECT_GT(x.width, 0);
    EXPECT_GT(x.ascent, 0);
}

TEST(FontCatalogue, FontMenusListTheProductTextFontsButNotItsSymbolFonts) {
    if (!qn::findDataFile("fonts/QNBinary.otf")) GTEST_SKIP() << "the product fonts are not built";
    auto& cat = FontCatalogue::instance();
    const auto menu = cat.menuFamilyNames();
    auto listed = [&menu](const char* name) { return std::binary_search(menu.begin(), menu.end(), name); };
    for (const char* text : {"ZUZuvodurEzo", "QNCenturyOldGreek", "DejaVu Sans", "Liberation Serif"})
        EXPECT_TRUE(listed(text)) << text;
    for (const char* symbol : {"QNBinary", "QNNegate", "QNRelation", "QNEtc", "QNExtra", "VIRuzer", "ZURizadide2",
                               "ZUZovuvoroV", "QNVariable"}) {
        EXPECT_FALSE(listed(symbol)) << symbol;
        // Still installed for the equations that draw with them.
        EXPECT_TRUE(cat.isInstalled(symbol)) << symbol;
    }
}
