#include "tests/export_coverage/KnownGaps.h"

namespace coverage {

// The cells whose text reads back with another structure today, one row per
// input and format, each with the work that mends it.  The writers' rows wait
// for the writers; the speech reader's rows for that reader.
const std::vector<KnownGap>& KnownGaps() {
    static const std::vector<KnownGap> rows = {
        // The double bar of a one-sided fence is written "||", which reads as an
        // empty pair of bars.
        {"palette 0 cell 18 Do_Fence_19", "AsciiMath", "the AsciiMath writer writes the double bar apart"},
        {"palette 0 cell 19 Do_Fence_20", "AsciiMath", "the AsciiMath writer writes the double bar apart"},
        // The spoken triple bar between two slots reads back as a word and one bar.
        {"palette 0 cell 22 Do_Fence_23", "speech", "the speech reader reads triple-vertical-line"},
    };
    return rows;
}

} // namespace coverage
