#pragma once
// The face and alphabet of a mathematical alphanumeric character (𝔸, 𝕻, 𝐀)
// on the node of its letter: how typing and opening a file hold a character
// beyond the 16-bit codes.
#include "foundation/MathAlphanumerics.h"

class CEq;

namespace qn_model {

// Sets the look on the character node `n` made for look.plain.
void apply_math_letter_look(CEq* n, const qn::MathLetter& look);

} // namespace qn_model
