// Reads arbitrary bytes as the two lists of torn-off palette records the
// preferences keep.  Every record read names a palette once, with bounds of
// a sane extent.
#include "ui/PaletteDragRecords.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<std::uint8_t, 216> templates{}, symbols{};
    std::memcpy(templates.data(), data, std::min<size_t>(size, 216));
    if (size > 216) std::memcpy(symbols.data(), data + 216, std::min<size_t>(size - 216, 216));
    std::set<int> palettes;
    for (const auto& r : qn_palette::ReadTearOffRecords(templates, symbols)) {
        if (!palettes.insert(r.palette).second) std::abort();
        if (r.bounds.width() <= 0 || r.bounds.height() <= 0) std::abort();
    }
    return 0;
}
