#pragma once

#include <cstdint>

class CMlAttribute;
class CMlPreference;

namespace mlcore {

// Gives the record of a lowercase Greek letter asked for bold and upright
// (MathML's "bold", the bold letters of Unicode's mathematical alphabets,
// AsciiMath's bb, "\mathbf") the form the editor holds such a letter in: a
// bold face and a font of its own, as an upright bold Latin letter has, which
// the editor draws in the upright bold member of the italic Greek style's
// family.  A bold letter without that font stays a bold letter of the
// italic style (bold italic).  Any other symbol's record is left as it is.
void HoldBoldUprightGreek(CMlAttribute& record, int32_t symbolId, CMlPreference& preference);

// Whether a record's face asks for bold without the italic.
bool BoldUprightFace(const CMlAttribute& record);

} // namespace mlcore
