#include "tests/export_coverage/KnownGaps.h"

namespace coverage {

// Every cell and template reaches every format today: a row goes here only
// with the work that will mend it.
const std::vector<KnownGap>& KnownGaps() {
    static const std::vector<KnownGap> rows;
    return rows;
}

} // namespace coverage
