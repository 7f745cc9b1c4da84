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
#include <optional>
#include <string>
#include <string_view>

namespace mlown {

std::optional<std::string> QnfFromTeXComments(std::string_view text);
std::optional<std::string> QnfFromMathMLAnnotation(std::string_view text);

} // namespace mlown
