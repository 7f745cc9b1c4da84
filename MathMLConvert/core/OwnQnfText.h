#pragma once
// The QNF text that the editor's own LaTeX and MathML exports carry in its
// plain spelling, found again when such a text is opened or pasted:
//
//   LaTeX: every line of the QNF text as a comment line "%Quillnote " + line,
//     from the line that starts the information block.
//   MathML: an annotation (any prefix) with encoding "Quillnote" whose
//     content is the QNF text with XML's escapes.
//
// Both answer nothing when the text holds no such block or the block has no
// content part; the web form ("QNF." + 6-bit text) is read elsewhere.
//
// QNF text is bytes: Mac Roman characters of Latin runs and the bytes of
// two-byte characters are bytes of 128 or more, which are no UTF-8.  The
// carriers are UTF-8 texts, so the exports write each such byte as the
// character of that number (U+0080-U+00FF, `QnfCarried`) and the readers
// above take those characters back as the bytes.  A carried text holding a
// character beyond U+00FF was written before the bytes were spelt so, and is
// taken as it stands.
#include <optional>
#include <string>
#include <string_view>

namespace mlown {

std::optional<std::string> QnfFromTeXComments(std::string_view text);
std::optional<std::string> QnfFromMathMLAnnotation(std::string_view text);

// The QNF text spelt for a UTF-8 carrier, and back.
std::string QnfCarried(std::string_view qnf);
std::string QnfUncarried(std::string text);

} // namespace mlown
