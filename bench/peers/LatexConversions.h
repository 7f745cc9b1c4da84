#pragma once
// What the LaTeX peer benchmark and its paired race share: the corpora, the
// warm-up and our two conversions, exactly as the benchmark times them.
#include <cstdint>
#include <string>
#include <vector>

namespace latexpeers {

enum CorpusKind { kOurCorpus = 0, kKatexTests = 1, kSympy = 2 };

// Where the peers' npm packages are (peers::node_modules()).
std::string NodeModules();

// Our corpus, KaTeX's accessibility tests, SymPy's parser tests.
const std::vector<std::string>& Corpus(int64_t kind);

// Milliseconds every side converts a corpus before it is timed
// (QN_PEER_WARMUP_MS, 8000 by default).
int WarmupMs();

// Installs the readers and the drawing engine once.
void Install();

// LaTeX to MathML in one call (ConvertLatexToMathML), a display formula.
bool ToMathML(const std::string& latex, std::string& mathml);

// LaTeX to MathML as a batch conversion of a LaTeX file makes it: the batch
// library's read of the file's text (ImportFromLatex, the equation loaded as
// a document opens it and written again by the model), then ExportToMathML
// of that text with the editor's default MathML options (long QNF spelling,
// the creator comment, indented, warnings as comments; no XHTML page, as the
// peers write none).
bool ToMathMLAsEditor(const std::string& latex, std::string& mathml);

// What Copy As MathML makes of that equation with the editor's default
// clipboard options: the export with those options (an XHTML page,
// indented, warnings as comments), its creator comment, and the equation's
// whole QNF text carried as the "Quillnote" annotation.
bool ToMathMLAsCopied(const std::string& latex, std::string& mathml);

// The same options in one call (ConvertLatexToMathML): the same MathML on
// the three corpora but for an empty formula, which the equation loaded as
// a document holds as a pile of one empty line (a one-cell table in MathML).
bool ToMathMLAsEditorInOneCall(const std::string& latex, std::string& mathml);

// LaTeX to the PNG file a user gets: the import, then the PNG export at
// 100 % with the QNF data chunk.
bool ToPng(const std::string& latex, std::string& png);

// The paired race (LatexPairedRace.cpp): arguments after "--paired".
int RunPairedRace(int argc, char** argv);

} // namespace latexpeers
