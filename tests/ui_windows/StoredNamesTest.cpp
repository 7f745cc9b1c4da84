// Length-prefixed names read from the preference file never run past their
// 64-byte cell.
#include "app/CEqPref.h"
#include "model/CEqn.h"
#include "platform/resources/ResourceFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a preference file whose length bytes claim more than a cell holds, loads it through the
// CEqPref constructor and checks the static tables it fills.
TEST(StoredNames, StyleAndFontNamesAreCutToTheirCells) {
    const fs::path dir = fs::temp_directory_path() / ("qn-names-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    CEqPref::SetFactorySettings();
    // The style table with row 0's length byte claiming 255 characters.
    constexpr std::uint32_t kFormatWord = 71;
    // Each resource is a four-byte format word followed by the raw table, so index 4 is the first
    // byte of row 0.
    std::vector<unsigned char> styles(4 + sizeof CEqn::m_DefaultEqDefineStyleTbl);
    std::memcpy(styles.data(), &kFormatWord, 4);
    std::memcpy(styles.data() + 4, CEqn::m_FactoryEqDefineStyleTbl, sizeof CEqn::m_DefaultEqDefineStyleTbl);
    styles[4] = 0xFF;
    std::vector<unsigned char> fonts(4 + sizeof CEqn::m_DefaultEqFontTbl);
    std::memcpy(fonts.data(), &kFormatWord, 4);
    // 'F' is 70, so the length byte of every later font row is too large as well.
    std::memset(fonts.data() + 4, 'F', sizeof CEqn::m_DefaultEqFontTbl);
    fonts[4] = 0xFF;
    {
        qn::res::ResourceFile f;
        f.setPath(dir / kPrefFileName);
        f.add(qn_fourcc("styl"), kPrefID, "Style", styles);
        f.add(qn_fourcc("fnt "), kPrefID2, "Font table", fonts);
        ASSERT_EQ(f.save(), qn::res::noErr);
    }
    {
        CEqPref pref(dir);
        // A 64-byte cell holds the length byte and 63 characters, so the claimed 255 becomes 63.
        EXPECT_EQ(CEqn::m_DefaultEqDefineStyleTbl[0].m_FontName[0], 63);
        EXPECT_LE(CEqn::m_DefaultEqFontTbl[0][0], 63);
        // The other rows are as stored.
        EXPECT_EQ(CEqn::m_DefaultEqDefineStyleTbl[1].m_FontName[0], CEqn::m_FactoryEqDefineStyleTbl[1].m_FontName[0]);
    }
    // The tables are static, so the damaged names would otherwise reach later tests.
    CEqPref::SetFactorySettings();
    fs::remove_all(dir);
}

} // namespace
