#include "tests/export_coverage/KnownGaps.h"

namespace coverage {

namespace {

// The work of issue 64 that mends each kind of row.
constexpr const char* kDashes = "issue 64 item 7: the en and em dash are spoken as \"--\" and \"---\"";

} // namespace

const std::vector<KnownGap>& KnownGaps() {
    static const std::vector<KnownGap> rows = {
        {"palette 15 cell 36 Do_Space_37", "speech", kDashes},
        {"palette 15 cell 37 Do_Space_38", "speech", kDashes},
    };
    return rows;
}

} // namespace coverage
