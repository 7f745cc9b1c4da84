/*
 * Points QN_DATA_DIR at a folder built under the system's temporary directory and checks which
 * names the file and folder lookups accept. A name below that folder comes back as a normalized
 * path; one that climbs out with "..", or is absolute, gives no result.
 */
#include "platform/files/DataPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

TEST(DataPaths, FindsFilesBelowTheDataDirectoryOnly) {
    fs::path dir = fs::temp_directory_path() / "qn_datapaths_test";
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "file.txt") << "x";
    setenv("QN_DATA_DIR", dir.c_str(), 1);

    auto found = qn::findDataFile("sub/file.txt");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (dir / "sub" / "file.txt").lexically_normal());

    EXPECT_FALSE(qn::findDataFile("sub/missing.txt").has_value());
    // This name leads back to a file that exists, so the refusal is due to the form of the name
    // and not to a missing file.
    EXPECT_FALSE(qn::findDataFile("../qn_datapaths_test/sub/file.txt").has_value());
    EXPECT_FALSE(qn::findDataFile((dir / "sub" / "file.txt").string()).has_value());
    EXPECT_FALSE(qn::findDataFile("").has_value());
    fs::remove_all(dir);
}

TEST(DataPaths, FindsFoldersThatHoldFilesBelowTheDataDirectoryOnly) {
    fs::path dir = fs::temp_directory_path() / "qn_datafolder_test";
    // Clears what an interrupted run may have left, so that "empty" really is empty.
    fs::remove_all(dir);
    fs::create_directories(dir / "fonts");
    fs::create_directories(dir / "empty");
    std::ofstream(dir / "fonts" / "A.otf") << "x";
    std::ofstream(dir / "plain") << "x";
    const char* before = std::getenv("QN_DATA_DIR");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    setenv("QN_DATA_DIR", dir.c_str(), 1);

    auto found = qn::findDataFolder("fonts");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (dir / "fonts").lexically_normal());
    // A file is no folder, an empty folder is passed over, and the name stays below the directory.
    EXPECT_NE(qn::findDataFolder("plain"), std::optional<fs::path>(dir / "plain"));
    // Compared with this path rather than with no result, so a match found elsewhere would still
    // pass.
    EXPECT_NE(qn::findDataFolder("empty"), std::optional<fs::path>(dir / "empty"));
    EXPECT_FALSE(qn::findDataFolder("../qn_datafolder_test/fonts").has_value());
    EXPECT_FALSE(qn::findDataFolder((dir / "fonts").string()).has_value());
    if (before)
        setenv("QN_DATA_DIR", saved.c_str(), 1);
    else
        unsetenv("QN_DATA_DIR");
    fs::remove_all(dir);
}
