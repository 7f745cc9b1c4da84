#include "tests/export_coverage/KnownGaps.h"

namespace coverage {

// The cells whose text reads back with another structure today, one row per
// input and format, each with the work that mends it.  The writers' rows wait
// for the writers; the speech reader's rows for that reader.
const std::vector<KnownGap>& KnownGaps() {
    static const std::vector<KnownGap> rows = {
        // The open (white) square brackets are written as plain square brackets, with no warning.
        {"palette 0 cell 7 Do_Fence_8", "LaTeX", "the LaTeX writer warns or writes the white brackets"},
        {"palette 0 cell 7 Do_Fence_8", "LaTeX document", "the LaTeX writer warns or writes the white brackets"},
        {"palette 0 cell 7 Do_Fence_8", "AMS LaTeX", "the LaTeX writer warns or writes the white brackets"},
        {"palette 0 cell 7 Do_Fence_8", "AMS LaTeX document", "the LaTeX writer warns or writes the white brackets"},
        {"palette 0 cell 7 Do_Fence_8", "MediaWiki", "the LaTeX writer warns or writes the white brackets"},
        {"palette 0 cell 7 Do_Fence_8", "bare LaTeX", "the LaTeX writer warns or writes the white brackets"},
        {"palette 0 cell 7 Do_Fence_8", "AsciiMath", "the AsciiMath writer warns or writes the white brackets"},
        {"palette 0 cell 7 Do_Fence_8", "speech", "the speech writer and reader agree on the white brackets"},
        // The double square brackets are written as single ones, with no warning.
        {"palette 0 cell 6 Do_Fence_7", "AsciiMath", "the AsciiMath writer warns or writes the double brackets"},
        // The double bar (a one-sided fence, the parallel sign) is written "||", which reads as an
        // empty pair of bars.
        {"palette 0 cell 18 Do_Fence_19", "AsciiMath", "the AsciiMath writer writes the double bar apart"},
        {"palette 0 cell 19 Do_Fence_20", "AsciiMath", "the AsciiMath writer writes the double bar apart"},
        {"palette 27 cell 23 Do_Doteqdot_32", "AsciiMath", "the AsciiMath writer writes the parallel sign apart"},
        // The spoken double and triple bars between two slots read back as a word and one bar.
        {"palette 0 cell 21 Do_Fence_22", "speech", "the speech reader reads double-vertical-line"},
        {"palette 0 cell 22 Do_Fence_23", "speech", "the speech reader reads triple-vertical-line"},
        // Long division with its result: the dividend and the result come back in each
        // other's slots.
        {"palette 5 cell 7 Do_Sqrt_4", "speech", "the speech writer and reader agree on which slot is the result"},
        {"gallery template_14", "speech", "the speech writer and reader agree on which slot is the result"},
        // The en and em dash are spoken as themselves and read back as nothing.
        {"palette 15 cell 38 Do_Space_39", "speech", "the speech reader reads the en dash"},
        {"palette 15 cell 39 Do_Space_40", "speech", "the speech reader reads the em dash"},
    };
    return rows;
}

} // namespace coverage
