#pragma once
// The converted texts that copy writes, and the PDF source a copy prepares.
#include <optional>
#include <string>

class CEqEdit;

namespace qn_editor {

enum class TextKind { MathML, LaTeX, TeX, AsciiMath, WolframAlpha, Speech };

// Writes the selection as a converted text ('TEXT'; the TeX dialect also as
// 'urln').  With `clearFirst` the clipboard is emptied and the QNF text
// written first; without it the text joins the flavours already there.
// `mode`: the LaTeX mode (0, 1, 2, 4, 8) or, for TeX, 1 for minimal TeX.
bool copy_as(CEqEdit& e, TextKind kind, int mode, bool clearFirst);

// The selection as the text Copy puts beside its pictures: the kind the
// clipboard options name (AMS LaTeX unless they name another; the QNF text
// for kind 9), whether or not Copy is set to put it.  For the plain text of
// a drag; the converters' warnings are dropped.  nullopt when there is no
// selection or the conversion failed.
std::optional<std::string> copy_text(CEqEdit& e);

// The EPS of the last copy, which the application turns into the PDF it puts
// on the clipboard later; empty when none is prepared.
std::string& preparedPDFSource();

} // namespace qn_editor
