#pragma once
// The losses the coverage test knows of and waits for: one row per input and
// format, with the work that mends it.  A row whose input loses nothing any
// more fails the test, so that the table only ever shrinks.
#include <vector>

namespace coverage {

struct KnownGap {
    const char* input;  // the input's name, as the coverage inputs give it
    const char* format; // the format's name, as the coverage test gives it
    const char* waits;  // what mends it
};

const std::vector<KnownGap>& KnownGaps();

} // namespace coverage
