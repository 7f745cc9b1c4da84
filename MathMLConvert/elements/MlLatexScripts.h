#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Text in other scripts in a LaTeX document that pdflatex sets: Cyrillic in
// the T2A font encoding, Greek in LGR, Chinese, Japanese and Korean in a CJK
// environment of the CJKutf8 package.  Each character switches to its
// script inside its own text group, so the document's Latin text keeps its
// encoding; the preamble loads what the formula's text switches to.
namespace mlelem {

// The text of one character (UTF-8) in its script's switch, or empty when
// its script has none (it is written as it is, with a warning).
std::string LatexDocumentScriptText(uint32_t code, const std::string& text);

// The preamble lines that load the encodings and packages the formula's
// script switches need, with T1 as the main encoding when `t1` is set
// (letters such as \DH need it).
std::vector<std::string> LatexScriptPreamble(const std::string& formula, bool t1);

} // namespace mlelem
