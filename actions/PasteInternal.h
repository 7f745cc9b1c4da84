#pragma once
// Shared between the paste's source files.
#include <cstdint>
#include <string>

#include "MathMLConvert/core/CMlParams.h"
#include "actions/PasteSource.h"

namespace qn_actions {

uint64_t PasteTicks();
// The import options every paste import starts from.
st_import_param PasteImportParams();
// The TeX route alone: parse the TeX text and write its tree as QNF.
LatexStep TeXToQNF(CEqn& eqn, const std::string& tex, std::string& qnf);
// The plain-text route; `atHand` is the text under examination when the
// route is entered from the recognition (converted when the clipboard has
// neither 'urln' nor 'TEXT').
PasteSource PlainTextRoute(CEqn& eqn, qn::Clipboard& clipboard, const std::string* atHand, bool fromDrop);
// Reads a whole flavour (at most kMaxPasteBytes); false when absent or unreadable.
bool ReadFlavor(qn::Clipboard& clipboard, FourCharCode flavor, std::string& data);
// A conversion failure shown with list text `index` of list 203 as a format
// of the engine's error message and place.
void SayImportError(unsigned short index);
// Whether the last conversion failed for the size or depth of what it would
// make (a table of too many rows, columns or cells among them): no other
// reading of the text can do better, and the paste ends.
bool FailedForItsSize();
// The final failure: beep and alert 3 of list 203, unless a drop.
PasteSource FinalFailure(bool fromDrop);

} // namespace qn_actions
