#pragma once
// The en dash and the middle dot of typed math stand for minus and times
// ("a – b", "a · b"): a pasted text's copy for its reader has them replaced,
// except in its text (a LaTeX text argument, an AsciiMath quoted text or
// text(...)), which keeps every sign as written ("\text{pages 10–20}").
#include <string>
#include <string_view>

namespace qn_actions {

// How the text marks its text: LaTeX text commands, or AsciiMath quotes
// and "text(...)".
enum class StandInSyntax { Latex, AsciiMath };

std::string WithTypedStandIns(std::string_view text, StandInSyntax syntax);

} // namespace qn_actions
