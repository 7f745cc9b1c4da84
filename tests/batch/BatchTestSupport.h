#pragma once
// Shared helpers of the batch tests: a scratch folder per test, whole-file
// reads and writes, and a stand-in for the MathType reader that records the
// equation data it is given.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch/CWDExtractor.h"
#include "tests/TestPaths.h"

namespace batchtest {

namespace fs = std::filesystem;

inline std::string DataPath(const std::string& name) { return qntest::TestDataDir() + "/batch/" + name; }

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<uint8_t> ReadBytes(const fs::path& p) {
    const std::string s = ReadText(p);
    return std::vector<uint8_t>(s.begin(), s.end());
}

inline void WriteBytes(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary);
    out << data;
}

inline void WriteBytes(const fs::path& p, const std::vector<uint8_t>& data) {
    WriteBytes(p, std::string(data.begin(), data.end()));
}

// A fresh folder under the build's temporary folder, removed at the end.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() / ("qn-batch-" + std::string(info->test_suite_name()) + "-" + info->name() +
                                             "-" + std::to_string(::getpid()));
        for (char& c : const_cast<std::string&>(path_.native()))
            if (c == '<' || c == '>') c = '_';
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

// The QNF text the stand-in gives for equation data: the data's bytes in
// hexadecimal inside a text node, so the tests can tell which data it got.
std::string FakeQnfFor(const uint8_t* data, size_t size);

// A MathType importer that answers FakeQnfFor and records every call.
struct RecordingImporter {
    std::vector<std::vector<uint8_t>> calls;
    bool accept = true;
    MathTypeImporter fn() {
        return [this](const uint8_t* d, size_t n, std::string& qnf) {
            calls.emplace_back(d, d + n);
            if (!accept) return false;
            qnf = FakeQnfFor(d, n);
            return true;
        };
    }
};

// Every file name below a folder, sorted, relative to it.
std::vector<std::string> ListFiles(const fs::path& dir);

} // namespace batchtest
