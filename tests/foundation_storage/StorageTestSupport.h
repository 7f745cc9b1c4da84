/*
 * Turns fixture files, handles and strings into one byte vector type that tests can compare, and
 * supplies a scratch folder and a fixture with an open resource file. The fixture owns its folder
 * as a member, so TearDown closes the files before the folder is removed.
 */
#pragma once
#include "foundation/Memory.h"
#include "platform/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace qn::test {

using Bytes = std::vector<unsigned char>;

inline Bytes readFixture(const std::string& name) {
    std::ifstream in(qntest::TestDataDir() + "/foundation_storage/" + name, std::ios::binary);
    // A function that returns a value cannot use ASSERT, so a missing fixture marks the test as
    // failed and yields an empty vector.
    EXPECT_TRUE(in.good()) << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline Bytes handleBytes(Handle h) {
    // A null handle and an empty one both give an empty vector, so a test that must tell them
    // apart checks the handle first.
    if (h == nullptr) return {};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*h);
    return Bytes(p, p + GetHandleSize(h));
}

inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A fresh folder for the test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qnstore-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a writable copy that
        // ends in zero.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        EXPECT_NE(made, nullptr);
        m_Path = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// A test with a new, empty resource file open as the current file.
class ResourceFileTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        res::CloseAllResFilesWithoutSaving();
        m_File = m_Dir.path() / "store.rsrc";
        res::CreateResFile(m_File);
        ASSERT_EQ(res::ResError(), res::noErr);
        m_Ref = res::OpenResFile(m_File);
        ASSERT_GT(m_Ref, 0);
    }
    void TearDown() override { res::CloseAllResFilesWithoutSaving(); }

    // Closes and reopens the file, so that what was written comes from disk.
    void reopen() {
        res::CloseResFile(m_Ref);
        ASSERT_EQ(res::ResError(), res::noErr);
        m_Ref = res::OpenResFile(m_File);
        // A failed ASSERT here leaves only this function, and the calling test body carries on.
        ASSERT_GT(m_Ref, 0);
    }

    TempDir m_Dir;
    std::filesystem::path m_File;
    int16_t m_Ref = -1;
};

} // namespace qn::test
