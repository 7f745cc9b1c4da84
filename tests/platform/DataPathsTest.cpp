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
    EXPECT_FALSE(qn::findDataFile("../qn_datapaths_test/sub/file.txt").has_value());
    EXPECT_FALSE(qn::findDataFile((dir / "sub" / "file.txt").string()).has_value());
    EXPECT_FALSE(qn::findDataFile("").has_value());
    fs::remove_all(dir);
}
