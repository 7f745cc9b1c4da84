#pragma once

#include <cstdint>
#include <string>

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

// The slant of a small Greek letter is its style's: a record's italic is
// dropped for it.  A capital (upright in its style), ∂ and ∇ keep the slant
// asked for (𝛺, 𝜴, "\\mathit{\\Omega}").
void HoldGreekSlant(CMlAttribute& record, int32_t symbolId);

// Whether the symbol is a letter of the mathematical alphabets beyond the
// Latin ones: a Greek letter, or ∂ and ∇ that the alphabets carry with them.
bool AlphabetGreekSymbol(int32_t symbolId);

// A Greek letter asked for in the sans-serif alphabet (`italic`: its slanted
// form): an equation holds Greek letters in their own styles, so the record
// asks for the bold letter instead, and the warning names `character`.
void HoldSansSerifGreek(CMlAttribute& record, bool italic, const std::string& character);

} // namespace mlcore
