#pragma once
// LaTeX straight to MathML.
//
// The LaTeX reader builds its element tree; the MathML export reads QNF into
// a tree of its own, whose elements differ from the LaTeX reader's in
// formatting and shape (runs are cut into pieces, function names found,
// scripts take the element before them as their base, attributes are taken
// from the style set as the QNF text states them).  Writing the first tree
// as QNF text and reading it back made every conversion pay for the text
// twice.  Here the export's tree is made from the LaTeX reader's tree
// without that text: rows, boxes and scripts are walked as the QNF reader
// would walk their QNF sub-commands (each script's base found by the walk
// both share, MlScriptBaseWalk), and every other element is read by the
// QNF reader's own code from the QNF that element writes by itself (a
// character run, a symbol, a fraction whose boxes are marked and read from
// the tree in turn).  So the export sees exactly the tree the trip through
// QNF gives, and writes the same MathML byte for byte.
//
// Most formulas need not even that: where the reading would give back the
// LaTeX reader's tree unchanged in all its MathML shows (rows of single
// characters, numbers, text, symbols and function names, with plain
// fractions, roots, integrals, large operators, limits, fences, accents,
// braces, frames, matrices and scripts), ConvertLatexToMathML writes that
// tree itself, after the few changes of formatting the reading would make;
// every other tree is read as above.
#include "MathMLConvert/core/CMlParams.h"

#include <string>

class CMlLatex;

// Trees larger than these go through QNF text as a whole, so that the
// limits of the QNF reader (nesting, size) judge them as before.
inline constexpr int kMlDirectMaxElements = 20000;
inline constexpr int kMlDirectMaxDepth = 60;

// The MathML of the reader's last read (a read that built a tree), as
// ExportToMathML would write it for the QNF text the reader gives, with the
// same creator comment and annotations.  The error record and warning list
// are then those the export leaves, after the read's warnings.  False with
// the engine's error set when the export would fail.
bool MlLatexTreeToMathML(CMlLatex& reader, const st_export_param& param, const std::string& creator,
                         const std::string& qnfAnnotation, const std::string& texAnnotation, std::string& out);

// Whether the last MlLatexTreeToMathML went without QNF text (false: the
// tree was beyond the limits above and took the trip through QNF).
bool MlLatexLastConversionWasDirect();

// LaTeX text to MathML in one call: the same text, byte for byte, as
// ImportFromLatex followed by ExportToMathML of the QNF it gives, without
// the QNF text between them.  A "$$" segment that only the program's TeX
// dialect reads comes back in tex with bTexBlock set, out unchanged.  After
// a true result the warnings are the import's, then the export's.
bool ConvertLatexToMathML(const std::string& latex, std::string& out, const st_import_param& importParam,
                          const st_export_param& exportParam, const std::string& creator,
                          const std::string& qnfAnnotation, const std::string& texAnnotation, bool& bTexBlock,
                          std::string& tex);
