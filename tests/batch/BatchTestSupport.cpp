/*
 * Supplies the predictable text by which tests recognise equation data, and a sorted folder
 * listing that can be compared directly.
 */
#include "BatchTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "../qnfreaders/QnfReaderTestUtil.h"

namespace batchtest {

std::string FakeQnfFor(const uint8_t* data, size_t size) {
    std::string hex;
    char buf[4];
    // Data beyond the eighth byte does not count, so inputs must differ earlier to be told apart;
    // 0x1C becomes \C(1)\C(c).
    for (size_t i = 0; i < size && i < 8; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", data[i]);
        hex += buf;
    }
    std::string content = "\\B{";
    for (char c : hex) content += std::string("\\C(") + c + ")";
    return qnftest::Doc(content + "}");
}

std::vector<std::string> ListFiles(const fs::path& dir) {
    std::vector<std::string> out;
    if (!fs::exists(dir)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace batchtest
