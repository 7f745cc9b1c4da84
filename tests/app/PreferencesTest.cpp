// The preference resource file and the preferences domain: a first start
// writes the factory values, a second reads back what changed, damaged and
// out-of-range data start from factory values with a message, never a crash.
#include "tests/QtTestApp.h"

#include "app/CEqPref.h"
#include "app/CPref.h"
#include "model/CEqn.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "platform/resources/ResourceFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <sys/stat.h>

QNTEST_QT_LEAK_SUPPRESSIONS

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qn-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        CEqPref::SetFactorySettings();
        InstallQtAlertService(); // alerts reach the scripted answers
    }
    void TearDown() override {
        fs::remove_all(dir);
        CEqPref::SetFactorySettings();
    }
    fs::path file() const { return dir / kPrefFileName; }
    qn::res::ResourceFile reload() const {
        qn::res::ResourceFile f;
        EXPECT_EQ(f.load(file()), qn::res::noErr);
        return f;
    }
    fs::path dir;
    ScriptedAnswers answers;
};

TEST_F(Prefs, FirstStartWritesFactoryValuesAndChangesSurviveARestart) {
    { CEqPref first(dir); }
    ASSERT_TRUE(fs::exists(file()));
    qn::res::ResourceFile f = reload();
    // Left out while at their defaults: presence flags, alignments the document writes, palettes.
    for (const char* absent : {"veca", "NoUc", "spAS", "chUp", "tspl", "sqrt", "lgOP", "fnce", "fncV"})
        EXPECT_TRUE(f.ids(qn_fourcc(*reinterpret_cast<const char(*)[5]>(absent))).empty()) << absent;
    const qn::res::Resource* rate = f.find(qn_fourcc("CpRt"), kPrefID);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->data, (std::vector<unsigned char>{0xC8, 0x00})); // 200, little-endian as the file keeps it
    EXPECT_EQ(f.find(qn_fourcc("atSt"), kPrefID)->data, (std::vector<unsigned char>{0x1F, 0x00}));
    EXPECT_EQ(f.find(qn_fourcc("spac"), kPrefID)->data.size(), 874u);
    EXPECT_EQ(f.find(qn_fourcc("styl"), kPrefID)->data.size(), 2884u);

    {
        CEqPref second(dir);
        CEqPref::sAutoSaveWhenSuspended = 1;
        CEqPref::sCheckUpdate = 0;
        CEqPref::sViewRateStatus = 7;
        CEqPref::sMainToolbarLocation.place = Rect{10, 20, 40, 820};
        CEqn::m_DefaultEqDefineSizeTbl[0].set_value(13.5f);
    }
    CEqPref::SetFactorySettings();
    EXPECT_EQ(CEqPref::sViewRateStatus, 4);
    { CEqPref third(dir); }
    EXPECT_EQ(CEqPref::sAutoSaveWhenSuspended, 1);
    EXPECT_EQ(CEqPref::sCheckUpdate, 0);
    EXPECT_EQ(CEqPref::sViewRateStatus, 7);
    EXPECT_EQ(CEqPref::sMainToolbarLocation.place, (Rect{10, 20, 40, 820}));
    EXPECT_FLOAT_EQ(CEqn::m_DefaultEqDefineSizeTbl[0].value(), 13.5f);
    EXPECT_TRUE(answers.alerts.empty());
}

TEST_F(Prefs, SettingsAreSavedWhenTheyChangeNotOnlyAtQuit) {
    CEqPref pref(dir);
    EXPECT_TRUE(pref.SaveIfChanged()); // nothing changed: nothing written
    EXPECT_FALSE(fs::exists(file()));
    CEqPref::sKeepSelection = 0;
    EXPECT_TRUE(pref.SaveIfChanged());
    qn::res::ResourceFile f = reload();
    EXPECT_EQ(f.find(qn_fourcc("kpsl"), kPrefID)->data, std::vector<unsigned char>{0});
}

TEST_F(Prefs, OutOfRangeValuesReadAsTheirFactoryOrClampedValues) {
    qn::res::ResourceFile f;
    f.setPath(file());
    auto add = [&](const char(&type)[5], std::int16_t id, std::vector<unsigned char> data) {
        f.add(qn_fourcc(type), id, "", std::move(data));
    };
    add("vrst", kPrefID, {11});
    add("sziu", kPrefID, {6});
    add("fnce", kPrefID, {9});
    add("sbal", kPrefID, {1, 7, 5});
    std::int16_t shifts[3] = {150, -150, 30};
    std::vector<unsigned char> sb(6);
    std::memcpy(sb.data(), shifts, 6);
    add("Sbsv", kPrefID, sb);
    add("flst", kPrefID, {1, 0, 1, 0, 1, 0, 1});
    add("spac", kPrefID, std::vector<unsigned char>(870, 0)); // no format word: refused
    add("CpRt", kPrefID, {1, 2, 3});                          // wrong size: refused
    ASSERT_EQ(f.save(), qn::res::noErr);

    CEqPref pref(dir);
    EXPECT_EQ(CEqPref::sViewRateStatus, 4);
    EXPECT_EQ(CEqPref::sPreferredSizeInfoUnit, 2);
    EXPECT_EQ(CEqPref::sFenceAlignDefault, 3);
    EXPECT_EQ(CEqPref::sScriptBoxAlignDefault, (std::array<std::uint8_t, 3>{1, 0, 5}));
    EXPECT_EQ(CEqPref::sScriptBoxBaseShiftDefaultValueSuper, (std::array<std::int16_t, 3>{100, -100, 30}));
    EXPECT_EQ(CEqPref::sFloatWinState[kFloatTornOffPalettes], 1);
    EXPECT_EQ(CEqPref::sFloatWinState[kFloatUserToolbar], 0);
    EXPECT_FLOAT_EQ(CEqn::m_DefaultEqDefineSpaceTbl[5].value(), CEqn::m_FactoryEqDefineSpaceTbl[5].value());
    EXPECT_EQ(CEqPref::sCopyRateStatus, 200);
}

// Sizes and spacings of 3e38 points, lengths that are no number, rates and
// arrow heads no dialog can set: each reads inside the range its dialog or
// window allows (a length no number and an arrow head out of bounds as the
// factory value), so that the layout of a new document meets none of them.
TEST_F(Prefs, ExtremeLengthsRatesAndArrowHeadsReadInsideTheirBounds) {
    qn::res::ResourceFile f;
    f.setPath(file());
    auto add = [&](const char(&type)[5], std::vector<unsigned char> data) {
        f.add(qn_fourcc(type), kPrefID, "", std::move(data));
    };
    auto table = [](const HUnit* t, std::size_t bytes) {
        std::vector<unsigned char> out(4 + bytes);
        const std::uint32_t word = 71;
        std::memcpy(out.data(), &word, 4);
        std::memcpy(out.data() + 4, t, bytes);
        return out;
    };
    HUnit sizes[EQ_SIZE_ENTRIES], spaces[EQ_SPACE_ENTRIES];
    for (HUnit& h : sizes) h = HUnit(kUnitPoint, 3e38f);
    sizes[1] = HUnit(kUnitPercent, -3e38f);
    sizes[2] = HUnit(kUnitPoint, std::numeric_limits<float>::quiet_NaN());
    sizes[3] = HUnit(kUnitPoint, 14.0f);
    for (HUnit& h : spaces) h = HUnit(kUnitPercent, -1e30f);
    spaces[4] = HUnit(kUnitPoint, std::numeric_limits<float>::infinity());
    add("size", table(sizes, sizeof sizes));
    add("spac", table(spaces, sizeof spaces));
    auto rate = [](std::int16_t r) {
        std::vector<unsigned char> out(2);
        std::memcpy(out.data(), &r, 2);
        return out;
    };
    add("CpRt", rate(10));
    add("ExRt", rate(30000));
    // Arrow heads: a divisor of 0, and a box far outside the editor's preview.
    auto head = [](std::uint16_t ratio, std::int32_t width) {
        std::vector<unsigned char> out(60, 0);
        const std::uint32_t word = 71;
        const std::uint16_t count = 5;
        const std::int32_t height = 80;
        std::memcpy(out.data(), &word, 4);
        std::memcpy(out.data() + 4, &count, 2);
        std::memcpy(out.data() + 6, &ratio, 2);
        std::memcpy(out.data() + 8, &width, 4);
        std::memcpy(out.data() + 12, &height, 4);
        return out;
    };
    add("arrR", head(0, 120));
    add("arrL", head(33, 100000));
    ASSERT_EQ(f.save(), qn::res::noErr);

    CEqPref pref(dir);
    const HUnit* size = CEqn::m_DefaultEqDefineSizeTbl;
    EXPECT_FLOAT_EQ(size[0].value(), 1e5f);
    EXPECT_EQ(size[0].unit(), kUnitPoint);
    EXPECT_FLOAT_EQ(size[1].value(), -1e4f);
    EXPECT_EQ(size[2], CEqn::m_FactoryEqDefineSizeTbl[2]);
    EXPECT_FLOAT_EQ(size[3].value(), 14.0f);
    EXPECT_FLOAT_EQ(CEqn::m_DefaultEqDefineSpaceTbl[0].value(), -1e4f);
    EXPECT_EQ(CEqn::m_DefaultEqDefineSpaceTbl[4], CEqn::m_FactoryEqDefineSpaceTbl[4]);
    EXPECT_EQ(CEqPref::sCopyRateStatus, 50);
    EXPECT_EQ(CEqPref::sExportRateStatus, 800);
    for (const GLYPH* g : {&CEqn::m_DefaultRightArrowGlyph, &CEqn::m_DefaultLeftArrowGlyph}) {
        EXPECT_EQ(g->m_Ratio, CEqn::m_FactoryRightArrowGlyph.m_Ratio);
        EXPECT_EQ(g->m_Width, CEqn::m_FactoryRightArrowGlyph.m_Width);
    }
}

TEST_F(Prefs, DamagedFilesStartFromFactoryValuesWithAMessageAndAreKept) {
    const std::string damaged[] = {""s, "QNRSRC\r\n\0\1"s, std::string(5000, '\xFF'), "QNRSRC\r\n\0\1\0\0\0\0\0\x10"s};
    for (const std::string& bytes : damaged) {
        {
            std::ofstream out(file(), std::ios::binary);
            out << bytes;
        }
        CEqPref::sViewRateStatus = 9;
        answers.alerts.clear();
        {
            CEqPref pref(dir);
            EXPECT_EQ(CEqPref::sViewRateStatus, 4);
            ASSERT_EQ(answers.alerts.size(), 1u);
        }
        fs::path aside = file();
        aside += ".damaged";
        EXPECT_TRUE(fs::exists(aside));     // the user's bytes are kept
        qn::res::ResourceFile f = reload(); // a good file replaced the damaged one
        fs::remove(aside);
    }
}

// A first start writes no file before its first window: the folder is
// checked at once and the file written, with every setting, when the start
// is over (or by any write before).  A folder that cannot be made is told
// at once.
TEST_F(Prefs, AFirstStartWritesItsFileOnceTheStartIsOver) {
    struct stat written {};
    {
        CEqPref pref(dir);
        EXPECT_TRUE(pref.IsOpen());
        EXPECT_FALSE(fs::exists(file()));
        ASSERT_TRUE(pref.WriteMissingFile());
        ASSERT_EQ(::stat(file().c_str(), &written), 0);
        EXPECT_EQ(reload().find(qn_fourcc("CpRt"), kPrefID)->data, (std::vector<unsigned char>{0xC8, 0x00}));
        // Written once: the file put in its place is the same file after.
        EXPECT_TRUE(pref.WriteMissingFile());
        struct stat again {};
        ASSERT_EQ(::stat(file().c_str(), &again), 0);
        EXPECT_EQ(again.st_ino, written.st_ino);
    }
    {
        // A change saved before the start is over writes the file; the
        // start's end leaves it alone.
        fs::remove(file());
        CEqPref pref(dir);
        CEqPref::sViewRateStatus = 7;
        ASSERT_TRUE(pref.SaveIfChanged());
        ASSERT_EQ(::stat(file().c_str(), &written), 0);
        EXPECT_TRUE(pref.WriteMissingFile());
        struct stat again {};
        ASSERT_EQ(::stat(file().c_str(), &again), 0);
        EXPECT_EQ(again.st_ino, written.st_ino);
    }
    EXPECT_TRUE(answers.alerts.empty());
    {
        const fs::path plain = dir / "plain";
        std::ofstream(plain) << "not a folder";
        CEqPref pref(plain / "quillnote");
        EXPECT_FALSE(pref.IsOpen());
        EXPECT_EQ(answers.alerts.size(), 1u);
    }
    EXPECT_EQ(answers.alerts.size(), 1u);
}

TEST_F(Prefs, AReadOnlyFileIsReadAndReportedOnce) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    { CEqPref first(dir); }
    ::chmod(file().c_str(), 0444);
    {
        CEqPref pref(dir);
        CEqPref::sKeepSelection = 0;
        EXPECT_FALSE(pref.SaveIfChanged());
        EXPECT_FALSE(pref.SaveIfChanged());
    }
    EXPECT_EQ(answers.alerts.size(), 1u);
    ::chmod(file().c_str(), 0644);
}

// A file without write permission is read-only for every user: the file
// writer refuses it even to one who may write any file (root), so it is said
// once at the start, as a read-only file, and nothing is said at quit.
TEST_F(Prefs, AFileWithoutWritePermissionIsSaidReadOnlyAtTheStart) {
    { CEqPref first(dir); }
    ::chmod(file().c_str(), 0444);
    const auto before = fs::last_write_time(file());
    {
        CEqPref pref(dir);
        ASSERT_EQ(answers.alerts.size(), 1u) << "said at the start";
        EXPECT_NE(answers.alerts[0].params[0].find("read-only"), std::string::npos) << answers.alerts[0].params[0];
        CEqPref::sKeepSelection = 0;
        EXPECT_FALSE(pref.SaveIfChanged());
    }
    EXPECT_EQ(answers.alerts.size(), 1u) << "nothing said at quit";
    EXPECT_EQ(fs::last_write_time(file()), before);
    CEqPref::sKeepSelection = 1;
    ::chmod(file().c_str(), 0644);
}

class Domain : public Prefs {};

TEST_F(Domain, EveryKeyRoundTripsAndShowOptionsPersistOnlyWhenAsked) {
    EXPECT_EQ(CPref::Keys().size(), kPrefDomainKeyCount);
    fs::path plist = dir / "domain.plist";
    {
        CPref p(plist);
        p.options.imageResolution = 300;
        p.options.speechTtsCustomLink = "https://example.org/?text=";
        p.batchNameNextValue = 42;
        CEqPref::sShowFrames = 1;
        CEqPref::sRembemberShowOptions = 0;
        ASSERT_TRUE(p.SavePref());
        EXPECT_EQ(p.Store().Size(), kPrefDomainKeyCount);
        EXPECT_NE(p.Store().Get("Use MTEF data if found in MathML or TeX "), nullptr);
    }
    CEqPref::sShowFrames = 0;
    {
        CPref p(plist);
        EXPECT_TRUE(p.ReadPref_Current());
        EXPECT_EQ(p.options.imageResolution, 300);
        EXPECT_EQ(p.options.speechTtsCustomLink, "https://example.org/?text=");
        EXPECT_EQ(p.batchNameNextValue, 42);
        EXPECT_EQ(CEqPref::sShowFrames, 0); // not remembered
        CEqPref::sRembemberShowOptions = 1;
        CEqPref::sShowFrames = 1;
        ASSERT_TRUE(p.SavePref());
        ASSERT_TRUE(p.SetLastUpdateCheck(std::int64_t(1) << 33)); // past 2038 and 32 bits
    }
    CEqPref::sShowFrames = 0;
    CEqPref::sRembemberShowOptions = 0;
    CPref p(plist);
    p.ReadPref_Current();
    EXPECT_EQ(CEqPref::sShowFrames, 1);
    EXPECT_EQ(p.LastUpdateCheck(), std::int64_t(1) << 33);
}

TEST_F(Domain, ValuesOfAnotherKindOrDamagedFilesKeepFactoryValues) {
    fs::path plist = dir / "domain.plist";
    {
        std::ofstream out(plist);
        out << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
               "<key>Preferences.SaveAs.Location.Path</key><integer>5</integer>"
               "<key>Image resolution info</key><integer>70000</integer>"
               "<key>Use Bitmap PICT</key><string>yes</string>"
               "<key>Unknown</key><array/>"
               "</dict></plist>";
    }
    CPref p(plist);
    p.ReadPref_Current();
    EXPECT_EQ(p.saveAsLocationPath, "");
    EXPECT_EQ(p.options.imageResolution, std::int16_t(70000 & 0xFFFF)); // cut to the field's width
    EXPECT_EQ(p.options.useBitmapPict, 0);

    // The name counters run from 1 to 99999: a counter from elsewhere outside that reads as 1.
    const std::pair<std::int64_t, std::int32_t> counters[] = {{-3, 1},        {0, 1},      {1, 1},
                                                              {99999, 99999}, {100000, 1}, {2147483647, 1}};
    for (auto [stored, read] : counters) {
        {
            std::ofstream out(plist);
            out << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                   "<key>Preferences.SaveAs.NameFormat.NextValue</key><integer>"
                << stored << "</integer><key>Preferences.BatchConvert.NameFormat.NextValue</key><integer>" << stored
                << "</integer></dict></plist>";
        }
        CPref c(plist);
        c.ReadPref_Current();
        EXPECT_EQ(c.saveAsNameNextValue, read) << stored;
        EXPECT_EQ(c.batchNameNextValue, read) << stored;
    }

    // A property list of ours has no document type: one (here only giving a
    // default attribute, the way to copy large text into every element) is
    // refused as damage.
    const char* bad[] = {"<plist><dict><key>a</key></dict></plist>", "not xml", "<other/>",
                         "<!DOCTYPE plist [<!ATTLIST key a CDATA \"zzz\">]><plist version=\"1.0\"><dict>"
                         "<key>Image resolution info</key><integer>300</integer></dict></plist>"};
    for (const char* text : bad) {
        {
            std::ofstream out(plist);
            out << text;
        }
        answers.alerts.clear();
        CPref q(plist);
        EXPECT_FALSE(q.ReadPref_Current()) << text;
        EXPECT_EQ(q.options.imageResolution, 144);
        EXPECT_EQ(answers.alerts.size(), 1u);
        fs::path aside = plist;
        aside += ".damaged";
        EXPECT_TRUE(fs::exists(aside));
        fs::remove(aside);
    }

    // An external entity is never read into a value.
    {
        std::ofstream out(plist);
        out << "<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><plist><dict>"
               "<key>Preferences.SaveAs.Location.Path</key><string>&x;</string></dict></plist>";
    }
    CPref r(plist);
    r.ReadPref_Current();
    EXPECT_EQ(r.saveAsLocationPath.find("root:"), std::string::npos);
}

TEST_F(Domain, TheStandardPropertyListDoctypeIsReadAndNoOtherOne) {
    const fs::path plist = dir / "domain.plist";
    const std::string standard =
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    const std::string body = "<plist version=\"1.0\"><dict><key>Image resolution info</key><integer>300</integer>"
                             "</dict></plist>";
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"as property-list tools write it", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + standard + "\n" + body,
         true},
        {"after a comment, single quotes, line breaks",
         "<?xml version=\"1.0\"?><!-- edited -->\n<!DOCTYPE\n plist PUBLIC '-//Apple//DTD PLIST 1.0//EN'\n"
         "  'http://www.apple.com/DTDs/PropertyList-1.0.dtd' >" +
             body,
         true},
        {"with a byte order mark", "\xEF\xBB\xBF" + standard + body, true},
        {"an internal subset",
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\" "
         "[<!ENTITY e \"v\">]>" +
             body,
         false},
        {"another system identifier",
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"file:///etc/passwd\">" + body, false},
        {"another public identifier",
         "<!DOCTYPE plist PUBLIC \"-//Other//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">" +
             body,
         false},
        {"a system identifier alone",
         "<!DOCTYPE plist SYSTEM \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">" + body, false},
        {"another root name",
         "<!DOCTYPE plistx PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">" +
             body,
         false},
        {"the standard one and a second", standard + "<!DOCTYPE plist [<!ENTITY e \"v\">]>" + body, false},
        {"after the root element", "<plist version=\"1.0\">" + standard + "<dict/></plist>", false},
    };
    for (const Case& c : cases) {
        {
            std::ofstream out(plist, std::ios::binary | std::ios::trunc);
            out << c.text;
        }
        answers.alerts.clear();
        CPref p(plist);
        EXPECT_EQ(p.ReadPref_Current(), c.read) << c.what;
        EXPECT_EQ(p.options.imageResolution, c.read ? 300 : 144) << c.what;
        EXPECT_EQ(answers.alerts.size(), c.read ? 0u : 1u) << c.what;
        fs::remove(plist.string() + ".damaged");
    }
}

} // namespace
